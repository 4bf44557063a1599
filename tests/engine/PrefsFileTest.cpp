// The store's file under trouble: damaged files (kept, every one of them), files that cannot be read (never
// taken for damage, never replaced), temporaries left by an interrupted save, text that is not UTF-8.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/json/parse.hpp>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsFile.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineHarness;
using testing_support::TempFolder;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

TEST(PrefsFile, EveryDamagedFileIsKeptUnderItsOwnName) {
  TempFolder folder;
  const fs::path file = folder.path() / "prefs.json";
  const std::vector<std::string> damaged = {"{\"first\":", "second", "[3]"};
  for (const auto& text : damaged) {
    WriteFile(file, text);
    LogCapture log;
    EngineHarness h(folder.path(), {});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "damaged")) << text;
    Prefs::SetInt("k", 1);  // the run then writes a good file, which the next case damages again
  }
  EXPECT_EQ(ReadFile(folder.path() / "prefs.json.damaged"), damaged[0]);
  EXPECT_EQ(ReadFile(folder.path() / "prefs.json.damaged.1"), damaged[1]);
  EXPECT_EQ(ReadFile(folder.path() / "prefs.json.damaged.2"), damaged[2]);
  EXPECT_EQ(ReadFile(file), R"({"k":{"int":1}})");
}

TEST(PrefsFile, AFileLargerThanTheLimitIsDamageAndKept) {
  TempFolder folder;
  const std::string big(prefs_file::kMaxBytes + 1, ' ');
  WriteFile(folder.path() / "prefs.json", big);
  LogCapture log;
  EngineHarness h(folder.path(), {});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "larger than"));
  EXPECT_EQ(fs::file_size(folder.path() / "prefs.json.damaged"), big.size());
}

// Something that cannot be read where the file should be: a read error, not damage.
struct Unreadable {
  const char* name;
  std::function<void(const fs::path&)> make;
  std::function<bool(const fs::path&)> stillThere;
};

class PrefsUnreadableFile : public ::testing::TestWithParam<Unreadable> {};

TEST_P(PrefsUnreadableFile, IsNeitherMovedAsideNorReplacedAndComesBackOnceReadable) {
  TempFolder folder;
  const fs::path file = folder.path() / "prefs.json";
  GetParam().make(file);
  {
    LogCapture log;
    EngineHarness h(folder.path(), {});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read"));
    EXPECT_FALSE(log.Contains("damaged"));
    EXPECT_FALSE(Prefs::HasKey("kept"));  // runs on an empty store

    Prefs::SetInt("old", 10);
    Prefs::DeleteKey("gone");
    h.StepFrames(3);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(GetParam().stillThere(file));
    EXPECT_FALSE(fs::exists(folder.path() / "prefs.json.damaged"));

    // It reads again: its values come back under what this run changed.
    fs::remove_all(file);
    WriteFile(file, R"({"old":{"int":1},"kept":{"int":2},"gone":{"int":3}})");
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::GetInt("old"), 10);
    EXPECT_EQ(Prefs::GetInt("kept"), 2);
    EXPECT_FALSE(Prefs::HasKey("gone"));
  }
  EXPECT_EQ(ReadFile(file), R"({"kept":{"int":2},"old":{"int":10}})");
}

std::string KindName(const ::testing::TestParamInfo<Unreadable>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefsUnreadableFile,
    ::testing::Values(
        Unreadable{"AFolder", [](const fs::path& f) { fs::create_directories(f / "inside"); },
                   [](const fs::path& f) { return fs::exists(f / "inside"); }},
        Unreadable{"ALinkLoop", [](const fs::path& f) { fs::create_symlink(f.filename(), f); },
                   [](const fs::path& f) { return fs::is_symlink(f) && fs::read_symlink(f) == f.filename(); }},
        Unreadable{"APipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
                   [](const fs::path& f) { return fs::is_fifo(f); }}),
    KindName);

