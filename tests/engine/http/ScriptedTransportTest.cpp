/*
 * Drives HTTP requests made by coroutines on a component against a transport whose answers are
 * scripted by address, one engine frame at a time. A test scripts an answer, starts a routine that
 * awaits the request, steps frames, and reads what the client collected and what the transport
 * recorded. Cancellation, redirects, decoding of downloads and the installing and removing of the
 * transport are covered as well. Client and FrameGuard count in static fields, so the fixture
 * resets those before each test.
 */
#include "engine/http/ScriptedTransport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/http/Http.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Texture.h"
#include "engine/object/GameObject.h"
#include "tests/engine/http/HttpTestSupport.h"
#include "tests/support/Counting.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using http_test::Client;
using http_test::Options;
using http_test::FrameCount;
using http_test::FrameGuard;
using testing_support::EngineTest;

namespace {

// The transport belongs to Http once installed, and net is a borrowed pointer to it. It dangles
// after Http::Uninstall, a second Http::Install or an engine restart, so tests that do one of
// these leave net alone afterwards.
class ScriptedHttp : public EngineTest {
 protected:
  void SetUp() override {
    FrameGuard::live = 0;
    Client::resumes = 0;
    auto t = std::make_unique<ScriptedTransport>();
    // The pointer has to be taken before the move, which leaves t null.
    net = t.get();
    Http::Install(std::move(t));
  }
  Client* NewClient(const char* name = "client") { return GameObject::Create(name)->AddComponent<Client>(); }

  ScriptedTransport* net = nullptr;
};

TEST_F(ScriptedHttp, RecordsEveryRequestWithHeadersFieldsAndTimeoutInOrder) {
  Client* c = NewClient();
  StepFrames(2);
  // A routine runs up to its first suspension inside StartRoutine, so both requests are recorded
  // without another frame step and carry frame 2.
  c->StartRoutine(c->Get("http://h/a", Options({{"X-B", "2"}, {"X-A", "1"}}, 7)));
  c->StartRoutine(c->Post("http://h/p", {{"b", "x y"}, {"a", 3}}, Options({{"Auth", "t"}})));

  const auto& reqs = net->requests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[0].request.method, HttpMethod::Get);
  EXPECT_EQ(reqs[0].request.url, "http://h/a");
  // Headers keep the order they were given in: X-B stays ahead of X-A, unsorted.
  EXPECT_EQ(reqs[0].request.headers, (std::vector<HttpHeader>{{"X-B", "2"}, {"X-A", "1"}}));
  EXPECT_EQ(reqs[0].request.timeoutSeconds, 7);
  EXPECT_EQ(reqs[0].frame, 2);
  EXPECT_EQ(reqs[1].request.method, HttpMethod::Post);
  // The numeric field value 3 is stored as text, and the body is built from the fields in order,
  // with the space in "x y" encoded as a plus sign.
  EXPECT_EQ(reqs[1].request.form, (std::vector<FormField>{{"b", "x y"}, {"a", "3"}}));
  EXPECT_EQ(reqs[1].request.body, "b=x+y&a=3");
  EXPECT_EQ(reqs[1].request.headers, (std::vector<HttpHeader>{{"Auth", "t"}}));
  EXPECT_EQ(reqs[1].request.timeoutSeconds, 0);
}

// One scripted timing and the frame it must resume in. GoogleTest finds PrintTo through the
// argument's type and prints the row's name in place of its raw bytes.
struct TimingCase {
  const char* name;
  ScriptedAnswer answer;
  int64_t expectedFrame;  // request made in frame 5, 60 frames a second
  friend void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }
};

class ScriptedTiming : public ScriptedHttp, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ScriptedTiming, ResumesAtTheNetworkPointOfTheChosenFrame) {
  Client* c = NewClient();
  net->Answer("http://h/x", GetParam().answer);
  // Starting at frame 5 rather than 0 tells relative timings from absolute ones: AfterFrames(3)
  // gives 5 + 3 = 8, while AtFrame(20) stays 20 and does not become 25.
  StepFrames(5);
  c->StartRoutine(c->Get("http://h/x", {}));
  // This runs to frame 45, well past the latest expected frame, 35, so a second resume would also
  // show up in the count below.
  StepFrames(40);

