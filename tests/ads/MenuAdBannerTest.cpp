// The menu's ad banner: its list, the pick every 30 s, the picture from the cache or downloaded once, its
// load state, and its press.
#include <filesystem>
#include <fstream>

#include "ads/MenuAdBanner.h"
#include "backend/ServerConnectionController.h"
#include "engine/media/Sprite.h"
#include "platform/gate/ParentalGate.h"
#include "tests/ads/CrossAdsFixture.h"

namespace {

using namespace cross_test;
using engine::GameObject;
using engine::ScriptedAnswer;
using velmora::MenuAdBanner;

constexpr const char* kAds = "https://ads.test";

// The JSON is joined as plain text without escaping, so an argument holding a quote or a backslash
// would break the list. The fixed wait of 60 is the value the pick test reads back from the
// selected record.
std::string MenuItem(int id, const std::string& icon, const std::string& url, int weight,
                     const std::string& soundStart = "", const std::string& soundEnd = "") {
  return "{\"ads_type\":1,\"id\":" + std::to_string(id) + ",\"icon\":\"" + icon + "\",\"url\":\"" + url +
         "\",\"weight\":" + std::to_string(weight) + ",\"sound_start\":\"" + soundStart + "\",\"sound_end\":\"" +
         soundEnd + "\",\"duration_start\":3,\"duration_end\":2,\"wait\":60}";
}

class MenuAdBannerTest : public CrossAdsTest {
 protected:
  // The callbacks keep what the banner reports in call order, so a test can compare the whole
  // sequence of states and not just the last one. They read the fixture's members when called, so
  // adsBanner is set before the component is added.
  void SetUp() override {
    CrossAdsTest::SetUp();
    GameObject* server = GameObject::Create("Server");
    server->AddComponent<velmora::ServerConnectionController>(
        [](velmora::ServerConnectionController& c) { c.adsHost = kAds; });
    GameObject* menuObject = GameObject::Create("Menu");
    adsBanner = GameObject::Create("Full");
    adsBanner->transform().SetParent(&menuObject->transform(), false);
    picture = AddPicture(adsBanner->transform(), "Picture");
    banner = menuObject->AddComponent<MenuAdBanner>([this](MenuAdBanner& b) {
      b.menu.setSelectedAD = [this](const velmora::ads& a) { selected.push_back(a); };
      b.menu.setAdLoadState = [this](int32_t s) { states.push_back(s); };
      b.menu.AdsBanner = [this] { return adsBanner; };
      b.menu.LoadMusic = [this](const std::string& s) { sounds.push_back(s); };
    });
    Step();
  }
  std::string ListAddress() const { return std::string(kAds) + "/ads_v2/0/" + system->packageId; }
  std::string ImageAddress(const std::string& icon) const { return std::string(kAds) + "/storage/images/" + icon; }
  // The name must be the full cache name: id 5 with icon m.png needs icon_5_m.png, or the load
  // misses the file. The temporary stream closes at the end of the statement, so the file is
  // complete when the test goes on.
  void WriteCache(const std::string& name) {
    std::ofstream(harness().dataFolder() / name, std::ios::binary) << PngBytes();
  }
  bool HasPicture() const { return picture->GetComponent<engine::Image>()->sprite != nullptr; }

