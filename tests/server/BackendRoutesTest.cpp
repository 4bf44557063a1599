// The backend roles answer the way the backend client reads them: the success word where the client
// searches for it, the status flag, "message" or "data" from the mobile-number service, and tokens that
// the token-bearing routes check.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "tests/server/ServerProcess.h"

namespace server_tests {
namespace {

namespace json = boost::json;

// GoogleTest builds a new fixture object for every TEST_F, so each test here starts its own server
// and none relies on users or tokens that another test made.
class BackendRoutesTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use the server
  // without checking again that it started.
  void SetUp() override { ASSERT_TRUE(server.Start()); }
  ServerProcess server;
};

// One form post and what must come back. The texts are searched as substrings, so the order of the
// other fields is free, and an empty list leaves only the status to check.
struct PostCase {
  const char* role;
  const char* path;
  httplib::Params form;
  int status;
  std::vector<std::string> contains;  // texts the answer must hold
};

// The rows go in table order to the one server the fixture started. The quotes inside an expected
// text matter: the updatelvl row wants "lvl":"4", so a bare number 4 would fail there.
TEST_F(BackendRoutesTest, PostRoutesAnswerAsTheBackendWould) {
  // The raw string in the activity row keeps its backslashes: the posted results must come back as
  // text inside a JSON string, with their quotes escaped, and not as a nested array. The two
  // getbyemail rows differ only in the password, which alone turns 404 into 200.
  const std::vector<PostCase> cases{
      // Success word: the client looks for "success" from index 1 on.
      {"legacy", "/api/app/user/create", {{"app_id", "1"}, {"device_id", "dev-7"}, {"username", "Sara"}}, 200,
       {"\"status\":\"success\"", "\"device_id\":\"dev-7\"", "\"username\":\"Sara\"", "\"isNew\":true"}},
      {"backend", "/api/app/user/creater", {{"app_id", "1"}, {"device_id", "dev-8"}}, 200,
       {"success", "\"device_id\":\"dev-8\""}},
      {"legacy", "/api/app/user/setgender", {{"app_id", "1"}, {"user_id", "u1"}, {"gender_id", "2"}}, 200,
       {"success", "\"gender\":\"2\""}},
      {"backend", "/api/app/user/setgender", {{"gender_id", "1"}}, 200, {"success"}},
      {"backend", "/api/app/user/setusermail", {{"mail", "a@b.c"}}, 200, {"success", "a@b.c"}},
      {"backend", "/api/app/user/recover", {{"Recover_user_id", "u9"}}, 200, {"success", "u9"}},
      {"backend", "/api/app/user/updatelvl", {{"user_lvl", "4"}}, 200, {"\"lvl\":\"4\""}},
      {"backend", "/api/app/user/updatestar", {{"total_star", "-3"}}, 200, {"\"totalstar\":\"-3\""}},
      {"backend", "/api/app/activity", {{"results", R"([{"game_id":"12","star":3}])"}}, 200,
       {"success", R"(\"game_id\")"}},
      {"backend", "/api/app/activity/previous", {{"results", "%5B%5D"}}, 200, {"\"status\":true"}},
      {"backend", "/api/view_plus_min_exit", {{"app_id", "1"}}, 200, {"\"status\":true"}},
      {"hub_a", "/api/animationview", {{"ver", "45"}, {"anim_id", "0"}}, 200, {"\"status\":true"}},
      {"backend", "/api/app/user/getbyemail", {{"email", "child@example.com"}, {"pass", "wrong"}}, 404,
       {"user_not_found"}},
      {"backend", "/api/app/user/getbyemail", {{"email", "child@example.com"}, {"pass", "open-sesame"}}, 200,
       {"\"mail\":\"child@example.com\""}},
      // The mobile-number service answers "message" or "data", and refuses with a status and a message.
      {"mobile", "/api/authenticate", {{"mobile_number", "0912"}}, 200, {"\"data\"", "0912"}},
      {"mobile", "/api/authenticate", {{"mobile_number", ""}}, 400, {"\"message\":\"mobile_number_required\""}},
      {"mobile", "/api/login", {{"mobile_number", "0912"}, {"role", "student"}}, 200, {"\"role\":\"student\""}},
      {"mobile", "/api/register", {{"mobile_number", "09120000000"}}, 409, {"\"message\":\"already_registered\""}},
      {"mobile", "/api/register", {{"mobile_number", "09121234567"}}, 200, {"\"registered\":true"}},
      {"mobile", "/api/verify", {{"mobile_number", "0912"}, {"verification_code", "0000"}}, 400, {"wrong_code"}},
      {"mobile", "/api/user/details", {{"mobile_number", "0912"}}, 401, {"\"message\":\"invalid_token\""}},
      // POST only reaches routes; an unknown one is not found.
      {"backend", "/api/no/such/route", {}, 404, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.role) + " " + c.path);
    auto r = server.Post(c.role, c.path, c.form);
    // The result is dereferenced below, so a request without an answer must end the test here; the
    // rows after it are then not run.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status);
    for (const auto& text : c.contains) EXPECT_NE(r->body.find(text), std::string::npos) << text << " in " << r->body;
    // Only successful answers of paths with "/user/" must parse as a JSON object. The activity
    // rows lack that part, and the details row is a 401, so both are held to their substrings
    // alone.
    if (r->status == 200 && std::string(c.path).find("/user/") != std::string::npos) {
      EXPECT_TRUE(ParseJson(r->body).is_object());
    }
  }
}