  ASSERT_EQ(c->resumedFrames.size(), 1u);
  const int64_t f = GetParam().expectedFrame;
  EXPECT_EQ(c->resumedFrames[0], f);
  // Resumed before that frame's Update, as network completions are.
  const auto resumeAt = std::find(c->events.begin(), c->events.end(), "resume " + std::to_string(f));
  const auto updateAt = std::find(c->events.begin(), c->events.end(), "update " + std::to_string(f));
  // Events are stored in the order they happened, so the iterators compare as times. If the resume
  // event is missing, its search gives end() and the check fails.
  EXPECT_LT(resumeAt, updateAt);
  EXPECT_EQ(c->results[0].body, "ok");
  EXPECT_EQ(net->inFlight(), 0u);
}

// The row names become part of the test names, so they must be unique and hold nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Answers, ScriptedTiming,
                         ::testing::Values(TimingCase{"NextFrame", ScriptedAnswer::Ok("ok"), 6},
                                           TimingCase{"ThreeFramesLater", ScriptedAnswer::Ok("ok").AfterFrames(3), 8},
                                           TimingCase{"AtFrame", ScriptedAnswer::Ok("ok").AtFrame(20), 20},
                                           // 0.5 s of game time at 1/60 s a frame: 30 frames
                                           TimingCase{"AfterGameSeconds", ScriptedAnswer::Ok("ok").AfterSeconds(0.5), 35}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ScriptedHttp, GameTimeAnswersStandStillAtTimeScaleZero) {
  Client* c = NewClient();
  net->Answer("http://h/x", ScriptedAnswer::Ok("ok").AfterSeconds(0.1));
  c->StartRoutine(c->Get("http://h/x", {}));
  // The request is already waiting when the time scale drops to zero, so this covers a wait that
  // is frozen midway and not one started while time stands still.
  harness().engine().SetTimeScale(0);
  StepFrames(30);
  EXPECT_TRUE(c->results.empty());
  harness().engine().SetTimeScale(1);
  // At 1/60 s a frame, 0.1 s of game time is 6 frames, so 7 are enough. The 30 frames at scale
  // zero must not have counted towards it.
  StepFrames(7);
  EXPECT_EQ(c->results.size(), 1u);
}

TEST_F(ScriptedHttp, ResultKindsFollowTheScriptedStatusAndError) {
  Client* c = NewClient();
  net->Answer("http://h/404", ScriptedAnswer::Status(404, "missing"));
  net->Answer("http://h/down", ScriptedAnswer::ConnectionError("Received no data in response"));
  c->StartRoutine(c->Get("http://h/404", {}));
  c->StartRoutine(c->Get("http://h/down", {}));
  // Both answers are due in the next frame, and the results arrive in the order the requests were
  // started, which the indexes below rely on.
  Step();
  ASSERT_EQ(c->results.size(), 2u);
  EXPECT_EQ(c->results[0].kind, HttpResultKind::HttpError);
  EXPECT_EQ(c->results[0].status, 404);
  EXPECT_EQ(c->results[0].body, "missing");
  // For an HTTP error the text is made from the status and the scripted body is still delivered. A
  // connection error has status 0 and carries the scripted text unchanged.
  EXPECT_EQ(c->results[0].error, "HTTP error 404");
  EXPECT_EQ(c->results[1].kind, HttpResultKind::ConnectionError);
  EXPECT_EQ(c->results[1].status, 0);
  EXPECT_EQ(c->results[1].error, "Received no data in response");
}

// A forgotten script entry shows up as a failure that names the address, instead of a routine that
// waits for ever.
TEST_F(ScriptedHttp, AnUnansweredUrlFailsInTheNextFrameAndIsLogged) {
  LogCapture log;
  Client* c = NewClient();
  c->StartRoutine(c->Get("http://h/forgotten", {}));
  Step();
  ASSERT_EQ(c->results.size(), 1u);
  EXPECT_EQ(c->results[0].kind, HttpResultKind::ConnectionError);
  EXPECT_NE(c->results[0].error.find("http://h/forgotten"), std::string::npos);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no answer for http://h/forgotten"));
}