  GameObject* adsBanner = nullptr;
  GameObject* picture = nullptr;
  MenuAdBanner* banner = nullptr;
  std::vector<velmora::ads> selected;
  std::vector<int32_t> states;
  std::vector<std::string> sounds;
};

// No frame passes between the start and the checks, so the cached path must finish inside
// StartRoutine. The exact list of states also rules out a Loading before Ready.
TEST_F(MenuAdBannerTest, ACachedPictureLoadsWithoutARequestAndIsReadyAtOnce) {
  WriteCache("icon_5_m.png");
  const size_t before = net->requests().size();
  banner->StartRoutine(banner->StartLoadAdsIcon(5, "com.m", "m.png"));
  EXPECT_EQ(states, std::vector<int32_t>{MenuAdBanner::Ready});
  EXPECT_TRUE(HasPicture());
  EXPECT_EQ(net->requests().size(), before);
}

// Loading is set within the starting call and Ready within two frames. The space becomes %20 in
// the address but stays a space in the cached file's name.
TEST_F(MenuAdBannerTest, AMissingPictureIsDownloadedOnceAndCachedAsJpeg) {
  net->Answer(ImageAddress("a%20b.png"), ScriptedAnswer::Ok(PngBytes()));
  banner->StartRoutine(banner->StartLoadAdsIcon(7, "com.m", "a b.png"));
  EXPECT_EQ(states, std::vector<int32_t>{MenuAdBanner::Loading});
  StepFrames(2);
  EXPECT_EQ(states, (std::vector<int32_t>{MenuAdBanner::Loading, MenuAdBanner::Ready}));
  EXPECT_TRUE(HasPicture());
  EXPECT_EQ(net->requests().back().request.url, std::string(kAds) + "/storage/images/a%20b.png");
  const auto file = harness().dataFolder() / "icon_7_a b.png";
  ASSERT_TRUE(std::filesystem::exists(file));
  // The scripted body is a PNG, so a JPEG head shows that the picture was encoded again and not
  // written as received. The file keeps its .png name.
  std::ifstream in(file, std::ios::binary);
  char head[3] = {};
  in.read(head, 3);
  EXPECT_EQ(std::string(head, 3), "\xFF\xD8\xFF");  // a JPEG file
  const size_t before = net->requests().size();
  banner->StartRoutine(banner->StartLoadAdsIcon(7, "com.m", "a b.png"));
  EXPECT_EQ(net->requests().size(), before);
  EXPECT_EQ(states.back(), MenuAdBanner::Ready);
}

TEST_F(MenuAdBannerTest, AFailedDownloadSetsTheFailedState) {
  net->Answer(ImageAddress("x.png"), ScriptedAnswer::Status(404));
  banner->StartRoutine(banner->StartLoadAdsIcon(1, "com.m", "x.png"));
  StepFrames(2);
  EXPECT_EQ(states, (std::vector<int32_t>{MenuAdBanner::Loading, MenuAdBanner::Failed}));
  EXPECT_FALSE(HasPicture());
}

// The first load waits 10 frames for its answer while the second is ready at once from the cache.
// Twelve frames let the late answer arrive, so a third state would show that the older load still
// wrote to the banner.
TEST_F(MenuAdBannerTest, OnlyTheLatestPickSetsTheBanner) {
  net->Answer(ImageAddress("slow.png"), ScriptedAnswer::Ok(PngBytes()).AfterFrames(10));
  WriteCache("icon_2_fast.png");
  banner->StartRoutine(banner->StartLoadAdsIcon(1, "com.slow", "slow.png"));
  banner->StartRoutine(banner->StartLoadAdsIcon(2, "com.fast", "fast.png"));
  StepFrames(12);
  EXPECT_EQ(states, (std::vector<int32_t>{MenuAdBanner::Loading, MenuAdBanner::Ready}));
  picture->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(system->openedAddresses, std::vector<std::string>{"bazaar://details?id=com.fast"});
  EXPECT_TRUE(std::filesystem::exists(harness().dataFolder() / "icon_1_slow.png"));  // cached all the same
}

TEST_F(MenuAdBannerTest, APressOnTheBannerMeetsTheParentalGateFirst) {
  auto gate = std::make_shared<platform::ParentalGate>(4);
  platform::Services::SetParentalGate(gate);
  WriteCache("icon_2_fast.png");
  banner->StartRoutine(banner->StartLoadAdsIcon(2, "com.fast", "fast.png"));
  StepFrames(2);
  // The wrong answer has to come first: the check for no opened address runs on both passes and
  // would fail after a right one. The remainder keeps the wrong choice in range, so a right choice
  // in the last place gives 0.
  for (bool right : {false, true}) {
    picture->GetComponent<engine::Button>()->onClick.Invoke();
    ASSERT_TRUE(gate->isAsking());
    EXPECT_EQ(*gate->pendingAddress(), "bazaar://details?id=com.fast");
    EXPECT_TRUE(system->openedAddresses.empty()) << "asked, not opened";
    const int choice = gate->challenge()->rightChoice;
    gate->Choose(right ? choice : (choice + 1) % platform::GateChallenge::kChoices);
  }
  EXPECT_EQ(system->openedAddresses, std::vector<std::string>{"bazaar://details?id=com.fast"});
  // The gate is set through a static call and could outlive this test, so it is taken away for the
  // tests that follow.
  platform::Services::SetParentalGate(nullptr);
}

TEST_F(MenuAdBannerTest, TheListLeadsToAPickEvery30SecondsWithItsSounds) {
  net->Answer(ListAddress(), ScriptedAnswer::Ok("{\"items\":[" + MenuItem(3, "p.png", "com.p", 1, "in.mp3") + "," +
                                                MenuItem(4, "z.png", "com.z", 0) + "]}"));
  WriteCache("icon_3_p.png");
  banner->getAds_v2();
  StepFrames(2);
  ASSERT_EQ(banner->iconList.size(), 2u);
  EXPECT_TRUE(selected.empty());
  // Two frames bring in the list but no pick; the first pick falls within the next quarter second.
  // The 60 s after it add two more, which makes three.
  RunFor(0.25);
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0].id, 3);
  EXPECT_EQ(selected[0].wait, 60);
  EXPECT_EQ(sounds, std::vector<std::string>{"in.mp3"});
  RunFor(60.0);
  EXPECT_EQ(selected.size(), 3u);
  for (const auto& a : selected) EXPECT_EQ(a.id, 3);  // weight 0 never picked
}

