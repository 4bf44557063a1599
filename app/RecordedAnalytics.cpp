/*
 * Wraps the two analytics services so that a call is noted in the journal and the events file,
 * where the run has them, and then handed to the wrapped service with its original arguments. The
 * dependency check differs: it is not recorded, and its answer is posted to the main thread. The
 * service labels written here, "events" and "progression", are the ones a script's expect step can
 * ask for.
 */
#include "app/RecordedAnalytics.h"

#include "engine/core/MainThread.h"
#include "platform/analytics/AnalyticsParams.h"

namespace storybook {
// The inner service must not be null, as it is called unchecked; nextFrameStatus matters only with
// Check::NextFrame.
RecordedEventAnalytics::RecordedEventAnalytics(std::shared_ptr<platform::EventAnalytics> inner,
                                               std::shared_ptr<EventsFile> events, Check check,
                                               platform::DependencyStatus nextFrameStatus,
                                               std::shared_ptr<EventJournal> journal)
    : inner_(std::move(inner)),
      events_(std::move(events)),
      journal_(std::move(journal)),
      check_(check),
      nextFrameStatus_(nextFrameStatus) {}

void RecordedEventAnalytics::CheckAndFixDependencies(DependencyCompletion done) {
  // Here the inner service is not asked at all: the fixed status is the answer.
  if (check_ == Check::NextFrame) {
    // The callback and status are captured by value, so the posted task does not need this object
    // to be alive.
    engine::MainThread::Post([done = std::move(done), status = nextFrameStatus_] {
      if (done) done(status);
    });
    return;
  }
  // Whatever thread the service answers on, the app hears it on the main thread, where events are stamped.
  inner_->CheckAndFixDependencies([done = std::move(done)](platform::DependencyStatus status) {
    // The callback is copied, not moved, because the enclosing lambda is not mutable and its
    // capture is const.
    engine::MainThread::Post([done, status] {
      if (done) done(status);
    });
  });
}

// Goes through the other overload, so an event without parameters is recorded in the same way.
void RecordedEventAnalytics::LogEvent(std::string_view name) { LogEvent(name, {}); }

void RecordedEventAnalytics::LogEvent(std::string_view name,
                                      const std::vector<platform::AnalyticsParameter>& parameters) {
  // The JSON form is built only when something will record it.
  if (events_ || journal_) {
    boost::json::object params = platform::ParamsOf(parameters);
    // The journal comes first because the events file is given the params by move, after which
    // they must not be read.
    if (journal_) journal_->Record("events", "event", name, params);
    if (events_) events_->Write("events", "event", name, std::move(params));
  }
  inner_->LogEvent(name, parameters);
}

RecordedProgressionAnalytics::RecordedProgressionAnalytics(std::shared_ptr<platform::ProgressionAnalytics> inner,
                                                           std::shared_ptr<EventsFile> events,
                                                           std::shared_ptr<EventJournal> journal)
    : inner_(std::move(inner)), events_(std::move(events)), journal_(std::move(journal)) {}

// Shared by the calls below; the journal again reads the params before they are moved away.
void RecordedProgressionAnalytics::Record(std::string_view type, std::string_view name, boost::json::object params) {
  if (journal_) journal_->Record("progression", type, name, params);
  if (events_) events_->Write("progression", type, name, std::move(params));
}

void RecordedProgressionAnalytics::Initialize() {
  Record("initialize", "", {});
  inner_->Initialize();
}

// The progression text becomes the event's name, and the status goes into its params.
void RecordedProgressionAnalytics::ProgressionEvent(platform::ProgressionStatus status, std::string_view progression) {
  boost::json::object params;
  params["status"] = platform::ProgressionStatusText(status);
  Record("progression", progression, std::move(params));
  inner_->ProgressionEvent(status, progression);
}

// The ad SDK's name is recorded as the event's name, so a script finds an ad event by SDK and
// narrows it by action, adType or placement.
void RecordedProgressionAnalytics::AdEvent(platform::AdAction action, platform::AdType type, std::string_view sdkName,
                                           std::string_view placement) {
  boost::json::object params;
  params["action"] = platform::AdActionText(action);
  params["adType"] = platform::AdTypeText(type);
  params["placement"] = placement;
  Record("ad", sdkName, std::move(params));
  inner_->AdEvent(action, type, sdkName, placement);
}

}  // namespace storybook
