/*
 * These tests drive the Prefs calls through a running engine and check what reaches prefs.json and
 * what comes back from it. Most give the harness a temporary folder, so that a second harness on
 * the same folder acts as the next launch. Values set in one run must be readable in the next, and
 * a file that cannot be parsed must be set aside and logged. The order matters: a prepared
 * prefs.json has to be on disk before the harness is built.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineHarness;
using testing_support::HarnessOptions;
using testing_support::TempFolder;

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before an engine reads it.
void WriteFile(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

TEST(Prefs, SurviveAnEngineRestartWithoutAnExplicitSave) {
  TempFolder folder;
  {
    // Leaving this block destroys the harness, and that shutdown alone has to write the values,
    // since Save is not called here.
    EngineHarness h(folder.path(), {});
    Prefs::SetInt("GameLaunchCount", 3);
    Prefs::SetFloat("adsWeight", 2.5f);
    Prefs::SetString("UserSegment", "A \"quoted\" \xd9\x85\xd8\xaa\xd9\x86");
    // NaN has no JSON number form and compares unequal to itself, so it needs its own check with
    // isnan after the restart.
    Prefs::SetFloat("odd", NAN);
  }
  EngineHarness h(folder.path(), {});
  EXPECT_EQ(Prefs::GetInt("GameLaunchCount"), 3);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("adsWeight"), 2.5f);
  EXPECT_EQ(Prefs::GetString("UserSegment"), "A \"quoted\" \xd9\x85\xd8\xaa\xd9\x86");
  EXPECT_TRUE(std::isnan(Prefs::GetFloat("odd")));
}

TEST(Prefs, FileHasTheDocumentedShapeAndOwnerOnlyMode) {
  TempFolder folder;
  {
    EngineHarness h(folder.path(), {});
    Prefs::SetInt("b", -7);
    Prefs::SetFloat("a", 2.5f);
    Prefs::SetString("c", "x");
    EXPECT_TRUE(Prefs::Save());
  }
  const auto file = folder.path() / "prefs.json";
  // The keys were set in the order b, a, c but are expected sorted, and each value sits in an
  // object whose single member names its type.
  EXPECT_EQ(ReadFile(file), R"({"a":{"float":2.5},"b":{"int":-7},"c":{"text":"x"}})");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "prefs.json.tmp"));
}

TEST(Prefs, WrongTypeMissingKeyAndDeletionGiveDefaults) {
  EngineHarness h;
  Prefs::SetString("k", "text");
  EXPECT_EQ(Prefs::GetInt("k", 42), 42);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("k", 1.5f), 1.5f);
  EXPECT_EQ(Prefs::GetString("missing", "dflt"), "dflt");
  EXPECT_TRUE(Prefs::HasKey("k"));
  Prefs::DeleteKey("k");
  EXPECT_FALSE(Prefs::HasKey("k"));
  Prefs::SetInt("x", 1);
  Prefs::SetInt("y", 2);
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("x"));
  EXPECT_FALSE(Prefs::HasKey("y"));
}

TEST(Prefs, DamagedFilesReadAsEmptyWithALogLineAndAreKeptAside) {
  // In turn: JSON cut off in the middle of a key, an empty file, valid JSON whose top level is an
  // array, and text that is not JSON.
  const std::vector<std::string> damaged = {R"({"GameLaunchCount":{"int":3},"Vo)", "", "[1,2]", "\x01garbage"};
  for (const auto& text : damaged) {
    TempFolder folder;
    WriteFile(folder.path() / "prefs.json", text);
    // Created before the harness, so that lines logged while the engine starts are captured too.
    LogCapture log;
    EngineHarness h(folder.path(), {});
    EXPECT_FALSE(Prefs::HasKey("GameLaunchCount")) << text;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "damaged")) << text;
    EXPECT_EQ(ReadFile(folder.path() / "prefs.json.damaged"), text);
  }
}

TEST(Prefs, UnreadableMembersAreSkippedTheRestIsKept) {
  TempFolder folder;
  // 9999999999 is above 2147483647, the largest 32-bit int, and "colour" is no known type, so
  // those two are skipped. A float written without a fraction, as 3, still loads.
  WriteFile(folder.path() / "prefs.json",
            R"({"ok":{"int":5},"big":{"int":9999999999},"odd":{"colour":1},"flt":{"float":3}})");
  LogCapture log;
  EngineHarness h(folder.path(), {});
  EXPECT_EQ(Prefs::GetInt("ok"), 5);
  EXPECT_FALSE(Prefs::HasKey("big"));
  EXPECT_FALSE(Prefs::HasKey("odd"));
  EXPECT_FLOAT_EQ(Prefs::GetFloat("flt"), 3.0f);
  EXPECT_EQ(log.Count("skipping"), 2);
}

TEST(Prefs, SaveFailureIsReportedNotThrown) {
  TempFolder folder;
  // Held by pointer so that the test can end the engine itself, while a plain file still blocks
  // the data folder.
  auto h = std::make_unique<EngineHarness>(folder.path() / "data", HarnessOptions{});
  Prefs::SetInt("k", 1);
  std::filesystem::remove_all(folder.path() / "data");
  WriteFile(folder.path() / "data", "a file where the folder was");
  LogCapture log;
  EXPECT_FALSE(Prefs::Save());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Prefs: cannot"));
  // Shutdown meets the same blocked folder and must get through it without throwing.
  h.reset();
}

}  // namespace
