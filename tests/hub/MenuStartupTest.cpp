// Menu start-up on the scripted transport: the link race, the version and cache decisions, what the
// catalogue opens with, and the failure screen with its retry.
#include <fstream>

#include "backend/ServerConnectionController.h"
#include "engine/core/Log.h"
#include "engine/core/RandomSource.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/core/Screen.h"
#include "hub/CacheFiles.h"
#include "appstate/GameDataFile.h"
#include "appstate/PrefsKeys.h"
#include "tests/support/JsonText.h"
#include "tests/hub/MenuFixture.h"

namespace {

using namespace menu_test;
using engine::ScriptedAnswer;

// Two items, where the cached documents below have one, so the number of animations tells which
// source was read. Item 2 belongs to both categories.
const std::string kDoc = Document({It(1, {3}, {1}), It(2, {3, 5}, {2, 1})});

// --- The link race ---

struct RaceCase {
  std::string name;
  // The third field of the link file, kept as text.
  std::string share;
  int firstFrames;   // when the toons host answers
  int secondFrames;  // when the messages host answers
  std::string expected;
  // Lets the test framework print the case by name instead of as raw bytes.
  friend void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }
};

class LinkRace : public MenuTest, public testing::WithParamInterface<RaceCase> {};

// Both link hosts serve the same file, so a different hub host can only come from the order of the
// answers and the share. With 50 the toons host leads to A and the messages host to B; with 100
// both lead to A.
TEST_P(LinkRace, TheFirstValidFileChoosesTheHubHost) {
  const RaceCase& c = GetParam();
  AnswerLinks(std::string(kHostA) + "#" + kHostB + "#" + c.share, c.firstFrames, c.secondFrames);
  // Both hubs can answer, so a wrong choice shows up as a wrong HostUrl and not as a failed start.
  for (const char* host : {kHostA, kHostB}) {
    AnswerVersion(host, 7);
    AnswerGameData(host, kDoc);
  }
  ASSERT_TRUE(StartMenu());
  EXPECT_EQ(menu().HostUrl, c.expected);
  EXPECT_EQ(menu().HostUrl_, (std::vector<std::string>{kHostA, kHostB, c.share}));
  // The loser's valid file is reported but changes nothing.
  RunFor(0.5);
  EXPECT_EQ(analytics->Count("LinkGet0_success"), 1);
  EXPECT_EQ(analytics->Count("LinkGet1_success"), 1);
  // A second version request here would mean that the later link file had started the chain again.
  EXPECT_EQ(Requests(c.expected + "/storage/json_v2/json_ver/app7.txt"), 1);
  EXPECT_EQ(analytics->Count("GetJsonVersion"), 1);
  const int winner = c.firstFrames < c.secondFrames ? 0 : 1;
  // 1 marks the host whose file was used. The loser stays at 0 although its file was valid, and a
  // failed host gets -1.
  EXPECT_EQ(menu().HostlinkState[static_cast<size_t>(winner)], 1);
  EXPECT_EQ(menu().HostlinkState[static_cast<size_t>(1 - winner)], 0);
}

INSTANTIATE_TEST_SUITE_P(Shares, LinkRace,
                         testing::Values(RaceCase{"FiftyToonsFirst", "50", 1, 3, kHostA},
                                         RaceCase{"FiftyMessagesFirst", "50", 3, 1, kHostB},
                                         RaceCase{"HundredToonsFirst", "100", 1, 3, kHostA},
                                         RaceCase{"HundredMessagesFirst", "100", 3, 1, kHostA}),
                         ByName());