TEST_F(ScriptedHttp, DestroyingTheOwnerCancelsTheRequestAndItNeverResumes) {
  Client* c = NewClient();
  net->Answer("http://h/slow", ScriptedAnswer::Ok("late").AfterFrames(3));
  c->StartRoutine(c->Get("http://h/slow", {}));
  // One frame of the three has passed, so the request is still waiting when its owner goes.
  Step();
  EXPECT_EQ(net->inFlight(), 1u);
  DestroyImmediate(c->gameObject());
  // Both counts are read before another step, so the routine's frame and the request must be gone
  // by the time DestroyImmediate returns, not at the next network point.
  EXPECT_EQ(FrameGuard::live, 0);
  EXPECT_EQ(net->inFlight(), 0u);
  // Five more frames go past the one in which the answer was due, so a late resume would be seen.
  StepFrames(5);
  EXPECT_EQ(Client::resumes, 0);
}

TEST_F(ScriptedHttp, DeactivatingTheOwnerCancelsANeverAnsweredRequest) {
  Client* c = NewClient();
  net->Answer("http://h/hang", ScriptedAnswer::Never());
  c->StartRoutine(c->Get("http://h/hang", {}));
  StepFrames(3);
  EXPECT_EQ(net->inFlight(), 1u);
  // The object still exists here: switching it off is enough to end its routines and the request
  // they wait for.
  c->gameObject()->SetActive(false);
  EXPECT_EQ(FrameGuard::live, 0);
  EXPECT_EQ(net->inFlight(), 0u);
}

// The first completion of a frame destroys the owner of the second, which was due in the same frame.
class Destroyer : public Component {
 public:
  // The address is taken by value because a coroutine copies its parameters into its own frame. A
  // reference to the caller's temporary string would dangle after the first suspension. The victim
  // is a bare pointer and must live until the answer arrives.
  Routine DestroyAfter(std::string url, GameObject* victim) {
    co_await Http::Get(url);
    DestroyImmediate(victim);
  }
};

TEST_F(ScriptedHttp, ARequestCancelledByAnEarlierCompletionInTheSameFrameNeverResumes) {
  net->Answer("http://h/first", ScriptedAnswer::Ok("1"));
  net->Answer("http://h/second", ScriptedAnswer::Ok("2"));
  Client* victim = NewClient("victim");
  auto* d = GameObject::Create("destroyer")->AddComponent<Destroyer>();
  // The order of the two starts matters: the destroyer's request comes first, so its completion
  // runs first. The victim's request is due in the same frame, and a transport that worked through
  // a list of due requests without noticing the cancellation would resume a destroyed routine.
  d->StartRoutine(d->DestroyAfter("http://h/first", victim->gameObject()));
  victim->StartRoutine(victim->Get("http://h/second", {}));
  Step();
  EXPECT_EQ(Client::resumes, 0);
  EXPECT_EQ(FrameGuard::live, 0);
  EXPECT_EQ(net->inFlight(), 0u);
}

TEST_F(ScriptedHttp, WithoutATransportARequestFailsAtOnceAndIsLogged) {
  // This removes the transport that SetUp installed, so the request below finds none.
  Http::Uninstall();
  LogCapture log;
  Client* c = NewClient();
  c->StartRoutine(c->Get("http://h/x", {}));
  ASSERT_EQ(c->results.size(), 1u);  // before StartRoutine returned
  EXPECT_EQ(c->results[0].kind, HttpResultKind::ConnectionError);
  EXPECT_EQ(c->results[0].error, "no transport");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no transport"));
}

