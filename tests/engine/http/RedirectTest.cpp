/*
 * Runs DecideRedirect over a table of addresses and locations, then checks the two status helpers
 * that go with it. A row expects either an address to follow or a refusal text. No request is
 * sent: the decision is made from the two strings passed in, so one row is enough to pin down one
 * rule.
 */
#include "engine/http/Redirect.h"

#include <gtest/gtest.h>

using engine::DecideRedirect;

namespace {

struct RedirectCase {
  const char* from;
  const char* location;
  const char* expected;  // the address followed, or the refusal text
  bool follow;
};

TEST(RedirectPolicy, FollowsOnlyWithinTheOriginAndNeverToAWeakerScheme) {
  const RedirectCase cases[] = {
      {"https://h.example/a", "/b?x=1", "https://h.example/b?x=1", true},
      {"https://h.example/dir/a", "b", "https://h.example/dir/b", true},
      {"https://h.example/a", "https://H.EXAMPLE:443/b", "https://H.EXAMPLE:443/b", true},
      {"http://h.example:80/a", "http://h.example/b", "http://h.example/b", true},
      {"http://127.0.0.1:8080/a", "http://127.0.0.1:8080/b", "http://127.0.0.1:8080/b", true},
      {"https://h.example/a", "http://h.example/b", "Redirect to a weaker scheme refused", false},
      {"https://h.example/a", "file:///etc/passwd", "Redirect to an invalid address refused", false},
      {"https://h.example/a", "ftp://h.example/b", "Redirect to a weaker scheme refused", false},
      {"http://h.example/a", "https://h.example/b", "Redirect to another origin refused", false},
      {"https://h.example/a", "https://h.example:8443/b", "Redirect to another origin refused", false},
      {"https://h.example/a", "https://other.example/b", "Redirect to another origin refused", false},
      {"https://h.example/a", "//other.example/b", "Redirect to another origin refused", false},
      {"http://h.example/a", "http://h.example@other.example/b", "Redirect to another origin refused", false},
      {"http://127.0.0.1:8080/a", "http://127.0.0.1:8081/a", "Redirect to another origin refused", false},
      {"http://h.example/a", "", "Redirect to an invalid address refused", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.location);
    const auto d = DecideRedirect(c.from, c.location);
    EXPECT_EQ(d.follow, c.follow);
    EXPECT_EQ(c.follow ? d.url : d.refusal, c.expected);
  }
}

TEST(RedirectPolicy, OnlySeeOtherTurnsTheRequestIntoAGet) {
  for (const int status : {301, 302, 307, 308}) EXPECT_TRUE(engine::RedirectKeepsMethod(status)) << status;
  EXPECT_FALSE(engine::RedirectKeepsMethod(303));
  // 304 and 305 lie in the 3xx range yet do not count as redirects, so a plain range check would
  // fail here.
  for (const int status : {200, 304, 305, 400}) EXPECT_FALSE(engine::IsRedirectStatus(status)) << status;
}

}  // namespace
