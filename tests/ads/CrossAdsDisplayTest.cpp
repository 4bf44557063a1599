// The overlay: refresh, scene flags, pictures (downloaded at every refresh), presses, scene changes and the promoted page.
#include <filesystem>

#include "ads/CrossAdsPictureCache.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/media/DecodedPictures.h"
#include "engine/media/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "tests/ads/CrossAdsFixture.h"

namespace {

using namespace cross_test;
using CrossAd::CrossAds;
using engine::GameObject;
using engine::ScriptedAnswer;

// Prefixes of the report addresses. Id, picture name and package follow, as in
// clickevent/9/b.png/com.storybook.test, so a count can cover one id or all of them.
const std::string kShow = std::string(kHost) + "/ads/showevent/";
const std::string kClick = std::string(kHost) + "/ads/clickevent/";

class CrossAdsDisplay : public CrossAdsTest {
 protected:
  // Answers the list address for the numbers 0 to 4, so a test can set a Market without adjusting
  // the address. The answers are registered before the overlay is built, because it asks for its
  // list during the frames that follow. Three frames bring the list in but end before the first
  // refresh, which comes 0.2 s later; tests can still register picture answers after this call.
  void StartScenes(std::function<void(CrossAds&)> settings, const std::string& list) {
    for (int market = 0; market <= 4; ++market) net->Answer(ListUrl(market), ScriptedAnswer::Ok(list));
    display = BuildOverlay(settings);
    StepFrames(3);
  }
  // The path starts below the overlay's root and must exist, since the result is dereferenced at
  // once.
  GameObject* Place(const char* path) { return display->transform()->Find(path)->gameObject(); }
  // Reads the object's own flag, not whether its parents are active.
  bool Shown(const char* path) { return Place(path)->activeSelf(); }
  // Fires the button's event directly, without any pointer input.
  void Press(const char* path) { Place(path)->GetComponent<engine::Button>()->onClick.Invoke(); }
  void Load(int index) {
    engine::SceneManager::LoadScene(index);
    StepFrames(1);
  }
  // Null until StartScenes has run.
  CrossAds* display = nullptr;
};

// The running scene is index 0 and the flag lists start with 0, so all five kinds are off here.
// Half a second is well past the first refresh at 0.2 s, yet no show report and no picture request
// goes out, and the pager is not built.
TEST_F(CrossAdsDisplay, AllKindsInUseAndFlaggedOffForTheSceneDoNothing) {
  StartScenes(
      [](CrossAds& c) {
        c.BannerActive = c.IconActive = c.VerticalActive = c.HorizontalActive = c.QuadActive = true;
        c.BannerScenes = c.IconScenes = c.VerticalScenes = c.HorizontalScenes = c.QuadScenes = "0#1";
      },
      List({Item(1, 1, "i.png", "com.a", 1), Item(2, 2, "b.png", "com.b", 1)}));
  RunFor(0.5);
  EXPECT_EQ(Requests(kShow), 0);
  EXPECT_EQ(Requests(ImageUrl("")), 0);
  EXPECT_FALSE(display->QuadShow);
}

// The flags hide everything here too, but Quad is not switched on. That is enough for the refresh
// to go ahead: the four other kinds report and download their pictures, and only their display is
// held back.
TEST_F(CrossAdsDisplay, WithOneKindNotInUseTheRefreshRunsForTheOthers) {
  StartScenes(
      [](CrossAds& c) {
        c.BannerActive = c.IconActive = c.VerticalActive = c.HorizontalActive = true;
        c.BannerScenes = c.IconScenes = c.VerticalScenes = c.HorizontalScenes = c.QuadScenes = "0";
      },
      List({Item(1, 1, "i.png", "com.a", 1), Item(2, 2, "b.png", "com.b", 1)}));
  AnswerPictures({"i.png", "b.png"});
  RunFor(0.5);
  // Banner 1, icon 1, vertical 1, horizontal 1: one icon record fills one slot of each list.
  EXPECT_EQ(Requests(kShow), 4);
  EXPECT_FALSE(Shown("AdsCanvas/Panel/Banner"));  // flagged 0: loaded but hidden
  EXPECT_TRUE(display->ourAdsBannerDownloaded);
}

// Follows one banner and one icon from display through press to scene change. Entry n of a flag
// list belongs to build index n: the banner's 1#0#1 shows it in scenes 0 and 2, the icon's single
// 1 in scene 0 alone. The name lists contain all three scenes, so the flags decide.
TEST_F(CrossAdsDisplay, APictureShowsByItsSceneFlagAndItsPressReportsAndOpensTheStore) {
  StartScenes(
      [](CrossAds& c) {
        c.BannerActive = c.IconActive = true;
        c.BannerScenes = "1#0#1";
        c.IconScenes = "1";  // shorter than the build list: hidden beyond its end
        c.BannerScenesName = c.IconScenesName = "first second third";
        c.Market = CrossAd::Market::Googleplay;
      },
      List({Item(1, 8, "i.png", "com.icon", 1), Item(2, 9, "b.png", "com.banner", 1)}));
  AnswerPictures({"i.png", "b.png"});
  int bannerPresses = 0, iconPresses = 0;
  CrossAds::OnCrossAdBannerClick->AddListener([&] { ++bannerPresses; });
  CrossAds::OnCrossAdIconClick->AddListener([&] { ++iconPresses; });
  RunFor(0.5);
  EXPECT_TRUE(Shown("AdsCanvas/Panel/Banner"));
  EXPECT_TRUE(Shown("AdsCanvas/Panel/Icon"));
  ASSERT_TRUE(Place("AdsCanvas/Panel/Banner/Picture")->GetComponent<engine::Image>()->sprite);

  Press("AdsCanvas/Panel/Banner/Picture");
  Press("AdsCanvas/Panel/Icon/Picture");
  EXPECT_EQ(bannerPresses, 1);
  EXPECT_EQ(iconPresses, 1);
  // Reports come in the order of the presses, each with the id and picture of its own item: 9 for
  // the banner, 8 for the icon.
  EXPECT_EQ(Urls(kClick), (std::vector<std::string>{kClick + "9/b.png/" + kPackage, kClick + "8/i.png/" + kPackage}));
  // With the Googleplay market the banner gets a market link, while the icon falls back to the
  // Bazaar one.
  EXPECT_EQ(system->openedAddresses,
            (std::vector<std::string>{"market://details?id=com.banner", "bazaar://details?id=com.icon"}));

  Load(1);  // flags 0 for the banner, no entry for the icon
  RunFor(0.5);
  EXPECT_FALSE(Shown("AdsCanvas/Panel/Banner"));
  EXPECT_FALSE(Shown("AdsCanvas/Panel/Icon"));
  // The third banner flag is 1 again, so the banner returns after having been hidden.
  Load(2);
  RunFor(0.5);
  EXPECT_TRUE(Shown("AdsCanvas/Panel/Banner"));
}

TEST_F(CrossAdsDisplay, WeightZeroIsNeverShownAndAPictureIsDownloadedAtEveryRefreshButDecodedOnce) {
  StartScenes(
      [](CrossAds& c) {
        c.BannerActive = true;
        c.BannerScenes = "1#1#1";
      },
      List({Item(2, 1, "never.png", "com.n", 0), Item(2, 2, "b.png", "com.b", 1)}));
  AnswerPictures({"b.png", "never.png"});
  // Refreshes fall at about 0.2, 30.2, 60.2, 90.2 and 120.2 s, and the run ends at 120.3 s.
  RunFor(0.3 + 30.0 * 4);  // five refreshes
  EXPECT_EQ(Requests(kShow), 5);
  // The id ends with a slash in the prefix, so this counts reports for item 1 alone, the one of
  // weight 0.
  EXPECT_EQ(Requests(kShow + "1/"), 0);
  EXPECT_EQ(Requests(ImageUrl("never.png")), 0);
  EXPECT_EQ(Requests(ImageUrl("b.png")), 5);
  EXPECT_EQ(Requests(ImageUrl("never.png")), 0);
}

TEST_F(CrossAdsDisplay, APictureChangedOnTheHostShowsAtTheNextRefreshAndUnchangedBytesKeepTheirPicture) {
  StartScenes(
      [](CrossAds& c) {
        c.IconActive = true;
        c.IconScenes = "1";
      },
      List({Item(1, 1, "ab.png", "com.a", 1)}));
  // A file of an earlier run under the old cache name is not a reason to skip the download.
  const std::string old = PngBytes();
  advertising::picture_cache::WriteCachedPicture(harness().dataFolder() / "crossad_ab.png",
                                std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(old.data()),
                                                              old.size()));
  // Its width of 7 tells it apart from the 2 by 2 picture served first.
  const std::vector<std::uint8_t> big = engine::Texture(7, 3).EncodeToPNG();
  net->Answer(ImageUrl("ab.png"), ScriptedAnswer::Ok(PngBytes()));
  RunFor(0.5);
  ASSERT_EQ(Requests(ImageUrl("")), 1);
  // Looks the texture up afresh at each call, so a sprite swapped by a refresh is seen.
  auto picture = [&] {
    return Place("AdsCanvas/Panel/Icon")->transform().GetChild(0)->gameObject()->GetComponent<engine::Image>()->sprite->texture();
  };
  const auto first = picture();
  // Refreshes are 30 s apart, so each such run holds exactly one more download.
  RunFor(30.0);
  EXPECT_EQ(Requests(ImageUrl("")), 2);
  EXPECT_EQ(picture(), first);  // the same bytes: the picture decoded before
  // Same name, other bytes: the new picture must appear, so the name alone cannot decide whether a
  // decoded one is reused.
  net->Answer(ImageUrl("ab.png"), ScriptedAnswer::Ok(std::string(big.begin(), big.end())));
  RunFor(30.0);
  EXPECT_EQ(Requests(ImageUrl("")), 3);
  EXPECT_EQ(picture()->width(), 7);
}

