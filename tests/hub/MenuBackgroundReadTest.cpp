// The game data is read and cached on a worker: the start-up keeps its frames, a menu that goes away while
// the worker runs is left alone, and the version decision is still taken when the cache read answers.
#include "engine/core/BackgroundJobs.h"
#include "engine/time/Time.h"
#include "engine/core/Log.h"
#include "appstate/GameDataFile.h"
#include "hub/GameDataReader.h"
#include "appstate/PrefsKeys.h"
#include "tests/hub/MenuFixture.h"

namespace {

using namespace menu_test;

const std::string kDoc = Document({It(1, {3}, {1}), It(2, {3, 5}, {2, 1})});
const std::string kCachedDoc = Document({It(9, {3}, {1})}, 0, "cached");
const std::string kDataUrl = std::string(kHostA) + "/storage/json_v2/json_data/app7.txt";

struct FrameCase {
  const char* name;
  double frameSeconds;
  int64_t framesAfterVersion;  // two 0.1 s pauses, the second of them the cache read's
};

class CacheReadFrames : public MenuTest, public testing::WithParamInterface<FrameCase> {
 public:
  CacheReadFrames() { frameSeconds = GetParam().frameSeconds; }
};

// The worker reads during the cache read's own pause, so the catalogue shows in the frame it did when the
// main thread read it.
TEST_P(CacheReadFrames, TheCachedCatalogueShowsWhenThePausesEnd) {
  engine::Prefs::SetInt(velmora::prefs_keys::kGameDataJsonVersion, 7);
  ASSERT_TRUE(velmora::WriteGameDataCache(kCachedDoc));
  AnswerHub(kDoc, 7);
  LoadMenu();
  ASSERT_TRUE(RunUntil([&] { return analytics->Count("GetJsonVersion_success") > 0; }, 5.0));
  const int64_t answered = engine::Time::frameCount();
  ASSERT_TRUE(RunUntil([&] { return analytics->Count("GetJsonData_success") > 0; }, 5.0));
  EXPECT_EQ(engine::Time::frameCount() - answered, GetParam().framesAfterVersion);
  EXPECT_EQ(menu().JsonData.Animations.size(), 1u);
  EXPECT_EQ(Children(kCategoryContent), (std::vector<std::string>{"3", "5"}));
  EXPECT_EQ(analytics->Count("GetJsonData_start"), 0);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, CacheReadFrames,
                         testing::Values(FrameCase{"SixtyPerSecond", 1.0 / 60.0, 12}, FrameCase{"Twenty", 0.05, 4},
                                         FrameCase{"Four", 0.25, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

// The stored version is compared when the cache read answers, as before: one that comes to match during the
// pause still uses the cache.
TEST_F(MenuTest, AVersionStoredDuringTheCacheReadStillUsesTheCache) {
  engine::Prefs::SetInt(velmora::prefs_keys::kGameDataJsonVersion, 6);
  ASSERT_TRUE(velmora::WriteGameDataCache(kCachedDoc));
  AnswerHub(kDoc, 7);
  LoadMenu();
  ASSERT_TRUE(RunUntil([&] { return analytics->Count("GetJsonVersion_success") > 0; }, 5.0));
  StepFrames(8);  // past the first pause: the read has begun with versions that differ
  ASSERT_EQ(analytics->Count("GetJsonData_success"), 0);
  engine::Prefs::SetInt(velmora::prefs_keys::kGameDataJsonVersion, 7);
  ASSERT_TRUE(RunUntil([&] { return analytics->Count("GetJsonData_success") > 0; }, 5.0));
  EXPECT_EQ(analytics->Count("GetJsonData_start"), 0);
  ASSERT_EQ(menu().JsonData.Animations.size(), 1u);
  EXPECT_EQ(menu().JsonData.Animations[0].id, 9);
}

TEST_F(MenuTest, LeavingTheMenuDuringTheCacheReadDropsTheRead) {
  engine::Prefs::SetInt(velmora::prefs_keys::kGameDataJsonVersion, 7);
  ASSERT_TRUE(velmora::WriteGameDataCache(kCachedDoc));
  AnswerHub(kDoc, 7);
  LoadMenu();
  ASSERT_TRUE(RunUntil([&] { return analytics->Count("GetJsonVersion_success") > 0; }, 5.0));
  // The frame the read begins: the scene goes before the read is delivered.
  ASSERT_TRUE(RunUntil([&] { return harness().engine().jobs().pendingCount() > 0; }, 1.0));
  engine::SceneManager::LoadScene("Home");
  StepFrames(20);
  EXPECT_EQ(analytics->Count("GetJsonData_success"), 0);
  EXPECT_EQ(harness().engine().jobs().pendingCount(), 0u);
}

// The download is printed, cached and read on a worker; a menu gone by the time it is done stores no version
// (the file alone makes the next start download again) and shows nothing.
TEST_F(MenuTest, LeavingTheMenuWhileADownloadIsCachedStoresNoVersion) {
  AnswerHub(kDoc, 7);
  LoadMenu();
  ASSERT_TRUE(RunUntil([&] { return harness().engine().jobs().pendingCount() > 0 && Requested(kDataUrl); }, 5.0));
  engine::SceneManager::LoadScene("Home");
  StepFrames(5);
  EXPECT_EQ(analytics->Count("GetJsonData_success"), 0);
  EXPECT_FALSE(engine::Prefs::HasKey(velmora::prefs_keys::kGameDataJsonVersion));
  EXPECT_EQ(harness().engine().jobs().pendingCount(), 0u);
}

// Once the records are shown the cache write goes on without the menu: leaving right then still ends with the
// file written and then its version stored, and the write's end touches no menu.
TEST_F(MenuTest, LeavingTheMenuOnceTheRecordsAreShownStillCachesTheDownload) {
  AnswerHub(kDoc, 7);
  ASSERT_TRUE(StartMenu());
  engine::SceneManager::LoadScene("Home");
  EXPECT_TRUE(StepUntilRealTime([&] {
    return engine::Prefs::GetInt(velmora::prefs_keys::kGameDataJsonVersion) == 7 &&
           harness().engine().jobs().pendingCount() == 0;
  }));
  const std::optional<std::string> cached = velmora::ReadGameDataCache();
  ASSERT_TRUE(cached);
  EXPECT_NE(cached->find("\"animations\""), std::string::npos);
}

// Taking the game data again replaces the records (the old ones are freed on a worker) and shows the new.
TEST_F(MenuTest, TakingTheGameDataAgainReplacesTheRecords) {
  AnswerHub(kDoc, 7);
  ASSERT_TRUE(StartMenu());
  // The download's own cache write goes on after its records show: let it end before putting another copy there.
  ASSERT_TRUE(StepUntilRealTime([&] {
    return engine::Prefs::GetInt(velmora::prefs_keys::kGameDataJsonVersion) == 7 &&
           harness().engine().jobs().pendingCount() == 0;
  }));
  ASSERT_TRUE(velmora::WriteGameDataCache(kCachedDoc));
  menu().LoadCategoriesNew();
  ASSERT_TRUE(RunUntil([&] { return analytics->Count("GetJsonData_success") == 2; }, 5.0));
  ASSERT_EQ(menu().JsonData.Animations.size(), 1u);
  EXPECT_EQ(menu().JsonData.Animations[0].id, 9);
  EXPECT_EQ(Children(kCategoryContent), (std::vector<std::string>{"3", "5"}));
  StepFrames(2);
  EXPECT_EQ(harness().engine().jobs().pendingCount(), 0u);
}

}  // namespace

namespace {

// Found by fuzzing: a download refused for a whole number written as a fraction was cached with its version,
// and the printed copy ("3" for 3.0) read at the next start. A refused download is not cached at all, so the
// menu never shows a catalogue its host never validly sent.
TEST_F(MenuTest, ADownloadRefusedForAWholeFractionLeavesNoCopy) {
  std::string refused = kDoc;
  const std::string whole = "\"cats\":[3]";
  ASSERT_NE(refused.find(whole), std::string::npos) << refused;
  refused.replace(refused.find(whole), whole.size(), "\"cats\":[3.0]");
  AnswerHub(refused, 7);
  engine::LogCapture log;
  LoadMenu();
  ASSERT_TRUE(RunUntil([&] { return Shown("MenuCanvas/FailUI"); }, 5.0));
  StepFrames(3);
  EXPECT_EQ(analytics->Count("GetJsonData_success"), 0);
  EXPECT_FALSE(engine::Prefs::HasKey(velmora::prefs_keys::kGameDataJsonVersion));
  EXPECT_FALSE(velmora::ReadGameDataCache());
}

}  // namespace
