// The sample content as the app will meet it: every address a document names must answer from the
// role the app would ask, with the kind of file the app expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <boost/json.hpp>
#include <set>

#include "tests/server/ServerProcess.h"

namespace server_tests {
namespace {

namespace json = boost::json;

// The first test compares this list with the roles the server reports, so a role added to the
// server has to be added here as well.
const std::vector<std::string> kRoles{"toons", "messages", "hub_a", "hub_b", "backend", "legacy",
                                      "mobile", "ads", "cross_promotion", "own_ads"};

// Searching backwards from position 0 compares only the start of the body, so an empty or
// shortened body gives false. The two checks below use the same form.
bool IsPng(const std::string& b) { return b.rfind("\x89PNG\r\n\x1a\n", 0) == 0; }
// These four bytes open every EBML document, so other Matroska files pass as well; the check tells
// the container, not the codecs in it.
bool IsWebm(const std::string& b) { return b.rfind("\x1a\x45\xdf\xa3", 0) == 0; }
// Accepts an ID3 tag or a bare frame, which starts with eleven set bits: FF, then a byte whose top
// three bits are set. For FF FB, FB & E0 gives E0, so it passes. The casts matter where char is
// signed, because FF would then compare as -1.
bool IsMpegAudio(const std::string& b) {
  return b.rfind("ID3", 0) == 0 ||
         (b.size() > 1 && static_cast<unsigned char>(b[0]) == 0xFF && (static_cast<unsigned char>(b[1]) & 0xE0) == 0xE0);
}
bool HasPersian(const std::string& utf8) {
  // U+0600..U+06FF are encoded as D8..DB followed by a continuation byte.
  for (size_t i = 0; i + 1 < utf8.size(); ++i) {
    // The letter U+0627 is stored as D8 A7, so its first byte matches; ASCII bytes lie below 80
    // and can't. Writing the bound as i + 1 also keeps an empty text from wrapping around, as
    // size() - 1 would.
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0xD8 && c <= 0xDB) return true;
  }
  return false;
}
// A missing key and a value that is not a string both give an empty text, which callers treat as
// "nothing there". The value itself must be an object, as as_object() throws otherwise.
std::string Text(const json::value& v, const char* key) {
  const auto* p = v.as_object().if_contains(key);
  return p && p->is_string() ? std::string(p->as_string()) : std::string{};
}

// Starts one server per test and offers helpers that fetch and check in one step, so a test can
// follow the names in a document with a single call each.
class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Start()); }

  // Uses EXPECT because GoogleTest's ASSERT macros return without a value and can't stand in a
  // function that returns one. Without an answer the body is empty, so a check such as IsPng on it
  // fails too instead of crashing the test.
  std::string Body(const std::string& role, const std::string& path) {
    auto r = server.Get(role, path);
    EXPECT_TRUE(r) << role << " " << path;
    if (!r) return {};
    EXPECT_EQ(r->status, 200) << role << " " << path;
    return r->body;
  }
  json::value JsonAt(const std::string& role, const std::string& path) { return ParseJson(Body(role, path)); }
  // Takes the whole address as a document gives it, host and port included, so a document that
  // names the wrong role's port is caught. The answer is tested before its status is read.
  std::string BodyAtUrl(const std::string& url) {
    auto r = server.GetUrl(url);
    EXPECT_TRUE(r && r->status == 200) << url;
    return r ? r->body : std::string{};
  }

  ServerProcess server;
};

// A path that doesn't exist must give 404 on each role, which proves that something answers there
// without depending on the role's content.
TEST_F(ContentTest, EveryRoleListensOnItsOwnLoopbackPortAndAnswers) {
  ASSERT_EQ(server.roles().size(), kRoles.size());
  std::set<int> ports;
  for (const auto& role : kRoles) {
    const std::string base = server.Base(role);
    EXPECT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << role << " " << base;
    ports.insert(server.Port(role));
    auto r = server.Get(role, "/no/such/file.txt");
    ASSERT_TRUE(r) << role;
    EXPECT_EQ(r->status, 404) << role;
  }
  // A set drops duplicates, so its size equals the number of roles only if no two of them share a
  // port.
  EXPECT_EQ(ports.size(), kRoles.size());
}

