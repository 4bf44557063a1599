// Every operation calls back exactly once and never inside the call, whatever becomes of its request: a
// controller that is inactive, destroyed or disabled, no transport, a request that cannot be made, a routine
// ended while it waits.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <functional>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "tests/backend/BackendFixture.h"

namespace {

using backend_test::BackendTest;
using backend_test::Responses;
using velmora::ServerConnectionController;
using velmora::ServerResponse;
using Op = std::function<void(ServerConnectionController&, velmora::ResponseCallback)>;

// The Message that most operations give when their request fails; the table below lists the ones
// that differ.
constexpr const char* kCannotConnect = "cannot_connect_to_destination_host";

struct Operation {
  const char* name;
  Op call;
  const char* failure;  // the failure envelope's Message; Success is false and DataJson absent in all
};

// Lists the operations with small fixed arguments and the Message each gives on failure. For
// example GetPing reports "0" and GetAnimUrl an empty Message, while most give kCannotConnect. An
// operation that is not in this list is not covered by the test that walks it.
std::vector<Operation> Operations() {
  // These two are captured by value in the lambdas that need them, since the returned list
  // outlives this function.
  const boost::json::object item{{"n", 1}};
  const boost::json::array results;
  return {
      {"CreateUser", [](auto& c, auto cb) { c.CreateUser({}, cb); }, kCannotConnect},
      {"GetAppUser", [](auto& c, auto cb) { c.GetAppUser(cb); }, kCannotConnect},
      {"GetAppUserWithMail", [](auto& c, auto cb) { c.GetAppUserWithMail("a@b.c", "pw", cb); }, kCannotConnect},
      {"setUserGender", [](auto& c, auto cb) { c.setUserGender("a", "u", 1, cb); }, kCannotConnect},
      {"setUserMail", [](auto& c, auto cb) { c.setUserMail("a", "u", "m", cb); }, kCannotConnect},
      {"setRecoverUser", [](auto& c, auto cb) { c.setRecoverUser("a", "u", "r", cb); }, kCannotConnect},
      {"updateUserLevel", [](auto& c, auto cb) { c.updateUserLevel("a", "u", 1, cb); }, kCannotConnect},
      {"updateUserStar", [](auto& c, auto cb) { c.updateUserStar("a", "u", 1, cb); }, kCannotConnect},
      {"Authenticate", [](auto& c, auto cb) { c.Authenticate("0912", cb); }, kCannotConnect},
      {"Login", [](auto& c, auto cb) { c.Login("0912", "r", cb); }, kCannotConnect},
      {"Register", [](auto& c, auto cb) { c.Register("n", "l", "0912", "f", "3", "r", cb); }, kCannotConnect},
      {"CheckVerificationCode", [](auto& c, auto cb) { c.CheckVerificationCode("0912", "1", "r", cb); },
       kCannotConnect},
      {"GetUserDetails", [](auto& c, auto cb) { c.GetUserDetails("0912", cb); }, kCannotConnect},
      {"GetJsonDataVersion", [](auto& c, auto cb) { c.GetJsonDataVersion("app7", cb); }, kCannotConnect},
      {"GetJsonData", [](auto& c, auto cb) { c.GetJsonData("app7", cb); }, kCannotConnect},
      // The text form warns under the operation's own name.
      {"GetJsonData", [](auto& c, auto cb) { c.GetJsonDataText("app7", cb); }, kCannotConnect},
      {"GetAppCategory", [](auto& c, auto cb) { c.GetAppCategory("app7", cb); }, kCannotConnect},
      {"GetAppCategoryAnimation", [](auto& c, auto cb) { c.GetAppCategoryAnimation("app7", 2, cb); },
       kCannotConnect},
      {"GetAnimationChapter", [](auto& c, auto cb) { c.GetAnimationChapter(4, cb); }, kCannotConnect},
      {"GetCategoryGames", [](auto& c, auto cb) { c.GetCategoryGames("3", "math", cb); }, kCannotConnect},
      {"GetAppLevelStar", [](auto& c, auto cb) { c.GetAppLevelStar(cb); }, kCannotConnect},
      {"GetBaseData", [](auto& c, auto cb) { c.GetBaseData("uq", cb); }, kCannotConnect},
      {"GetAnimUrl", [](auto& c, auto cb) { c.GetAnimUrl(3, cb); }, ""},
      {"GetPing", [](auto& c, auto cb) { c.GetPing("http://probe.test/", cb); }, "0"},
      {"UserFinishActivity", [](auto& c, auto cb) { c.UserFinishActivity("a", "u", "1", 1, 1, 1, 1, cb); },
       kCannotConnect},
      {"UserUnSentActivity", [](auto& c, auto cb) { c.UserUnSentActivity("a", "u", "[]", cb); }, kCannotConnect},
      {"SendPreviousFinishedActivities",
       [results](auto& c, auto cb) { c.SendPreviousFinishedActivities("a", "u", results, cb); }, kCannotConnect},
      {"BackupData", [item](auto& c, auto cb) { c.BackupData("0912", item, cb); }, kCannotConnect},
      {"GetAdsJson_v2", [](auto& c, auto cb) { c.GetAdsJson_v2(cb); }, kCannotConnect},
      {"AdsShowEvent", [](auto& c, auto cb) { c.AdsShowEvent(1, "i.png", cb); }, kCannotConnect},
      {"AdsClickEvent", [](auto& c, auto cb) { c.AdsClickEvent(1, "i.png", cb); }, kCannotConnect},
      {"SetAnimationClick", [](auto& c, auto cb) { c.SetAnimationClick(1, cb); }, ""},
      {"SetAnimationView", [](auto& c, auto cb) { c.SetAnimationView("u", cb); }, ""},
      {"SetAnimationViewExit", [](auto& c, auto cb) { c.SetAnimationViewExit(cb); }, ""},
      {"SetTessalyMobileNumber", [](auto& c, auto cb) { c.SetTessalyMobileNumber("1", "2", cb); }, kCannotConnect},
      {"SendPlanningItem", [item](auto& c, auto cb) { c.SendPlanningItem("1", item, cb); }, kCannotConnect},
      {"GetTessalyOpponion", [](auto& c, auto cb) { c.GetTessalyOpponion("1", "p", cb); }, kCannotConnect},
      {"GetStudents", [](auto& c, auto cb) { c.GetStudents("1", cb); }, kCannotConnect},
      {"SendTessalyOpinion", [item](auto& c, auto cb) { c.SendTessalyOpinion("1", "2", "p", item, "d", cb); },
       kCannotConnect},
      {"GetLastChatMessages", [](auto& c, auto cb) { c.GetLastChatMessages("1", "2", "r", cb); }, kCannotConnect},
  };
}

// What happens to the controller or the engine around the call.
struct Situation {
  const char* name;
  std::function<void(ServerConnectionController&)> before;  // right before the call, in the same frame
  std::function<void(ServerConnectionController&)> after;   // right after it
  bool sends;  // the request reaches the transport
  bool warns;  // the failure is the client's own, with a warning naming the operation
};

// The first three take away the controller's object or the transport before the call, so no
// request goes out. The next two end the routine after its request was sent. The last is the one
// case without a warning, because there the failure comes from the transport and not from the
// client.
std::vector<Situation> Situations() {
  auto none = [](ServerConnectionController&) {};
  return {
      {"object inactive", [](auto& c) { c.gameObject()->SetActive(false); }, none, false, true},
      // As when a component's OnDestroy calls the client during a scene's teardown.
      {"controller destroyed", [](auto& c) { engine::DestroyImmediate(c.gameObject()); }, none, false, true},
      {"no transport", [](auto&) { engine::Http::Uninstall(); }, none, false, true},
      {"deactivated while waiting", none, [](auto& c) { c.gameObject()->SetActive(false); }, true, true},
      {"destroyed while waiting", none, [](auto& c) { engine::Destroy(c.gameObject()); }, true, true},
      // The engine ends routines only with their object, so a disabled controller still serves; the script
      // leaves the request unanswered, which fails like a dead network.
      {"component disabled", [](auto& c) { c.SetEnabled(false); }, none, true, false},
  };
}

class CallbackGuarantee : public BackendTest {
 protected:
  // Fills only the hosts and the routes that carry a full address. The path-only routes stay at
  // their defaults, which is enough here because the cases that use this controller all end in
  // failure.
  ServerConnectionController* NewController() {
    return engine::GameObject::Create("Server")->AddComponent<ServerConnectionController>(
        [](ServerConnectionController& s) {
          s.fixedBackendHost = backend_test::kFixed;
          s.legacyHost = backend_test::kLegacy;
          s.adsHost = backend_test::kAds;
          s.baseAddress = backend_test::kMobile;
          s.appUserRoute = std::string(backend_test::kLegacy) + "/app/user";
          s.LevelStarRoute = std::string(backend_test::kLegacy) + "/app/lvlstars";
          s.categoryGamesRoute = std::string(backend_test::kLegacy) + "/app/games";
          s.finishActivityRoute = std::string(backend_test::kFixed) + "/api/app/activities";
        });
  }
  // Runs `fn` inside the next frame, at its network point: before the engine drains the work posted to it.
  void InFrame(std::function<void()> fn) {
    // The hook is removed after one Step, so fn does not run again in later frames.
    const int hook = harness().engine().AddFrameHook(engine::FrameHook::Network, std::move(fn));
    Step();
    harness().engine().RemoveFrameHook(hook);
  }
};

// Runs each operation in each situation. The call is made from within a frame, which allows three
// separate checks: nothing during the call, nothing in the rest of that frame, and exactly one
// envelope in the frames after it.
TEST_F(CallbackGuarantee, EveryOperationCallsBackOnceInALaterFrameWithItsFailureEnvelope) {
  for (const Situation& situation : Situations()) {
    for (const Operation& op : Operations()) {
      SCOPED_TRACE(std::string(op.name) + ", " + situation.name);
      // A fresh controller and transport for every case: some situations end them.
      auto scripted = std::make_unique<engine::ScriptedTransport>();
      // Taken before the move, because Http owns the transport afterwards. In the "no transport"
      // situation it is uninstalled during the hook, and this reference must not be used from then
      // on.
      engine::ScriptedTransport& transport = *scripted;
      engine::Http::Install(std::move(scripted));
      // A Ref tests false once its object is destroyed, which the checks on c further down rely
      // on.
      const engine::Ref<ServerConnectionController> c(NewController());
      Step();

      // Starts after the controller's first frame, so only lines written from the call onwards are
      // examined.
      engine::LogCapture log;
      std::vector<int64_t> frames;
      ServerResponse received;
      int64_t callFrame = 0;
      size_t sent = 0;
      InFrame([&] {
        // callFrame doubles as a mark that the call was made; if the hook ran twice, the operation
        // would otherwise be called twice.
        if (callFrame != 0) return;
        // Kept raw: a controller destroyed in this hook is still in memory until the hook returns.
        ServerConnectionController* raw = c.get();
        situation.before(*raw);
        callFrame = engine::Time::frameCount();
        // Captures locals of the loop body by reference, which works because they are declared
        // outside the hook and live until the end of the case.
        op.call(*raw, [&](const ServerResponse& r) {
          received = r;
          frames.push_back(engine::Time::frameCount());
        });
        EXPECT_TRUE(frames.empty()) << "called back inside the call";
        // Asks Http first whether a transport is installed: after Uninstall the transport
        // reference no longer points to a live object, and the count is 0.
        sent = engine::Http::transport() ? transport.requests().size() : 0;
        // Skipped when the situation has already destroyed the controller.
        if (c) situation.after(*c);
      });
      // The Step inside InFrame has finished by now, so this covers the work that the engine
      // drained later in the same frame.
      EXPECT_TRUE(frames.empty()) << "called back in the frame of the call";
      // Also rejects a second request: a count of 2 makes the left side false and fails the
      // situations that send.
      EXPECT_EQ(sent == 1, situation.sends);
      StepFrames(6);

      // Zero would mean a caller left waiting for good, two a caller that handles the same failure
      // twice.
      ASSERT_EQ(frames.size(), 1u);
      EXPECT_GT(frames[0], callFrame);
      EXPECT_FALSE(received.Success);
      EXPECT_EQ(received.Message, op.failure);
      EXPECT_EQ(received.DataJson, nullptr);
      // Compared with the flag in both directions, so a warning in the disabled case fails the
      // test just as a missing one does elsewhere.
      EXPECT_EQ(log.Contains(engine::LogLevel::Warning,
                             std::string("ServerConnectionController.") + op.name + " fails"),
                situation.warns);
      // The client's log switch is off, so no address reaches the log, not even from the HTTP layer (the
      // test script's own note of an unanswered request aside).
      for (const engine::LogEntry& entry : log.entries()) {
        if (entry.text.starts_with("ScriptedTransport:")) continue;
        EXPECT_EQ(entry.text.find("://"), std::string::npos) << entry.text;
      }

      // Some situations leave the controller alive. It is removed, with a Step to let that take
      // effect, before the next case creates its own.
      if (c) engine::Destroy(c->gameObject());
      Step();
    }
  }
}

// This read hands over a plain string and no envelope, so it does not fit the operation table and
// gets its own test.
TEST_F(CallbackGuarantee, TheCachedGameDataReadCallsBackWithEmptyTextOnAnInactiveController) {
  controller->gameObject()->SetActive(false);
  engine::LogCapture log;
  std::vector<std::string> texts;
  controller->GetJsonPrefData([&](const std::string& t) { texts.push_back(t); });
  // Even with nothing to wait for, the callback must not run inside the call.
  EXPECT_TRUE(texts.empty());
  StepFrames(3);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ServerConnectionController.GetJsonPrefData fails"));
}

TEST_F(CallbackGuarantee, ARequestThatCannotBeMadeFailsInALaterFrame) {
  engine::LogCapture log;
  Responses responses;
  // The function that builds the plan throws, so the failure happens before there is a request to
  // send. The exception has to end as a failure envelope and must not escape from StartRoutine.
  controller->StartRoutine(controller->RequestRoutine(
      "Custom", [](const std::string&) -> velmora::RequestPlan { throw std::runtime_error("no such field"); },
      "http://hub.test/x", responses.Callback()));
  EXPECT_TRUE(responses.received.empty());
  EXPECT_TRUE(net->requests().empty());
  StepFrames(2);
  ASSERT_EQ(responses.received.size(), 1u);
  EXPECT_FALSE(responses.received[0].Success);
  EXPECT_EQ(responses.received[0].Message, kCannotConnect);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ServerConnectionController.Custom fails"));
  // The text of the exception reaches the log, while the envelope carries only the general
  // Message.
  EXPECT_TRUE(log.Contains("no such field"));
}

TEST_F(CallbackGuarantee, AnUnstartedRoutineThatIsDroppedStillCallsBack) {
  Responses responses;
  {
    // The routine is never started and is destroyed at the end of this block. Dropping it must
    // still lead to the callback.
    engine::Routine unstarted = controller->RequestRoutine(
        "Custom", [](const std::string& url) {
          velmora::RequestPlan plan;
          plan.url = url;
          return plan;
        }, "http://hub.test/x",
        responses.Callback());
  }
  // Destroying the routine must not call back on the spot either; the envelope comes with a later
  // frame.
  EXPECT_TRUE(responses.received.empty());
  StepFrames(2);
  ASSERT_EQ(responses.received.size(), 1u);
  EXPECT_EQ(responses.received[0].Message, kCannotConnect);
}

TEST_F(CallbackGuarantee, ACallbackThatThrowsIsNotCalledAgain) {
  net->Answer("http://hub.test/app/animation/category/app7", engine::ScriptedAnswer::Ok("{}"));
  int calls = 0;
  // Counts before it throws. If the exception were taken for a failed request, the same callback
  // would get a failure envelope and the count would be 2.
  controller->GetAppCategory("app7", [&](const ServerResponse&) {
    ++calls;
    throw std::runtime_error("caller fault");
  });
  StepFrames(4);
  EXPECT_EQ(calls, 1);
}

TEST_F(CallbackGuarantee, BothRequestsOfAFallbackCallBackWhenTheSecondIsEndedWithItsController) {
  // The 500 from the first host makes the controller try the second one, and Never keeps that
  // request waiting until the test ends it.
  net->Answer("http://legacy.test:8080/api/app/user/setgender", engine::ScriptedAnswer::Status(500));
  net->Answer("https://fixed.test/api/app/user/setgender", engine::ScriptedAnswer::Never());
  Responses responses;
  controller->setUserGender("a", "u", 1, responses.Callback());
  StepFrames(2);
  // The first request reports its own result while the second is under way, so a caller sees two
  // envelopes for one call.
  ASSERT_EQ(responses.received.size(), 1u);  // the interim envelope
  ASSERT_EQ(net->requests().size(), 2u);
  // Ends the routine while its second request waits; that request still owes a callback, which
  // arrives as the second envelope.
  controller->gameObject()->SetActive(false);
  StepFrames(2);
  ASSERT_EQ(responses.received.size(), 2u);
  EXPECT_EQ(responses.received[1].Message, kCannotConnect);
  // The waiting request is given up together with its routine and does not stay open on the
  // transport.
  EXPECT_EQ(net->inFlight(), 0u);
}

TEST_F(CallbackGuarantee, AnEngineShutdownDropsWaitingCallbacksWithoutRunningThem) {
  net->Answer("http://hub.test/app/animation/category/app7", engine::ScriptedAnswer::Never());
  int calls = 0;
  controller->GetAppCategory("app7", [&calls](const ServerResponse&) { ++calls; });
  Step();
  // Shut down here and not left to the fixture, so that the count can still be checked afterwards.
  // This is the exception to the rule that each operation calls back.
  harness().Shutdown();
  EXPECT_EQ(calls, 0);
}

}  // namespace