// With a share of 0 only a draw of 0 still leads to host A. The test works out the expected host
// instead of assuming it.
TEST_F(MenuTest, AShareOfZeroTakesTheSecondHostUnlessTheDrawIsZero) {
  AnswerLinks(std::string(kHostA) + "#" + kHostB + "#0");
  for (const char* host : {kHostA, kHostB}) {
    AnswerVersion(host, 7);
    AnswerGameData(host, kDoc);
  }
  // Same seed as the probe, so the probe's first number is the one the menu will draw. This holds
  // only while nothing else draws from engine::Random before the menu does.
  engine::Random::InitState(99);
  engine::RandomSource probe(99);
  const int draw = probe.Range(0, 100);
  ASSERT_TRUE(StartMenu());
  EXPECT_EQ(menu().HostUrl, draw == 0 ? kHostA : kHostB);
}

struct BadLink {
  std::string name;
  std::string file;
  friend void PrintTo(const BadLink& c, std::ostream* os) { *os << c.name; }
};

class InvalidLinkFiles : public MenuTest, public testing::WithParamInterface<BadLink> {};

TEST_P(InvalidLinkFiles, CountAsFailedFetchesAndBothFailedShowTheFailureScreen) {
  AnswerLinks(GetParam().file);
  LoadMenu();
  // No success event will come to wait for, so the test runs well past both answers, at 1 and 3
  // frames.
  RunFor(1.0);
  EXPECT_EQ(analytics->Count("LinkGet0_fail"), 1);
  EXPECT_EQ(analytics->Count("LinkGet1_fail"), 1);
  // A file that arrives but cannot be used leaves the same mark as a fetch that failed.
  EXPECT_EQ(menu().HostlinkState, (std::array<int32_t, 2>{-1, -1}));
  EXPECT_TRUE(Shown("MenuCanvas/FailUI"));
  EXPECT_EQ(menu().HostUrl, "");
  EXPECT_EQ(analytics->Count("GetJsonVersion"), 0);
}

// The files in turn: an empty first field, no share, a share that is not a number, and no
// separator at all.
INSTANTIATE_TEST_SUITE_P(Files, InvalidLinkFiles,
                         testing::Values(BadLink{"StartsWithHash", std::string("#") + kHostA + "#" + kHostB + "#50"},
                                         BadLink{"TwoFields", std::string(kHostA) + "#" + kHostB},
                                         BadLink{"ShareNotANumber", std::string(kHostA) + "#" + kHostB + "#half"},
                                         BadLink{"NoHash", kHostA}),
                         ByName());

TEST_F(MenuTest, OneFailedLinkHostIsEnoughWhenTheOtherAnswers) {
  // An error status fails this link at once, and the menu has to go on waiting for the other
  // host's answer 4 frames later.
  net->Answer(std::string(kToons) + "/velmoralink.txt", ScriptedAnswer::Status(404, "missing"));
  net->Answer(std::string(kMessages) + "/velmoralink.txt",
              ScriptedAnswer::Ok(std::string(kHostA) + "#" + kHostB + "#50").AfterFrames(4));
  // With a share of 50 the messages host's file leads to B, so only B needs answers.
  AnswerVersion(kHostB, 7);
  AnswerGameData(kHostB, kDoc);
  ASSERT_TRUE(StartMenu());
  EXPECT_EQ(menu().HostUrl, kHostB);
  EXPECT_FALSE(Shown("MenuCanvas/FailUI"));
}

