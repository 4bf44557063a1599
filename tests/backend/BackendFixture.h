/*
 * Sets up a ServerConnectionController with its shared ValuesPasser on a scripted transport, so
 * that tests can decide each answer and inspect each request. SetUp installs the recording system
 * and the transport first, then creates the shared state, then the controller, and finally steps
 * one frame. Tests then script answers through net, call the controller, step frames and look at
 * what Responses has collected.
 */
#pragma once
// A controller and the shared state it reads, on the scripted transport.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appstate/PrefsKeys.h"
#include "appstate/ValuesPasser.h"
#include "backend/ServerConnectionController.h"
#include "engine/http/Http.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "platform/Services.h"
#include "platform/system/RecordingSystem.h"
#include "tests/support/EngineTest.h"

namespace backend_test {

// Each host is different, so the address of a recorded request shows which of the controller's
// hosts was used.
inline constexpr const char* kHub = "http://hub.test";
inline constexpr const char* kFixed = "https://fixed.test";
inline constexpr const char* kLegacy = "http://legacy.test:8080";
inline constexpr const char* kAds = "https://ads.test";
inline constexpr const char* kMobile = "https://mobile.test";
inline constexpr const char* kDevice = "dev42";
inline constexpr const char* kPackage = "com.storybook.test";
inline constexpr const char* kToken = "secret-token-123";

// Collects the envelopes a callback receives.
struct Responses {
  std::vector<velmora::ServerResponse> received;
  // The callback captures this, so the Responses object must outlive every request that still
  // holds the callback. Envelopes are copied in the order they arrive, which lets a test see a
  // second call as a second entry.
  velmora::ResponseCallback Callback() {
    return [this](const velmora::ServerResponse& r) { received.push_back(r); };
  }
};

class BackendTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    system->deviceId = kDevice;
    system->packageId = kPackage;
    platform::Services::SetSystem(system);
    auto scripted = std::make_unique<engine::ScriptedTransport>();
    // Http takes ownership of the transport. This plain pointer is kept for scripting and is valid
    // only while that transport stays installed.
    net = scripted.get();
    engine::Http::Install(std::move(scripted));

    engine::GameObject* shared = engine::GameObject::Create("ValuesPasser");
    values = shared->AddComponent<velmora::ValuesPasser>([](velmora::ValuesPasser& v) { v.appID = "app7"; });
    engine::Prefs::SetString(velmora::prefs_keys::kJwtToken, kToken);
    // menu is reached through the class, not the controller object, so the host can be set before
    // the controller exists.
    velmora::ServerConnectionController::menu->hubHost = [] { return std::string(kHub); };

    engine::GameObject* object = engine::GameObject::Create("Server");
    // The fields are filled here, ahead of the Step below that runs Start.
    controller = object->AddComponent<velmora::ServerConnectionController>([](velmora::ServerConnectionController& c) {
      c.fixedBackendHost = kFixed;
      c.legacyHost = kLegacy;
      c.adsHost = kAds;
      c.baseAddress = kMobile;
      // Some routes are full addresses with their host, while those from authenticateRoute on are
      // paths only.
      c.appUserRoute = std::string(kLegacy) + "/app/user";
      c.LevelStarRoute = std::string(kLegacy) + "/app/lvlstars";
      c.categoryGamesRoute = std::string(kLegacy) + "/app/games";
      c.finishActivityRoute = std::string(kFixed) + "/api/app/activities";
      c.authenticateRoute = "/auth";
      c.loginRoute = "/login";
      c.registerRoute = "/register";
      c.verificationCodeRoute = "/verify";
      c.getBaseDataRoute = "/base";
      c.userDetailsRoute = "/details";
      c.setTessalyMobileNumberRoute = "/tessaly/set";
      c.backupDataRoute = "/backup";
      c.sendPlanningItemRoute = "/planning/send";
      c.getTessalyOpponionRoute = "/opinion/get";
      c.getStudentsRoute = "/students";
      c.sendTessalyOpinionRoute = "/opinion/send";
      c.getLastChatMessagesRoute = "/chat/last";
    });
    Step();  // runs Start
  }

  // Needs at least one recorded request; back() on an empty list is undefined.
  const engine::HttpRequest& LastRequest() { return net->requests().back().request; }

  std::shared_ptr<platform::RecordingSystem> system = std::make_shared<platform::RecordingSystem>();
  engine::ScriptedTransport* net = nullptr;
  velmora::ValuesPasser* values = nullptr;
  velmora::ServerConnectionController* controller = nullptr;
};

}  // namespace backend_test
