/*
 * Writes each named event as one JSON line to the shared log and answers dependency checks from a
 * worker thread. At most one worker exists at a time: a new check and the destructor both join the
 * previous one under the mutex.
 */
#include "platform/analytics/DesktopEventAnalytics.h"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <type_traits>

#include "engine/json/Json.h"

namespace platform {

DesktopEventAnalytics::DesktopEventAnalytics(std::shared_ptr<AnalyticsEventLog> log, bool failDependencyCheck)
    : log_(std::move(log)), failDependencyCheck_(failDependencyCheck) {}

DesktopEventAnalytics::~DesktopEventAnalytics() {
  std::lock_guard lock(workerMutex_);
  if (worker_.joinable()) worker_.join();
}

void DesktopEventAnalytics::CheckAndFixDependencies(DependencyCompletion done) {
  // Read before the thread starts, so changing the setting later does not alter this answer.
  const DependencyStatus status =
      failDependencyCheck_ ? DependencyStatus::UnavailableOther : DependencyStatus::Available;
  std::lock_guard lock(workerMutex_);
  // Assigning to a std::thread that is still joinable ends the program, so the earlier check is
  // waited for first.
  if (worker_.joinable()) worker_.join();
  // As on a phone, the answer comes from the service's own thread, never from inside this call.
  worker_ = std::thread([done = std::move(done), status] {
    if (done) done(status);
  });
}

void DesktopEventAnalytics::LogEvent(std::string_view name) { LogEvent(name, {}); }

void DesktopEventAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
  boost::json::object params;
  for (const AnalyticsParameter& p : parameters)
    std::visit(
        [&](const auto& v) {
          // Numbers stay JSON numbers. When a name occurs twice, the last value wins.
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
            params[p.name] = boost::json::string_view(v.data(), v.size());
          else
            params[p.name] = v;
        },
        p.value);
  boost::json::object line;
  line["service"] = "events";
  line["event"] = boost::json::string_view(name.data(), name.size());
  line["parameters"] = std::move(params);
  log_->Append(engine::json::Serialize(line));
}

}  // namespace platform
