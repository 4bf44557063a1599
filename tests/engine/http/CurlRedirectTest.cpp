// Redirects on loopback: two servers on two ports are two origins.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/http/Redirect.h"
#include "tests/engine/http/CurlFixture.h"

using namespace engine;
using http_test::CurlHttp;
using http_test::Options;
using testing_support::LoopbackServer;

namespace {

// Sent with both same-origin and cross-origin redirects: the first must carry it along, the second
// must not let it reach the other server.
const HttpHeader kToken{"x-access-token", "secret-1"};

bool Has(const std::string& body, const std::string& part) { return body.find(part) != std::string::npos; }

TEST_F(CurlHttp, ASameOriginRedirectRepeatsThePostWithItsHeaderAndForm) {
  const struct {
    int status;
    // Null stands for the server's own absolute address of /echo, which is known only once the
    // server has its port.
    const char* location;
    bool keepsPost;
  } cases[] = {
      {301, "/echo", true}, {302, "/echo", true}, {307, "/echo", true}, {308, "/echo", true},
      {302, nullptr, true},  // absolute, same origin
      {303, "/echo", false},  // "see other": a GET of the new address
  };
  for (const auto& c : cases) {
    const std::string to = c.location ? c.location : server.Url("/echo");
    SCOPED_TRACE(std::to_string(c.status) + " to " + to);
    // The target travels in the query and comes back as the Location header:
    // /redirect/302?to=/echo answers 302 with "Location: /echo".
    const HttpResult r = Post(server.Url("/redirect/" + std::to_string(c.status) + "?to=" + to),
                              {{"name", "Ali"}, {"age", 7}}, Options({kToken}));
    ASSERT_EQ(r.kind, HttpResultKind::Success) << r.error;
    EXPECT_EQ(r.status, 200);
    // Checked for the 303 row too: changing to GET drops the form but not the caller's headers.
    EXPECT_TRUE(Has(r.body, "header x-access-token: secret-1\n")) << r.body;
    if (c.keepsPost) {
      EXPECT_TRUE(Has(r.body, "method: POST\n")) << r.body;
      // The echo writes the body last, so matching the end of the text proves that the form is
      // complete and nothing follows it.
      EXPECT_TRUE(r.body.ends_with("body: name=Ali&age=7")) << r.body;
    } else {
      EXPECT_TRUE(Has(r.body, "method: GET\n")) << r.body;
      EXPECT_TRUE(r.body.ends_with("body: ")) << r.body;
    }
  }
}

TEST_F(CurlHttp, ARedirectToAnotherOriginFailsAndTheOtherServerNeverHearsOfIt) {
  LoopbackServer other(4);
  for (const bool post : {false, true}) {
    SCOPED_TRACE(post ? "POST" : "GET");
    LogCapture log;
    const std::string url = server.Url("/redirect/302?to=" + other.Url("/echo"));
    const HttpResult r = post ? Post(url, {{"name", "Ali"}}, Options({kToken})) : Get(url, Options({kToken}));
    EXPECT_EQ(r.kind, HttpResultKind::ConnectionError);
    EXPECT_EQ(r.error, "Redirect to another origin refused");
    // The status is that of the redirect answer itself, the last response received before the
    // transfer was given up.
    EXPECT_EQ(r.status, 302);
    EXPECT_EQ(r.body, "");  // not the redirect's own body either
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Redirect to another origin refused"));
  }
  // The other server counts requests before routing, so even one for an unknown path would show
  // here. The check covers both the GET and the POST pass.
  EXPECT_EQ(other.received(), 0);
}

TEST_F(CurlHttp, RedirectsAreFollowedUpToTheLimit) {
  // /hops/n costs n redirects and n + 1 requests. With a limit of 3, /hops/3 goes through 2 and 1
  // to 0 and arrives just within it.
  const HttpResult ok = Get(server.Url("/hops/" + std::to_string(kMaxRedirects)));
  ASSERT_EQ(ok.kind, HttpResultKind::Success) << ok.error;
  EXPECT_EQ(ok.body, "arrived");
  const int before = server.received();
  const HttpResult r = Get(server.Url("/hops/" + std::to_string(kMaxRedirects + 1)));
  EXPECT_EQ(r.kind, HttpResultKind::ConnectionError);
  EXPECT_EQ(r.error, "Too many redirects");
  // With a limit of 3, /hops/4 is answered by 4, 3, 2 and 1, each with a 302; the fourth redirect
  // is refused, so /hops/0 is not requested. That makes limit + 1 requests, counted from the
  // snapshot because the first chain has already raised the counter.
  EXPECT_EQ(server.received() - before, kMaxRedirects + 1);
}

TEST_F(CurlHttp, ARedirectWithoutALocationIsDeliveredAsItIs) {
  // /status/302 sends the code without a Location header, so there is nothing to follow and the
  // answer counts as a success with its own body.
  const HttpResult r = Get(server.Url("/status/302"));
  EXPECT_EQ(r.kind, HttpResultKind::Success);
  EXPECT_EQ(r.status, 302);
  EXPECT_EQ(r.body, "body of 302");
}

}  // namespace