TEST_F(CrossAdsDisplay, APicturePastTheDecodedPictureBoundIsRefusedAndThePlaceKeepsItsPicture) {
  StartScenes(
      [](CrossAds& c) {
        c.IconActive = true;
        c.IconScenes = "1";
      },
      List({Item(1, 1, "ab.png", "com.a", 1)}));
  net->Answer(ImageUrl("ab.png"), ScriptedAnswer::Ok(PngBytes()));
  RunFor(0.5);
  auto picture = [&] {
    return Place("AdsCanvas/Panel/Icon")->transform().GetChild(0)->gameObject()->GetComponent<engine::Image>()->sprite->texture();
  };
  // Kept to compare with after the refused refresh: the place must still hold this very texture.
  const auto first = picture();
  ASSERT_TRUE(first);
  // No room for one more decoded picture.
  engine::decoded_pictures::SetMaxBytes(engine::decoded_pictures::HeldBytes());
  // The content has to differ from the first picture; the same bytes would reuse the decoded one
  // and need no new room.
  const std::vector<std::uint8_t> other = engine::Texture(9, 9).EncodeToPNG();
  net->Answer(ImageUrl("ab.png"), ScriptedAnswer::Ok(std::string(other.begin(), other.end())));
  engine::LogCapture log;
  RunFor(30.0);
  // Put back before the checks, so the lowered bound does not carry over into later tests.
  engine::decoded_pictures::SetMaxBytes(engine::decoded_pictures::kDefaultMaxBytes);
  EXPECT_TRUE(log.Contains("decoded pictures would pass their bound"));
  EXPECT_TRUE(log.Contains("Cross-promotion picture not loaded: ab.png"));
  EXPECT_EQ(picture(), first);
  EXPECT_TRUE(Shown("AdsCanvas/Panel/Icon"));
}

