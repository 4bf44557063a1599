// Store links built from server data, safe cache file names, and the scene flag lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>

#include "ads/CrossAdsPictureCache.h"
#include "ads/CrossAdsStoreLinks.h"
#include "ads/CrossAdsUi.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

namespace picture_cache = advertising::picture_cache;

namespace {

using CrossAd::LinkPlace;
using CrossAd::Market;

struct LinkCase {
  const char* url;
  LinkPlace place;
  Market market;
  bool webPlayer;
  std::optional<std::string> opened;
};

TEST(StoreLinks, EachPlaceHasItsPrefixAndWebAddressesOpenAsTheyAre) {
  const std::vector<LinkCase> cases = {
      // Icon kinds: Myket or else Bazaar.
      {"com.a", LinkPlace::Icon, Market::Myket, false, "myket://details?id=com.a"},
      {"com.a", LinkPlace::Icon, Market::Bazaar, false, "bazaar://details?id=com.a"},
      {"com.a", LinkPlace::Icon, Market::Googleplay, false, "bazaar://details?id=com.a"},
      // Banner: three ways.
      {"com.a", LinkPlace::Banner, Market::Myket, false, "myket://details?id=com.a"},
      {"com.a", LinkPlace::Banner, Market::Bazaar, false, "bazaar://details?id=com.a"},
      {"com.a", LinkPlace::Banner, Market::Googleplay, false, "market://details?id=com.a"},
      {"com.a", LinkPlace::Banner, Market::yandex, false, "market://details?id=com.a"},
      // Menu banner: Bazaar, a ready Bazaar link unchanged.
      {"com.a_b", LinkPlace::MenuBanner, Market::Myket, false, "bazaar://details?id=com.a_b"},
      {"bazaar://details?id=com.a", LinkPlace::MenuBanner, Market::Bazaar, false, "bazaar://details?id=com.a"},
      // Web addresses, except in a web-player build.
      {"https://a.test/p?q=1", LinkPlace::Icon, Market::Myket, false, "https://a.test/p?q=1"},
      {"http://a.test", LinkPlace::MenuBanner, Market::Bazaar, false, "http://a.test"},
      {"https://a.test", LinkPlace::Banner, Market::Bazaar, true, std::nullopt},
      {"https://a.test", LinkPlace::MenuBanner, Market::Bazaar, true, std::nullopt},
      // Server data never becomes another scheme, query or command.
      {"javascript:alert(1)//http", LinkPlace::Icon, Market::Bazaar, false, std::nullopt},
      {"com.a&referrer=x", LinkPlace::Icon, Market::Bazaar, false, std::nullopt},
      {"com.a b", LinkPlace::Banner, Market::Bazaar, false, std::nullopt},
      {"", LinkPlace::Icon, Market::Bazaar, false, std::nullopt},
      {"https://a.test/\nx", LinkPlace::Icon, Market::Bazaar, false, std::nullopt},
      {"xbazaar://details?id=a", LinkPlace::MenuBanner, Market::Bazaar, false, std::nullopt},
      {"bazaar://details?id=a", LinkPlace::Icon, Market::Bazaar, false, std::nullopt},
  };
  engine::LogCapture log;
  for (const LinkCase& c : cases) {
    EXPECT_EQ(CrossAd::StoreLinkFor(c.url, c.place, c.market, c.webPlayer), c.opened) << c.url;
  }
  EXPECT_EQ(log.Count("not opened"), 9);
}

class CacheFileNames : public testing_support::EngineTest {};

// The names follow the data folder's shared rule; what matters here is that a picture's file stays inside the
// folder under the promotion's prefix, and that distinct names get distinct files.
TEST_F(CacheFileNames, StayInsideTheDataFolderOneFilePerName) {
  const std::filesystem::path folder = engine::Engine::Current().dataFolder();
  struct Case {
    const char* name;
    const char* file;
  };
  for (const Case c : {Case{"banner_hor_A.jpg", "crossad_banner_hor_A.jpg"}, Case{"a b.png", "crossad_a b.png"},
                       Case{"../../etc/passwd", "crossad_..%2F..%2Fetc%2Fpasswd"}, Case{"", "crossad_"}}) {
    const std::optional<std::filesystem::path> file = picture_cache::CacheFile("crossad_", c.name);
    ASSERT_TRUE(file) << c.name;
    EXPECT_EQ(*file, folder / c.file) << c.name;
  }
  EXPECT_NE(picture_cache::CacheFile("crossad_", "a/b"), picture_cache::CacheFile("crossad_", "a\\b"));
  // Too long for a file name: not cached at all rather than cut short into another picture's name.
  EXPECT_FALSE(picture_cache::CacheFile("crossad_", std::string(300, 'a')));
}

TEST(SceneFlagLists, OnlyAnEntryOfOneShowsAndMissingEntriesHide) {
  struct Case {
    const char* flags;
    int index;
    bool shows;
  };
  for (const Case c : {Case{"1#0#0#1", 0, true}, Case{"1#0#0#1", 1, false}, Case{"1#0#0#1", 3, true},
                       Case{"1#0#0#1", 4, false}, Case{"1#0", -1, false}, Case{"", 0, false}, Case{"0#2#1", 1, false},
                       Case{"0##1", 2, true}, Case{"1 #1", 0, false}, Case{"1", 0, true}}) {
    EXPECT_EQ(advertising::ui::SceneFlagShows(c.flags, c.index), c.shows) << c.flags << " @" << c.index;
  }
}

}  // namespace
