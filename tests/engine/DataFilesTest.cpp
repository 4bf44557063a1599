// File names from server data, and bounded reads and whole-file replacements in the data folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/DataFiles.h"
#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::SafeDataFileName;

struct NameCase {
  std::string input;
  std::string expected;
  // Failure messages show the expected name, because the input may hold a NUL or a line break.
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.expected; }
};

class SafeNames : public testing::TestWithParam<NameCase> {};

TEST_P(SafeNames, BecomeOneFileNameAndSafeOnesStayAsTheyAre) {
  const std::optional<std::string> safe = SafeDataFileName(GetParam().input);
  ASSERT_TRUE(safe);
  EXPECT_EQ(*safe, GetParam().expected);
  EXPECT_EQ(safe->find('/'), std::string::npos);
  EXPECT_EQ(safe->find('\0'), std::string::npos);
  EXPECT_NE(*safe, "..");
  EXPECT_NE(*safe, ".");
  // This holds because a percent sign is left alone: "a%5Cb.mp3", the result for a backslash,
  // passes through unchanged instead of becoming "a%255Cb.mp3".
  EXPECT_EQ(SafeDataFileName(*safe), safe) << "encoding again changes nothing";
}

// Slashes, backslashes, control characters and DEL turn into a percent sign and two upper-case hex
// digits. Spaces, non-ASCII bytes, existing percent signs and dots inside a name stay. Dots are
// encoded only when they are the whole name, "." or "..". The NUL case passes its length of 12,
// since a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Names, SafeNames,
    testing::Values(NameCase{"category_3_art.png", "category_3_art.png"},
                    NameCase{"animation_5_%D8%A7.jpg", "animation_5_%D8%A7.jpg"},
                    NameCase{"chapter_1_a..b.jpg", "chapter_1_a..b.jpg"},
                    NameCase{"icon_2_\xd9\x86\xd8\xa7\xd9\x85.jpg", "icon_2_\xd9\x86\xd8\xa7\xd9\x85.jpg"},
                    NameCase{"crossad_a b.png", "crossad_a b.png"},
                    NameCase{"category_3_../../etc/passwd", "category_3_..%2F..%2Fetc%2Fpasswd"},
                    NameCase{"/abs/path.mp3", "%2Fabs%2Fpath.mp3"},
                    NameCase{"a\\b.mp3", "a%5Cb.mp3"},
                    NameCase{std::string("nul\0here.mp3", 12), "nul%00here.mp3"},
                    NameCase{"line\nbreak.mp3", "line%0Abreak.mp3"},
                    NameCase{"del\x7F.mp3", "del%7F.mp3"},
                    NameCase{"..", "%2E%2E"},
                    NameCase{".", "%2E"}));

TEST(SafeNamesLimits, EmptyAndOverlongNamesCannotBeFileNames) {
  EXPECT_FALSE(SafeDataFileName(""));
  // 255 is the longest name accepted, and the limit applies to the encoded result, not to the
  // input.
  EXPECT_TRUE(SafeDataFileName(std::string(255, 'a')));
  EXPECT_FALSE(SafeDataFileName(std::string(256, 'a')));
  EXPECT_FALSE(SafeDataFileName(std::string(100, '/')));  // 300 characters once encoded
}

TEST(SafeNamesReserved, EveryNameTheAppUsesInItsDataFolderIsRefusedInAnyCase) {
  // Reserved names are refused outright rather than encoded. The match ignores case, so the rule
  // also holds on file systems that do not tell case apart. It covers more than whole names:
  // "prefs.json.damaged-1" is refused for how it begins and "x.tmp" for its ending.
  for (const char* own : {"prefs.json", "PREFS.JSON", "prefs.json.damaged-1", "x.tmp", "X.TMP", "GameDataJson.txt",
                          "gamedatajson.TXT", "device-id", "Device-ID", "analytics.jsonl", "Analytics.JSONL",
                          "screenshots", "SCREENSHOTS"})
    EXPECT_FALSE(SafeDataFileName(own)) << own;
  // Names that only begin or end like one are names of their own.
  for (const char* other : {"screenshots.mp3", "my-screenshots", "device-id.png", "analytics.jsonl.mp3", "prefs.jsonx"})
    EXPECT_EQ(SafeDataFileName(other), other) << other;
}

