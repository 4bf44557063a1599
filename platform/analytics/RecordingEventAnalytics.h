#pragma once
// A named-event service for tests: records every event and holds the dependency check until the test
// completes it, on the calling thread or on a worker thread. Safe to use from any thread.
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/analytics/EventAnalytics.h"

namespace platform {

class RecordingEventAnalytics final : public EventAnalytics {
 public:
  struct Event {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
  };

  void CheckAndFixDependencies(DependencyCompletion done) override {
    std::lock_guard lock(mutex_);
    ++checks_;
    pending_ = std::move(done);
  }
  void LogEvent(std::string_view name) override { LogEvent(name, {}); }
  void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override {
    std::lock_guard lock(mutex_);
    events_.push_back({std::string(name), parameters});
  }

  // Runs the held completion on this thread; false when no check is waiting.
  bool Complete(DependencyStatus status) {
    DependencyCompletion done = Take();
    if (!done) return false;
    done(status);
    return true;
  }
  // Runs the held completion on a new thread and waits for it to end.
  bool CompleteOnWorker(DependencyStatus status) {
    DependencyCompletion done = Take();
    if (!done) return false;
    std::thread worker([&] { done(status); });
    worker.join();
    return true;
  }

  bool checkPending() const {
    std::lock_guard lock(mutex_);
    return static_cast<bool>(pending_);
  }
  int checkCount() const {
    std::lock_guard lock(mutex_);
    return checks_;
  }
  std::vector<Event> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::vector<std::string> names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const Event& e : events_) out.push_back(e.name);
    return out;
  }
  int Count(std::string_view name) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const Event& e : events_) n += e.name == name ? 1 : 0;
    return n;
  }

 private:
  DependencyCompletion Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(pending_, nullptr);
  }

  mutable std::mutex mutex_;
  DependencyCompletion pending_;
  int checks_ = 0;
  std::vector<Event> events_;
};

}  // namespace platform
