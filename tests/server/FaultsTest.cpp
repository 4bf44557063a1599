// Faults switched on at run time through the faults file: each kind does what a test of the app's failure
// paths needs, only where it is aimed, and goes away when the file says so.
#include <gtest/gtest.h>

#include <functional>

#include "tests/server/ServerProcess.h"

namespace server_tests {
namespace {

using Clock = std::chrono::steady_clock;

// gtest builds a new fixture for each test, so each one has its own server process and folder, and
// faults or used-up counts cannot reach another test. A failed assertion in SetUp skips the test
// body.
class FaultsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Start()); }
  // The request asks for the connection to be closed after the answer, so a normal reply ends in a
  // clean close as well. That is why the close case below also checks that nothing was received.
  std::string Raw(const std::string& path) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  }
  ServerProcess server;
};

TEST_F(FaultsTest, EachKindOfFaultChangesTheAnswerAsItSays) {
  // Both bodies are fetched while no fault is set, because the cases compare the faulted answers
  // with them.
  const std::string link = server.Get("toons", "/velmoralink.txt")->body;
  const std::string gameData = server.Get("hub_a", "/storage/json_v2/json_data/1.txt")->body;
  ASSERT_GT(gameData.size(), 2000u);

  struct Case {
    const char* name;
    std::string fault;
    std::function<void()> check;
  };
  const std::vector<Case> cases{
      {"delay", R"({"role":"toons","path":"/velmoralink.txt","delay":0.6})",
       [&] {
         const auto start = Clock::now();
         auto r = server.Get("toons", "/velmoralink.txt");
         ASSERT_TRUE(r);
         // The clock starts before the request, so connecting can only add time; 590 ms leaves 10
         // ms of slack under the 0.6 s asked for.
         EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(590));
         EXPECT_EQ(r->body, link);
       }},
      {"status", R"({"role":"toons","path":"/velmoralink.txt","status":503})",
       [&] {
         auto r = server.Get("toons", "/velmoralink.txt");
         ASSERT_TRUE(r);
         EXPECT_EQ(r->status, 503);
         // A status without a body changes the code alone, and the usual body still comes.
         EXPECT_EQ(r->body, link);
       }},
      {"body", R"({"role":"toons","path":"/velmoralink.txt","body":"#only#50"})",
       [&] {
         auto r = server.Get("toons", "/velmoralink.txt");
         ASSERT_TRUE(r);
         // The other way round, a body without a status leaves the 200 in place.
         EXPECT_EQ(r->status, 200);
         EXPECT_EQ(r->body, "#only#50");
       }},
      {"status and body", R"({"role":"backend","method":"POST","path":"/api/app/*","status":500,"body":"oops"})",
       [&] {
         // The star at the end of the fault's path covers user/creater.
         auto r = server.Post("backend", "/api/app/user/creater", {{"app_id", "1"}});
         ASSERT_TRUE(r);
         EXPECT_EQ(r->status, 500);
         EXPECT_EQ(r->body, "oops");
       }},
      {"close", R"({"role":"toons","path":"/velmoralink.txt","close":true})",
       [&] {
         // Get gives an empty result for a closed and for a reset connection alike, so these two
         // cases use a raw socket, which can tell them apart.
         const auto out = RawExchange(server.Port("toons"), Raw("/velmoralink.txt"), std::chrono::seconds(5));
         EXPECT_TRUE(out.closedCleanly);
         EXPECT_FALSE(out.reset);
         EXPECT_EQ(out.received, "");
       }},
      {"reset", R"({"role":"toons","path":"/velmoralink.txt","reset":true})",
       [&] {
         const auto out = RawExchange(server.Port("toons"), Raw("/velmoralink.txt"), std::chrono::seconds(5));
         EXPECT_TRUE(out.reset);
         EXPECT_EQ(out.received, "");
       }},
      {"trickle", R"({"role":"hub_a","path":"/storage/json_v2/json_data/*","trickle":20000})",
       [&] {
         const auto start = Clock::now();
         auto r = server.Get("hub_a", "/storage/json_v2/json_data/1.txt");
         ASSERT_TRUE(r);
         // The trickle value works as bytes per second: a body of 20000 bytes needs 1000 ms, so
         // with 150 ms of slack at least 850 ms must pass.
         const auto least = std::chrono::milliseconds(gameData.size() * 1000 / 20000) - std::chrono::milliseconds(150);
         EXPECT_GE(Clock::now() - start, least);
         EXPECT_EQ(r->body, gameData);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each write replaces the whole file, so the fault of the case before is gone and exactly one
    // is in force, with no restart of the server.
    server.WriteFaults(R"({"faults":[)" + c.fault + "]}");
    c.check();
  }
}

TEST_F(FaultsTest, AFaultHitsOnlyItsRoleMethodAndPath) {
  // The first request below meets all three conditions. The next two each miss one, the role and
  // then the path, and the POST misses both method and path.
  server.WriteFaults(R"({"faults":[{"role":"hub_a","method":"GET","path":"/storage/images/*","status":404}]})");
  EXPECT_EQ(server.Get("hub_a", "/storage/images/anim_101.png")->status, 404);
  EXPECT_EQ(server.Get("hub_b", "/storage/images/anim_101.png")->status, 200);
  EXPECT_EQ(server.Get("hub_a", "/storage/json_v2/json_ver/1.txt")->status, 200);
  EXPECT_EQ(server.Post("hub_a", "/api/animationview", {})->status, 200);
}

TEST_F(FaultsTest, AFaultWithTimesHitsOnlyThatManyRequestsAndTheNextFaultMayTakeOver) {
  // Both entries match the same requests, and the first one with uses left wins: requests one and
  // two are closed, the third gets 503, and the fourth finds both counts at zero and is answered
  // normally.
  server.WriteFaults(R"({"faults":[{"role":"toons","path":"/velmoralink.txt","close":true,"times":2},
                                   {"role":"toons","path":"/velmoralink.txt","status":503,"times":1}]})");
  EXPECT_FALSE(server.Get("toons", "/velmoralink.txt"));
  EXPECT_FALSE(server.Get("toons", "/velmoralink.txt"));
  EXPECT_EQ(server.Get("toons", "/velmoralink.txt")->status, 503);
  EXPECT_EQ(server.Get("toons", "/velmoralink.txt")->status, 200) << "every fault is used up";
  EXPECT_EQ(server.Get("messages", "/velmoralink.txt")->status, 200) << "other roles never counted";
}

TEST_F(FaultsTest, FaultsComeAndGoAsTheFileChangesAndABrokenFileKeepsTheLastGoodOnes) {
  // Both link hosts down, then back: the failure run and its retry.
  server.WriteFaults(R"({"faults":[{"path":"/velmoralink.txt","close":true}]})");
  // The fault names no role, so it must hit both hosts.
  for (const std::string role : {"toons", "messages"})
    EXPECT_TRUE(RawExchange(server.Port(role), Raw("/velmoralink.txt"), std::chrono::seconds(5)).closedCleanly);

  // The text stops after a comma and does not parse, so the server stays with the close fault from
  // the write before, and Get comes back empty.
  server.WriteFaults(R"({"faults":[{"path":"/velmoralink.txt",)");  // half written
  EXPECT_FALSE(server.Get("toons", "/velmoralink.txt")) << "the previous faults still stand";

  // Unlike the cut-off text, an empty list is a valid file, and it clears the faults.
  server.WriteFaults(R"({"faults":[]})");
  for (const std::string role : {"toons", "messages"}) {
    auto r = server.Get(role, "/velmoralink.txt");
    ASSERT_TRUE(r) << role;
    EXPECT_EQ(r->status, 200);
  }
  EXPECT_NE(ReadFile(server.dir() / "stderr.txt").find("keeping the previous faults"), std::string::npos);

  std::filesystem::remove(server.faultsFile());
  // The entry has no path either, and still hits the link file.
  server.WriteFaults(R"([{"role":"messages","status":502}])");  // a bare list works too
  EXPECT_EQ(server.Get("messages", "/velmoralink.txt")->status, 502);
  std::filesystem::remove(server.faultsFile());
  EXPECT_EQ(server.Get("messages", "/velmoralink.txt")->status, 200) << "no file, no faults";
}

}  // namespace
}  // namespace server_tests
