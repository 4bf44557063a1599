#pragma once
// The player's analytics services: the desktop services (the data folder's analytics log) with every call
// also written to the --events file when there is one. The dependency check always completes on the main
// thread; on the virtual clock it completes in the next frame, so the run repeats frame for frame.
#include <memory>

#include "app/EventJournal.h"
#include "app/EventsFile.h"
#include "platform/analytics/EventAnalytics.h"
#include "platform/analytics/ProgressionAnalytics.h"

namespace storybook {

class RecordedEventAnalytics final : public platform::EventAnalytics {
 public:
  enum class Check { AsTheServiceAnswers, NextFrame };
  // `events` and `journal` may be null.
  RecordedEventAnalytics(std::shared_ptr<platform::EventAnalytics> inner, std::shared_ptr<EventsFile> events,
                         Check check, platform::DependencyStatus nextFrameStatus,
                         std::shared_ptr<EventJournal> journal = nullptr);

  void CheckAndFixDependencies(DependencyCompletion done) override;
  void LogEvent(std::string_view name) override;
  void LogEvent(std::string_view name, const std::vector<platform::AnalyticsParameter>& parameters) override;

 private:
  std::shared_ptr<platform::EventAnalytics> inner_;
  std::shared_ptr<EventsFile> events_;
  std::shared_ptr<EventJournal> journal_;
  Check check_;
  platform::DependencyStatus nextFrameStatus_;
};

class RecordedProgressionAnalytics final : public platform::ProgressionAnalytics {
 public:
  RecordedProgressionAnalytics(std::shared_ptr<platform::ProgressionAnalytics> inner,
                               std::shared_ptr<EventsFile> events, std::shared_ptr<EventJournal> journal = nullptr);

  void Initialize() override;
  void ProgressionEvent(platform::ProgressionStatus status, std::string_view progression) override;
  void AdEvent(platform::AdAction action, platform::AdType type, std::string_view sdkName,
               std::string_view placement) override;

 private:
  void Record(std::string_view type, std::string_view name, boost::json::object params);
  std::shared_ptr<platform::ProgressionAnalytics> inner_;
  std::shared_ptr<EventsFile> events_;
  std::shared_ptr<EventJournal> journal_;
};

}  // namespace storybook
