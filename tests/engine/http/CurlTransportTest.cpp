/*
 * Drives the curl transport against servers on loopback and checks what a waiting routine gets
 * back. The usual path is that a Client starts a routine, the test steps frames until a result or
 * a server counter shows up, and then the result, the log and the number of transfers in flight
 * are compared with expectations. A table of outcomes covers plain answers, HTTP errors and
 * connection failures. Further tests look at the request as the server saw it, at many transfers
 * at once, and at owners destroyed before their answer is delivered.
 */
#include "engine/http/CurlTransport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/http/Http.h"
#include "engine/object/GameObject.h"
#include "tests/engine/http/CurlFixture.h"
#include "tests/engine/http/HttpTestSupport.h"
#include "tests/engine/http/LoopbackServer.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using http_test::Client;
using http_test::CurlHttp;
using http_test::Options;
using http_test::FrameGuard;
using testing_support::ClosingServer;
using testing_support::EngineTest;
using testing_support::LoopbackServer;

namespace {

// One row of the outcome table. PrintTo makes the test framework show the row's name in failure
// messages.
struct OutcomeCase {
  const char* name;
  // A function and not a string, because the rows are built before any server exists; the address
  // is worked out inside the test, when the ports are known.
  std::function<std::string(const LoopbackServer&, const ClosingServer&)> url;
  int timeoutSeconds;
  HttpResultKind kind;
  int status;
  std::string error;  // must be contained in the error text ("" = empty)
  std::string body;
  friend void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }
};

class CurlOutcomes : public CurlHttp, public ::testing::WithParamInterface<OutcomeCase> {
 protected:
  // Outlives the transport: TearDown uninstalls the transport before the fixture's members are
  // destroyed.
  ClosingServer closing;
};

TEST_P(CurlOutcomes, GetEndsWithTheExpectedKindStatusAndText) {
  const OutcomeCase& c = GetParam();
  LogCapture log;
  Client* client = NewClient();
  client->StartRoutine(client->Get(c.url(server, closing), Options({}, c.timeoutSeconds)));
  ASSERT_TRUE(StepUntilRealTime([&] { return !client->results.empty(); }));

  const HttpResult& r = client->results[0];
  EXPECT_EQ(r.kind, c.kind);
  EXPECT_EQ(r.status, c.status);
  // An empty expectation needs its own comparison, since searching for an empty string succeeds in
  // any text.
  if (c.error.empty()) EXPECT_EQ(r.error, "");
  else EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  EXPECT_EQ(r.body, c.body);
  if (c.kind != HttpResultKind::Success) {
    // Every failing outcome must also leave a warning that contains the full error text given to
    // the caller.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, r.error));
  }
  EXPECT_TRUE(StepUntilRealTime([&] { return transport->inFlight() == 0; }));
}

// Picks the port when the test runs, right before connecting, which leaves little time for
// something else to start listening on it.
std::string Refused(const LoopbackServer&, const ClosingServer&) {
  return "http://127.0.0.1:" + std::to_string(testing_support::UnusedLoopbackPort()) + "/x";
}

