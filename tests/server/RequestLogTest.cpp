// The request log: one JSON line per request with what the tests inspect, secrets masked unless the
// server was asked to record them, whole lines even when many pool threads answer at once.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <set>
#include <thread>

#include "tests/server/ServerProcess.h"

namespace server_tests {
namespace {

namespace json = boost::json;

// Compares the path without its query and returns the first match, or null when there is none. The
// pointer leads into the caller's vector, so it is good only while that vector lives unchanged.
const json::value* Find(const std::vector<json::value>& lines, const std::string& path) {
  for (const auto& l : lines)
    if (l.at("path").as_string() == path) return &l;
  return nullptr;
}

// Between them the three requests carry a secret in the query, in a header and in the form. An
// ASSERT that fails here leaves only this helper, not the calling test, which then goes on to its
// own check of the line count.
void SendLoggedRequests(ServerProcess& server) {
  ASSERT_TRUE(server.Get("hub_b", "/storage/json_v2/json_ver/1.txt?app=7&access_token=abc&x=%D8%B3",
                         {{"X-Test", "yes"}}));
  // The empty pass shows how the log treats a secret field that was sent without a value.
  ASSERT_TRUE(server.Post("legacy", "/api/app/user/create",
                          {{"app_id", "1"}, {"device_id", "dev-1"}, {"mail", ""}, {"pass", ""}},
                          {{"x-access-token", "tok-123"}}));
  // Only an answer of some kind is required here; this one is a 404, which the first test checks
  // in the log.
  ASSERT_TRUE(server.Post("backend", "/api/app/user/getbyemail", {{"email", "a@b.c"}, {"pass", "hunter2"}}));
}

TEST(RequestLogTest, EveryRequestIsALineWithRoleMethodPathQueryHeadersAndFormAndSecretsMasked) {
  ServerProcess server;
  ASSERT_TRUE(server.Start());
  SendLoggedRequests(server);
  const auto lines = server.RequestLines();
  // Checked before the lookups, so an extra or missing line shows up as such and not as a wrong
  // field.
  ASSERT_EQ(lines.size(), 3u);

  const auto* get = Find(lines, "/storage/json_v2/json_ver/1.txt");
  ASSERT_NE(get, nullptr);
  EXPECT_EQ(get->at("role").as_string(), "hub_b");
  EXPECT_EQ(get->at("method").as_string(), "GET");
  EXPECT_EQ(get->at("status").as_int64(), 200);
  EXPECT_EQ(get->at("query").at("app").as_string(), "7");
  EXPECT_EQ(get->at("query").at("x").as_string(), "\xd8\xb3") << "decoded";
  EXPECT_EQ(get->at("query").at("access_token").as_string(), "***");
  EXPECT_EQ(get->at("headers").at("x-test").as_string(), "yes") << "names in lower case";
  EXPECT_FALSE(get->at("headers").as_object().contains("remote_addr")) << "only what the client sent";

  const auto* create = Find(lines, "/api/app/user/create");
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(create->at("role").as_string(), "legacy");
  EXPECT_EQ(create->at("method").as_string(), "POST");
  EXPECT_EQ(create->at("form").at("device_id").as_string(), "dev-1");
  EXPECT_EQ(create->at("form").at("pass").as_string(), "") << "an empty secret shows that it was sent empty";
  EXPECT_EQ(create->at("form").at("mail").as_string(), "");
  EXPECT_EQ(create->at("headers").at("x-access-token").as_string(), "***");

  const auto* mail = Find(lines, "/api/app/user/getbyemail");
  ASSERT_NE(mail, nullptr);
  EXPECT_EQ(mail->at("form").at("pass").as_string(), "***");
  EXPECT_EQ(mail->at("status").as_int64(), 404);
  // Searching the raw text also finds a secret that was written under some field the checks above
  // do not look at.
  EXPECT_EQ(ReadFile(server.requestsFile()).find("hunter2"), std::string::npos);
  EXPECT_EQ(ReadFile(server.requestsFile()).find("tok-123"), std::string::npos);

  // A set drops duplicates, so equal sizes mean that no two lines share a seq. The order of the
  // numbers is not checked.
  std::set<int64_t> seqs;
  for (const auto& l : lines) seqs.insert(l.at("seq").as_int64());
  EXPECT_EQ(seqs.size(), lines.size());
}

// Sends the same three requests as the masking test, so the flag is the only difference between
// the two runs.
TEST(RequestLogTest, RecordSecretsKeepsTheValuesAsSent) {
  ServerProcess server;
  ASSERT_TRUE(server.Start({"--record-secrets"}));
  SendLoggedRequests(server);
  const auto lines = server.RequestLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Find(lines, "/api/app/user/create")->at("headers").at("x-access-token").as_string(), "tok-123");
  EXPECT_EQ(Find(lines, "/api/app/user/getbyemail")->at("form").at("pass").as_string(), "hunter2");
  EXPECT_EQ(Find(lines, "/storage/json_v2/json_ver/1.txt")->at("query").at("access_token").as_string(), "abc");
}

TEST(RequestLogTest, AFaultedRequestIsLoggedWithItsFaultAndNoStatus) {
  ServerProcess server;
  ASSERT_TRUE(server.Start());
  server.WriteFaults(R"({"faults":[{"role":"messages","path":"/velmoralink.txt","reset":true}]})");
  EXPECT_FALSE(server.Get("messages", "/velmoralink.txt"));
  const auto lines = server.RequestLines();
  // Must hold before lines[0] is read. The request got no response, yet it still leaves its line,
  // with the fault's kind by name and 0 as the status.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].at("fault").as_string(), "reset");
  EXPECT_EQ(lines[0].at("status").as_int64(), 0);
}

TEST(RequestLogTest, ConcurrentRequestsGiveWholeLines) {
  ServerProcess server;
  ASSERT_TRUE(server.Start());
  // More clients than the 40 pictures asked for: i = 0 and i = 40 both ask hub_b for anim_101.png.
  // Role and path therefore do not identify a request, and the number n in the query does.
  constexpr int kClients = 48;
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i)
    clients.emplace_back([&server, i] {
      // Sharing the server object between threads works because Get makes its own client and only
      // reads the role table, which Start filled before the threads began.
      server.Get(i % 2 ? "hub_a" : "hub_b", "/storage/images/anim_" + std::to_string(101 + i % 40) + ".png?n=" +
                                                std::to_string(i));
    });
  // The log is read only after each client has its answer or has given up.
  for (auto& c : clients) c.join();
  const auto lines = server.RequestLines();
  // Two lines run together would lower the count, and a torn one would fail to parse in
  // RequestLines.
  ASSERT_EQ(lines.size(), static_cast<size_t>(kClients));
  std::set<std::string> numbers;
  for (const auto& l : lines) {
    EXPECT_EQ(l.at("status").as_int64(), 200);
    numbers.insert(std::string(l.at("query").at("n").as_string()));
  }
  // 48 different numbers in 48 lines mean that no request was lost or logged twice.
  EXPECT_EQ(numbers.size(), static_cast<size_t>(kClients));
}

}  // namespace
}  // namespace server_tests
