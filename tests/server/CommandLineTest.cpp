// The command line and the server's edges: bad options end with status 2 and a message, consecutive
// ports, a clean stop even with a request waiting, paths that try to leave the content, oversized input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "tests/server/ServerProcess.h"

namespace server_tests {
namespace {

namespace fs = std::filesystem;

// The temporary stream is closed at the end of its statement, so the file is complete before a
// server is started on it. Folders that exist already are left as they are, which lets several
// files share one.
void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Each case runs the program to its end and looks at the exit status and the error text. The
// broken input files go into the process object's own folder.
TEST(CommandLineTest, BadOptionsEndWithStatusTwoAndSayWhy) {
  ServerProcess server;
  WriteText(server.dir() / "bad-faults.json", R"({"faults":[{"role":"toons","delay":"soon"}]})");
  // The key is misspelt on purpose: a case below expects it to be named in the message, so an
  // unknown key must be an error and not be ignored.
  WriteText(server.dir() / "bad-content/backend/routes.json", R"({"routes":[{"method":"POST","path":"/x","stauts":200}]})");
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // The port rows fail for different reasons: "abc" is no number, while 80 and 70000 are numbers
  // outside the accepted range. The -5 row also uses the form with an equals sign. In the last row
  // a switch that takes no value is given one.
  const std::vector<Case> cases{
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"--port-base", "abc"}, "--port-base"},
      {{"--port-base", "80"}, "--port-base"},
      {{"--port-base", "70000"}, "--port-base"},
      {{"--port-base=-5"}, "--port-base"},
      {{"--content"}, "--content needs a value"},
      {{"--content", (server.dir() / "missing").string()}, "not a folder"},
      {{"--faults", (server.dir() / "bad-faults.json").string()}, "\"delay\" must be"},
      {{"--content", (server.dir() / "bad-content").string()}, "unknown key \"stauts\""},
      {{"--requests", (server.dir() / "no/such/folder/log.jsonl").string()}, "log.jsonl"},
      {{"--record-secrets=yes"}, "unknown option"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    const Exit exit = server.Run(c.args);
    EXPECT_EQ(exit.status, 2);
    EXPECT_NE(exit.err.find(c.says), std::string::npos) << exit.err;
  }
}

// Help is a success, so the status is 0 and the text is read from standard output, which the run
// leaves in stdout.txt, rather than from the error text used above.
TEST(CommandLineTest, HelpListsTheOptionsAndEveryRole) {
  ServerProcess server;
  const Exit exit = server.Run({"--help"});
  EXPECT_EQ(exit.status, 0);
  const std::string out = ReadFile(server.dir() / "stdout.txt");
  for (const char* text : {"--content", "--port-base", "--roles-out", "--requests", "--faults", "--record-secrets",
                           "toons", "messages", "hub_a", "hub_b", "backend", "legacy", "mobile", "ads",
                           "cross_promotion", "own_ads"})
    EXPECT_NE(out.find(text), std::string::npos) << text;
}

// Role number i must listen on base + i: with base 21000, toons gets 21000 and own_ads 21009. The
// order list is therefore part of the check and must match the server's own order.
TEST(CommandLineTest, PortBasePutsTheRolesOnConsecutivePortsInTheirOrder) {
  const std::vector<std::string> order{"toons", "messages", "hub_a", "hub_b", "backend", "legacy",
                                       "mobile", "ads", "cross_promotion", "own_ads"};
  // Another process may hold a port of a range: try a few ranges. They stay below the ports the system hands
  // out to outgoing connections (from 32768), which the suite's parallel loopback tests keep taking, and
  // which made a collision likely when they ran side by side.
  for (int attempt = 0; attempt < 5; ++attempt) {
    // The process id spreads parallel runs, and the attempt number moves a retry elsewhere. With
    // id 1000 the first base is 21000 + 37000 % 11000 = 25000 and the second 25997. The remainder
    // is at most 10999, so the last of the ten ports is at most 32008.
    const int base = 21000 + static_cast<int>((::getpid() * 37 + attempt * 997) % 11000);
    ServerProcess server;
    // A failed start is taken as a range that is not free and leads to the next attempt with a new
    // process object. The first start that succeeds returns from the test, so FAIL is reached only
    // after five failures.
    if (!server.Start({"--port-base", std::to_string(base)})) continue;
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(server.Port(order[i]), base + static_cast<int>(i)) << order[i];
    EXPECT_EQ(server.Get("messages", "/velmoralink.txt")->status, 200);
    EXPECT_EQ(server.Stop().status, 0);
    return;
  }
  FAIL() << "no free range of ports found";
}

// A second thread holds a request open through the delay while this one stops the server. The stop
// must end with status 0 in under three seconds, so it can't wait for the delay to run out.
TEST(CommandLineTest, SigtermStopsCleanlyWhileARequestWaitsOnADelay) {
  ServerProcess server;
  ASSERT_TRUE(server.Start());
  // The fault is written after the start, so the test counts on the running server to pick it up.
  server.WriteFaults(R"({"faults":[{"role":"hub_a","delay":60}]})");
  std::thread waiting([&] { server.Get("hub_a", "/storage/json_v2/json_ver/1.txt"); });
  // Gives the request time to reach the server; without the pause the stop could come first and no
  // request would be waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto start = std::chrono::steady_clock::now();
  const Exit exit = server.Stop(std::chrono::seconds(10));
  // The thread uses the server by reference, and destroying a std::thread that was not joined
  // terminates the program, so the join comes before the checks.
  waiting.join();
  EXPECT_EQ(exit.status, 0) << exit.err;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

// Builds a small content folder with hidden files and links, then sends raw request lines, so the
// odd paths reach the server as they are written here.
TEST(CommandLineTest, PathsNeverLeaveTheContentFolder) {
  ServerProcess server;
  const fs::path content = server.dir() / "content";
  WriteText(content / "toons/velmoralink.txt", "a#b#50");
  WriteText(content / "toons/.secret", "hidden");
  // The route takes its file name from the second path segment: /answer/out.txt asks for out.txt.
  // The refusals below must hold for names that arrive this way too.
  WriteText(content / "toons/routes.json", R"({"routes":[{"method":"GET","path":"/answer/*","file":"{{segment:2}}"}]})");
  WriteText(server.dir() / "outside.txt", "outside");
  // Of the three links, out.txt leads to a file outside the content and up to the folder above it,
  // while alias.txt stays inside and must keep working.
  fs::create_symlink(server.dir() / "outside.txt", content / "toons/out.txt");
  fs::create_directory_symlink(server.dir(), content / "toons/up");
  fs::create_symlink(content / "toons/velmoralink.txt", content / "toons/alias.txt");
  ASSERT_TRUE(server.Start({"--content", content.string()}));

  // The list covers plain and encoded parent steps, backslashes, links and an encoded zero byte,
  // which would cut a C string down to an existing name. The hidden file and routes.json lie
  // inside the content and must still not be served.
  const std::vector<std::string> refused{
      "/../outside.txt", "/%2e%2e/outside.txt", "/x/..%2f..%2foutside.txt", "/out.txt", "/up/outside.txt",
      "/.secret", "/routes.json", "/a\\..\\outside.txt", "/velmoralink.txt%00.png", "/answer/..",
      "/answer/out.txt", "/answer/.secret"};
  for (const auto& path : refused) {
    SCOPED_TRACE(path);
    const auto out = RawExchange(server.Port("toons"),
                                 "GET " + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
                                 std::chrono::seconds(5));
    ASSERT_FALSE(out.received.empty());
    // Any status but 200 counts as a refusal, so the test doesn't tie the server to one code. The
    // next two checks catch an error page that carries the file's text.
    EXPECT_EQ(out.received.rfind("HTTP/1.1 200", 0), std::string::npos) << out.received.substr(0, 40);
    EXPECT_EQ(out.received.find("outside"), std::string::npos);
    EXPECT_EQ(out.received.find("hidden"), std::string::npos);
  }
  EXPECT_EQ(server.Get("toons", "/alias.txt")->body, "a#b#50") << "a link that stays inside is fine";
  // The same route serves a good name, which shows that the refusals above come from the names and
  // not from a broken route.
  EXPECT_EQ(server.Get("toons", "/answer/velmoralink.txt")->body, "a#b#50");
}

// Sends too much in three ways: a form body, a request head and a chunked body. The plain request
// at the end shows that the server still answers.
TEST(CommandLineTest, OversizedBodiesAndHeadsAreRefusedAndTheServerGoesOn) {
  ServerProcess server;
  ASSERT_TRUE(server.Start());
  // The value alone is 300 * 1024 = 307200 bytes, and the client must get a readable answer with
  // status 413, not just a dropped connection.
  auto big = server.Post("backend", "/api/app/activity", {{"results", std::string(300 * 1024, 'x')}});
  ASSERT_TRUE(big);
  EXPECT_EQ(big->status, 413);

  const std::string chunk = std::string(8000, 'a');
  std::string head = "GET /velmoralink.txt HTTP/1.1\r\nHost: x\r\n";
  // Eight headers of 8000 filler bytes make a head of more than 64000 bytes, though no single line
  // is much longer than 8000.
  for (int i = 0; i < 8; ++i) head += "X-Filler-" + std::to_string(i) + ": " + chunk + "\r\n";
  const auto out = RawExchange(server.Port("toons"), head + "\r\n", std::chrono::seconds(5));
  // Here a connection closed without an answer counts as refused too, since an empty text doesn't
  // start with a 200 status line.
  EXPECT_EQ(out.received.rfind("HTTP/1.1 200", 0), std::string::npos) << out.received.substr(0, 40);

  const std::string chunked = "POST /api/app/activity HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"
                              "Content-Type: application/x-www-form-urlencoded\r\n\r\n";
  std::string body;
  // Chunk sizes are hexadecimal: 2000 stands for 8192 bytes, so 40 chunks carry 327680. No length
  // is announced beforehand, so the server can notice the excess only while it reads.
  for (int i = 0; i < 40; ++i) body += "2000\r\n" + std::string(0x2000, 'y') + "\r\n";
  const auto endless = RawExchange(server.Port("backend"), chunked + body + "0\r\n\r\n", std::chrono::seconds(5));
  EXPECT_EQ(endless.received.rfind("HTTP/1.1 200", 0), std::string::npos) << endless.received.substr(0, 40);

  EXPECT_EQ(server.Get("toons", "/velmoralink.txt")->status, 200);
}

}  // namespace
}  // namespace server_tests