// Two lists act at different moments. The name list, here separated by a comma, hides the icon as
// soon as the scene called second is loaded; the flag list, 1 for that scene, brings it back at
// the refresh that follows.
TEST_F(CrossAdsDisplay, ASceneNotNamedHidesTheKindAtOnceAndTheRefreshRestarts) {
  StartScenes(
      [](CrossAds& c) {
        c.IconActive = true;
        c.IconScenes = "1#1#1";
        c.IconScenesName = "first,third";
      },
      List({Item(1, 1, "i.png", "com.a", 1)}));
  AnswerPictures({"i.png"});
  // Leaves the next regular refresh about 20 s away, so one seen within 0.25 s of the scene change
  // can come only from the restart.
  RunFor(10.0);
  EXPECT_TRUE(Shown("AdsCanvas/Panel/Icon"));
  const int shows = Requests(kShow);
  Load(1);
  EXPECT_FALSE(Shown("AdsCanvas/Panel/Icon"));
  RunFor(0.25);  // the refresh runs 0.2 s after the change, not at the old 30 s rhythm
  EXPECT_EQ(Requests(kShow), shows + 1);
  EXPECT_TRUE(Shown("AdsCanvas/Panel/Icon"));  // the flag list says 1 here
}

TEST_F(CrossAdsDisplay, ListSlotsSlideUpToTheirRestEvenWhenLoadsOverlap) {
  StartScenes(
      [](CrossAds& c) {
        c.VerticalActive = true;
        c.VerticalScenes = "1";
      },
      List({Item(1, 1, "a.png", "com.a", 1), Item(1, 2, "b.png", "com.b", 1)}));
  // The refresh at 0.2 s asks for the pictures and each answer takes 0.3 s, so the first slide
  // starts at about 0.5 s and is still under way at 0.6 s.
  net->Answer(ImageUrl("a.png"), ScriptedAnswer::Ok(PngBytes()).AfterSeconds(0.3));
  net->Answer(ImageUrl("b.png"), ScriptedAnswer::Ok(PngBytes()).AfterSeconds(0.3));
  GameObject* slot0 = Place("AdsCanvas/Panel/vertical/0");
  RunFor(0.6);
  EXPECT_LT(slot0->GetComponent<engine::RectTransform>()->anchoredPosition.y, 300.0f - 100.0f);  // sliding
  display->StartSetOurAdsVertical();  // a second fill while the first slide runs
  RunFor(1.0);
  // The resting heights are those BuildOverlay gave the slots, 300 and 150. A second slide that
  // took the half-way position as its goal would end lower.
  EXPECT_FLOAT_EQ(slot0->GetComponent<engine::RectTransform>()->anchoredPosition.y, 300.0f);
  EXPECT_FLOAT_EQ(Place("AdsCanvas/Panel/vertical/1")->GetComponent<engine::RectTransform>()->anchoredPosition.y,
                  150.0f);
  EXPECT_TRUE(Shown("AdsCanvas/Panel/vertical"));
  EXPECT_EQ(Requests(ImageUrl("")), 4);  // each picture for each fill
}

