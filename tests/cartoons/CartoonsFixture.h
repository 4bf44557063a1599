#pragma once
// An engine with the services the messages and cartoons reach: a ready analytics facade that records,
// a recording system service, the scripted transport and the scripted web view.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/http/Http.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/object/GameObject.h"
#include "platform/Services.h"
#include "platform/analytics/RecordingEventAnalytics.h"
#include "platform/system/RecordingSystem.h"
#include "platform/webview/ScriptedWebView.h"
#include "shell/AnalyticsManager.h"
#include "tests/support/EngineTest.h"

namespace cartoons_test {

inline constexpr const char* kToons = "http://toons.test";
inline constexpr const char* kMessages = "http://messages.test";
inline constexpr const char* kPackage = "com.storybook.test";

// The services of one engine run; Install again after every restart of the engine.
struct Services {
  std::shared_ptr<platform::RecordingEventAnalytics> analytics = std::make_shared<platform::RecordingEventAnalytics>();
  std::shared_ptr<platform::RecordingSystem> system = std::make_shared<platform::RecordingSystem>();
  std::shared_ptr<platform::ScriptedWebViewService> web = std::make_shared<platform::ScriptedWebViewService>();
  engine::ScriptedTransport* net = nullptr;

  void Install(testing_support::EngineHarness& harness, const std::string& versionName = "2.5") {
    analytics = std::make_shared<platform::RecordingEventAnalytics>();
    system = std::make_shared<platform::RecordingSystem>();
    web = std::make_shared<platform::ScriptedWebViewService>();
    system->packageId = kPackage;
    system->versionName = versionName;
    platform::Services::SetSystem(system);
    platform::Services::SetEventAnalytics(analytics);
    platform::Services::SetWebView(web);
    auto scripted = std::make_unique<engine::ScriptedTransport>();
    net = scripted.get();
    engine::Http::Install(std::move(scripted));
    auto* facade = engine::GameObject::Create("Analytics")->AddComponent<shell::AnalyticsManager>();
    engine::DontDestroyOnLoad(facade->gameObject());
    ASSERT_TRUE(harness.RunUntil([&] { return analytics->checkPending(); }, 1.0));
    analytics->Complete(platform::DependencyStatus::Available);
    ASSERT_TRUE(facade->initialized);
  }

  // Requests made so far to addresses that start with `prefix`.
  std::vector<std::string> Requests(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& r : net->requests())
      if (r.request.url.starts_with(prefix)) out.push_back(r.request.url);
    return out;
  }
};

}  // namespace cartoons_test