TEST_F(MenuTest, BothLinkHostsTimingOutShowTheFailureScreenOnceAndRetryStartsAfresh) {
  for (const char* host : {kToons, kMessages})
    net->Answer(std::string(host) + "/velmoralink.txt", ScriptedAnswer::ConnectionError("Request timeout").AfterSeconds(20));
  LoadMenu();
  // Both links are asked for at the same time, not one after the other failed.
  EXPECT_EQ(net->requests().size(), 2u);
  for (const auto& r : net->requests()) EXPECT_EQ(r.request.timeoutSeconds, 20);
  EXPECT_TRUE(Shown("MenuCanvas/LoadingUI"));
  // Half a second short of the 20 s limit; the next run ends at 20.5 s, past it.
  RunFor(19.5);
  EXPECT_FALSE(Shown("MenuCanvas/FailUI"));
  RunFor(1.0);
  EXPECT_TRUE(Shown("MenuCanvas/FailUI"));
  EXPECT_FALSE(Shown("MenuCanvas/LoadingUI"));
  RunFor(1.0);
  // The popup has grown in (0 -> 1.2 -> 1) and the sound played once.
  EXPECT_FLOAT_EQ(Node("MenuCanvas/FailUI/popup").transform().localScale().x, 1.0f);
  EXPECT_EQ(scene.root->GetComponent<engine::AudioSource>()->clip, menu().Nointernet);

  // The hosts come back; the retry reloads the scene and the whole chain runs again.
  AnswerHub(kDoc);
  // This reference belongs to the scene that the retry replaces. The checks after the reload look
  // their nodes up again.
  engine::GameObject& retry = Node("MenuCanvas/FailUI/popup/Retry");
  retry.GetComponent<engine::Button>()->onClick.Invoke();
  // The first attempt never read a catalogue, so the count is still 0 when the retry starts.
  ASSERT_TRUE(RunUntil([&] { return analytics->Count("GetJsonData_success") == 1; }, 5.0));
  EXPECT_FALSE(Shown("MenuCanvas/FailUI"));
  EXPECT_EQ(menu().HostUrl, kHostA);
  EXPECT_EQ(Children(kCategoryContent), (std::vector<std::string>{"3", "5"}));
}

// --- Version and cache ---

TEST_F(MenuTest, MatchingVersionWithACacheFileReadsTheCacheWithoutDownloading) {
  // Stored and online version are both 7. The cached document has its own item id and campaign, so
  // the checks can tell it from the one online.
  engine::Prefs::SetInt(velmora::prefs_keys::kGameDataJsonVersion, 7);
  ASSERT_TRUE(velmora::WriteGameDataCache(Document({It(9, {3}, {1})}, 0, "cached")));
  AnswerHub(kDoc, 7);
  ASSERT_TRUE(StartMenu());
  EXPECT_EQ(analytics->Count("GetJsonData_start"), 0);
  // The document is available online, so this shows that the menu did not ask for it.
  EXPECT_FALSE(Requested(std::string(kHostA) + "/storage/json_v2/json_data/app7.txt"));
  ASSERT_EQ(menu().JsonData.Animations.size(), 1u);
  EXPECT_EQ(menu().JsonData.Animations[0].id, 9);
  EXPECT_EQ(values().Campain, "cached_1000" + system->versionName);
}

struct CacheCase {
  std::string name;
  // The version kept in the preferences from an earlier start.
  int stored;         // -1: nothing stored
  int backend;
  std::string cache;  // bytes of the cache file; "" for none
  friend void PrintTo(const CacheCase& c, std::ostream* os) { *os << c.name; }
};

class CacheDecisions : public MenuTest, public testing::WithParamInterface<CacheCase> {};

// Every case has to end the same way, with one download that replaces the old cache, whether the
// versions differ or the cache is absent or unusable.
TEST_P(CacheDecisions, DownloadAndStoreTheBackendsVersion) {
  const CacheCase& c = GetParam();
  // For -1 the key stays absent, as on a first start.
  if (c.stored >= 0) engine::Prefs::SetInt(velmora::prefs_keys::kGameDataJsonVersion, c.stored);
  if (!c.cache.empty()) {
    // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
    // statement, so the file is complete before the menu starts.
    std::ofstream(velmora::GameDataCacheFile(), std::ios::binary) << c.cache;
  }
  AnswerHub(kDoc, c.backend);
  ASSERT_TRUE(StartMenu());
  EXPECT_EQ(analytics->Count("GetJsonData_start"), 1);
  EXPECT_EQ(Requests(std::string(kHostA) + "/storage/json_v2/json_data/app7.txt"), 1);
  // Two animations mean the downloaded document; the old cache files hold one at most.
  EXPECT_EQ(menu().JsonData.Animations.size(), 2u);
  // The records are shown before the cache is written; the version follows the written file.
  EXPECT_TRUE(StepUntilRealTime([&] {
    // Waiting for the version alone would not do for the cases that already have the backend's
    // number stored, so the kept text is waited for as well.
    return engine::Prefs::GetInt(velmora::prefs_keys::kGameDataJsonVersion) == c.backend && !menu().jsondatastr.empty();
  }));
  // The cache now holds the downloaded document, in UTF-16LE.
  const std::optional<std::string> cached = velmora::ReadGameDataCache();
  ASSERT_TRUE(cached);
  // The menu keeps the same text that it wrote, so reading the file back has to give exactly that.
  EXPECT_EQ(*cached, menu().jsondatastr);
  EXPECT_NE(cached->find("\"animations\""), std::string::npos);
}

