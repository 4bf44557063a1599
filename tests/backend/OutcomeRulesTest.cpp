// How outcomes become envelopes: the two checks, the completion and failure rules, the fallback.
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>
#include <functional>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "tests/backend/BackendFixture.h"

namespace {

using backend_test::BackendTest;
using backend_test::kFixed;
using backend_test::kHub;
using backend_test::kLegacy;
using backend_test::kMobile;
using backend_test::Responses;
using engine::ScriptedAnswer;
using velmora::ServerConnectionController;
using velmora::ServerResponse;
using Op = std::function<void(ServerConnectionController&, velmora::ResponseCallback)>;

// Plain concatenation adds no separator, so the path has to bring its own leading slash.
std::string U(const char* base, const char* path) { return std::string(base) + path; }

// Turns the optional document into text that can be compared. The marker keeps a missing document
// apart from a JSON null, which serializes as "null".
std::string Text(const ServerResponse& r) {
  return r.DataJson ? boost::json::serialize(*r.DataJson) : std::string("<absent>");
}

// The same kind of answer goes through both checks. Under the HTTP check the 404 is a failure and
// its body is ignored, so "nope" does not appear. Under the connection check the 409 counts as an
// answer, so Success is true and "taken" is read from the body.
TEST_F(BackendTest, A404FailsUnderTheHttpCheckButIsReadUnderTheConnectionCheck) {
  Responses http, connection;
  net->Answer(U(kFixed, "/api/app/user/setusermail"), ScriptedAnswer::Status(404, R"({"message":"nope"})"));
  net->Answer(U(kMobile, "/register"), ScriptedAnswer::Status(409, R"({"message":"taken"})"));
  controller->setUserMail("a", "u", "m", http.Callback());
  controller->Register("n", "l", "0912", "f", "3", "student", connection.Callback());
  StepFrames(2);

  ASSERT_EQ(http.received.size(), 1u);
  EXPECT_FALSE(http.received[0].Success);
  EXPECT_EQ(http.received[0].Message, "HTTP error 404");
  EXPECT_EQ(Text(http.received[0]), "<absent>");
  ASSERT_EQ(connection.received.size(), 1u);
  EXPECT_TRUE(connection.received[0].Success);
  EXPECT_EQ(connection.received[0].Message, "taken");
  EXPECT_EQ(Text(connection.received[0]), "<absent>");
}

// One operation with the single envelope it must deliver when nothing answers.
struct OffCase {
  const char* name;
  Op call;
  bool success;
  std::string message;
};

TEST_F(BackendTest, WithTheNetworkOffEachRuleCallsBackOnceWithoutAFurtherRequest) {
  // No row succeeds, not even GetAdsJson_v2, whose Success is true when the server sends no data.
  // The first six rows pass on the connection message, ping reports "0", and the operations
  // without a reading leave the message empty.
  const std::vector<OffCase> cases = {
      {"plain failure", [](auto& c, auto cb) { c.updateUserLevel("a", "u", 1, cb); }, false,
       "cannot_connect_to_destination_host"},
      {"plain failure, connection check", [](auto& c, auto cb) { c.BackupData("0912", {}, cb); }, false,
       "cannot_connect_to_destination_host"},
      {"fallback", [](auto& c, auto cb) { c.CreateUser({}, cb); }, false, "cannot_connect_to_destination_host"},
      {"fallback from a route", [](auto& c, auto cb) { c.GetAppLevelStar(cb); }, false,
       "cannot_connect_to_destination_host"},
      {"no-data answer", [](auto& c, auto cb) { c.GetAppCategory("app7", cb); }, false,
       "cannot_connect_to_destination_host"},
      {"no-data answer with success", [](auto& c, auto cb) { c.GetAdsJson_v2(cb); }, false,
       "cannot_connect_to_destination_host"},
      {"ping", [](auto& c, auto cb) { c.GetPing("http://probe.test/", cb); }, false, "0"},
      {"no reading", [](auto& c, auto cb) { c.SetAnimationClick(3, cb); }, false, ""},
      {"no reading, post", [](auto& c, auto cb) { c.SetAnimationView("u", cb); }, false, ""},
  };
  for (const OffCase& c : cases) {
    SCOPED_TRACE(c.name);
    Responses responses;
    // The transport keeps its request list across the cases, so each case counts from its own
    // starting point.
    const size_t before = net->requests().size();
    c.call(*controller, responses.Callback());
    // Unanswered requests fail like a dead network: a connection error without a status.
    StepFrames(4);
    // One more request and not two: a dead connection does not trigger the fallback, even for the
    // operations that have one.
    EXPECT_EQ(net->requests().size(), before + 1);
    ASSERT_EQ(responses.received.size(), 1u);
    EXPECT_EQ(responses.received[0].Success, c.success);
    EXPECT_EQ(responses.received[0].Message, c.message);
    EXPECT_EQ(Text(responses.received[0]), "<absent>");
  }
}

// An operation that may ask twice: the two addresses in order, and the envelope it hands out
// between them.
struct FallbackCase {
  const char* name;
  Op call;
  std::string firstUrl;
  std::string secondUrl;
  bool interimSuccess;
  std::string interimMessage;
};

// The interim envelope depends on the operation: GetAppUser and GetAppLevelStar report Success
// with "error", the others report failure with an empty message. Four rows change just the host,
// while CreateUser also changes the path from create to creater.
std::vector<FallbackCase> FallbackCases() {
  return {
      {"CreateUser", [](auto& c, auto cb) { c.CreateUser({}, cb); }, U(kLegacy, "/api/app/user/create"),
       U(kFixed, "/api/app/user/creater"), false, ""},
      {"GetAppUser", [](auto& c, auto cb) { c.GetAppUser(cb); }, U(kLegacy, "/app/user/app7/dev42/"),
       U(kFixed, "/app/user/app7/dev42/"), true, "error"},
      {"setUserGender", [](auto& c, auto cb) { c.setUserGender("a", "u", 1, cb); },
       U(kLegacy, "/api/app/user/setgender"), U(kFixed, "/api/app/user/setgender"), false, ""},
      {"GetCategoryGames", [](auto& c, auto cb) { c.GetCategoryGames("3", "math", cb); },
       U(kLegacy, "/app/games/app7/3/math/False"), U(kFixed, "/app/games/app7/3/math/False"), false, ""},
      {"GetAppLevelStar", [](auto& c, auto cb) { c.GetAppLevelStar(cb); }, U(kLegacy, "/app/lvlstars/app7"),
       U(kFixed, "/app/lvlstars/app7"), true, "error"},
  };
}

TEST_F(BackendTest, AFallbackTriggerCallsBackWithTheInterimEnvelopeThenWithTheFixedHostsOutcome) {
  // These two outcomes set off the fallback: status 500, and a connection that delivered no data.
  // Each is run against the five operations, which makes ten runs.
  const std::vector<ScriptedAnswer> triggers = {ScriptedAnswer::Status(500, "oops"),
                                                ScriptedAnswer::ConnectionError("Received no data in response")};
  for (const ScriptedAnswer& trigger : triggers) {
    for (const FallbackCase& c : FallbackCases()) {
      SCOPED_TRACE(std::string(c.name) + " after " + trigger.result.error);
      net->Answer(c.firstUrl, trigger);
      // The second address must be scripted too, because an unanswered request fails like a dead
      // network and the final envelope would then be a failure.
      net->Answer(c.secondUrl, ScriptedAnswer::Ok(R"({"result":"success"})"));
      Responses responses;
      const size_t before = net->requests().size();
      c.call(*controller, responses.Callback());
      // The second request starts after the first has failed, so the frames must cover two
      // requests one after the other.
      StepFrames(5);

      // This has to stop the test on a mismatch, since the next two lines index both entries.
      ASSERT_EQ(net->requests().size(), before + 2);
      const engine::HttpRequest& first = net->requests()[before].request;
      const engine::HttpRequest& second = net->requests()[before + 1].request;
      EXPECT_EQ(second.url, c.secondUrl);
      // The fallback must repeat the original request: the same form fields and the same timeout,
      // with just the address changed.
      EXPECT_EQ(second.form, first.form);
      EXPECT_EQ(second.timeoutSeconds, first.timeoutSeconds);
      // The caller hears twice, so a callback passed to these operations must tolerate a second
      // call, and the first envelope is not the final result.
      ASSERT_EQ(responses.received.size(), 2u);
      EXPECT_EQ(responses.received[0].Success, c.interimSuccess);
      EXPECT_EQ(responses.received[0].Message, c.interimMessage);
      EXPECT_EQ(Text(responses.received[0]), "<absent>");
      EXPECT_TRUE(responses.received[1].Success);
      EXPECT_EQ(Text(responses.received[1]), R"({"result":"success"})");
    }
  }
}

// Both hosts answer 500. The first 500 produces the interim envelope and the second request; the
// second 500 is reported as an ordinary failure. The sixth frame leaves room for a third request
// to show itself, and the count stays at two.
TEST_F(BackendTest, AFailingFallbackEndsInPlainFailureAndNeverFallsBackAgain) {
  net->Answer(U(kLegacy, "/api/app/user/setgender"), ScriptedAnswer::Status(500));
  net->Answer(U(kFixed, "/api/app/user/setgender"), ScriptedAnswer::Status(500));
  Responses responses;
  controller->setUserGender("a", "u", 1, responses.Callback());
  StepFrames(6);
  EXPECT_EQ(net->requests().size(), 2u);
  ASSERT_EQ(responses.received.size(), 2u);
  EXPECT_FALSE(responses.received[1].Success);
  EXPECT_EQ(responses.received[1].Message, "HTTP error 500");
}

TEST_F(BackendTest, OtherFailuresOfAFallbackOperationEndInPlainFailureAtOnce) {
  // A timeout is also a connection error, but its text is not the no-data text, so it counts as a
  // plain failure and is reported with the general connection message. Status 503 shows that 500
  // is not standing for the whole 5xx range.
  const std::vector<std::pair<ScriptedAnswer, std::string>> cases = {
      {ScriptedAnswer::ConnectionError("Request timeout"), "cannot_connect_to_destination_host"},
      {ScriptedAnswer::Status(503), "HTTP error 503"},
      {ScriptedAnswer::Status(404), "HTTP error 404"},
  };
  for (const auto& [answer, message] : cases) {
    SCOPED_TRACE(message);
    net->Answer(U(kLegacy, "/api/app/user/create"), answer);
    Responses responses;
    const size_t before = net->requests().size();
    controller->CreateUser({}, responses.Callback());
    StepFrames(4);
    // The fixed host is not scripted here; a wrong fallback would still be caught, because it
    // would add a second request.
    EXPECT_EQ(net->requests().size(), before + 1);
    ASSERT_EQ(responses.received.size(), 1u);
    EXPECT_FALSE(responses.received[0].Success);
    EXPECT_EQ(responses.received[0].Message, message);
  }
}

TEST_F(BackendTest, ARouteAlreadyOnTheFixedHostTurnsA500IntoOnePlainFailure) {
  // With the route already on the fixed host, a fallback would repeat the request to the same
  // address. The 500 therefore ends the operation at once, without the interim envelope of Success
  // and "error" that GetAppUser gives on the legacy host.
  controller->appUserRoute = U(kFixed, "/app/user");
  net->Answer(U(kFixed, "/app/user/app7/dev42/"), ScriptedAnswer::Status(500));
  Responses responses;
  controller->GetAppUser(responses.Callback());
  StepFrames(5);
  EXPECT_EQ(net->requests().size(), 1u);
  ASSERT_EQ(responses.received.size(), 1u);
  EXPECT_FALSE(responses.received[0].Success);
  EXPECT_EQ(responses.received[0].Message, "HTTP error 500");
}

// For these operations the no-data error is a result of its own: one callback with the message
// "error" and no second request. The last two rows report it as Success, the first four as
// failure, so a caller cannot tell from the flag alone whether data came.
TEST_F(BackendTest, NoDataAnswersCarryErrorWithTheirOwnSuccessFlag) {
  const std::vector<std::tuple<const char*, Op, std::string, bool>> cases = {
      {"GetJsonDataVersion", [](auto& c, auto cb) { c.GetJsonDataVersion("app7", cb); },
       U(kHub, "/storage/json_v2/json_ver/app7.txt"), false},
      {"GetJsonData", [](auto& c, auto cb) { c.GetJsonData("app7", cb); },
       U(kHub, "/storage/json_v2/json_data/app7.txt"), false},
      {"GetAppCategory", [](auto& c, auto cb) { c.GetAppCategory("app7", cb); },
       U(kHub, "/app/animation/category/app7"), false},
      {"GetAppCategoryAnimation", [](auto& c, auto cb) { c.GetAppCategoryAnimation("app7", 2, cb); },
       U(kHub, "/app/animation/category/app7/2"), false},
      {"GetAnimationChapter", [](auto& c, auto cb) { c.GetAnimationChapter(4, cb); },
       U(kHub, "/animation/chapter/4"), true},
      {"GetAdsJson_v2", [](auto& c, auto cb) { c.GetAdsJson_v2(cb); },
       U(backend_test::kAds, "/ads_v2/0/com.storybook.test"), true},
  };
  for (const auto& [name, call, url, success] : cases) {
    SCOPED_TRACE(name);
    net->Answer(url, ScriptedAnswer::ConnectionError("Received no data in response"));
    Responses responses;
    const size_t before = net->requests().size();
    call(*controller, responses.Callback());
    StepFrames(4);
    EXPECT_EQ(net->requests().size(), before + 1);
    ASSERT_EQ(responses.received.size(), 1u);
    EXPECT_EQ(responses.received[0].Success, success);
    EXPECT_EQ(responses.received[0].Message, "error");
    EXPECT_EQ(Text(responses.received[0]), "<absent>");
  }
  // Without the trigger it is a plain failure.
  net->Answer(U(kHub, "/animation/chapter/5"), ScriptedAnswer::Status(404));
  Responses plain;
  controller->GetAnimationChapter(5, plain.Callback());
  StepFrames(3);
  ASSERT_EQ(plain.received.size(), 1u);
  // GetAnimationChapter reports Success when no data arrives, yet a 404 is still a failure that
  // carries the status in its message.
  EXPECT_FALSE(plain.received[0].Success);
  EXPECT_EQ(plain.received[0].Message, "HTTP error 404");
}

TEST_F(BackendTest, TheSuccessWordCountsFromTheSecondCharacterOfTheUnescapedText) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"success", false},
      {R"({"result":"success"})", true},
      {R"({"result":"unsuccessful"})", true},
      {R"({"result":"\u0073uccess"})", true},
      {R"({"result":"fail"})", false},
      {"", false},
  };
  for (const auto& [body, success] : cases) {
    SCOPED_TRACE(body);
    net->Answer(U(kFixed, "/api/app/user/recover"), ScriptedAnswer::Ok(body));
    Responses responses;
    controller->setRecoverUser("a", "u", "r", responses.Callback());
    StepFrames(2);
    ASSERT_EQ(responses.received.size(), 1u);
    EXPECT_EQ(responses.received[0].Success, success);
    // This operation leaves the message empty in both cases, so the flag is the sole sign of a
    // refusal by the server.
    EXPECT_EQ(responses.received[0].Message, "");
  }
}

