// A process killed (SIGKILL) at a random moment while it rewrites the prefs, the game-data cache and an icon
// file, 200 times over: after every kill each file is one complete version, and the next start reads all
// that was saved before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "appstate/GameDataFile.h"
#include "engine/core/DataFiles.h"
#include "engine/core/Log.h"
#include "engine/media/Texture.h"
#include "engine/prefs/PrefsStore.h"
#include "appstate/PrefsKeys.h"
#include "hub/GameDataDownload.h"
#include "hub/ListEntry.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EngineHarness;
using testing_support::TempFolder;

constexpr const char* kIcon = "category_3_art.png";
constexpr int kKills = 200;

// Generation g of the game-data document: its number twice and enough text to take more than one write.
std::string Document(int g) {
  return "{\"version\":" + std::to_string(g) + ",\"pad\":\"" + std::string(20000, 'a' + g % 26) +
         "\",\"again\":" + std::to_string(g) + "}";
}
engine::Texture Icon(int g) {
  engine::Texture t(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      t.SetPixel(x, y, {static_cast<uint8_t>(g), static_cast<uint8_t>(g >> 8), static_cast<uint8_t>(x * 4), 255});
  return t;
}

// In a child: start on the folder (reading what the last one saved), say so through `ready`, then rewrite the
// three files generation after generation until killed. Each generation adds one prefs key, so a lost
// earlier save shows as a missing key. Never returns.
[[noreturn]] void WriteUntilKilled(const fs::path& folder, int ready) {
  try {
    auto* h = new EngineHarness(folder, {});  // never destroyed: no orderly shutdown
    int g = engine::Prefs::GetInt("generation");
    const char byte = 1;
    if (::write(ready, &byte, 1) != 1) std::_Exit(4);
    for (;;) {
      ++g;
      engine::Prefs::SetInt("key_" + std::to_string(g), g * 7);
      engine::Prefs::SetInt("generation", g);
      h->Step();  // a value set in a frame is on disk when the frame ends
      velmora::WriteGameDataCache(Document(g));
      velmora::SaveTextureToDataFolder(Icon(g), kIcon, velmora::IconFormat::Png);
    }
  } catch (...) {
  }
  std::_Exit(3);
}

// The generation the icon file shows, or -1 when it is no whole picture.
int IconGeneration(const fs::path& file) {
  std::optional<std::string> bytes = engine::ReadDataFile(file, 1 << 20);
  if (!bytes) return -1;
  std::optional<engine::Texture> t = engine::Texture::Decode(*bytes);
  if (!t || t->width() != 64 || t->height() != 64) return -1;
  const auto p = t->GetPixel(0, 0);
  const int g = p.r | (p.g << 8);
  for (int y = 0; y < 64; y += 9)
    for (int x = 0; x < 64; x += 7)
      if (t->GetPixel(x, y) != engine::Rgba32{static_cast<uint8_t>(g), static_cast<uint8_t>(g >> 8),
                                               static_cast<uint8_t>(x * 4), 255})
        return -1;
  return g;
}

// Starts `writer` in a child on `folder`, waits until it has begun, lets it run `pauseUs` and kills it; the
// child's wait status in `status`.
void KillMidWrite(void (*writer)(const fs::path&, int), const fs::path& folder, int pauseUs, int* status) {
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipe[0]);
    writer(folder, pipe[1]);
  }
  ::close(pipe[1]);
  char byte = 0;
  ASSERT_EQ(::read(pipe[0], &byte, 1), 1) << "the writer did not start";
  ::close(pipe[0]);
  std::this_thread::sleep_for(std::chrono::microseconds(pauseUs));
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  ASSERT_EQ(::waitpid(child, status, 0), child);
}