class DataFiles : public testing_support::EngineTest {
 protected:
  // Asks the running engine each time, so it follows the data folder of the current harness.
  std::filesystem::path Folder() const { return engine::Application::persistentDataPath(); }
};

TEST_F(DataFiles, AHostileNameStaysInsideTheDataFolder) {
  for (const char* name : {"../../outside.png", "..", "sub/dir/x.mp3", "/etc/x"}) {
    // Separators are encoded before the name is joined to the folder, so "sub/dir/x.mp3" becomes
    // the single name "sub%2Fdir%2Fx.mp3" and its parent is still the data folder.
    const std::optional<std::filesystem::path> path = engine::DataFilePath(name);
    ASSERT_TRUE(path) << name;
    EXPECT_EQ(path->parent_path(), Folder()) << name;
    // Writing for real shows that the encoded name is also one the file system accepts.
    ASSERT_TRUE(engine::ReplaceDataFile(*path, std::string_view("x"))) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(Folder().parent_path() / "outside.png"));
  EXPECT_FALSE(engine::DataFilePath(""));
}

TEST_F(DataFiles, WritingReplacesTheWholeFileAndLeavesNoTemporaryFile) {
  const std::filesystem::path file = Folder() / "data.bin";
  ASSERT_TRUE(engine::ReplaceDataFile(file, std::string_view("a much longer first version")));
  // The second text is shorter on purpose: writing over the old bytes in place would leave the
  // tail of the first version behind.
  ASSERT_TRUE(engine::ReplaceDataFile(file, std::string_view("short")));
  EXPECT_EQ(engine::ReadDataFile(file, 100), "short");
  // Counts names that begin with "data.bin", so a temporary named after the target would raise the
  // count to 2.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
    entries += e.path().filename().string().starts_with("data.bin") ? 1 : 0;
  EXPECT_EQ(entries, 1);
}

TEST_F(DataFiles, AFailedWriteIsReportedAndLogged) {
  // A plain file where the folder should be: no temporary can be made beside the target.
  std::ofstream(Folder() / "blocker") << "x";
  engine::LogCapture log;
  // The path treats a plain file as a folder, so the write cannot succeed. The caller gets false,
  // and the log names the path.
  EXPECT_FALSE(engine::ReplaceDataFile(Folder() / "blocker" / "f", std::string_view("x")));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "blocker"));
}

TEST_F(DataFiles, ReadingRefusesFilesOverTheLimitAndNonFiles) {
  const std::filesystem::path file = Folder() / "big";
  // One byte over the limit of 100 used first. The same file is then read with a limit of 101,
  // which shows that the limit itself is still allowed.
  ASSERT_TRUE(engine::ReplaceDataFile(file, std::string(101, 'x')));
  engine::LogCapture log;
  EXPECT_FALSE(engine::ReadDataFile(file, 100));
  EXPECT_TRUE(log.Contains("larger than"));
  EXPECT_EQ(engine::ReadDataFile(file, 101), std::string(101, 'x'));
  // A missing file and a folder both give an empty result, just like a file that is too large;
  // only the log tells the reasons apart.
  EXPECT_FALSE(engine::ReadDataFile(Folder() / "none", 100));
  EXPECT_FALSE(engine::ReadDataFile(Folder(), 100));
  // A pipe where the file should be is refused at once instead of waiting for a writer.
  const std::filesystem::path pipe = Folder() / "pipe";
  // Nobody opens the other end, so a plain blocking open for reading would hang the test here.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(engine::ReadDataFile(pipe, 100));
  EXPECT_TRUE(log.Contains("not a regular file"));
}

}  // namespace