TEST_F(ContentTest, LinkFilesOnToonsAndMessagesNameTheTwoHubHostsAndAFiftyShare) {
  for (const std::string role : {"toons", "messages"}) {
    const std::string text = Body(role, "/velmoralink.txt");
    // The first field must not be empty. A text without any '#' gets past this line, because npos
    // is also above 0, but it yields one field and fails the count below.
    EXPECT_GT(text.find('#'), 0u);
    std::vector<std::string> fields;
    size_t start = 0;
    // The condition finds the next '#' and the step moves behind it. For "A#B#50" the loop adds A
    // and B and leaves start at 4, so the line after it adds 50. Further fields are allowed.
    for (size_t hash; (hash = text.find('#', start)) != std::string::npos; start = hash + 1)
      fields.push_back(text.substr(start, hash - start));
    fields.push_back(text.substr(start));
    ASSERT_GE(fields.size(), 3u) << text;
    EXPECT_EQ(fields[0], server.Base("hub_a"));
    EXPECT_EQ(fields[1], server.Base("hub_b"));
    EXPECT_EQ(fields[2], "50");
  }
}

// Reads the catalogue from hub_b and follows it: category and item pictures are fetched from hub_a
// and chapter pictures from hub_b, so the pictures have to be present on both hubs.
TEST_F(ContentTest, GameDataIsACompleteCatalogueWhosePicturesAndPagesAnswer) {
  for (const std::string hub : {"hub_a", "hub_b"}) {
    const auto version = JsonAt(hub, "/storage/json_v2/json_ver/1.txt");
    ASSERT_TRUE(version.is_object() && version.as_object().contains("version"));
    EXPECT_TRUE(version.at("version").is_int64());
  }
  const auto doc = JsonAt("hub_b", "/storage/json_v2/json_data/storybook.txt");
  ASSERT_TRUE(doc.is_object());
  EXPECT_TRUE(doc.at("campain").is_string());
  EXPECT_TRUE(doc.at("selected_category").is_int64());

  std::set<std::string> titles;
  for (const auto& c : doc.at("categories").as_array()) {
    EXPECT_TRUE(c.at("id").is_int64());
    // Equal titles count once in the set, so the check for more than 9 below asks for ten
    // different titles.
    titles.insert(Text(c, "title"));
    EXPECT_TRUE(IsPng(Body("hub_a", "/storage/images/" + Text(c, "img")))) << Text(c, "img");
  }
  // A child reads them: Persian, with no Latin letters.
  for (const std::string& t : titles) {
    EXPECT_TRUE(HasPersian(t)) << t;
    // The cast is needed because isalpha is undefined for negative values other than EOF, which
    // Persian bytes give where char is signed. In the "C" locale those bytes are not letters, so
    // only Latin letters fail.
    EXPECT_TRUE(std::none_of(t.begin(), t.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); })) << t;
  }
  EXPECT_GT(titles.size(), 9u);

  const auto& items = doc.at("animations").as_array();
  EXPECT_GE(items.size(), 40u);
  std::set<int64_t> ids;
  size_t series = 0;
  for (const auto& item : items) {
    const int64_t id = item.at("id").as_int64();
    ids.insert(id);
    EXPECT_TRUE(HasPersian(Text(item, "title"))) << id;
    // The two arrays must have the same length; an item with three entries in cats needs three in
    // orders.
    EXPECT_EQ(item.at("orders").as_array().size(), item.at("cats").as_array().size()) << id;
    EXPECT_FALSE(item.at("categories").as_array().empty()) << id;
    EXPECT_TRUE(IsPng(Body("hub_a", "/storage/images/" + Text(item, "img")))) << id;
    // An item is either a series, whose chapters each carry a picture and an address, or a single
    // episode with its own address. Only the address that belongs to the kind is followed.
    if (item.at("have_chapter").to_number<int>() == 1) {
      ++series;
      const auto& chapters = item.at("AnimationChapter").as_array();
      EXPECT_GE(chapters.size(), 3u) << id;
      EXPECT_LE(chapters.size(), 12u) << id;
      for (const auto& ch : chapters) {
        EXPECT_TRUE(ch.at("number").is_number());
        EXPECT_TRUE(IsPng(Body("hub_b", "/storage/images/" + Text(ch, "img")))) << id;
        EXPECT_FALSE(BodyAtUrl(Text(ch, "url")).empty()) << id;
      }
      // The chapter route must list as many chapters as the catalogue holds for the same id, so a
      // change to one needs the same change to the other.
      const auto listed = JsonAt("hub_a", "/animation/chapter/" + std::to_string(id));
      EXPECT_EQ(listed.at("chapters").as_array().size(), chapters.size()) << id;
    } else {
      EXPECT_FALSE(BodyAtUrl(Text(item, "url")).empty()) << id;
    }
  }
  // A repeated id is stored once, which makes the set smaller than the list.
  EXPECT_EQ(ids.size(), items.size()) << "item ids repeat";
  EXPECT_GE(series, 3u);
  EXPECT_TRUE(ids.count(163) && ids.count(168)) << "the two instant-cartoon episodes";

  // The address lookup by id hands out a page that answers.
  const std::string address = Body("hub_a", "/manage/animation_app/get/163");
  // The answer is an address still to be completed: the text is appended directly, with no
  // separator, so the address must end where a value can follow.
  EXPECT_FALSE(BodyAtUrl(address + "x&reference_id=20230105").empty());
  const auto categories = JsonAt("hub_a", "/app/animation/category/1");
  EXPECT_EQ(categories.at("categories").as_array().size(), doc.at("categories").as_array().size());
}