TEST(KillWhileWriting, EveryFileIsOneWholeVersionAndNoSavedValueIsLost) {
  TempFolder folder;
  std::mt19937 random(20240320);
  std::uniform_int_distribution<int> pauseUs(0, 12000);
  int saved = 0;  // generations known to be on disk
  int midWrite = 0;
  int documentSeen = 0, iconSeen = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int status = 0;
    ASSERT_NO_FATAL_FAILURE(KillMidWrite(WriteUntilKilled, folder.path(), pauseUs(random), &status));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    midWrite += fs::exists(folder.path() / "prefs.json.tmp") || fs::exists(folder.path() / "GameDataJson.txt.tmp") ||
                fs::exists(folder.path() / (std::string(kIcon) + ".tmp"));

    // The game-data cache and the icon: a whole version each, never older than what the prefs saw saved.
    {
      engine::LogCapture log;
      EngineHarness h(folder.path(), {});
      const int g = engine::Prefs::GetInt("generation");
      EXPECT_FALSE(log.Contains("damaged")) << "the prefs file was not a whole version";
      ASSERT_GE(g, saved) << "a generation saved before this kill was lost";
      for (int k = 1; k <= g; ++k) ASSERT_EQ(engine::Prefs::GetInt("key_" + std::to_string(k), -1), k * 7) << k;
      EXPECT_FALSE(engine::Prefs::HasKey("key_" + std::to_string(g + 1))) << "a key without its generation";

      if (fs::exists(velmora::GameDataCacheFile())) {
        const std::optional<std::string> text = velmora::ReadGameDataCache();
        ASSERT_TRUE(text) << "the game-data cache cannot be read";
        boost::system::error_code ec;
        const boost::json::value doc = boost::json::parse(*text, ec);
        ASSERT_FALSE(ec) << "the game-data cache is not a whole document";
        const int64_t version = doc.at("version").as_int64();
        EXPECT_EQ(*text, Document(static_cast<int>(version)));
        // Written after the prefs of its generation; a kill during its write skips one, never goes back.
        EXPECT_LE(version, g);
        EXPECT_GE(version, documentSeen) << "the game-data cache went back to an older version";
        documentSeen = static_cast<int>(version);
      }
      if (fs::exists(h.dataFolder() / kIcon)) {
        const int icon = IconGeneration(h.dataFolder() / kIcon);
        ASSERT_GE(icon, 0) << "the icon is no whole picture";
        EXPECT_LE(icon, g);
        EXPECT_GE(icon, iconSeen) << "the icon went back to an older version";
        iconSeen = icon;
      }
      saved = g;
    }
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_GT(midWrite, kKills / 10) << "too few kills landed while a file was being replaced";
  std::printf("%d kills survived; %d landed between a temporary's creation and its rename; %d generations\n", kKills,
              midWrite, saved);
}

// The download's order: the cache file is written and flushed first, and only then its version stored, so
// a kill anywhere leaves a stored version whose document the cache holds (or a newer one, downloaded again
// at the next start), never a version ahead of its file.
[[noreturn]] void DownloadUntilKilled(const fs::path& folder, int ready) {
  try {
    auto* h = new EngineHarness(folder, {});  // never destroyed: no orderly shutdown
    int g = engine::Prefs::GetInt(velmora::prefs_keys::kGameDataJsonVersion);
    const char byte = 1;
    if (::write(ready, &byte, 1) != 1) std::_Exit(4);
    for (;;) {
      ++g;
      if (velmora::CacheDownloadedText(Document(g), velmora::GameDataCacheFile()).cached) {
        engine::Prefs::SetInt(velmora::prefs_keys::kGameDataJsonVersion, g);
        engine::Prefs::Save();
      }
      h->Step();
    }
  } catch (...) {
  }
  std::_Exit(3);
}

TEST(KillWhileWriting, TheStoredGameDataVersionNeverRunsAheadOfTheCacheFile) {
  TempFolder folder;
  std::mt19937 random(20270102);
  std::uniform_int_distribution<int> pauseUs(0, 8000);
  int checked = 0;
  for (int kill = 0; kill < kKills / 2; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int status = 0;
    ASSERT_NO_FATAL_FAILURE(KillMidWrite(DownloadUntilKilled, folder.path(), pauseUs(random), &status));

    EngineHarness h(folder.path(), {});
    const int stored = engine::Prefs::GetInt(velmora::prefs_keys::kGameDataJsonVersion, 0);
    if (stored == 0) continue;
    const std::optional<std::string> text = velmora::ReadGameDataCache();
    ASSERT_TRUE(text) << "a version is stored but the cache cannot be read";
    boost::system::error_code ec;
    const boost::json::value doc = boost::json::parse(*text, ec);
    ASSERT_FALSE(ec) << "the game-data cache is not a whole document";
    EXPECT_EQ(*text, Document(static_cast<int>(doc.at("version").as_int64())));
    EXPECT_GE(doc.at("version").as_int64(), stored) << "the stored version names a document the cache lacks";
    ++checked;
  }
  EXPECT_GT(checked, kKills / 4) << "too few kills came after a first version was stored";
}

}  // namespace