// One answer body and the envelope it must become; data is compared with Text(), so "<absent>"
// means that no document was set.
struct ReadCase {
  const char* name;
  Op call;
  std::string url;
  std::string body;
  bool success;
  std::string message;
  std::string data;
};

TEST_F(BackendTest, CompletionRulesFillTheEnvelope) {
  // Reads either the message or the data. A message key that is present suppresses the data even
  // when its value is no string: {"message":5,"data":1} gives an empty message and no document.
  // Success stays true even for a body that is not JSON.
  const Op authenticate = [](auto& c, auto cb) { c.Authenticate("0912", cb); };
  // Reads the two keys independently, so {"message":"m","data":[1]} fills both. A data value of
  // null is kept as a JSON null and is not treated as missing.
  const Op opinion = [](auto& c, auto cb) { c.GetTessalyOpponion("0912", "p", cb); };
  // Success comes from the status key and needs the JSON value true; the text "true" and a missing
  // key both give false.
  const Op batch = [](auto& c, auto cb) { c.SendPreviousFinishedActivities("a", "u", {}, cb); };
  // Hands over the whole parsed body. Text that does not parse still gives Success, with no
  // document, so callers must test DataJson before they use it.
  const Op version = [](auto& c, auto cb) { c.GetJsonDataVersion("app7", cb); };
  const Op animUrl = [](auto& c, auto cb) { c.GetAnimUrl(3, cb); };
  // The answer is not read at all, so even a 200 leaves Success false; the callback says that the
  // request ended, not how.
  const Op exit = [](auto& c, auto cb) { c.SetAnimationViewExit(cb); };
  const std::string auth = U(kMobile, "/auth");
  const std::string opin = U(kMobile, "/opinion/get");
  const std::string fin = U(kFixed, "/api/app/activities");
  const std::string ver = U(kHub, "/storage/json_v2/json_ver/app7.txt");
  const std::vector<ReadCase> cases = {
      {"message or data: empty object", authenticate, auth, "{}", true, "", "<absent>"},
      {"message or data: data", authenticate, auth, R"({"data":{"t":1}})", true, "", R"({"t":1})"},
      {"message or data: message wins", authenticate, auth, R"({"message":"m","data":1})", true, "m", "<absent>"},
      {"message or data: message not a string", authenticate, auth, R"({"message":5,"data":1})", true, "",
       "<absent>"},
      {"message or data: not JSON", authenticate, auth, "<html>", true, "", "<absent>"},
      {"message and data: both", opinion, opin, R"({"message":"m","data":[1]})", true, "m", "[1]"},
      {"message and data: data only", opinion, opin, R"({"data":null})", true, "", "null"},
      {"status flag: true", batch, fin, R"({"status":true})", true, "", "<absent>"},
      {"status flag: text", batch, fin, R"({"status":"true"})", false, "", "<absent>"},
      {"status flag: missing", batch, fin, R"({"ok":true})", false, "", "<absent>"},
      {"whole document", version, ver, R"({"version":12})", true, "", R"({"version":12})"},
      {"whole document: not JSON", version, ver, "not json", true, "", "<absent>"},
      {"raw text: as received", animUrl, U(kHub, "/manage/animation_app/get/3"), R"(http://t/\u0041)", true,
       R"(http://t/\u0041)", "<absent>"},
      {"no reading", exit, U(kFixed, "/api/view_plus_min_exit"), R"({"ok":1})", false, "", "<absent>"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    net->Answer(c.url, ScriptedAnswer::Ok(c.body));
    Responses responses;
    c.call(*controller, responses.Callback());
    StepFrames(2);
    ASSERT_EQ(responses.received.size(), 1u);
    EXPECT_EQ(responses.received[0].Success, c.success);
    EXPECT_EQ(responses.received[0].Message, c.message);
    EXPECT_EQ(Text(responses.received[0]), c.data);
  }
}

TEST_F(BackendTest, TheStatusFlagOperationDoesNotFallBackOnA500) {
  net->Answer(U(kLegacy, "/batch"), ScriptedAnswer::Status(500));
  // The route is put on the legacy host on purpose. On the fixed host a 500 would not cause a
  // fallback for GetAppUser either, so the test would not show that this operation has none.
  controller->finishActivityRoute = U(kLegacy, "/batch");
  Responses responses;
  controller->SendPreviousFinishedActivities("a", "u", {}, responses.Callback());
  StepFrames(4);
  EXPECT_EQ(net->requests().size(), 1u);
  ASSERT_EQ(responses.received.size(), 1u);
  EXPECT_FALSE(responses.received[0].Success);
  EXPECT_EQ(responses.received[0].Message, "HTTP error 500");
}

TEST_F(BackendTest, EscapedTextReachesTheRecordsAndEscapedQuotesStayReadable) {
  // Persian "کتاب" escaped, next to an escaped quote that a plain unescape would turn into a bare one.
  net->Answer(U(kHub, "/storage/json_v2/json_data/app7.txt"),
              ScriptedAnswer::Ok(R"({"title":"\u06a9\u062A\u0627\u0628 \u0022one\u0022","n":1})"));
  Responses responses;
  controller->GetJsonData("app7", responses.Callback());
  StepFrames(2);
  ASSERT_EQ(responses.received.size(), 1u);
  ASSERT_TRUE(responses.received[0].DataJson);
  // The raw string above sends the escapes as literal backslash sequences, in upper and lower case
  // hex. Here the compiler has produced the real characters, so equality shows that they were
  // decoded and that the quotes did not end the JSON string early.
  EXPECT_EQ(responses.received[0].DataJson->at("title").as_string(), "\u06a9\u062a\u0627\u0628 \"one\"");
}

TEST_F(BackendTest, TheBatchTextIsEscapedTwiceOnTheWire) {
  boost::json::array results;
  results.emplace_back(boost::json::object{{"game_id", 1}});
  Responses responses;
  controller->SendPreviousFinishedActivities("a", "u", results, responses.Callback());
  // The results serialize to [{"game_id":1}]. The first escape turns the bracket into %5B, and the
  // second turns that percent sign into %25, which gives %255B. No frame is stepped before this
  // check, because the request is sent within the call itself.
  EXPECT_EQ(LastRequest().body, "app_id=a&user_id=u&results=%255B%257B%2522game_id%2522%253A1%257D%255D");
}

TEST_F(BackendTest, TwoCallsInOneFrameSendTwoRequestsAndCallBackIndependently) {
  // The answers are set to arrive in the opposite order to the calls, so mixing up the two
  // callbacks or their state would show.
  net->Answer(U(kHub, "/app/animation/category/app7"), ScriptedAnswer::Ok(R"({"n":1})").AfterFrames(3));
  net->Answer(U(kHub, "/app/animation/category/app8"), ScriptedAnswer::Ok(R"({"n":2})").AfterFrames(1));
  Responses a, b;
  controller->GetAppCategory("app7", a.Callback());
  controller->GetAppCategory("app8", b.Callback());
  EXPECT_EQ(net->requests().size(), 2u);
  // Two frames are enough for the answer delayed by one frame but not for the one delayed by
  // three; the two further frames below complete it.
  StepFrames(2);
  EXPECT_TRUE(a.received.empty());
  ASSERT_EQ(b.received.size(), 1u);
  StepFrames(2);
  ASSERT_EQ(a.received.size(), 1u);
  EXPECT_EQ(Text(a.received[0]), R"({"n":1})");
  EXPECT_EQ(Text(b.received[0]), R"({"n":2})");
}

// The caller still hears of it (a callback owned by another object must not wait for ever); the failure
// comes in a later frame, when the controller is gone.
TEST_F(BackendTest, ARoutineEndedWhileWaitingCallsBackOnceWithAFailureAndReleasesItsRequest) {
  // With no answer ever due, just the end of the routine can bring the callback and release the
  // request.
  net->Answer(U(kHub, "/app/animation/category/app7"), ScriptedAnswer::Never());
  Responses responses;
  controller->GetAppCategory("app7", responses.Callback());
  EXPECT_EQ(net->inFlight(), 1u);
  // The controller pointer must not be used after this, so the checks below look at the transport
  // and at responses, which the test owns.
  engine::Destroy(controller->gameObject());
  StepFrames(3);
  EXPECT_EQ(net->inFlight(), 0u);
  ASSERT_EQ(responses.received.size(), 1u);
  EXPECT_FALSE(responses.received[0].Success);
  EXPECT_EQ(responses.received[0].Message, "cannot_connect_to_destination_host");
}

TEST_F(BackendTest, TheLogSwitchIsForcedOffAtStartAndTheControllerRegistersItself) {
  // The switch is set while the component is being created, which is before its start, so the
  // value does not last.
  auto* other = engine::GameObject::Create("Server2")->AddComponent<ServerConnectionController>(
      [](ServerConnectionController& c) { c.shouldShowLog = true; });
  // The newest controller takes over Instance at creation, before a frame has run, although the
  // fixture's controller still exists.
  EXPECT_EQ(ServerConnectionController::Instance.get().get(), other);
  Step();
  EXPECT_FALSE(other->shouldShowLog);

  engine::LogCapture log;
  net->Answer(U(kMobile, "/auth"), ScriptedAnswer::Ok(R"({"data":"quiet"})"));
  Responses responses;
  other->Authenticate("0912", responses.Callback());
  StepFrames(2);
  ASSERT_EQ(responses.received.size(), 1u);
  // The request succeeded and the callback came, so the missing line is due to the switch and not
  // to a failed call.
  EXPECT_FALSE(log.Contains("Get Authenticate Data"));
}

TEST_F(BackendTest, LogLinesShowBodiesAndFailuresButNeverSecrets) {
  controller->shouldShowLog = true;
  engine::LogCapture log;
  // Two ways for a secret to get into a body: "new-tok" sits under the access_token key, and the
  // other token is echoed under a harmless key. The name is sent as an escape and must appear
  // decoded in the log.
  net->Answer(U(kMobile, "/details"),
              ScriptedAnswer::Ok(R"({"data":{"name":"\u0633","access_token":"new-tok","echo":"secret-token-123"}})"));
  net->Answer(U(kFixed, "/api/app/user/getbyemail"), ScriptedAnswer::Status(404, "pw-777 rejected"));
  Responses responses;
  controller->GetUserDetails("0912", responses.Callback());
  // The password is a call argument and comes back in the body of the 404, so the failure line has
  // to mask it as well.
  controller->GetAppUserWithMail("a@b.c", "pw-777", responses.Callback());
  // Nothing is scripted for this call, so it fails as a connection error; its failure line is
  // expected to name the full address.
  controller->GetCategoryGames("3", "math", responses.Callback());
  StepFrames(2);

  EXPECT_TRUE(log.Contains("Get GetUserDetails Data: {\"data\":{\"name\":\"\u0633\""));
  EXPECT_TRUE(log.Contains("HTTP error 404 404"));
  EXPECT_TRUE(log.Contains(U(kLegacy, "/app/games/app7/3/math/False")));
  EXPECT_FALSE(log.Contains(backend_test::kToken));
  EXPECT_FALSE(log.Contains("new-tok"));
  EXPECT_FALSE(log.Contains("pw-777"));
}

// The completion line is written after the callback, so what the callback stores as a secret from this
// very answer is masked in it, whatever key the server used.
TEST_F(BackendTest, SecretsTheCallbackStoresFromTheAnswerAreMaskedInItsLogLine) {
  controller->shouldShowLog = true;
  engine::LogCapture log;
  net->Answer(U(kMobile, "/verify"), ScriptedAnswer::Ok(R"({"data":{"jwt":"fresh-jwt-999","name":"Sara"}})"));
  net->Answer(U(kMobile, "/details"),
              ScriptedAnswer::Ok(R"({"data":{"user":{"pass":"pw-55"},"note":"your word is pw-55"}})"));
  Responses responses;
  controller->CheckVerificationCode("0912", "1234", "student", [&](const ServerResponse& r) {
    // The token is stored here, inside the callback, and the log line is written afterwards. With
    // the order reversed, the value under jwt would not yet be known as a secret.
    velmora::ValuesPasser::SetJWTToken(r.DataJson->at("jwt").as_string());
    responses.received.push_back(r);
  });
  controller->GetUserDetails("0912", [&](const ServerResponse& r) {
    // The user record brings a password. Once it is stored, its value is masked wherever it
    // occurs, so the free text in note ends in *** too.
    values->GetUser(r.DataJson->at("user"));
    responses.received.push_back(r);
  });
  StepFrames(2);

  ASSERT_EQ(responses.received.size(), 2u);
  EXPECT_EQ(velmora::ValuesPasser::GetJWTToken(), "fresh-jwt-999");
  // Just the secret value is replaced; the rest of the body, such as the name, stays readable for
  // debugging.
  EXPECT_TRUE(log.Contains(R"(Get CheckVerificationCode Data: {"data":{"jwt":"***","name":"Sara"}})"));
  EXPECT_TRUE(log.Contains(R"(Get GetUserDetails Data: {"data":{"user":{"pass":"***"},"note":"your word is ***"}})"));
  EXPECT_FALSE(log.Contains("fresh-jwt-999"));
  EXPECT_FALSE(log.Contains("pw-55"));
}

TEST_F(BackendTest, WithTheSwitchOnAFailureBeforeAnyTransferNamesNoAddress) {
  controller->shouldShowLog = true;
  // Without a transport the request fails before anything is sent. The caller still gets its one
  // callback, and the log gives the reason at warning level.
  engine::Http::Uninstall();
  engine::LogCapture log;
  Responses responses;
  controller->GetAppCategory("app7", responses.Callback());
  StepFrames(2);
  ASSERT_EQ(responses.received.size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "GetAppCategory fails: no HTTP transport"));
  EXPECT_FALSE(log.Contains("hub.test"));
}

