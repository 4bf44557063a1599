#include "app/RecordedAnalytics.h"

#include <type_traits>
#include <variant>

#include "engine/core/MainThread.h"

namespace storybook {
namespace {

boost::json::object ParamsOf(const std::vector<platform::AnalyticsParameter>& parameters) {
  boost::json::object params;
  for (const platform::AnalyticsParameter& p : parameters)
    std::visit(
        [&](const auto& v) {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
            params[p.name] = boost::json::string_view(v.data(), v.size());
          else
            params[p.name] = v;
        },
        p.value);
  return params;
}

}  // namespace

RecordedEventAnalytics::RecordedEventAnalytics(std::shared_ptr<platform::EventAnalytics> inner,
                                               std::shared_ptr<EventsFile> events, Check check,
                                               platform::DependencyStatus nextFrameStatus)
    : inner_(std::move(inner)), events_(std::move(events)), check_(check), nextFrameStatus_(nextFrameStatus) {}

void RecordedEventAnalytics::CheckAndFixDependencies(DependencyCompletion done) {
  if (check_ == Check::NextFrame) {
    engine::MainThread::Post([done = std::move(done), status = nextFrameStatus_] {
      if (done) done(status);
    });
    return;
  }
  // Whatever thread the service answers on, the app hears it on the main thread, where events are stamped.
  inner_->CheckAndFixDependencies([done = std::move(done)](platform::DependencyStatus status) {
    engine::MainThread::Post([done, status] {
      if (done) done(status);
    });
  });
}

void RecordedEventAnalytics::LogEvent(std::string_view name) { LogEvent(name, {}); }

void RecordedEventAnalytics::LogEvent(std::string_view name,
                                      const std::vector<platform::AnalyticsParameter>& parameters) {
  if (events_) events_->Write("events", "event", name, ParamsOf(parameters));
  inner_->LogEvent(name, parameters);
}

RecordedProgressionAnalytics::RecordedProgressionAnalytics(std::shared_ptr<platform::ProgressionAnalytics> inner,
                                                           std::shared_ptr<EventsFile> events)
    : inner_(std::move(inner)), events_(std::move(events)) {}

void RecordedProgressionAnalytics::Initialize() {
  if (events_) events_->Write("progression", "initialize", "", {});
  inner_->Initialize();
}

void RecordedProgressionAnalytics::ProgressionEvent(platform::ProgressionStatus status, std::string_view progression) {
  if (events_) {
    boost::json::object params;
    params["status"] = platform::ProgressionStatusText(status);
    events_->Write("progression", "progression", progression, std::move(params));
  }
  inner_->ProgressionEvent(status, progression);
}

void RecordedProgressionAnalytics::AdEvent(platform::AdAction action, platform::AdType type, std::string_view sdkName,
                                           std::string_view placement) {
  if (events_) {
    boost::json::object params;
    params["action"] = platform::AdActionText(action);
    params["adType"] = platform::AdTypeText(type);
    params["placement"] = placement;
    events_->Write("progression", "ad", sdkName, std::move(params));
  }
  inner_->AdEvent(action, type, sdkName, placement);
}

}  // namespace storybook
