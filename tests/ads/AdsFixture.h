#pragma once
// The ad mediator in a test engine: scripted networks, transport, toasts, system and ad-event recorder, and
// a build list of three scenes, the first of which carries the mediator with its own panels.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/KelvanePlugin.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/object/GameObject.h"
#include "platform/adnetworks/ScriptedAdivery.h"
#include "platform/adnetworks/ScriptedDeema.h"
#include "platform/adnetworks/ScriptedTapsell.h"
#include "platform/analytics/RecordingProgressionAnalytics.h"
#include "platform/system/RecordingSystem.h"
#include "platform/toast/RecordingToast.h"
#include "tests/support/EngineTest.h"

namespace ads_test {

using platform::AdAction;
using platform::AdType;
using Ad = platform::RecordingProgressionAnalytics::Ad;
using advertising::KelvanePlugin;

inline constexpr const char* kThankYou = "از شما سپاسگذاریم";

class AdsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override;

  // Settings of the mediator that the boot scene makes; set before Boot.
  std::function<void(KelvanePlugin&)> configure = [](KelvanePlugin&) {};
  // The mediator's object: six children, 3 to 5 the own banner, full-screen and icon panels.
  static engine::GameObject* MakeMediatorObject(const std::function<void(KelvanePlugin&)>& configure);

  // Opens scene 0 (the mediator's) and runs its first frame, so Start has run.
  KelvanePlugin& Boot();
  // Loads the scene at this build index and runs the frame that performs the load.
  void ChangeScene(int buildIndex);
  // Runs a few frames, enough for every scripted callback to arrive.
  void Settle(int frames = 3) { StepFrames(frames); }

  std::vector<Ad> AdEvents(AdAction action, AdType type) const;
  std::vector<std::string> SdkNames(AdAction action, AdType type) const;
  std::vector<std::string> Toasts() const;

  static engine::GameObject* Panel(int child);
  static engine::GameObject* Pressable(int child);

  std::shared_ptr<platform::ScriptedTapsell> tapsell;
  std::shared_ptr<platform::ScriptedDeema> deema;
  std::shared_ptr<platform::ScriptedAdivery> adivery;
  std::shared_ptr<platform::RecordingToast> toast;
  std::shared_ptr<platform::RecordingProgressionAnalytics> events;
  std::shared_ptr<platform::RecordingSystem> systemService;
  engine::ScriptedTransport* net = nullptr;
};

}  // namespace ads_test