// Adds a zero high byte to each character, so "A" becomes 41 00. This is right for ASCII only.
std::string Utf16(const std::string& ascii) {
  std::string out;
  for (char ch : ascii) out += std::string{ch, '\0'};
  return out;
}

// The campaign's "!" becomes a high surrogate with no low half after it.
std::string LoneSurrogate(std::string utf16) {
  // The explicit length keeps the zero byte, which would otherwise end the literal. The text has
  // to contain a "!", since replace throws when the search finds nothing.
  const size_t at = utf16.find(std::string("!\0", 2));
  // 00 D8 is U+D800 in little-endian order. The closing quote of the campaign follows it, so the
  // pair is never completed.
  utf16.replace(at, 2, std::string("\x00\xD8", 2));
  return utf16;
}

// An older version online also causes a download, so the versions are compared for being equal and
// not for being newer. The added "x" leaves half a UTF-16 unit at the end. The last two cases
// decode well, but one is cut-off JSON and the other is valid JSON without the needed fields.
INSTANTIATE_TEST_SUITE_P(
    Cases, CacheDecisions,
    testing::Values(CacheCase{"NewerVersionOnline", 7, 8, Utf16(Document({It(9, {3}, {1})}))},
                    CacheCase{"OlderVersionOnline", 7, 6, Utf16(Document({It(9, {3}, {1})}))},
                    CacheCase{"SameVersionNoFile", 7, 7, ""},
                    CacheCase{"FirstStartNothingStored", -1, 3, ""},
                    CacheCase{"SameVersionOddLengthFile", 7, 7, Utf16(Document({It(9, {3}, {1})})) + "x"},
                    CacheCase{"SameVersionLoneSurrogate", 7, 7, LoneSurrogate(Utf16(Document({It(9, {3}, {1})}, 0, "c!")))},
                    CacheCase{"SameVersionNotJson", 7, 7, Utf16("{\"campain\":")},
                    CacheCase{"SameVersionUnreadableDocument", 7, 7, Utf16("{\"campain\":\"c\"}")}),
    ByName());

TEST_F(MenuTest, AFailedVersionCheckShowsTheFailureScreen) {
  AnswerLinks(std::string(kHostA) + "#" + kHostB + "#100");
  // The link race succeeds here, so the failure screen can only come from the version check.
  net->Answer(std::string(kHostA) + "/storage/json_v2/json_ver/app7.txt", ScriptedAnswer::Status(500, "down"));
  LoadMenu();
  ASSERT_TRUE(RunUntil([&] { return analytics->Count("GetJsonVersion_fail") == 1; }, 2.0));
  EXPECT_TRUE(Shown("MenuCanvas/FailUI"));
  EXPECT_EQ(analytics->Count("GetJsonData_start"), 0);
}

TEST_F(MenuTest, AFailedDownloadShowsTheFailureScreenAndStoresNoVersion) {
  AnswerLinks(std::string(kHostA) + "#" + kHostB + "#100");
  AnswerVersion(kHostA, 4);
  net->Answer(std::string(kHostA) + "/storage/json_v2/json_data/app7.txt", ScriptedAnswer::ConnectionError("Request timeout"));
  LoadMenu();
  ASSERT_TRUE(RunUntil([&] { return analytics->Count("GetJsonData_fail") == 1; }, 2.0));
  EXPECT_TRUE(Shown("MenuCanvas/FailUI"));
  // A version stored without its document would match at the next start although there is no cache
  // to read.
  EXPECT_FALSE(engine::Prefs::HasKey(velmora::prefs_keys::kGameDataJsonVersion));
  EXPECT_FALSE(std::filesystem::exists(velmora::GameDataCacheFile()));
}