TEST_F(BackendTest, APasswordThatTheServerEchoesNeverReachesTheLog) {
  controller->shouldShowLog = true;
  engine::LogCapture log;
  net->Answer(U(kFixed, "/api/app/user/getbyemail"),
              ScriptedAnswer::Ok(R"({"error":"pw-777 does not match","email":"a@b.c"})"));
  Responses responses;
  controller->GetAppUserWithMail("a@b.c", "pw-777", responses.Callback());
  StepFrames(2);
  ASSERT_EQ(responses.received.size(), 1u);
  // The line is headed GetAppUser although the call was GetAppUserWithMail, and the mail address
  // is left unmasked.
  EXPECT_TRUE(log.Contains("GetAppUser Data: {\"error\":\"*** does not match\",\"email\":\"a@b.c\"}"));
  EXPECT_FALSE(log.Contains("pw-777"));
}

TEST_F(BackendTest, QuietOperationsWriteNoFailureLine) {
  controller->shouldShowLog = true;
  engine::LogCapture log;
  // The two calls get different status codes so that a log line can be traced to its operation:
  // 418 belongs to the one that logs failures, 419 to the quiet one.
  net->Answer(U(kHub, "/animationclick/app7/1/dev42"), ScriptedAnswer::Status(418));
  net->Answer(U(backend_test::kAds, "/ads/showevent/1/i.png/com.storybook.test"), ScriptedAnswer::Status(419));
  Responses responses;
  controller->SetAnimationClick(1, responses.Callback());
  controller->AdsShowEvent(1, "i.png", responses.Callback());
  StepFrames(2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "HTTP error 418 418"));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "HTTP error 419 419"));
  EXPECT_FALSE(log.Contains("419"));  // not from the HTTP layer either
}