TEST_F(ContentTest, CartoonPageCarriesWhatThePlaybackScriptsLookForAndPlaysARealClip) {
  const std::string page = Body("toons", "/cartoon/play.html?id=201&campaign=storybook_20001.0");
  EXPECT_NE(page.find("class=\"player_big_play__WtrJP\""), std::string::npos);
  // The first and last places of the name are the same only if it occurs once. The whole page is
  // searched, so naming the class again in an inline style or script would fail too.
  EXPECT_EQ(page.find("player_big_play__WtrJP"), page.rfind("player_big_play__WtrJP")) << "exactly one button";
  EXPECT_NE(page.find("id=\"tamselStatus\">TamselIsPlaying:false<"), std::string::npos);
  // The page's starting text and the script must use the same marker, so renaming it in one file
  // alone breaks this test.
  const std::string script = Body("toons", "/cartoon/player.js");
  EXPECT_NE(script.find("'TamselIsPlaying:'"), std::string::npos);
  EXPECT_TRUE(IsWebm(Body("toons", "/clips/episode.webm")));

  // Media elements read by byte ranges.
  auto r = server.Get("toons", "/clips/episode.webm", {{"Range", "bytes=0-3"}});
  ASSERT_TRUE(r);
  // Both ends of a byte range are included, so 0-3 means four bytes. A server that ignores the
  // header would send the whole clip with status 200.
  EXPECT_EQ(r->status, 206);
  EXPECT_EQ(r->body, "\x1a\x45\xdf\xa3");
}

TEST_F(ContentTest, CartoonAndTvListsLeadToPagesAndClips) {
  const auto toons = JsonAt("toons", "/minitoons/com.example.storybook");
  EXPECT_TRUE(toons.at("campain").is_string());
  ASSERT_FALSE(toons.at("toons").as_array().empty());
  // Each entry is a string to which the campaign is appended as it stands, and the result must be
  // a player page, recognised by its status element.
  for (const auto& t : toons.at("toons").as_array())
    EXPECT_NE(BodyAtUrl(std::string(t.as_string()) + "storybook_20001.0").find("tamselStatus"), std::string::npos);

  const auto tv = JsonAt("toons", "/tvtoons/com.example.storybook");
  ASSERT_FALSE(tv.at("tvtoons").as_array().empty());
  // Unlike the cartoons, these entries are objects with two addresses: url must give the clip
  // itself, while link only has to answer with some content.
  for (const auto& clip : tv.at("tvtoons").as_array()) {
    EXPECT_TRUE(clip.at("id").is_int64());
    EXPECT_TRUE(IsWebm(BodyAtUrl(Text(clip, "url"))));
    EXPECT_FALSE(BodyAtUrl(Text(clip, "link")).empty());
  }
}

TEST_F(ContentTest, MessagesAreWellFormedAndTheirVoicesAreMpegAudio) {
  const auto list = JsonAt("messages", "/manage/varnet/msg/7");
  ASSERT_TRUE(list.is_array());
  ASSERT_FALSE(list.as_array().empty());
  bool lineBreak = false;
  for (const auto& m : list.as_array()) {
    for (const char* key : {"id", "is_repeat", "version_show_type", "version", "is_force", "is_update", "msg_body_type"})
      EXPECT_TRUE(m.at(key).is_int64()) << key;
    for (const char* key : {"title", "msg_txt", "msg_voice"}) EXPECT_TRUE(m.at(key).is_string()) << key;
    // The literal means a backslash followed by the letter n, still two characters after the JSON
    // is parsed; a real line feed doesn't count. One message with it is enough, so the result is
    // gathered over the loop.
    lineBreak = lineBreak || Text(m, "msg_txt").find("\\n") != std::string::npos;
    // A message may have no voice. Only a name that is given must lead to a sound.
    if (const std::string voice = Text(m, "msg_voice"); !voice.empty()) {
      EXPECT_TRUE(IsMpegAudio(Body("messages", "/storage/sound/" + voice))) << voice;
    }
    // Messages of body type 1 are exempt from the Persian title, though their title must still be
    // a string.
    if (m.at("msg_body_type").as_int64() != 1) {
      EXPECT_TRUE(HasPersian(Text(m, "title")));
    }
  }
  EXPECT_TRUE(lineBreak) << "some text carries the two-character line break";
}

