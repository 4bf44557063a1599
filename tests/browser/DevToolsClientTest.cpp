// The DevTools pipe client on its own: failed starts, replies matched by id, a crash, and shutdown that leaves
// no process behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "platform/devtools/DevToolsClient.h"
#include "tests/browser/BrowserFixture.h"

namespace {

using platform::devtools::DevToolsClient;
using platform::devtools::LaunchOptions;
using platform::devtools::Reply;

// Pumps like a frame loop until `done` holds or `seconds` of wall time pass.
bool PumpUntil(DevToolsClient& c, const std::function<bool()>& done, double seconds = browser_test::kRealSeconds) {
  // The deadline is real time because the browser is a separate process that doesn't follow any
  // simulated clock. `done` is tested before the deadline and again after each pump, so a
  // condition that already holds returns true without pumping.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    c.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Four kinds of failed start must look the same to the caller: the constructor returns, a call is
// accepted, and the failure arrives through Pump.
TEST(DevToolsClient, ABrowserThatCannotStartIsClosedAndEveryCallFailsOnceInALaterPump) {
  testing_support::TempFolder folder;
  const std::filesystem::path plain = folder.path() / "not-a-program";
  std::ofstream(plain) << "text";
  // Mode 0600 has no execute bit, so the system refuses to run the file whoever owns the test
  // process.
  chmod(plain.c_str(), 0600);
  struct Case {
    const char* what;
    std::filesystem::path executable;
  };
  // The last case differs from the others: the program does start, and the failure shows only when
  // it exits.
  const std::vector<Case> cases = {{"none found", ""},
                                   {"a missing file", folder.path() / "missing" / "chromium"},
                                   {"a file that is not executable", plain},
                                   {"a program that exits at once", "/bin/false"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture log;
    LaunchOptions o;
    o.executable = c.executable;
    DevToolsClient client(o);
    int replies = 0, closedNotices = 0;
    std::string error;
    // The listener is added after the constructor has already tried to start the browser, so the
    // client has to hold the notice back until a pump.
    client.OnClosed([&](const std::string&) { ++closedNotices; });
    client.Call("Browser.getVersion", {}, "", [&](const Reply& r) {
      ++replies;
      EXPECT_FALSE(r.ok);
      error = r.error;
    });
    EXPECT_EQ(replies, 0) << "never inside the call";
    // Waiting for the notice, not the reply, makes the next check stricter: by the time the
    // closing is seen, the pending call must already have failed.
    ASSERT_TRUE(PumpUntil(client, [&] { return closedNotices > 0; }, 20.0));
    EXPECT_EQ(replies, 1);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(client.closed());
    EXPECT_FALSE(log.entries().empty()) << "a failed start leaves a log line";

    // Calls on a closed browser fail too, one pump later.
    client.Call("Browser.getVersion", {}, "", [&](const Reply& r) { replies += r.ok ? 100 : 1; });
    EXPECT_EQ(replies, 1);
    client.Pump();
    // The second pump would expose a callback that runs twice: `replies` would then be 3.
    client.Pump();
    // One earlier failure plus one new one gives 2. A call that wrongly succeeded would add 100
    // and give 101, so this one number checks both how often the callback ran and its result.
    EXPECT_EQ(replies, 2);
    EXPECT_EQ(closedNotices, 1);
  }
}

TEST(DevToolsClient, RepliesReachTheirOwnCallersAndShutdownLeavesNoProcess) {
  ASSERT_FALSE(browser_test::Chromium().empty()) << "Chromium is not installed (scripts/install-deps.sh)";
  // Both values are kept outside the block because they are needed after the client's destructor
  // has run at its end.
  pid_t pid;
  std::filesystem::path runFolder;
  {
    LaunchOptions o;
    o.executable = browser_test::Chromium();
    DevToolsClient client(o);
    pid = client.pid();
    runFolder = client.runFolder();
    ASSERT_GT(pid, 0);
    std::string product;
    // Starting at -1 lets the wait below tell "no answer yet" from an answer that lists zero
    // targets.
    int targets = -1, again = 0;
    client.Call("Browser.getVersion", {}, "", [&](const Reply& r) {
      // A failed ASSERT leaves only this callback, not the test. `again` then stays 0 and the wait
      // below runs out, which ends the test.
      ASSERT_TRUE(r.ok) << r.error;
      product = std::string(r.result.at("product").as_string());
      // A callback may call again; its answer comes in a later pump.
      client.Call("Browser.getVersion", {}, "", [&](const Reply& r2) { again += r2.ok; });
      EXPECT_EQ(again, 0);
    });
    client.Call("Target.getTargets", {}, "", [&](const Reply& r) {
      ASSERT_TRUE(r.ok) << r.error;
      targets = static_cast<int>(r.result.at("targetInfos").as_array().size());
    });
    client.Call("No.suchMethod", {}, "", [&](const Reply& r) {
      EXPECT_FALSE(r.ok);
      EXPECT_FALSE(r.error.empty());
    });
    ASSERT_TRUE(PumpUntil(client, [&] { return again == 1 && targets >= 0; }));
    EXPECT_NE(product.find("Chrome"), std::string::npos) << product;
    EXPECT_GE(browser_test::ProcessesOf(runFolder.string(), pid), 1) << "the check sees the running browser";
  }
  // The destructor has finished here. The count of at least 1 inside the block is what gives this
  // 0 its meaning: the search can find the browser, so finding nothing means it is gone.
  EXPECT_EQ(browser_test::ProcessesOf(runFolder.string(), pid), 0);
  EXPECT_FALSE(std::filesystem::exists(runFolder)) << "the per-run folder is removed";
}

TEST(DevToolsClient, ABrowserThatDiesIsReportedClosedAndItsCallsFail) {
  ASSERT_FALSE(browser_test::Chromium().empty());
  engine::LogCapture log;
  LaunchOptions o;
  o.executable = browser_test::Chromium();
  DevToolsClient client(o);
  bool up = false;
  client.Call("Browser.getVersion", {}, "", [&](const Reply& r) { up = r.ok; });
  // A good reply first proves that the browser is running, so what follows tests a crash and not a
  // failed start.
  ASSERT_TRUE(PumpUntil(client, [&] { return up; }));
  std::string why;
  int closedNotices = 0, failed = 0;
  client.OnClosed([&](const std::string& w) {
    why = w;
    ++closedNotices;
  });
  // SIGKILL can't be caught, so the browser gets no chance to say goodbye. The next call is made
  // before any pump, when the client has not yet reported the closing, and it must still fail
  // rather than wait for ever.
  kill(client.pid(), SIGKILL);
  client.Call("Target.getTargets", {}, "", [&](const Reply& r) { failed += !r.ok; });
  ASSERT_TRUE(PumpUntil(client, [&] { return closedNotices > 0; }));
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(why.empty());
  client.Pump();
  EXPECT_EQ(closedNotices, 1);
}

// A stand-in browser: a shell script that writes `output` to fd 4 (printf format) and then waits for input
// that never comes.
std::filesystem::path FakeBrowser(const std::filesystem::path& folder, const std::string& output) {
  const std::filesystem::path script = folder / "fake-browser";
  // The client's messages come in on fd 3 and replies go out on fd 4. `output` sits in single
  // quotes as printf's format, so it must not contain a single quote, and \000 in it becomes a NUL
  // byte. `exec` turns the shell into cat, which stays alive until fd 3 is closed. The temporary
  // stream closes at the end of this statement; a file still open for writing could not be
  // executed.
  std::ofstream(script) << "#!/bin/sh\nprintf '" << output << "' >&4\nexec cat <&3 >/dev/null\n";
  chmod(script.c_str(), 0700);
  return script;
}

TEST(DevToolsClient, MessagesAreSplitAtNulBytesAndAnOversizedOneClosesTheConnection) {
  testing_support::TempFolder folder;
  engine::LogCapture log;
  LaunchOptions o;
  // Two replies in one write, one event, a message that is not JSON, then a message that never ends.
  o.executable = FakeBrowser(folder.path(),
                             R"({"id":2,"result":{"n":2}}\000{"id":1,"result":{"n":1}}\000)"
                             R"({"method":"Target.targetCreated","params":{"a":1}}\000not json\000)"
                             R"({"id":3,"result":{"pad":"%0800d"}})");
  // The last message is 828 bytes: %0800d without an argument prints 800 zeros, and the JSON
  // around them takes 28. It passes 512 with no NUL in sight, while the earlier messages stay well
  // below.
  o.maxMessageBytes = 512;
  DevToolsClient client(o);
  std::vector<int> order;
  int events = 0, closedNotices = 0;
  std::string why;
  // The ids in the script are fixed, so the test relies on the client numbering its calls 1, 2, 3
  // in the order they are made. No pump has run yet, so replies already written still find their
  // callers.
  for (int i = 1; i <= 3; ++i)
    client.Call("Any.method", {}, "", [&order, i](const Reply& r) { order.push_back(r.ok ? i : -i); });
  client.Subscribe([&](const platform::devtools::Event& e) { events += e.method == "Target.targetCreated"; });
  client.OnClosed([&](const std::string& w) {
    why = w;
    ++closedNotices;
  });
  ASSERT_TRUE(PumpUntil(client, [&] { return closedNotices > 0; }, 20.0));
  // A positive number is a good reply and a negative one a failure: id 2 was written first, then
  // id 1, and call 3 fails when the connection closes.
  EXPECT_EQ(order, (std::vector<int>{2, 1, -3})) << "replies by id, in the order they came; the cut one fails";
  EXPECT_EQ(events, 1);
  EXPECT_NE(why.find("over 512 bytes"), std::string::npos) << why;
  EXPECT_TRUE(log.Contains("not JSON"));
}

TEST(DevToolsClient, AFloodOfEventsIsBoundedHandedOutInFrameSizedPartsAndRepliesStillArrive) {
  testing_support::TempFolder folder;
  engine::LogCapture log;
  const std::filesystem::path script = folder.path() / "flooding-browser";
  std::ofstream(script) << "#!/bin/sh\ni=0\nwhile [ $i -lt 20000 ]; do printf '{\"method\":\"Flood\"}\\000'; i=$((i+1)); done >&4\n"
                           "printf '{\"id\":1,\"result\":{}}\\000' >&4\nexec cat <&3 >/dev/null\n";
  chmod(script.c_str(), 0700);
  LaunchOptions o;
  o.executable = script;
  // The script writes 20000 events and then one reply, far more than the queue's 1000 places, so
  // the reply arrives when the queue has long been full.
  o.maxQueuedMessages = 1000;
  o.maxMessagesPerPump = 100;
  DevToolsClient client(o);
  bool answered = false;
  int events = 0;
  client.Call("Any.method", {}, "", [&](const Reply& r) { answered = r.ok; });
  client.Subscribe([&](const platform::devtools::Event& e) { events += e.method == "Flood"; });
  // The app is busy while the browser sends everything.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  client.Pump();
  EXPECT_LE(events, 100) << "one pump hands out at most its share";
  ASSERT_TRUE(PumpUntil(client, [&] { return answered; }));
  // Twenty pumps of 100 messages can hand out 2000, twice what the queue holds, so whatever was
  // left is drained before the events are counted.
  for (int i = 0; i < 20; ++i) client.Pump();
  EXPECT_GT(events, 0);
  // At most 1100 of the 20000 events may come through, so at least 18900 must have been dropped.
  EXPECT_LE(events, 1000 + 100) << "past the queue's bound, events are dropped";
  EXPECT_EQ(log.Count("faster than the app reads them"), 1) << "one line for the flood";
  EXPECT_FALSE(client.closed()) << "replies are kept, and the connection stays";
}

// Signals ignored with trap '' stay ignored in the child and across exec, so TERM, HUP and PIPE
// end neither sleep. The client has to fall back on SIGKILL, and has to reach the background child
// too.
TEST(DevToolsClient, ABrowserThatIgnoresCloseIsKilledAndLeavesNothing) {
  testing_support::TempFolder folder;
  const std::filesystem::path script = folder.path() / "stubborn-browser";
  // Neither reads its pipe nor quits when it closes; its child is in its process group.
  std::ofstream(script) << "#!/bin/sh\ntrap '' TERM HUP PIPE\nsleep 600 &\nexec sleep 600\n";
  chmod(script.c_str(), 0700);
  LaunchOptions o;
  o.executable = script;
  // Short waits keep the test quick; the client goes through them before it resorts to force.
  o.closeWaitMs = 200;
  o.pipeWaitMs = 200;
  pid_t pid;
  std::filesystem::path runFolder;
  const auto start = std::chrono::steady_clock::now();
  {
    engine::LogCapture log;
    DevToolsClient client(o);
    pid = client.pid();
    runFolder = client.runFolder();
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_GE(browser_test::ProcessesOf(runFolder.string(), pid), 1);
  }
  // Ten seconds is far above the two 200 ms waits and far below the 600 s sleeps, so passing means
  // that the processes were killed, not waited for.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(browser_test::ProcessesOf(runFolder.string(), pid), 0);
  EXPECT_FALSE(std::filesystem::exists(runFolder));
}

}  // namespace