TEST_F(ScriptedHttp, WithoutATransportARequestThatKeepsItsOwnLogWritesNoLine) {
  Http::Uninstall();
  LogCapture log;
  Client* c = NewClient();
  HttpOptions quiet;
  // The flag silences the log line and nothing else: the result still reports the failure. A
  // caller can use it to keep an address with private query values out of the log.
  quiet.logFailure = false;
  c->StartRoutine(c->Get("http://h/x?id=private", quiet));
  ASSERT_EQ(c->results.size(), 1u);
  EXPECT_EQ(c->results[0].error, "no transport");
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(ScriptedHttp, UninstallingFailsTheRequestsStillWaiting) {
  Client* c = NewClient();
  net->Answer("http://h/hang", ScriptedAnswer::Never());
  c->StartRoutine(c->Get("http://h/hang", {}));
  Step();
  // Waiting routines are resumed with an error from inside Uninstall, since the result is there
  // without another step. Code after an awaited request may therefore run while the transport is
  // being removed.
  Http::Uninstall();
  ASSERT_EQ(c->results.size(), 1u);
  EXPECT_EQ(c->results[0].error, "transport removed");
  EXPECT_EQ(Http::transport(), nullptr);
}

TEST_F(ScriptedHttp, PictureAndSoundDownloadsAreDecodedOrFailAsDataProcessing) {
  // Width and height differ and the marked pixel sits in the far corner, so swapped axes or a
  // flipped picture would be noticed. PNG is lossless, which allows an exact comparison of the
  // colour.
  Texture picture(3, 2);
  picture.SetPixel(2, 1, {10, 20, 30, 255});
  const auto png = picture.EncodeToPNG();
  std::ifstream mp3(std::string(HTTP_TEST_FIXTURES) + "/tone_tagged.mp3", std::ios::binary);
  const std::string sound((std::istreambuf_iterator<char>(mp3)), {});
  // A file that fails to open would read as an empty string, so this stops the test before a
  // missing fixture looks like a decoding fault.
  ASSERT_FALSE(sound.empty());
  net->Answer("http://h/ok.png", ScriptedAnswer::Ok(std::string(png.begin(), png.end())));
  net->Answer("http://h/bad.png", ScriptedAnswer::Ok("<html>not a picture</html>"));
  net->Answer("http://h/voice.mp3?v=2", ScriptedAnswer::Ok(sound));
  net->Answer("http://h/bad.mp3", ScriptedAnswer::Ok("nope"));
  net->Answer("http://h/missing.png", ScriptedAnswer::Status(404, "gone"));
  Client* c = NewClient();
  c->StartRoutine(c->Get("http://h/ok.png", Options({}, 0, HttpDownload::Texture)));
  c->StartRoutine(c->Get("http://h/bad.png", Options({}, 0, HttpDownload::Texture)));
  c->StartRoutine(c->Get("http://h/voice.mp3?v=2", Options({}, 0, HttpDownload::AudioClip)));
  c->StartRoutine(c->Get("http://h/bad.mp3", Options({}, 0, HttpDownload::AudioClip)));
  c->StartRoutine(c->Get("http://h/missing.png", Options({}, 0, HttpDownload::Texture)));
  // The capture has to be in place before the step, because the downloads are decoded when their
  // answers complete.
  LogCapture log;
  Step();
  ASSERT_EQ(c->results.size(), 5u);
  ASSERT_TRUE(c->results[0].texture);
  EXPECT_EQ(c->results[0].texture->width(), 3);
  EXPECT_EQ(c->results[0].texture->GetPixel(2, 1), (Rgba32{10, 20, 30, 255}));
  EXPECT_EQ(c->results[1].kind, HttpResultKind::DataProcessingError);
  EXPECT_FALSE(c->results[1].texture);
  ASSERT_TRUE(c->results[2].audioClip);
  // The clip is named after the last part of the path, and the query "?v=2" is left out.
  EXPECT_EQ(c->results[2].audioClip->name(), "voice.mp3");
  EXPECT_NEAR(c->results[2].audioClip->length(), 0.5, 1e-3);
  EXPECT_EQ(c->results[3].kind, HttpResultKind::DataProcessingError);
  EXPECT_EQ(c->results[4].kind, HttpResultKind::HttpError);  // not decoded: the transfer itself failed
  EXPECT_TRUE(log.Contains("Cannot decode the downloaded picture"));
}

TEST_F(ScriptedHttp, ScriptedRedirectsFollowTheRealTransportsRules) {
  // The two frames belong to the first answer. The hop to /new adds none, so /old completes in
  // frame 2, while /see and /away are done in frame 1.
  net->Answer("http://h/old", ScriptedAnswer::Redirect(301, "/new").AfterFrames(2));
  net->Answer("http://h/new", ScriptedAnswer::Ok("moved here"));
  net->Answer("http://h/see", ScriptedAnswer::Redirect(303, "http://h/new"));
  net->Answer("http://h/away", ScriptedAnswer::Redirect(302, "http://other/new"));
  // This address has an answer on purpose: if the redirect to it were followed, the result would
  // be a success with "other host" and not a refusal.
  net->Answer("http://other/new", ScriptedAnswer::Ok("other host"));
  Client* c = NewClient();
  c->StartRoutine(c->Post("http://h/old", {{"a", 1}}, Options({{"x-access-token", "t"}})));
  c->StartRoutine(c->Post("http://h/see", {{"a", 2}}, Options({{"x-access-token", "t"}})));
  c->StartRoutine(c->Get("http://h/away", Options({{"x-access-token", "t"}})));
  StepFrames(2);
  ASSERT_EQ(c->results.size(), 3u);
  EXPECT_EQ(c->results[0].body, "moved here");  // /see
  EXPECT_EQ(c->results[2].body, "moved here");  // /old came last: its first answer's timing counts
  EXPECT_EQ(c->results[1].kind, HttpResultKind::ConnectionError);
  EXPECT_EQ(c->results[1].error, "Redirect to another origin refused");
  // A refused redirect is a connection error, yet it keeps the status of the answer that asked for
  // it.
  EXPECT_EQ(c->results[1].status, 302);

  const auto& reqs = net->requests();
  // Each hop stands directly behind the request that caused it, even for /old, whose answer
  // completes after /see and /away have finished.
  ASSERT_EQ(reqs.size(), 5u);  // old, new (POST kept), see, new (as a GET), away; never other/new
  EXPECT_EQ(reqs[1].request.url, "http://h/new");
  EXPECT_EQ(reqs[1].request.method, HttpMethod::Post);
  EXPECT_EQ(reqs[1].request.body, "a=1");
  // Headers, the token included, go along to the new address, which has the same origin as the old
  // one.
  EXPECT_EQ(reqs[1].request.headers, (std::vector<HttpHeader>{{"x-access-token", "t"}}));
  EXPECT_EQ(reqs[3].request.url, "http://h/new");
  EXPECT_EQ(reqs[3].request.method, HttpMethod::Get);
  // A 303 turns the POST into a GET, and the form body is dropped with it.
  EXPECT_EQ(reqs[3].request.body, "");
  EXPECT_EQ(reqs[4].request.url, "http://h/away");
}

// LiveCount takes the class itself as its argument, so the counter belongs to this type alone. It
// shows when a transport is destroyed, even one that Http holds as a base class pointer.
class CountedTransport : public ScriptedTransport, public testing_support::LiveCount<CountedTransport> {};

TEST_F(ScriptedHttp, TheTransportEndsWithItsEngineAndTheNextEngineStartsWithout) {
  CountedTransport::live = 0;
  Http::Install(std::make_unique<CountedTransport>());
  EXPECT_EQ(CountedTransport::live, 1);
  // Restart ends the running engine and begins another. The transport must go with the first, and
  // the second must not inherit it.
  Restart({});
  EXPECT_EQ(CountedTransport::live, 0);
  EXPECT_EQ(Http::transport(), nullptr);

  Client* c = NewClient();
  c->StartRoutine(c->Get("http://h/x", {}));
  // The result is there without a step, as for any request made while no transport is installed.
  ASSERT_EQ(c->results.size(), 1u);
  EXPECT_EQ(c->results[0].error, "no transport");
}

TEST_F(ScriptedHttp, InstallingAgainReplacesTheTransport) {
  CountedTransport::live = 0;
  Http::Install(std::make_unique<CountedTransport>());
  Http::Install(std::make_unique<CountedTransport>());
  // One live object after two installs means the first was destroyed. The cast below shows that
  // the survivor is a counted transport and not the one from SetUp.
  EXPECT_EQ(CountedTransport::live, 1);
  EXPECT_NE(dynamic_cast<CountedTransport*>(Http::transport()), nullptr);
}

}  // namespace