TEST_F(BackendTest, WithTheSwitchOffAFailingRequestWritesNoLogLineAtAll) {
  engine::LogCapture log;
  net->Answer(U(kHub, "/animationclick/app7/1/dev42"), ScriptedAnswer::Status(500));
  Responses responses;
  controller->SetAnimationClick(1, responses.Callback());
  StepFrames(2);
  ASSERT_EQ(responses.received.size(), 1u);
  // The whole capture must be empty, which covers the HTTP layer as well as the controller.
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(BackendTest, CachedGameDataIsReadBackAfterATenthOfASecond) {
  std::vector<std::string> texts;
  controller->GetJsonPrefData([&](const std::string& t) { texts.push_back(t); });
  // 0.08 seconds is short of the tenth, and the next 0.05 bring the total to 0.13, just past it. A
  // missing file then gives an empty text instead of no callback.
  RunFor(0.08);
  EXPECT_TRUE(texts.empty());
  RunFor(0.05);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "");

  // UTF-16LE of {"t":"کتاب 😀"}, as the menu writes it.
  const std::u16string doc = u"{\"t\":\"\u06a9\u062a\u0627\u0628 \U0001F600\"}";
  std::string bytes;
  // Each unit is written low byte first, whatever the byte order of the machine: U+06A9 becomes A9
  // 06.
  for (char16_t u : doc) {
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>(u >> 8));
  }
  {
    // Binary mode matters, because a text mode that translates line ends could insert single bytes
    // and shift the two-byte units.
    FILE* f = std::fopen((harness().dataFolder().string() + "/GameDataJson.txt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // The routine can also be started by hand; it must give the same result as GetJsonPrefData,
  // which starts it itself.
  controller->StartRoutine(controller->GetJsonPrefDataRoutine([&](const std::string& t) { texts.push_back(t); }));
  RunFor(0.15);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], "{\"t\":\"\u06a9\u062a\u0627\u0628 \U0001F600\"}");

  // A file that is not UTF-16 text (here a lone high surrogate) counts as absent, as it does for the menu.
  {
    FILE* f = std::fopen((harness().dataFolder().string() + "/GameDataJson.txt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The length is given explicitly because the data contains zero bytes. The six bytes are the
    // units 007B, D83D and 007D: a high surrogate followed by a closing brace where its low half
    // belongs.
    std::fwrite("{\0\x3D\xD8}\0", 1, 6, f);
    std::fclose(f);
  }
  controller->GetJsonPrefData([&](const std::string& t) { texts.push_back(t); });
  RunFor(0.15);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[2], "");
}

// The cartoon-address failure reloads the scene that carries the controller.
TEST(CartoonAddress, AFailureResetsTheSharedValuesReloadsTheSceneAndStillCallsBack) {
  int builds = 0;
  testing_support::HarnessOptions options;
  // The builder runs on every load of the scene and counts itself; builds is declared before the
  // harness, so the captured reference stays valid for as long as the harness lives.
  options.buildList.push_back({"Menu", [&builds] {
                                 ++builds;
                                 engine::GameObject::Create("Server")->AddComponent<ServerConnectionController>();
                               }});
  testing_support::EngineHarness harness(std::move(options));
  platform::Services::SetSystem(std::make_shared<platform::RecordingSystem>());
  auto scripted = std::make_unique<engine::ScriptedTransport>();
  // The reference is taken before ownership moves to Http, so the test can still script answers
  // afterwards.
  engine::ScriptedTransport& net = *scripted;
  engine::Http::Install(std::move(scripted));
  ServerConnectionController::menu->hubHost = [] { return std::string(kHub); };
  engine::SceneManager::LoadScene("Menu");
  harness.StepFrames(2);
  ASSERT_EQ(builds, 1);

  // Both shared values start away from their defaults, otherwise the reset could not be seen.
  velmora::ValuesPasser::LastAnimClick = 6;
  velmora::ValuesPasser::instanceUrl = std::string("http://toon.test/6");
  net.Answer(U(kHub, "/manage/animation_app/get/6"), ScriptedAnswer::ConnectionError("Cannot resolve destination host"));
  std::vector<ServerResponse> received;
  // The start value -1 cannot be a real count, so a callback that did not run would be told apart
  // from one that ran too early.
  int buildsAtCallback = -1;
  ServerConnectionController::Instance.get()->GetAnimUrl(6, [&](const ServerResponse& r) {
    received.push_back(r);
    buildsAtCallback = builds;
  });
  harness.StepFrames(4);

  ASSERT_EQ(received.size(), 1u);
  // The count is still 1 inside the callback and 2 at the end, so the caller is told before the
  // scene is rebuilt around a new controller.
  EXPECT_EQ(buildsAtCallback, 1);
  EXPECT_FALSE(received[0].Success);
  // Unlike the plain failures above, this one leaves the message empty, so the caller learns no
  // cause from the envelope.
  EXPECT_EQ(received[0].Message, "");
  EXPECT_EQ(Text(received[0]), "<absent>");
  EXPECT_EQ(static_cast<int32_t>(velmora::ValuesPasser::LastAnimClick), 0);
  EXPECT_EQ(velmora::ValuesPasser::instanceUrl.get(), "");
  EXPECT_EQ(builds, 2);
}

}  // namespace