TEST_F(MenuTest, ADownloadedDocumentThatCannotBeReadShowsTheFailureScreen) {
  AnswerHub(kDoc);
  // Set after AnswerHub so that it takes the place of the good document. It is valid JSON, but the
  // animation has nothing except an id and there is no category list.
  AnswerGameData(kHostA, "{\"campain\":\"c\",\"selected_category\":0,\"animations\":[{\"id\":1}]}");
  LoadMenu();
  // Success is never reported, so there is no event to wait for.
  RunFor(2.0);
  EXPECT_EQ(analytics->Count("GetJsonData_success"), 0);
  EXPECT_TRUE(Shown("MenuCanvas/FailUI"));
  EXPECT_TRUE(Children(kCategoryContent).empty());
}

// A later version that cannot be read must not take the place of the catalogue that works.
TEST_F(MenuTest, ADownloadedDocumentThatCannotBeReadKeepsTheLastGoodCacheAndShowsIt) {
  // 6 is older than the 7 online, so the menu tries the download first and falls back to the cache
  // only when the document proves unreadable.
  engine::Prefs::SetInt(velmora::prefs_keys::kGameDataJsonVersion, 6);
  const std::string good = Document({It(9, {3}, {1})}, 0, "cached");
  ASSERT_TRUE(velmora::WriteGameDataCache(good));
  // The raw bytes are kept so that the check at the end notices even a rewrite with the same
  // meaning.
  const std::optional<std::string> before = engine::ReadDataFile(velmora::GameDataCacheFile(), 1 << 20);
  AnswerHub(kDoc, 7);
  AnswerGameData(kHostA, "{\"campain\":\"c\",\"selected_category\":0,\"animations\":[{\"id\":1}]}");
  engine::LogCapture log;
  // Reading the cache after the failed download also counts as a success, so StartMenu returns
  // true.
  ASSERT_TRUE(StartMenu());
  StepFrames(1);
  EXPECT_FALSE(Shown("MenuCanvas/FailUI"));
  EXPECT_EQ(Children(kCategoryContent), (std::vector<std::string>{"3", "5"}));
  ASSERT_EQ(menu().JsonData.Animations.size(), 1u);
  EXPECT_EQ(menu().JsonData.Animations[0].id, 9);
  EXPECT_EQ(values().Campain, "cached_1000" + system->versionName);
  // Still 6, which differs from the backend's 7, so the next start will try the download again.
  EXPECT_EQ(engine::Prefs::GetInt(velmora::prefs_keys::kGameDataJsonVersion), 6);
  EXPECT_EQ(engine::ReadDataFile(velmora::GameDataCacheFile(), 1 << 20), before);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cannot be read"));
}

// --- What the catalogue opens with ---

TEST_F(MenuTest, TheCategoryPageListsEveryCategoryWithTheWayBack) {
  AnswerHub(kDoc);
  ASSERT_TRUE(StartMenu());
  StepFrames(1);
  EXPECT_EQ(Children(kCategoryContent), (std::vector<std::string>{"3", "5"}));
  // This is the control's own flag; the page it sits on need not be open.
  EXPECT_TRUE(Shown("MenuCanvas/CategoriesAndGamesUI/TopUI/BackToCategory"));
  EXPECT_FALSE(Shown("MenuCanvas/LoadingUI"));
  EXPECT_FALSE(Shown("MenuCanvas/Loader"));
  EXPECT_EQ(values().SelectedCategory, 0);
  EXPECT_EQ(values().Campain, "camp_1000" + system->versionName);
  EXPECT_EQ(menu().appVersion, 45);
  EXPECT_EQ(Requests(std::string(kHostA) + "/storage/images/art.png"), 1);
}

