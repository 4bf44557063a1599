/*
 * Writes progression and ad events as JSON lines to the log it shares with the named events, where
 * "service" set to "progression" tells them apart. Enum values are stored as their texts. Events
 * do not depend on Initialize, which only adds a line of its own.
 */
#include "platform/analytics/DesktopProgressionAnalytics.h"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "engine/json/Json.h"

namespace platform {
namespace {
// Bridges the standard view to the JSON library's own view type without copying the characters.
boost::json::string_view J(std::string_view s) { return {s.data(), s.size()}; }
}  // namespace

DesktopProgressionAnalytics::DesktopProgressionAnalytics(std::shared_ptr<AnalyticsEventLog> log)
    : log_(std::move(log)) {}

void DesktopProgressionAnalytics::Initialize() {
  // Only the first call starts anything; the app repeats it on every scene change.
  if (initialized_) return;
  // Set before the write, so a line that cannot be written is not tried again by a later call.
  initialized_ = true;
  boost::json::object line;
  line["service"] = "progression";
  line["event"] = "initialize";
  log_->Append(engine::json::Serialize(line));
}

void DesktopProgressionAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view progression) {
  boost::json::object line;
  line["service"] = "progression";
  line["event"] = "progression";
  line["status"] = J(ProgressionStatusText(status));
  line["progression"] = J(progression);
  log_->Append(engine::json::Serialize(line));
}

void DesktopProgressionAnalytics::AdEvent(AdAction action, AdType type, std::string_view sdkName,
                                          std::string_view placement) {
  boost::json::object line;
  line["service"] = "progression";
  line["event"] = "ad";
  line["action"] = J(AdActionText(action));
  line["adType"] = J(AdTypeText(type));
  line["sdk"] = J(sdkName);
  line["placement"] = J(placement);
  log_->Append(engine::json::Serialize(line));
}

}  // namespace platform