TEST_F(MenuAdBannerTest, AFailedListIsAskedForAgainAndAnEmptyOneStillStartsThePicking) {
  net->Answer(ListAddress(), ScriptedAnswer::ConnectionError("Cannot connect to destination host"));
  banner->getAds_v2();
  RunFor(29.0);
  EXPECT_EQ(Requests(ListAddress()), 1);
  // The answer is replaced before the retry, which comes between 29 and 31 s. Both answers are
  // scripted as connection errors and differ only in their text.
  net->Answer(ListAddress(), ScriptedAnswer::ConnectionError("Received no data in response"));
  RunFor(2.0);
  EXPECT_EQ(Requests(ListAddress()), 2);
  RunFor(60.0);
  EXPECT_EQ(Requests(ListAddress()), 2);  // the no-data answer is an empty list, not a failure
  EXPECT_TRUE(selected.empty());
}

TEST_F(MenuAdBannerTest, APressReportsTheClickAndOpensTheStore) {
  struct Case {
    const char* url;
    bool webPlayer;
    std::vector<std::string> opened;
  };
  const std::vector<Case> cases = {
      {"com.p", false, {"bazaar://details?id=com.p"}},
      {"bazaar://details?id=com.q", false, {"bazaar://details?id=com.q"}},
      {"https://p.test/x", false, {"https://p.test/x"}},
      {"https://p.test/x", true, {}},
  };
  // The click is reported in each case, even in the web player, where the address is not opened.
  // Opened addresses are cleared per case; requests pile up, so they are compared with the count
  // taken before the press.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    system->openedAddresses.clear();
    system->webPlayer = c.webPlayer;
    const size_t before = net->requests().size();
    velmora::ads record;
    record.id = 7;
    record.icon = "a.png";
    record.url = c.url;
    banner->OnBannerPressed(record);
    ASSERT_EQ(net->requests().size(), before + 1);
    EXPECT_EQ(net->requests().back().request.url,
              std::string(kAds) + "/ads/clickevent/7/a.png/" + system->packageId);
    EXPECT_EQ(system->openedAddresses, c.opened);
  }
}

}  // namespace