TEST_F(CrossAdsDisplay, ThePromotedPageTurnsTheScreenAndTurnsItBackOnCloseMe) {
  // Records what it is asked to open and keeps the message callback, so the test can speak for the
  // page.
  struct Browser : CrossAd::PromotedPageBrowser {
    std::vector<std::string> opened;
    Options options;
    std::function<void(const std::string&)> onMessage;
    int closed = 0;
    void Open(const std::string& a, const Options& o, std::function<void(const std::string&)> m) override {
      opened.push_back(a);
      options = o;
      onMessage = std::move(m);
    }
    void Close() override { ++closed; }
  };
  // Set before the overlay is built, because the display remembers the orientation it starts with
  // and returns to it on closing.
  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  // The list's orientation 2 is what makes the page open in landscape.
  StartScenes([](CrossAds&) {}, List({}, "https://game.test/p", 2));
  auto browser = std::make_shared<Browser>();
  CrossAds::browser = browser;
  ASSERT_EQ(display->int_orientation, engine::ScreenOrientation::Portrait);
  display->OpenAppUrl();
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
  ASSERT_EQ(browser->opened, std::vector<std::string>{"https://game.test/p"});
  EXPECT_TRUE(browser->options.keepLandscape);
  // Messages other than the close command leave the page open.
  browser->onMessage("other");
  EXPECT_EQ(browser->closed, 0);
  browser->onMessage("{\"cmd\":\"close_me\"}");
  EXPECT_EQ(browser->closed, 1);
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::Portrait);

  display->webviewurl.clear();
  display->OpenAppUrl();
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);  // turned, nothing opened
  EXPECT_EQ(browser->opened.size(), 1u);
}

TEST_F(CrossAdsDisplay, ALaterDisplayRemovesItselfAndTheFirstSurvivesSceneChanges) {
  StartScenes([](CrossAds&) {}, List({}));
  Load(1);
  ASSERT_TRUE(CrossAds::instance.get());
  EXPECT_EQ(CrossAds::instance.get().get(), display);
  // The Ref turns false once its object is destroyed. It is checked without running a frame, so
  // the second overlay has to be gone as soon as its component has been added.
  engine::Ref<GameObject> second = GameObject::Create("CrossAds");
  second->AddComponent<CrossAds>();
  EXPECT_FALSE(second);
  EXPECT_EQ(CrossAds::instance.get().get(), display);
}

}  // namespace