TEST_F(ContentTest, AdListsNamePicturesAndSoundsThatAnswer) {
  const auto menu = JsonAt("ads", "/ads_v2/0/com.example.storybook");
  size_t withSound = 0;
  for (const auto& item : menu.at("items").as_array()) {
    // In this list only entries of type 1 are checked; the others may lack the timing fields
    // without failing the test.
    if (item.at("ads_type").as_int64() != 1) continue;
    for (const char* key : {"id", "weight", "duration_start", "duration_end", "wait"})
      EXPECT_TRUE(item.at(key).is_int64()) << key;
    EXPECT_TRUE(IsPng(Body("ads", "/storage/images/" + Text(item, "icon"))));
    for (const char* key : {"sound_start", "sound_end"}) {
      const std::string sound = Text(item, key);
      if (sound.empty()) continue;
      ++withSound;
      // The pictures come from the ads role but the sounds from toons, so a sound named in the ad
      // list has to be stored under toons.
      EXPECT_TRUE(IsMpegAudio(Body("toons", "/storage/sound/" + sound))) << sound;
    }
  }
  // Empty sound names are skipped above, so without this check a list with no sounds at all would
  // pass.
  EXPECT_GT(withSound, 0u);

  const auto cross = JsonAt("cross_promotion", "/ads_v2/1/com.example.storybook");
  EXPECT_FALSE(BodyAtUrl(Text(cross, "game_url")).empty());
  std::set<int64_t> types;
  for (const auto& item : cross.at("items").as_array()) {
    types.insert(item.at("ads_type").as_int64());
    EXPECT_TRUE(IsPng(Body("cross_promotion", "/storage/images/" + Text(item, "icon"))));
  }
  // The second list must hold all three types at least once; the set was filled while its pictures
  // were checked.
  for (const int64_t t : {1, 2, 3}) EXPECT_TRUE(types.count(t)) << "ads_type " << t;

  for (const std::string role : {"ads", "cross_promotion"})
    for (const std::string event : {"showevent", "clickevent"})
      EXPECT_FALSE(Body(role, "/ads/" + event + "/7/a.png/com.example.storybook").empty()) << role << " " << event;
}

TEST_F(ContentTest, OwnPromotionListsResolveTheirPicturesAndWeightsAreThreeDigits) {
  for (const std::string list : {"/ads/ads.json", "/icon/icon.json", "/fullscreenads/fullscreenads.json"}) {
    const auto entries = JsonAt("own_ads", list);
    ASSERT_FALSE(entries.as_array().empty()) << list;
    // Keeps the folder with its closing slash: in "/icon/icon.json" the last slash is at 5, so the
    // first 6 characters, "/icon/", remain.
    const std::string folder = list.substr(0, list.rfind('/') + 1);
    for (const auto& e : entries.as_array()) {
      EXPECT_FALSE(Text(e, "url").empty());
      const std::string icon = Text(e, "icon");
      // An icon that contains "http" is used as a full address; a bare name is looked up beside
      // its list, so a.png in the icon list becomes /icon/a.png on own_ads.
      const std::string address = icon.find("http") != std::string::npos ? icon : server.Base("own_ads") + folder + icon;
      EXPECT_TRUE(IsPng(BodyAtUrl(address))) << address;
    }
  }
  const std::string weights = Body("own_ads", "/ads/com.example.storybook");
  // Fatal because the loop below indexes the first three characters. A longer answer is accepted,
  // and what follows the three digits is not checked.
  ASSERT_GE(weights.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(weights[i]))) << weights;
}

// Each page has to do both: load the shared script that defines sendToApp and call it with
// close_me. With only the call, the function would be undefined when the page runs.
TEST_F(ContentTest, WebGamePagesCanAskTheAppToCloseThem) {
  const std::string bridge = Body("toons", "/games/bridge.js");
  EXPECT_NE(bridge.find("function sendToApp"), std::string::npos);
  for (const std::string game : {"colors", "counting", "memory", "puzzle", "drawing", "shapes", "promo"}) {
    const std::string page = Body("toons", "/games/" + game + ".html?campaign=x&reference_id=20230105");
    EXPECT_NE(page.find("sendToApp('close_me')"), std::string::npos) << game;
    EXPECT_NE(page.find("/games/bridge.js"), std::string::npos) << game;
  }
}

}  // namespace
}  // namespace server_tests
