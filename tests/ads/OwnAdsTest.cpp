/*
 * Checks the app's own promotions, first as plain functions and then through the mediator. The
 * function tests cover store links, icon addresses, list entries and cache names. The OwnAds tests
 * script a host, boot the plugin and let time pass while a list is fetched, an entry is picked and
 * its picture is downloaded or read from the cache. Answers and the configure function must be in
 * place before Boot when a test expects the load to start there. Results are read from the
 * plugin's fields, the panels, the ad events, the opened addresses and the cache folder.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ads/OwnImageCache.h"
#include "ads/OwnPromotion.h"
#include "engine/core/Log.h"
#include "engine/media/Texture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Button.h"
#include "tests/ads/AdsFixture.h"

namespace ads_test {
namespace {

using engine::ScriptedAnswer;

constexpr const char* kHost = "http://own.test";

// Makes a real, decodable PNG of the given size. Tests serve pictures of different sizes, so a
// sprite's width tells which one was loaded.
std::string Png(int width, int height) {
  const std::vector<uint8_t> bytes = engine::Texture(width, height).EncodeToPNG();
  return {bytes.begin(), bytes.end()};
}

// A value containing "http" is treated as an address and otherwise as a package id, and each has
// its own checks. Having "http" somewhere is not enough: javascript:alert(1)//http contains it and
// is still refused.
TEST(OwnPromotionLinks, PackageIdsBecomeStoreLinksAndAddressesStayAsTheyAre) {
  struct Case {
    const char* url;
    bool myket;
    const char* link;  // "" for refused
  };
  const Case cases[] = {
      {"com.example.own1", false, "bazaar://details?id=com.example.own1"},
      {"com.example.own1", true, "myket://details?id=com.example.own1"},
      {"https://example.com/own?x=1", false, "https://example.com/own?x=1"},
      {"http://example.com/", true, "http://example.com/"},
      {"HTTP://example.com/", true, ""},  // "http" is looked for as written, and this is no package id
      // Server data must not change what the link does.
      {"com.example&other=1", false, ""},
      {"com example", false, ""},
      {"com..example", false, ""},
      {"javascript:alert(1)//http", false, ""},
      {"file:///etc/passwd#http", false, ""},
      {"https://example.com/a b", false, ""},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> link = advertising::OwnPromotionLink(c.url, c.myket);
    // A refusal is an empty optional, which value_or turns into the "" used in the table.
    EXPECT_EQ(link.value_or(""), c.link) << c.url;
  }
}

// The icon replaces the list's last path segment, so pics/p.png beside /a/b/list.json becomes
// /a/b/pics/p.png. An icon with its own http address ignores where the list is.
TEST(OwnPromotionLists, RelativeIconsAreFilesNextToTheList) {
  EXPECT_EQ(advertising::OwnPromotionIconAddress("http://h/ads/ads.json", "ads_1.png"), "http://h/ads/ads_1.png");
  EXPECT_EQ(advertising::OwnPromotionIconAddress("http://h/icon/icon.json", "http://cdn/x.png"), "http://cdn/x.png");
  EXPECT_EQ(advertising::OwnPromotionIconAddress("http://h/a/b/list.json", "pics/p.png"), "http://h/a/b/pics/p.png");
}

// Parsing and reading are separate steps: the list keeps all seven elements, usable or not, and
// each is judged only when it is read. One bad entry therefore does not spoil the others.
TEST(OwnPromotionLists, EntriesGiveTheirTextsWithoutQuotesAndRefuseWhatIsNotThere) {
  const auto list = advertising::ParseOwnPromotionList(
      R"([{"url":"com.a","icon":"a.png","extra":1},{"url":"x\"y","icon":"b.png"},{"url":5,"icon":"c.png"},)"
      R"({"url":"com.b"},{"url":"","icon":"d.png"},{"url":["x"],"icon":"e.png"},"text"])");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 7u);
  const auto e0 = advertising::ReadOwnPromotionEntry((*list)[0]);
  ASSERT_TRUE(e0);
  EXPECT_EQ(e0->url, "com.a");
  EXPECT_EQ(e0->icon, "a.png");
  // The escaped quote inside the text is dropped, not kept, so x"y reads as xy. A number is
  // accepted as its text, as the next check shows.
  EXPECT_EQ(advertising::ReadOwnPromotionEntry((*list)[1])->url, "xy");
  EXPECT_EQ(advertising::ReadOwnPromotionEntry((*list)[2])->url, "5");
  // These four lack an icon, have an empty url, have an array for a url, and are not an object at
  // all.
  for (size_t i : {3u, 4u, 5u, 6u}) EXPECT_FALSE(advertising::ReadOwnPromotionEntry((*list)[i])) << i;
  EXPECT_FALSE(advertising::ParseOwnPromotionList("{}"));
  EXPECT_FALSE(advertising::ParseOwnPromotionList("not json"));
  // Spaces before [] are valid JSON, so only the length can cause this refusal. The text is three
  // bytes over the limit: one extra space and the two brackets.
  EXPECT_FALSE(advertising::ParseOwnPromotionList(std::string(advertising::kMaxOwnPromotionListBytes + 1, ' ') + "[]"));
}

// The hash keeps equal file names from different addresses apart, and the readable tail comes from
// the last path segment. The query and fragment are left out of the tail, and a backslash becomes
// %5C, so the name cannot turn into a path on a system that splits at backslashes.
TEST(OwnImageCacheNames, AreTheAddressHashAndThePictureFileNameUnderTheSharedRuleAndStayOnePlainName) {
  struct Case {
    const char* address;
    const char* fileName;  // what follows the prefix and the address's 16-digit hash
  };
  const Case cases[] = {
      {"http://h/ads/ads_1.png", "_ads_1.png"},
      {"http://h/ads/My-Pic.v2.jpg?size=2#top", "_My-Pic.v2.jpg"},
      {"http://h/ads/a b%.png", "_a b%.png"},
      {"http://h/ads/..", "_.."},
      {"http://h/ads/x\\..\\y", "_x%5C..%5Cy"},
      {"http://h/ads/\xd8\xa2.png", "_\xd8\xa2.png"},
  };
  for (const Case& c : cases) {
    const std::string name = advertising::OwnImageCacheName("ourads_banner_", c.address).value_or("");
    EXPECT_TRUE(name.starts_with("ourads_banner_")) << c.address;
    // For the first case this is 14 for the prefix, 16 for the hash and 10 for _ads_1.png, 40 in
    // all. The exact size catches extra characters that the start and end checks would let
    // through.
    EXPECT_EQ(name.size(), std::string("ourads_banner_").size() + 16 + std::string(c.fileName).size()) << c.address;
    EXPECT_TRUE(name.ends_with(c.fileName)) << c.address;
  }
  // One file name under two addresses: two pictures.
  EXPECT_NE(advertising::OwnImageCacheName("p_", "http://cdn1/a/banner.png"), advertising::OwnImageCacheName("p_", "http://cdn2/b/banner.png"));
  // The name must depend on nothing but the prefix and the address, or a later load would not find
  // the file an earlier one saved.
  EXPECT_EQ(advertising::OwnImageCacheName("p_", "http://cdn1/a/banner.png"), advertising::OwnImageCacheName("p_", "http://cdn1/a/banner.png"));
  // No file name: still one plain name, told apart by the address.
  const std::optional<std::string> none = advertising::OwnImageCacheName("p_", "http://h/ads/");
  const std::optional<std::string> other = advertising::OwnImageCacheName("p_", "http://g/ads/");
  ASSERT_TRUE(none);
  ASSERT_TRUE(other);
  EXPECT_NE(*none, *other);
  // A name equal to its own filename() has no folder part, so joining it to the cache folder stays
  // directly inside that folder.
  for (const std::string& n : {*none, *other}) {
    EXPECT_EQ(n.find('/'), std::string::npos) << n;
    EXPECT_EQ(std::filesystem::path(n).filename().string(), n);
  }
  const std::optional<std::filesystem::path> path = advertising::OwnImageCachePath("/data", "p_", "http://h/a/b.png");
  ASSERT_TRUE(path);
  EXPECT_EQ(path->parent_path(), std::filesystem::path("/data"));
  // Too long for a file name: not cached rather than cut into another picture's name.
  EXPECT_FALSE(advertising::OwnImageCacheName("p_", "http://h/" + std::string(1000, '%')));
  // The path function passes the refusal on, so its result has to be checked before it is
  // dereferenced.
  EXPECT_FALSE(advertising::OwnImageCachePath("/data", "p_", "http://h/" + std::string(1000, '%')));
}

// The mediator's own pictures against a scripted own-ads host.
class OwnAds : public AdsTest {
 protected:
  // Each list has a single entry, which makes the random pick certain. The icon list gives an
  // absolute picture address and the other two give relative ones, so both ways of resolving an
  // address are used.
  void ServeLists() {
    net->Answer(std::string(kHost) + "/ads/ads.json",
                ScriptedAnswer::Ok(R"([{"url":"com.example.own1","icon":"ads_1.png"}])"));
    net->Answer(std::string(kHost) + "/icon/icon.json",
                ScriptedAnswer::Ok(R"([{"url":"https://example.com/own","icon":"http://cdn.test/icon_2.png"}])"));
    net->Answer(std::string(kHost) + "/fullscreenads/fullscreenads.json",
                ScriptedAnswer::Ok(R"([{"url":"com.example.full","icon":"full_1.png"}])"));
    net->Answer(std::string(kHost) + "/ads/ads_1.png", ScriptedAnswer::Ok(Png(4, 2)));
    net->Answer("http://cdn.test/icon_2.png", ScriptedAnswer::Ok(Png(3, 3)));
    net->Answer(std::string(kHost) + "/fullscreenads/full_1.png", ScriptedAnswer::Ok(Png(8, 5)));
  }
  // Scene flags are read by position, one character per scene: "11" shows the banner in scenes 0
  // and 1, and "01" shows the icon only in scene 1. Being static, this can be assigned to
  // configure directly.
  static void AllOwn(KelvanePlugin& k) {
    k.ourAdsBannerUse = k.ourAdsIconUse = k.ourAdsFullScreenUse = true;
    k.ourAdsBannerUrl = std::string(kHost) + "/ads/ads.json";
    k.ourAdsIconUrl = std::string(kHost) + "/icon/icon.json";
    k.ourAdsFullScreenUrl = std::string(kHost) + "/fullscreenads/fullscreenads.json";
    k.ourAdsBannerScenes = "11";
    k.ourAdsIconScenes = "01";
  }
  // Counts exact address matches by adding the comparison's 0 or 1, so a list and its picture are
  // counted apart.
  int Fetches(const std::string& url) const {
    int n = 0;
    for (const auto& r : net->requests()) n += r.request.url == url;
    return n;
  }
  // Panel 3 is the banner, 4 the full-screen picture and 5 the icon. The handler is invoked
  // directly, so a panel need not be showing: the press test uses 5 and 4 while both are hidden.
  static void Press(int panel) { Pressable(panel)->GetComponent<engine::Button>()->onClick.Invoke(); }
};

TEST_F(OwnAds, EachKindLoadsItsPictureFromItsListAndShowsByTheSceneFlags) {
  ServeLists();
  configure = AllOwn;
  KelvanePlugin& k = Boot();
  // The wait has to cover two requests in a row, because the picture's address is known only after
  // its list has arrived.
  Settle(6);
  EXPECT_TRUE(k.ourAdsBannerDownloaded);
  EXPECT_TRUE(k.ourAdsIconDownloaded);
  EXPECT_TRUE(k.ourAdsFullScreenDownloaded);
  EXPECT_EQ(k.ourAdsBannerImageUrl, std::string(kHost) + "/ads/ads_1.png");  // relative: next to the list
  EXPECT_EQ(k.ourAdsIconImageUrl, "http://cdn.test/icon_2.png");             // absolute: as it is
  EXPECT_EQ(k.ourAdsFullScreenImageUrl, std::string(kHost) + "/fullscreenads/full_1.png");
  // Width 4 matches the 4 by 2 picture served for the banner, not the 3 by 3 icon or the 8 by 5
  // full-screen one.
  const auto sprite = Pressable(3)->GetComponent<engine::SpriteRenderer>()->sprite;
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->rect().width, 4);
  EXPECT_EQ(sprite->pixelsPerUnit(), 100.0f);
  EXPECT_EQ(sprite->pivot(), (engine::Vector2{0.5f, 0.5f}));

  // Scene 0: the banner's flag is "1", the icon's "0"; the full-screen panel waits for the full-screen choice.
  EXPECT_TRUE(Panel(3)->activeSelf());
  EXPECT_FALSE(Panel(5)->activeSelf());
  EXPECT_FALSE(Panel(4)->activeSelf());
  EXPECT_EQ(AdEvents(AdAction::Show, AdType::Banner).size(), 1u);
  EXPECT_TRUE(AdEvents(AdAction::Show, AdType::OfferWall).empty());

  ChangeScene(1);
  EXPECT_TRUE(Panel(3)->activeSelf());
  EXPECT_TRUE(Panel(5)->activeSelf());
  ChangeScene(2);  // beyond both flag strings: hidden
  EXPECT_FALSE(Panel(3)->activeSelf());
  EXPECT_FALSE(Panel(5)->activeSelf());
  // Icon events are sent under the OfferWall type. There is one, from scene 1; hiding the icon in
  // scene 2 adds none.
  const auto icons = AdEvents(AdAction::Show, AdType::OfferWall);
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].sdkName, "OurAds");
  EXPECT_EQ(icons[0].placement, "http://cdn.test/icon_2.png");
}

TEST_F(OwnAds, PressingAPictureOpensItsStoreLinkOrAddressAndSendsTheClick) {
  ServeLists();
  configure = AllOwn;
  KelvanePlugin& k = Boot();
  Settle(6);
  Press(3);
  Press(5);
  // The store is switched after the pictures have loaded, yet the next link uses myket. The link
  // must therefore be built at the press and not stored at load time.
  k.useMyket = true;
  Press(4);
  EXPECT_EQ(systemService->openedAddresses,
            (std::vector<std::string>{"bazaar://details?id=com.example.own1", "https://example.com/own",
                                      "myket://details?id=com.example.full"}));
  const auto clicks = AdEvents(AdAction::Clicked, AdType::Banner);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].placement, k.ourAdsBannerImageUrl);
  EXPECT_EQ(AdEvents(AdAction::Clicked, AdType::OfferWall).size(), 1u);
  EXPECT_EQ(AdEvents(AdAction::Clicked, AdType::Interstitial).size(), 1u);
}

TEST_F(OwnAds, AReloadKeepsOnePressActionAndThePictureComesFromTheCache) {
  ServeLists();
  configure = AllOwn;
  KelvanePlugin& k = Boot();
  Settle(6);
  const std::string picture = std::string(kHost) + "/ads/ads_1.png";
  EXPECT_EQ(Fetches(picture), 1);
  EXPECT_TRUE(std::filesystem::exists(*advertising::OwnImageCachePath(harness().dataFolder(), "ourads_banner_", picture)));
  // The reload clears the downloaded flag at once, so for a while the kind does not count as
  // loaded even though its picture is in the cache. The list is always asked for again; only the
  // picture is spared a second download.
  k.SetOurAdsBanner();
  EXPECT_FALSE(k.ourAdsBannerDownloaded);
  Settle(6);
  EXPECT_TRUE(k.ourAdsBannerDownloaded);
  EXPECT_EQ(Fetches(std::string(kHost) + "/ads/ads.json"), 2);
  EXPECT_EQ(Fetches(picture), 1);  // downloaded once
  // If each load added a handler without removing the earlier one, this single press would open
  // two addresses.
  Press(3);
  EXPECT_EQ(systemService->openedAddresses.size(), 1u);
}

// Both pictures are called banner.png, so a cache keyed by file name alone would show the first
// promotion's picture with the second one's link. The sizes 4 by 2 and 6 by 6 make such a mix-up
// visible.
TEST_F(OwnAds, APictureOfTheSameFileNameAtAnotherAddressIsFetchedAndTheUnlistedOneDropped) {
  const std::string list = std::string(kHost) + "/ads/ads.json";
  const std::string first = "http://cdn1.test/a/banner.png", second = "http://cdn2.test/b/banner.png";
  net->Answer(list, ScriptedAnswer::Ok(R"([{"url":"com.example.one","icon":"http://cdn1.test/a/banner.png"}])"));
  net->Answer(first, ScriptedAnswer::Ok(Png(4, 2)));
  net->Answer(second, ScriptedAnswer::Ok(Png(6, 6)));
  // A picture file of a promotion no list names any more.
  const std::filesystem::path unlisted =
      *advertising::OwnImageCachePath(harness().dataFolder(), "ourads_banner_", "http://old.test/gone.png");
  // Written before Boot and under the banner's own prefix, so the first load finds it among the
  // banner's files and removes it as unlisted.
  std::ofstream(unlisted) << Png(1, 1);
  configure = [](KelvanePlugin& k) {
    k.ourAdsBannerUse = true;
    k.ourAdsBannerUrl = std::string(kHost) + "/ads/ads.json";
    k.ourAdsBannerScenes = "1";
  };
  KelvanePlugin& k = Boot();
  Settle(6);
  ASSERT_TRUE(k.ourAdsBannerDownloaded);
  EXPECT_FALSE(std::filesystem::exists(unlisted));

  // From here the list names only the second picture. After the reload the first one's file must
  // be gone too, by the same rule that removed the planted file.
  net->Answer(list, ScriptedAnswer::Ok(R"([{"url":"com.example.two","icon":"http://cdn2.test/b/banner.png"}])"));
  k.SetOurAdsBanner();
  Settle(6);
  ASSERT_TRUE(k.ourAdsBannerDownloaded);
  EXPECT_EQ(Fetches(second), 1);
  EXPECT_EQ(Pressable(3)->GetComponent<engine::SpriteRenderer>()->sprite->rect().width, 6);  // the second picture
  EXPECT_FALSE(std::filesystem::exists(*advertising::OwnImageCachePath(harness().dataFolder(), "ourads_banner_", first)));
  EXPECT_TRUE(std::filesystem::exists(*advertising::OwnImageCachePath(harness().dataFolder(), "ourads_banner_", second)));
  Press(3);
  ASSERT_EQ(systemService->openedAddresses.size(), 1u);
  EXPECT_EQ(systemService->openedAddresses[0], "bazaar://details?id=com.example.two");
}

TEST_F(OwnAds, TheFullScreenPictureShowsOnlyWhenTheFullScreenChoicePicksIt) {
  ServeLists();
  configure = [](KelvanePlugin& k) {
    k.ourAdsFullScreenUse = true;
    k.ourAdsFullScreenUrl = std::string(kHost) + "/fullscreenads/fullscreenads.json";
  };
  KelvanePlugin& k = Boot();
  k.ShowFullScreenBanner();  // not yet downloaded: not a source
  Settle(6);
  EXPECT_FALSE(Panel(4)->activeSelf());
  k.ShowFullScreenBanner();
  EXPECT_TRUE(Panel(4)->activeSelf());
  // Exactly one event shows that the call made before the download sent nothing and was not kept
  // for later.
  const auto shows = AdEvents(AdAction::Show, AdType::Interstitial);
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0].sdkName, "OurAds");
  EXPECT_EQ(shows[0].placement, k.ourAdsFullScreenImageUrl);
}

// The settings are made after Boot and configure is left unset, so the load can only come from the
// show call itself. That call returns with the panel hidden and no event sent.
TEST_F(OwnAds, AShowBeforeThePictureIsThereStartsItsLoadAndShowsNothing) {
  ServeLists();
  KelvanePlugin& k = Boot();
  k.ourAdsBannerUse = true;
  k.ourAdsBannerUrl = std::string(kHost) + "/ads/ads.json";
  k.ourAdsBannerScenes = "0";
  k.OurAdsBannerShow();
  EXPECT_FALSE(Panel(3)->activeSelf());
  EXPECT_TRUE(events->ads.empty());
  Settle(6);
  EXPECT_TRUE(k.ourAdsBannerDownloaded);
  EXPECT_FALSE(Panel(3)->activeSelf());  // its flag in this scene hides it
}

// Each row has one thing wrong. Where the list is at fault the picture is still served, so the
// failure cannot come from there. The name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct ListFault {
  const char* name;
  ScriptedAnswer list;
  ScriptedAnswer picture;
  const char* logged;
};

class OwnAdsFaults : public OwnAds, public ::testing::WithParamInterface<ListFault> {};

TEST_P(OwnAdsFaults, ABadListOrPictureLeavesTheKindNotDownloadedWithALogLine) {
  const ListFault& f = GetParam();
  net->Answer(std::string(kHost) + "/ads/ads.json", f.list);
  net->Answer(std::string(kHost) + "/ads/ads_1.png", f.picture);
  configure = AllOwn;
  // Capturing starts before Boot, since the load and its log lines may begin there.
  engine::LogCapture log;
  KelvanePlugin& k = Boot();
  Settle(6);
  EXPECT_FALSE(k.ourAdsBannerDownloaded);
  EXPECT_FALSE(Panel(3)->activeSelf());
  EXPECT_TRUE(log.Contains(f.logged)) << f.name;
  EXPECT_TRUE(AdEvents(AdAction::Show, AdType::Banner).empty());
}

// Defined above the suite on purpose: within one source file such strings are initialised in
// order, so this one is ready when the values below use it.
const std::string kGoodList = R"([{"url":"com.example.own1","icon":"ads_1.png"}])";

// Unreadable text and an empty array both log "not a list", since neither gives an entry to pick.
// A picture that arrives but cannot be decoded counts as a failure just like a 404.
INSTANTIATE_TEST_SUITE_P(
    Faults, OwnAdsFaults,
    ::testing::Values(
        ListFault{"ListUnreachable", ScriptedAnswer::ConnectionError("Cannot connect to destination host"),
                  ScriptedAnswer::Ok(Png(2, 2)), "Cannot connect to destination host"},
        ListFault{"ListNotFound", ScriptedAnswer::Status(404), ScriptedAnswer::Ok(Png(2, 2)), "HTTP error 404"},
        ListFault{"ListNotJson", ScriptedAnswer::Ok("<html>"), ScriptedAnswer::Ok(Png(2, 2)), "not a list"},
        ListFault{"ListEmpty", ScriptedAnswer::Ok("[]"), ScriptedAnswer::Ok(Png(2, 2)), "not a list"},
        ListFault{"EntryWithoutIcon", ScriptedAnswer::Ok(R"([{"url":"com.x"}])"), ScriptedAnswer::Ok(Png(2, 2)),
                  "no usable url and icon"},
        ListFault{"PictureMissing", ScriptedAnswer::Ok(kGoodList), ScriptedAnswer::Status(404), "HTTP error 404"},
        ListFault{"PictureNotAPicture", ScriptedAnswer::Ok(kGoodList), ScriptedAnswer::Ok("GIF89a"),
                  "Cannot decode the downloaded picture"}),
    [](const auto& p) { return std::string(p.param.name); });

// The picture address tells which entry was drawn, as each of the four has its own file name.
TEST_F(OwnAds, AListEntryIsPickedWithTheEngineRandomSource) {
  net->Answer(std::string(kHost) + "/ads/ads.json",
              ScriptedAnswer::Ok(R"([{"url":"a.a","icon":"p0.png"},{"url":"b.b","icon":"p1.png"},)"
                                 R"({"url":"c.c","icon":"p2.png"},{"url":"d.d","icon":"p3.png"}])"));
  for (int i = 0; i < 4; ++i)
    net->Answer(std::string(kHost) + "/ads/p" + std::to_string(i) + ".png", ScriptedAnswer::Ok(Png(2, 2)));
  configure = [](KelvanePlugin& k) {
    k.ourAdsBannerUse = true;
    k.ourAdsBannerUrl = std::string(kHost) + "/ads/ads.json";
  };
  KelvanePlugin& k = Boot();
  std::set<std::string> seen;
  for (int i = 0; i < 40; ++i) {
    k.SetOurAdsBanner();
    Settle(6);
    ASSERT_TRUE(k.ourAdsBannerDownloaded);
    seen.insert(k.ourAdsBannerImageUrl);
  }
  // With even draws, a given entry is missed 40 times with a chance of 0.75 to the power 40, about
  // 1 in 100,000. For any of the four that is roughly 1 in 25,000, so a chance failure is very
  // rare.
  EXPECT_EQ(seen.size(), 4u);  // every entry comes up over 40 draws of four
}

}  // namespace
}  // namespace ads_test