TEST_F(MenuTest, ASelectedCategoryOpensAtOnceWithoutTheWayBack) {
  // Items 1 and 3 belong to category 12 with orders 2 and 1, so item 3 comes first. Item 2 is in
  // category 3 and must not appear. Category 12 is not in the document's category list and still
  // opens.
  AnswerHub(Document({It(1, {12}, {2}), It(2, {3}, {1}), It(3, {12}, {1})}, 12));
  ASSERT_TRUE(StartMenu());
  StepFrames(1);
  EXPECT_TRUE(Children(kCategoryContent).empty());
  EXPECT_EQ(values().SelectedCategory, 12);
  EXPECT_FALSE(Shown("MenuCanvas/CategoriesAndGamesUI/TopUI/BackToCategory"));
  EXPECT_TRUE(Shown("MenuCanvas/CategoriesAndGamesUI/DownUI/CategoriesScrollViewNoback"));
  EXPECT_FALSE(Shown("MenuCanvas/CategoriesAndGamesUI/DownUI/CategoriesScrollView"));
  EXPECT_EQ(Children(kItemContentNoBack), (std::vector<std::string>{"3", "1"}));
  // The name stays the same although the list without the way back is the one on screen.
  EXPECT_EQ(menu().CurrentUi, "CategoriesScrollView");
  EXPECT_FALSE(Shown("MenuCanvas/LoadingUI"));
}

TEST_F(MenuTest, APendingCartoonOpensAsSoonAsTheCatalogueIsReadAndNoEntriesAreBuilt) {
  // Has to be set before the load, because the menu picks between its two waiting screens as it
  // starts.
  velmora::ValuesPasser::instanceUrl = std::string("http://toons.test/tv/7?x=1");
  AnswerHub(kDoc);
  LoadMenu();
  EXPECT_TRUE(Shown("MenuCanvas/Loader"));
  EXPECT_FALSE(Shown("MenuCanvas/LoadingUI"));
  ASSERT_TRUE(RunUntil([&] { return analytics->Count("GetJsonData_success") == 1; }, 5.0));
  // The catalogue is read all the same, since the page's address needs its campaign.
  EXPECT_TRUE(Children(kCategoryContent).empty());
  EXPECT_TRUE(Shown("MenuCanvas/Loader"));
  EXPECT_FALSE(Shown("MenuCanvas/LoadingUI"));
  ASSERT_TRUE(RunUntil([&] { return !browser->openings.empty(); }, 5.0));
  // The campaign is joined straight onto the end of the address, so x=1 becomes x=1camp_1000 and
  // the version name; the reference id follows as a parameter of its own.
  EXPECT_EQ(browser->openings[0].address, "http://toons.test/tv/7?x=1camp_1000" + system->versionName +
                                              "&reference_id=" + velmora::ValuesPasser::GetFirstOpenDate());
}

TEST_F(MenuTest, TheBackendClientReadsTheMenusHostAndVersion) {
  AnswerHub(kDoc);
  ASSERT_TRUE(StartMenu());
  EXPECT_EQ(velmora::ServerConnectionController::HubHost(), kHostA);
  // The link is a callable that may be empty, so it is checked before it is called.
  ASSERT_TRUE(velmora::ServerConnectionController::menu->appVersion);
  EXPECT_EQ(velmora::ServerConnectionController::menu->appVersion(), 45);
  // A merged user's developer switches reach the menu.
  values().GetUser(hub_tests::Json(R"({"CheatMode":true,"DebugMode":true})"));
  // Only the node's own flag is read, so the details popup around it need not be open.
  EXPECT_TRUE(Shown("MenuCanvas/CategoriesAndGamesUI/GamesDetailsUI/Popup/Cheat"));
  EXPECT_TRUE(Shown("MenuCanvas/Reporter"));
}

}  // namespace
