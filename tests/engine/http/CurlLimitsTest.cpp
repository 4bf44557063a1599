// Bodies are bounded after decompression, and a server that never answers cannot hold a transfer for ever.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "tests/engine/http/CurlFixture.h"

using namespace engine;
using http_test::Client;
using http_test::CurlHttp;

namespace {

HttpOptions Limited(size_t maxBodyBytes) {
  HttpOptions o;
  o.maxBodyBytes = maxBodyBytes;
  return o;
}

void ExpectTooLarge(const HttpResult& r, size_t limit) {
  EXPECT_EQ(r.kind, HttpResultKind::ConnectionError);
  EXPECT_EQ(r.error, "Response body exceeds " + std::to_string(limit) + " bytes");
  EXPECT_TRUE(r.body.empty()) << r.body.size();  // never a partial body
}

TEST_F(CurlHttp, AGzipBombIsRefusedAtTheDefaultLimitInsteadOfInflatingInMemory) {
  // About 260 KB on the wire, 256 MiB once inflated.
  LogCapture log;
  const HttpResult r = Get(server.Url("/gzip/256"));
  ExpectTooLarge(r, kDefaultMaxBodyBytes);
  EXPECT_EQ(kDefaultMaxBodyBytes, size_t{32} << 20);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Response body exceeds"));
  EXPECT_TRUE(StepUntilRealTime([&] { return transport->inFlight() == 0; }));
}

TEST_F(CurlHttp, TheBodyLimitCanBeRaisedPerRequest) {
  // Just over the default once inflated: refused by default, delivered whole with a higher limit.
  ExpectTooLarge(Get(server.Url("/gzip/33")), kDefaultMaxBodyBytes);
  const HttpResult r = Get(server.Url("/gzip/33"), Limited(size_t{40} << 20));
  ASSERT_EQ(r.kind, HttpResultKind::Success) << r.error;
  EXPECT_EQ(r.body.size(), size_t{33} << 20);
}

TEST_F(CurlHttp, BodiesUpToTheLimitArriveWholeAndLongerOnesFail) {
  constexpr size_t kLimit = 100000;
  const struct {
    const char* route;
    size_t bytes;  // decompressed length
  } cases[] = {
      {"/bytes/", kLimit - 1}, {"/bytes/", kLimit}, {"/bytes/", kLimit + 1},
      // No Content-Length: only the bytes themselves can be counted.
      {"/chunked/", kLimit - 1}, {"/chunked/", kLimit}, {"/chunked/", kLimit + 1}, {"/chunked/", 10 * kLimit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.route) + std::to_string(c.bytes));
    const HttpResult r = Get(server.Url(c.route + std::to_string(c.bytes)), Limited(kLimit));
    if (c.bytes <= kLimit) {
      ASSERT_EQ(r.kind, HttpResultKind::Success) << r.error;
      EXPECT_EQ(r.body, std::string(c.bytes, 'x'));
    } else {
      ExpectTooLarge(r, kLimit);
    }
  }
  // Compressed: the limit counts the inflated bytes, not the wire.
  ASSERT_EQ(Get(server.Url("/gzip/1"), Limited(size_t{1} << 20)).body.size(), size_t{1} << 20);
  ExpectTooLarge(Get(server.Url("/gzip/1"), Limited((size_t{1} << 20) - 1)), (size_t{1} << 20) - 1);
}

TEST_F(CurlHttp, AServerThatNeverAnswersEndsAsATimeoutAfterTheStallWindow) {
  // No time-out of its own: only the stall window can end it (the server would answer after a minute).
  HttpOptions o;
  o.stallSeconds = 1;
  LogCapture log;
  Client* c = NewClient();
  c->StartRoutine(c->Get(server.Url("/delay/60000"), o));
  ASSERT_TRUE(StepUntilRealTime([&] { return !c->results.empty(); }, 8.0));
  EXPECT_EQ(c->results[0].kind, HttpResultKind::ConnectionError);
  EXPECT_EQ(c->results[0].error, "Request timeout");
  EXPECT_EQ(server.handled(), 0);
}

}  // namespace
