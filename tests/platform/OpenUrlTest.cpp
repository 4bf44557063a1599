/*
 * Checks how DesktopSystem hands an address to an external program, with small shell scripts in a
 * temporary folder playing that program. A script leaves its evidence in a file, so a test calls
 * OpenURL, polls with WaitFor until the file or the process table shows the outcome, and then
 * compares. Refused addresses and programs that cannot start leave no file, so those cases are
 * read from a LogCapture instead. Child processes run alongside the test, which is why results are
 * waited for and sorted before they are compared.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "platform/system/DesktopSystem.h"
#include "tests/support/EngineTest.h"

namespace {

using platform::DesktopSystem;
using platform::DesktopSystemOptions;
namespace fs = std::filesystem;

// A file that does not exist yet gives an empty list, so a test can poll this before the first
// child has written.
std::vector<std::string> ReadLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Children of this process still in the process table, zombies included.
int ChildCount() {
  int count = 0;
  const std::string self = std::to_string(::getpid());
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    // Skips entries without a readable stat file, which covers the non-process entries and a
    // process that ended after it was listed.
    if (!std::getline(in, stat)) continue;
    // The command name stands in parentheses and may itself hold spaces or ')', so fields are read
    // from after the last ')'. For "42 (a) b) Z 7 ..." the rest is " Z 7 ...", giving state Z and
    // parent 7.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    std::string state, ppid;
    rest >> state >> ppid;
    if (ppid == self) ++count;
  }
  return count;
}

// Waits in real time for work done by another process.
template <class Pred>
bool WaitFor(Pred pred, std::chrono::seconds limit = std::chrono::seconds(10)) {
  // A steady clock keeps the limit right even if the system time is changed during the wait.
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!pred()) {
    // Tested only after the condition has failed, so a condition that already holds succeeds
    // without any sleep.
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A stand-in for the open program: a script that appends "<argument count>:<first argument>" to a file.
class OpenUrlTest : public testing_support::EngineTest {
 protected:
  OpenUrlTest() : out_(folder_.path() / "opened.txt"), script_(folder_.path() / "fake-open") {
    // The argument count shows whether the address was split. The address goes through %s, so a
    // percent sign or backslash in it is not taken as formatting, and >> lets several children add
    // lines without wiping each other's.
    WriteScript(script_, "printf '%s:%s\\n' \"$#\" \"$1\" >> '" + out_.string() + "'\n");
  }

  static void WriteScript(const fs::path& file, const std::string& body) {
    // The temporary stream closes at the end of this statement. Linux refuses to execute a file
    // that is still open for writing, so the script must be closed before it is started.
    std::ofstream(file) << "#!/bin/sh\n" << body;
    fs::permissions(file, fs::perms::owner_all);
  }

  DesktopSystem MakeSystem(const fs::path& program) {
    DesktopSystemOptions o;
    o.openProgram = program.string();
    return DesktopSystem(o);
  }

  // Must be declared before the two paths, because members are initialised in declaration order
  // and both paths are built from this folder.
  testing_support::TempFolder folder_;
  fs::path out_;
  fs::path script_;
};

TEST_F(OpenUrlTest, WebAddressesReachTheProgramAsOneUnchangedArgument) {
  const std::string pwned = (folder_.path() / "pwned").string();
  // Each entry must arrive byte for byte. With a split at spaces, "a b  c" would raise the count
  // above 1 or lose its double space.
  const std::vector<std::string> addresses = {
      "https://example.test/page?x=1&y=2",
      "HTTP://example.test/",
      "https://example.test/a b  c",
      "https://example.test/?q='single'\"double\"",
      "https://example.test/;touch " + pwned + ";",
      "https://example.test/$(touch " + pwned + ")",
      "https://example.test/`touch " + pwned + "`|touch " + pwned + "&& touch " + pwned,
      "https://example.test/\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85",  // non-ASCII path text
  };
  engine::LogCapture log;
  DesktopSystem system = MakeSystem(script_);
  for (const auto& a : addresses) system.OpenURL(a);

  // One line per child is expected, so the comparison below only makes sense once that many lines
  // are there.
  ASSERT_TRUE(WaitFor([&] { return ReadLines(out_).size() >= addresses.size(); }));
  // Reaped: no zombie stays behind.
  EXPECT_TRUE(WaitFor([] { return ChildCount() == 0; }));

  std::vector<std::string> lines = ReadLines(out_);
  std::vector<std::string> expected;
  for (const auto& a : addresses) expected.push_back("1:" + a);
  std::sort(lines.begin(), lines.end());  // the children run concurrently
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(lines, expected);
  EXPECT_FALSE(fs::exists(pwned)) << "a shell interpreted the address";
  EXPECT_TRUE(system.storeLinks().empty());
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

TEST_F(OpenUrlTest, RefusedAndStoreAddressesStartNothing) {
  // storeLink marks an address that is kept in storeLinks() without an Error entry. It is also
  // true for mailto: and file: addresses. When false, the address is refused with an Error and not
  // kept.
  struct Case {
    std::string address;
    bool storeLink;
    std::string logged;
  };
  // The newline case expects '?' in its place, so the log entry stays on one line. The last case
  // passes its length, 21 characters up to the slash plus the NUL plus 4 for "tail", because a
  // plain literal would end at the NUL and become a well-formed address.
  const std::vector<Case> cases = {
      {"bazaar://details?id=com.storybook.app", true, "Store link not opened on this desktop: bazaar://details"},
      {"myket://details?id=com.storybook.app", true, "Store link not opened on this desktop: myket://"},
      {"market://details?id=com.storybook.app", true, "Store link not opened on this desktop: market://"},
      {"mailto:someone@example.test", true, "Store link not opened on this desktop: mailto:"},
      {"file:///etc/passwd", true, "Store link not opened on this desktop: file:///etc/passwd"},
      {"", false, "empty address refused"},
      {"-x", false, "starting with '-' refused: -x"},
      {"--help https://example.test", false, "starting with '-' refused"},
      {"example.test/page", false, "malformed address refused: example.test/page"},
      {"://example.test", false, "malformed"},
      {"1http://example.test", false, "malformed"},
      {"http:", false, "malformed"},
      {"https:example.test", false, "malformed"},
      {"https://", false, "malformed"},
      {"https:///path", false, "malformed"},
      {"https://example.test/\nforged line", false, "malformed address refused: https://example.test/?forged line"},
      {std::string("https://example.test/\0tail", 26), false, "malformed"},
  };
  DesktopSystem system = MakeSystem(script_);
  std::vector<std::string> expectedLinks;
  for (const auto& c : cases) {
    // A fresh capture for each address keeps an earlier message from satisfying this case's
    // checks.
    engine::LogCapture log;
    system.OpenURL(c.address);
    EXPECT_TRUE(log.Contains(c.logged)) << "address: " << c.address;
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, ""), !c.storeLink) << "address: " << c.address;
    if (c.storeLink) expectedLinks.push_back(c.address);
  }
  EXPECT_EQ(system.storeLinks(), expectedLinks);
  // Give a wrongly started child time to write before checking that none did.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // The script creates this file with its first append, so its absence shows that no child ran
  // that far.
  EXPECT_FALSE(fs::exists(out_));
  EXPECT_EQ(ChildCount(), 0);
}

TEST_F(OpenUrlTest, MissingProgramIsLoggedNotThrown) {
  // Covers both a bare program name and a full path; either must give the same logged reason.
  for (const fs::path& program : {fs::path("storybook-no-such-open-program"), folder_.path() / "missing"}) {
    engine::LogCapture log;
    DesktopSystem system = MakeSystem(program);
    EXPECT_NO_THROW(system.OpenURL("https://example.test/"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cannot start " + program.string() + ": No such file"))
        << program;
  }
}

TEST_F(OpenUrlTest, FailingProgramExitStatusIsLogged) {
  const fs::path failing = folder_.path() / "failing-open";
  WriteScript(failing, "exit 3\n");
  engine::LogCapture log;
  DesktopSystem system = MakeSystem(failing);
  system.OpenURL("https://example.test/");
  // The exit status exists only once the child has ended, so the log is polled rather than read
  // right after the call.
  EXPECT_TRUE(WaitFor([&] { return log.Contains(engine::LogLevel::Warning, "exited with status 3"); }));
}

TEST_F(OpenUrlTest, ChildGetsNullStreamsAndNoOtherDescriptors) {
  // Any open file would do. Without O_CLOEXEC it would stay open across exec, so the child lacks
  // it only if it is closed on purpose.
  const int leaked = ::open(out_.parent_path().c_str(), O_RDONLY);  // deliberately without O_CLOEXEC
  // Descriptors 0 to 2 are the standard streams that the probe reports separately. A failed open
  // gives -1 and also stops here.
  ASSERT_GE(leaked, 3);
  const fs::path report = folder_.path() / "fds.txt";
  // $$ remains the script's own process id inside $( ), where standard output is a pipe of the
  // substitution. The report is written under a .part name and then moved, so once it exists it is
  // complete.
  const fs::path probe = folder_.path() / "probe-open";
  // Reads the shell's own descriptors before any redirection of its own.
  WriteScript(probe, "in=$(readlink /proc/$$/fd/0); out=$(readlink /proc/$$/fd/1); err=$(readlink /proc/$$/fd/2)\n"
                     "if [ -e /proc/$$/fd/" + std::to_string(leaked) + " ]; then fd=leaked; else fd=closed; fi\n"
                     "printf '%s\\n' \"$fd\" \"$in\" \"$out\" \"$err\" > '" + report.string() + ".part'\n"
                     "mv '" + report.string() + ".part' '" + report.string() + "'\n");
  DesktopSystem system = MakeSystem(probe);
  system.OpenURL("https://example.test/");
  ASSERT_TRUE(WaitFor([&] { return fs::exists(report); }));
  ::close(leaked);
  EXPECT_EQ(ReadLines(report), (std::vector<std::string>{"closed", "/dev/null", "/dev/null", "/dev/null"}));
}

}  // namespace
