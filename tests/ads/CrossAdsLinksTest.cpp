// Store links built from server data, safe cache file names, and the scene flag lists.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "ads/CrossAdsPictureCache.h"
#include "ads/CrossAdsStoreLinks.h"
#include "ads/CrossAdsUi.h"
#include "engine/core/Log.h"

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

TEST(CacheFileNames, SafeNamesStayAndEverythingElseIsPercentEncoded) {
  struct Case {
    const char* name;
    const char* file;
  };
  for (const Case c : {Case{"banner_hor_A.jpg", "banner_hor_A.jpg"}, Case{"a-b.1.png", "a-b.1.png"},
                       Case{"a b.png", "a%20b.png"}, Case{"../../etc/passwd", "..%2F..%2Fetc%2Fpasswd"},
                       Case{"100%.png", "100%25.png"}, Case{"\xD8\xA8.png", "%D8%A8.png"}, Case{"", ""}}) {
    EXPECT_EQ(ads_cache::SafeFileName(c.name), c.file) << c.name;
  }
  // Too long for a file name: shortened, and two long names that share their start stay apart.
  const std::string a = ads_cache::SafeFileName(std::string(300, '/') + "a");
  const std::string b = ads_cache::SafeFileName(std::string(300, '/') + "b");
  EXPECT_LE(a.size(), 200u);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.find('/'), std::string::npos);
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
    EXPECT_EQ(ads_ui::SceneFlagShows(c.flags, c.index), c.shows) << c.flags << " @" << c.index;
  }
}

}  // namespace