// The TimedOut row sets a limit of 1 second against an answer due after 3, so no status line
// arrives and the status stays 0. The row names become part of the test names, so they must be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Loopback, CurlOutcomes,
    ::testing::Values(
        OutcomeCase{"Ok", [](auto& s, auto&) { return s.Url("/ok"); }, 0, HttpResultKind::Success, 200, "", "hello"},
        OutcomeCase{"NotFound", [](auto& s, auto&) { return s.Url("/status/404"); }, 0, HttpResultKind::HttpError,
                    404, "HTTP/1.1 404 Not Found", "body of 404"},
        OutcomeCase{"ServerError", [](auto& s, auto&) { return s.Url("/status/500"); }, 0,
                    HttpResultKind::HttpError, 500, "HTTP/1.1 500 Internal Server Error", "body of 500"},
        OutcomeCase{"Refused", Refused, 0, HttpResultKind::ConnectionError, 0, "Cannot connect to destination host",
                    ""},
        OutcomeCase{"TimedOut", [](auto& s, auto&) { return s.Url("/delay/3000"); }, 1,
                    HttpResultKind::ConnectionError, 0, "Request timeout", ""},
        OutcomeCase{"ClosedWithoutResponse", [](auto&, auto& closing) { return closing.Url("/x"); }, 0,
                    HttpResultKind::ConnectionError, 0, "Received no data in response", ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CurlHttp, PostSendsFieldsInOrderUrlEncodedWithTheHeaders) {
  Client* client = NewClient();
  // The last value holds the separators of the form encoding itself: left raw, its & would start a
  // new field and its = would split name from value.
  client->StartRoutine(client->Post(server.Url("/echo"), {{"name", "Ali Reza"}, {"age", 7}, {"q", "a&b=c/\xC3\xBC"}},
                                    Options({{"X-Token", "abc"}})));
  ASSERT_TRUE(StepUntilRealTime([&] { return !client->results.empty(); }));

  const HttpResult& r = client->results[0];
  ASSERT_EQ(r.kind, HttpResultKind::Success) << r.error;
  EXPECT_NE(r.body.find("method: POST\n"), std::string::npos) << r.body;
  EXPECT_NE(r.body.find("header X-Token: abc\n"), std::string::npos) << r.body;
  EXPECT_NE(r.body.find("header Content-Type: application/x-www-form-urlencoded\n"), std::string::npos) << r.body;
  // The line break and "body: " in front tie the match to the start of the body, so name must be
  // the first field. A space becomes +, & becomes %26, = becomes %3D, / becomes %2F, and the two
  // UTF-8 bytes are escaped one by one as %C3%BC.
  EXPECT_NE(r.body.find("\nbody: name=Ali+Reza&age=7&q=a%26b%3Dc%2F%C3%BC"), std::string::npos) << r.body;
  EXPECT_TRUE(r.body.ends_with("q=a%26b%3Dc%2F%C3%BC")) << r.body;  // nothing after the last field
}

TEST_F(CurlHttp, GetSendsItsHeaders) {
  Client* client = NewClient();
  client->StartRoutine(client->Get(server.Url("/echo"), Options({{"X-One", "1"}, {"X-Two", "two words"}})));
  ASSERT_TRUE(StepUntilRealTime([&] { return !client->results.empty(); }));
  const HttpResult& r = client->results[0];
  EXPECT_NE(r.body.find("method: GET\n"), std::string::npos) << r.body;
  EXPECT_NE(r.body.find("header X-One: 1\n"), std::string::npos) << r.body;
  EXPECT_NE(r.body.find("header X-Two: two words\n"), std::string::npos) << r.body;
}

// The server's default of 64 workers is more than the 50 requests, so all of them can wait out
// their delay at the same time.
TEST_F(CurlHttp, FiftyConcurrentGetsAllComplete) {
  constexpr int kCount = 50;
  std::vector<Client*> clients;
  for (int i = 0; i < kCount; ++i) {
    clients.push_back(NewClient());
    clients.back()->StartRoutine(clients.back()->Get(server.Url("/delay/100"), Options({}, 10)));
  }
  // Holds before any frame is stepped: starting a routine runs it up to its first wait, and by
  // then the transfer is already counted.
  EXPECT_EQ(transport->inFlight(), static_cast<size_t>(kCount));
  ASSERT_TRUE(StepUntilRealTime([&] { return Client::resumes == kCount; }, 10.0)) << Client::resumes;
  for (Client* c : clients) {
    ASSERT_EQ(c->results.size(), 1u);
    EXPECT_EQ(c->results[0].kind, HttpResultKind::Success) << c->results[0].error;
    EXPECT_EQ(c->results[0].body, "late");
  }
  EXPECT_EQ(transport->inFlight(), 0u);
}

TEST_F(CurlHttp, DestroyedOwnerNeverResumesAndTheTransferIsReleased) {
  Client* client = NewClient();
  client->StartRoutine(client->Get(server.Url("/delay/300"), {}));
  // Waits until the request has reached the server, so the owner is destroyed during a live
  // transfer whose answer is still about 300 ms away.
  ASSERT_TRUE(StepUntilRealTime([&] { return server.received() == 1; }));
  EXPECT_EQ(transport->inFlight(), 1u);
  DestroyImmediate(client->gameObject());
  // The guard is a local of the routine, so a count of zero right after the call proves that the
  // frame was destroyed at once and not on a later step.
  EXPECT_EQ(FrameGuard::live, 0);
  EXPECT_TRUE(StepUntilRealTime([&] { return transport->inFlight() == 0; }));
  // Past the moment the server answers: still nothing resumes.
  EXPECT_TRUE(StepUntilRealTime([&] { return server.handled() == 1; }));
  StepFrames(10);
  EXPECT_EQ(Client::resumes, 0);
}

TEST_F(CurlHttp, ResultArrivingAfterTheOwnerWentIsDropped) {
  // The answer is already on the main thread's side when the owner goes; it must not be delivered.
  Client* client = NewClient();
  client->StartRoutine(client->Get(server.Url("/ok"), {}));
  ASSERT_TRUE(StepUntilRealTime([&] { return server.handled() == 1; }));
  ASSERT_TRUE(client->results.empty());  // the handler returns before the answer is written
  // Sleeping instead of stepping lets the answer come in while no frame runs that could hand it to
  // the routine.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  DestroyImmediate(client->gameObject());
  StepFrames(3);
  EXPECT_EQ(Client::resumes, 0);
  EXPECT_TRUE(StepUntilRealTime([&] { return transport->inFlight() == 0; }));
}

TEST_F(CurlHttp, AddressesThatAreNotHttpFailInsteadOfReadingLocalFiles) {
  testing_support::TempFolder folder;
  const auto secret = folder.path() / "secret.txt";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // request starts. As the file exists and is readable, the empty body below cannot be put down to
  // a missing file.
  std::ofstream(secret) << "private";
  LogCapture log;
  Client* client = NewClient();
  client->StartRoutine(client->Get("file://" + secret.string(), {}));
  ASSERT_TRUE(StepUntilRealTime([&] { return !client->results.empty(); }));
  const HttpResult& r = client->results[0];
  EXPECT_EQ(r.kind, HttpResultKind::ConnectionError);
  EXPECT_EQ(r.body, "");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "file://"));
}

}  // namespace