// The value holds a quote, a backslash and a line feed, which JSON must escape inside a string.
// Parsing the answer and comparing the decoded value proves the round trip, however the server
// writes the escapes.
TEST_F(BackendRoutesTest, FormValuesAreEchoedAsJsonStringsEvenWithQuotes) {
  auto r = server.Post("backend", "/api/app/user/setusermail", {{"mail", "a\"b\\c\n"}});
  ASSERT_TRUE(r);
  const auto doc = ParseJson(r->body);
  // Calling at() with a key throws on anything but an object, so this check turns a malformed
  // answer into a plain test failure.
  ASSERT_TRUE(doc.is_object());
  EXPECT_EQ(doc.at("mail").as_string(), "a\"b\\c\n");
}

// Verifies a code to get a token, then posts to each route three times: without a token (401),
// with an invented one (401) and with the issued one (200).
TEST_F(BackendRoutesTest, AVerifiedCodeGivesATokenThatTokenBearingRoutesAccept) {
  auto verified = server.Post("mobile", "/api/verify", {{"mobile_number", "0912"}, {"verification_code", "1234"}});
  ASSERT_TRUE(verified);
  ASSERT_EQ(verified->status, 200);
  // The parsed document is a temporary that dies at the end of this statement, so the token is
  // copied into a string of its own.
  const std::string token(ParseJson(verified->body).at("data").at("token").as_string());
  EXPECT_EQ(token.size(), 32u);

  for (const std::string path : {"/api/user/details", "/api/basedata", "/api/backup", "/api/students",
                                 "/api/tessaly/opinion/get", "/api/chat/last"}) {
    SCOPED_TRACE(path);
    auto without = server.Post("mobile", path, {{"mobile_number", "0912"}});
    ASSERT_TRUE(without);
    EXPECT_EQ(without->status, 401);
    // This token is well formed but was not issued, so a route that only looked for the presence
    // of the header would answer 200 and fail here.
    auto madeUp = server.Post("mobile", path, {{"mobile_number", "0912"}}, {{"x-access-token", "0123456789abcdef"}});
    ASSERT_TRUE(madeUp);
    EXPECT_EQ(madeUp->status, 401);
    auto with = server.Post("mobile", path, {{"mobile_number", "0912"}}, {{"x-access-token", token}});
    ASSERT_TRUE(with);
    EXPECT_EQ(with->status, 200);
    EXPECT_TRUE(ParseJson(with->body).as_object().contains("data"));
  }
  // A second verification gives a new token.
  auto again = server.Post("mobile", "/api/verify", {{"verification_code", "1234"}});
  // The second post sends no mobile number, so the code by itself has to be enough for an answer
  // with a token in it.
  EXPECT_NE(ParseJson(again->body).at("data").at("token").as_string(), token);
}

// The last path segment is the stored user id. With u55 the same id must come back with isNew
// false; with nothing after the slash the server must make up an id and set isNew.
TEST_F(BackendRoutesTest, AppUserLookupMakesANewUserOnlyWhenNoIdIsStored) {
  for (const std::string role : {"backend", "legacy"}) {
    SCOPED_TRACE(role);
    auto known = server.Get(role, "/app/user/1/dev-3/u55");
    ASSERT_TRUE(known);
    const auto user = ParseJson(known->body);
    EXPECT_EQ(user.at("user_id").as_string(), "u55");
    EXPECT_EQ(user.at("device_id").as_string(), "dev-3");
    EXPECT_FALSE(user.at("isNew").as_bool());
    // The level is a JSON number in this lookup, while the updatelvl post above echoes it as a
    // string.
    EXPECT_TRUE(user.at("lvl").is_int64());

    auto fresh = server.Get(role, "/app/user/1/dev-3/");
    ASSERT_TRUE(fresh);
    const auto created = ParseJson(fresh->body);
    EXPECT_TRUE(created.at("isNew").as_bool());
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // id begins with "u". The next check wants at least one more character after it.
    EXPECT_EQ(std::string(created.at("user_id").as_string()).rfind("u", 0), 0u);
    EXPECT_GT(created.at("user_id").as_string().size(), 1u);
  }
}

TEST_F(BackendRoutesTest, CatalogueFallbackRoutesAnswerOnTheFixedBackendHost) {
  auto games = server.Get("backend", "/app/games/1/3/math/False");
  ASSERT_TRUE(games);
  ASSERT_EQ(games->status, 200);
  const auto doc = ParseJson(games->body);
  const auto& list = doc.at("games").as_array();
  ASSERT_FALSE(list.empty());
  // Boost.JSON parses 3 as int64, but 3.0 as a double and "3" as a string, so either of those
  // would fail here.
  for (const char* key : {"id", "targetstar", "level"}) EXPECT_TRUE(list[0].at(key).is_int64()) << key;
  EXPECT_TRUE(list[0].at("isLandscape").is_bool());

  auto levels = server.Get("backend", "/app/lvlstars/1");
  ASSERT_TRUE(levels);
  // For an empty levels array at(0) throws, so the test fails then as well.
  EXPECT_TRUE(ParseJson(levels->body).at("levels").as_array().at(0).at("lvl").is_int64());

  auto click = server.Get("hub_a", "/animationclick/1/163/dev-3");
  ASSERT_TRUE(click);
  EXPECT_EQ(click->status, 200);
}

}  // namespace
}  // namespace server_tests
