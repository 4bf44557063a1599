// What keeps the in-app browser in bounds without a browser: the page's host, the DevTools framing and
// message reader, and the run folders left behind by players that crashed.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/browser/PageHosts.h"
#include "platform/devtools/MessageFraming.h"
#include "platform/devtools/RunFolders.h"

namespace {

using platform::WebHost;
using namespace std::string_view_literals;
namespace devtools = platform::devtools;

TEST(PageHosts, TheHostOfAnAddressIsReadAsABrowserWould) {
  // The expected host is in lower case, without port, user part, final dot or IPv6 brackets. The
  // user part ends at the last @ before the path, query or fragment, so an @ after # changes
  // nothing. Other schemes and malformed hosts give an empty string.
  const std::pair<const char*, const char*> cases[] = {
      {"http://127.0.0.1:8080/games/memory.html?id=3", "127.0.0.1"},
      {"HTTPS://Toons.Example.test./a#b", "toons.example.test"},
      {"http://user:pw@evil.test@content.test/", "content.test"},
      {"http://[::1]:99/x", "::1"},
      {"http://content.test?x=http://other.test/", "content.test"},
      {"https://content.test#@other.test", "content.test"},
      {"javascript:alert(1)", ""},
      {"data:text/html,hi", ""},
      {"file:///etc/passwd", ""},
      {"http://", ""},
      {"http://[::1/", ""},
      {"http://bad host/", ""},
  };
  for (const auto& [address, host] : cases) EXPECT_EQ(WebHost(address), host) << address;
}

// The limit is 64 bytes here, small enough to exceed with a short string.
TEST(DevToolsFraming, MessagesSplitAtNulBytesAcrossReadsAndAnOversizedOneStopsReading) {
  devtools::MessageFraming framing(64);
  std::vector<std::string> got;
  auto keep = [&](boost::json::object m, size_t) { got.push_back(boost::json::serialize(m)); };
  // The sv suffix keeps the NUL bytes inside the literal; a plain C string would end at the first
  // one. This read carries one whole message and the start of a second.
  EXPECT_TRUE(framing.Append("{\"id\":1}\0{\"met"sv, keep));
  // Completes the second message, then adds [1], which is valid JSON but no object, and nope,
  // which is not JSON at all. Neither reaches the callback.
  EXPECT_TRUE(framing.Append("hod\":\"a\"}\0[1]\0nope\0"sv, keep));
  EXPECT_EQ(got, (std::vector<std::string>{"{\"id\":1}", "{\"method\":\"a\"}"}));
  // Those two are counted as bad, and taking the count resets it to zero.
  EXPECT_EQ(framing.TakeBad(), 2);
  EXPECT_EQ(framing.TakeBad(), 0);
  EXPECT_FALSE(framing.Append(std::string(65, 'x'), keep)) << "no NUL within the limit";
  EXPECT_EQ(framing.buffered(), 0u);
  // Refused although this message is short and complete: after an oversized one the framing stays
  // stopped.
  EXPECT_FALSE(framing.Append("{}\0"sv, keep)) << "nothing more is read";
  EXPECT_EQ(got.size(), 2u);
}

TEST(DevToolsFraming, RepliesAndEventsAreToldApartAndOddOnesIgnored) {
  auto read = [](const char* text) { return devtools::ReadMessage(boost::json::parse(text).as_object()); };
  auto ok = read(R"({"id":7,"result":{"a":1}})");
  ASSERT_TRUE(std::holds_alternative<devtools::IncomingReply>(ok));
  EXPECT_EQ(std::get<devtools::IncomingReply>(ok).id, 7);
  EXPECT_TRUE(std::get<devtools::IncomingReply>(ok).ok);
  auto failed = read(R"({"id":8,"error":{"message":"no"}})");
  EXPECT_EQ(std::get<devtools::IncomingReply>(failed).error, "no");
  // An error that is not an object still makes a failed reply, with the fixed text "error".
  EXPECT_EQ(std::get<devtools::IncomingReply>(read(R"({"id":9,"error":5})")).error, "error");
  auto event = read(R"({"method":"Target.targetCreated","sessionId":"S","params":{"x":1}})");
  ASSERT_TRUE(std::holds_alternative<devtools::IncomingEvent>(event));
  EXPECT_EQ(std::get<devtools::IncomingEvent>(event).sessionId, "S");
  // Ids that are negative, zero, fractional in type, a string or too large for a 32-bit int are
  // all refused, as are a method that is no string and an empty object.
  for (const char* odd : {R"({"id":-1})", R"({"id":0})", R"({"id":1e300})", R"({"id":"1"})", R"({"id":99999999999})",
                          R"({"method":5})", R"({})"})
    EXPECT_TRUE(std::holds_alternative<std::monostate>(read(odd))) << odd;
}

// A process id that is surely not running: a child that has been reaped.
pid_t GonePid() {
  // The child leaves through _exit so that it runs none of the test program's exit handlers. Until
  // waitpid reaps it, its id would still belong to a zombie.
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  int status = 0;
  waitpid(pid, &status, 0);
  return pid;
}

TEST(BrowserRunFolders, OnlyStaleFoldersOfOursAreRemoved) {
  // The process id in the name keeps test programs running side by side out of each other's
  // folders.
  const std::filesystem::path parent = std::filesystem::temp_directory_path() / ("run-folders-test-" + std::to_string(getpid()));
  std::filesystem::remove_all(parent);
  std::filesystem::create_directories(parent);
  // Each folder gets a subfolder with a file in it, so removing one has to work recursively.
  auto make = [&](const std::string& name) {
    std::filesystem::create_directories(parent / name / "profile");
    std::ofstream(parent / name / "profile" / "x") << "x";
    return parent / name;
  };
  // The number in the name is the owner's process id: this one has ended, while the next two
  // belong to this test and its parent, both alive.
  const auto dead = make("storybook-browser-" + std::to_string(GonePid()) + "-abcdef");
  const auto mine = make("storybook-browser-" + std::to_string(getpid()) + "-abcdef");
  const auto living = make("storybook-browser-" + std::to_string(getppid()) + "-abcdef");
  // No process id can be read from these two names, so their age decides. The first is set two
  // hours back below and the second stays new.
  const auto oldUnowned = make("storybook-browser-Qw3rTy");
  const auto newUnowned = make("storybook-browser-Zx9Cv8");
  const auto other = make("other-program-" + std::to_string(GonePid()));
  std::filesystem::last_write_time(oldUnowned, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  // A link whose name looks stale; the expected count of 2 shows that it is not counted as a
  // removed folder.
  std::filesystem::create_directory_symlink(dead, parent / ("storybook-browser-" + std::to_string(GonePid()) + "-link"));

  // The two are the folder of the ended owner and the old one without an owner.
  EXPECT_EQ(devtools::RemoveStaleRunFolders(parent), 2);
  EXPECT_FALSE(std::filesystem::exists(dead));
  EXPECT_FALSE(std::filesystem::exists(oldUnowned));
  for (const auto& kept : {mine, living, newUnowned, other}) EXPECT_TRUE(std::filesystem::exists(kept)) << kept;

  // A folder still in use by a process (a browser left running) stays whoever owned it.
  const auto used = make("storybook-browser-" + std::to_string(GonePid()) + "-usedxx");
  const pid_t user = fork();
  if (user == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // ends with the test whatever happens
    // The folder on its command line, as a browser helper has it.
    execl("/bin/sh", "sh", "-c", "sleep 30; true", (used / "profile").string().c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Until the child has run execl, its command line is still the test's own and does not name the
  // folder. Polls for up to about one second (100 times 10 ms).
  for (int i = 0; i < 100 && devtools::ProcessesUsing(used).empty(); ++i) usleep(10000);
  // The owner in the name is gone, yet nothing is removed, because the shell still has the folder
  // on its command line.
  EXPECT_EQ(devtools::RemoveStaleRunFolders(parent), 0);
  EXPECT_TRUE(std::filesystem::exists(used));
  kill(user, SIGKILL);
  waitpid(user, nullptr, 0);
  std::filesystem::remove_all(parent);
}

// A process that ends while the scan reads its files fails those reads; the scan passes over it. A folder
// in place of a file fails its read the same way, every time.
TEST(BrowserRunFolders, AProcessWhoseFilesCannotBeReadIsPassedOver) {
  // A made-up process table, passed to ProcessesUsing as its second argument, so the result does
  // not depend on what the machine is running.
  const std::filesystem::path table = std::filesystem::temp_directory_path() / ("proc-table-" + std::to_string(getpid()));
  const std::filesystem::path used = "/tmp/storybook-browser-1-usedxx";
  std::filesystem::remove_all(table);
  // Makes environ a directory; process 41 otherwise has ordinary files.
  std::filesystem::create_directories(table / "41" / "environ");
  std::ofstream(table / "41" / "stat") << "41 (chrome) S 1";
  std::ofstream(table / "41" / "cmdline") << "chrome";
  std::filesystem::create_directories(table / "42");
  std::ofstream(table / "42" / "stat") << "42 (chrome) S 1";
  // The command line names a path below the folder rather than the folder itself, and that must
  // count as using it.
  std::ofstream(table / "42" / "cmdline") << "chrome --user-data-dir=" << used.string() << "/profile";
  std::ofstream(table / "42" / "environ") << "HOME=/root";
  std::vector<pid_t> found;
  EXPECT_NO_THROW(found = devtools::ProcessesUsing(used, table));
  // Exactly 42: the failed read of 41 neither ends the scan nor adds 41 to the result.
  EXPECT_EQ(found, std::vector<pid_t>{42});
  std::filesystem::remove_all(table);
}

}  // namespace