TEST(PrefsFile, DeleteAllWhileTheFileIsUnreadableDropsItsValuesToo) {
  TempFolder folder;
  const fs::path file = folder.path() / "prefs.json";
  fs::create_directories(file);
  EngineHarness h(folder.path(), {});
  Prefs::DeleteAll();
  Prefs::SetInt("new", 1);
  fs::remove(file);
  WriteFile(file, R"({"old":{"int":1}})");
  EXPECT_TRUE(Prefs::Save());
  EXPECT_FALSE(Prefs::HasKey("old"));
  EXPECT_EQ(ReadFile(file), R"({"new":{"int":1}})");
}

TEST(PrefsFile, ATemporaryLeftByAnInterruptedSaveIsRemovedNeverFollowed) {
  struct Case {
    const char* name;
    bool asLink;      // a link to a file elsewhere, which must stay untouched
    bool afterStart;  // it turns up after the store was read
  };
  for (const Case c : {Case{"file", false, false}, Case{"link", true, false}, Case{"file later", false, true},
                       Case{"link later", true, true}}) {
    TempFolder folder;
    const fs::path temp = folder.path() / "prefs.json.tmp";
    const fs::path victim = folder.path() / "victim";
    WriteFile(victim, "precious");
    const auto plant = [&] {
      if (c.asLink) fs::create_symlink(victim, temp);
      else WriteFile(temp, "{\"half\":");
    };
    WriteFile(folder.path() / "prefs.json", R"({"a":{"int":1}})");
    if (!c.afterStart) plant();
    LogCapture log;
    EngineHarness h(folder.path(), {});
    if (c.afterStart) plant();
    EXPECT_EQ(Prefs::GetInt("a"), 1) << c.name;
    Prefs::SetInt("b", 2);
    EXPECT_TRUE(Prefs::Save()) << c.name;
    EXPECT_EQ(ReadFile(folder.path() / "prefs.json"), R"({"a":{"int":1},"b":{"int":2}})") << c.name;
    EXPECT_EQ(ReadFile(victim), "precious") << c.name;
    EXPECT_FALSE(fs::exists(temp) || fs::is_symlink(temp)) << c.name;
    struct stat st {};
    ASSERT_EQ(::lstat((folder.path() / "prefs.json").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << c.name;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << c.name;
  }
}

TEST(PrefsFile, TextThatIsNotUtf8IsSavedAsValidJson) {
  TempFolder folder;
  {
    EngineHarness h(folder.path(), {});
    Prefs::SetString("name", "a\xFF" "b");
  }
  const std::string text = ReadFile(folder.path() / "prefs.json");
  boost::system::error_code ec;
  boost::json::parse(text, ec);  // a strict reader
  EXPECT_FALSE(ec) << text;
  EngineHarness h(folder.path(), {});
  EXPECT_EQ(Prefs::GetString("name"), "a\xEF\xBF\xBD" "b");
}

}  // namespace

namespace {

// Two threads replacing one file (prefs on the main thread, a cache on a worker): each write either lands whole
// or is retried by its writer; neither removes the other's temporary half-way, so none fails and the file is
// always one complete text.
TEST(PrefsFileTest, WritersOfOneFileTakeTurns) {
  TempFolder folder;
  const fs::path file = folder.path() / "shared.txt";
  std::vector<int> failures(2, 0);
  auto writer = [&](int w) {
    const std::string text(64 * 1024, static_cast<char>('a' + w));
    for (int i = 0; i < 150; ++i) {
      std::string error;
      if (!prefs_file::WriteAtomically(file, text, error)) ++failures[w];
    }
  };
  std::thread a(writer, 0), b(writer, 1);
  a.join();
  b.join();
  EXPECT_EQ(failures[0] + failures[1], 0);
  const std::string last = ReadFile(file);
  ASSERT_EQ(last.size(), 64u * 1024u);
  EXPECT_EQ(last.find_first_not_of(last[0]), std::string::npos) << "one writer's whole text";
  EXPECT_FALSE(fs::exists(prefs_file::TemporaryOf(file)));
}

}  // namespace
