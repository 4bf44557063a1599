#include "platform/analytics/DesktopEventAnalytics.h"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <exception>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/json/Json.h"
#include "engine/time/Time.h"
#include "platform/analytics/AnalyticsParams.h"

namespace platform {
namespace {

using DependencyCompletion = EventAnalytics::DependencyCompletion;

// The only thing a worker shares with the main thread: the result, published once.
struct Answer {
  DependencyStatus status = DependencyStatus::UnavailableOther;  // written before `ready`
  std::atomic<bool> ready{false};

  void Publish(DependencyStatus s) {
    status = s;
    ready.store(true, std::memory_order_release);
  }
};

// A check waiting for its answer. Lives only on the main thread, so the caller's completion is never run,
// copied or destroyed anywhere else.
struct Waiting {
  DependencyCompletion done;
  std::shared_ptr<Answer> answer;
  int64_t askedInFrame = 0;

  ~Waiting() {
    if (done) engine::Debug::LogWarning("Analytics: the engine stopped before the dependency check answered");
  }
};

void Deliver(std::shared_ptr<Waiting> waiting);

// Looks again next frame. False when no engine is running any more to look.
bool PostDeliver(const std::shared_ptr<Waiting>& waiting) {
  return engine::MainThread::Post([waiting] { Deliver(waiting); });
}

void Deliver(std::shared_ptr<Waiting> waiting) {
  // Never in the frame that asked, so the caller's frame always ends before the answer comes.
  if (!waiting->answer->ready.load(std::memory_order_acquire) ||
      engine::Time::frameCount() <= waiting->askedInFrame) {
    PostDeliver(waiting);
    return;
  }
  // Taken out first: the completion may ask again, drop this service or stop the engine.
  DependencyCompletion done = std::exchange(waiting->done, nullptr);
  const DependencyStatus status = waiting->answer->status;
  waiting.reset();
  if (done) done(status);
}

}  // namespace

DesktopEventAnalytics::DesktopEventAnalytics(std::shared_ptr<AnalyticsEventLog> log, bool failDependencyCheck)
    : log_(std::move(log)), failDependencyCheck_(failDependencyCheck) {}

void DesktopEventAnalytics::CheckAndFixDependencies(DependencyCompletion done) {
  if (!engine::Engine::TryCurrent()) {
    engine::Debug::LogError("Analytics: the dependency check needs a running engine to answer on");
    return;
  }
  auto waiting = std::make_shared<Waiting>();
  waiting->answer = std::make_shared<Answer>();
  waiting->askedInFrame = engine::Time::frameCount();
  if (!PostDeliver(waiting)) {
    engine::Debug::LogError("Analytics: the dependency check needs a running engine to answer on");
    return;
  }
  waiting->done = std::move(done);

  Probe probe = probe_;
  if (!probe) {
    const DependencyStatus status =
        failDependencyCheck_ ? DependencyStatus::UnavailableOther : DependencyStatus::Available;
    probe = [status] { return status; };
  }
  try {
    // Detached: the worker owns its probe and the answer, and never touches this service or the caller.
    std::thread([answer = waiting->answer, probe = std::move(probe)] {
      DependencyStatus status = DependencyStatus::UnavailableOther;
      try {
        status = probe();
      } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Analytics: the dependency check failed: ") + e.what());
      } catch (...) {
        engine::Debug::LogError("Analytics: the dependency check failed");
      }
      answer->Publish(status);
    }).detach();
  } catch (const std::system_error& e) {
    engine::Debug::LogError(std::string("Analytics: cannot start the dependency check: ") + e.what());
    waiting->answer->Publish(DependencyStatus::UnavailableOther);
  }
}

void DesktopEventAnalytics::LogEvent(std::string_view name) { LogEvent(name, {}); }

void DesktopEventAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
  boost::json::object line;
  line["service"] = "events";
  line["event"] = boost::json::string_view(name.data(), name.size());
  line["parameters"] = ParamsOf(parameters);
  log_->Append(engine::json::Serialize(line));
}

}  // namespace platform
