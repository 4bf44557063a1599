// Reading the game-data document into catalogue records: required keys, the chapter rule, ids given as
// strings, number texts and the campaign suffix.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "appstate/SharedText.h"
#include "hub/GameDataReader.h"
#include "hub/GameDataTextReader.h"
#include "tests/support/JsonText.h"

namespace {

using hub_tests::Json;
using velmora::ReadGameDataDocument;

// One category id is a number and the other a text of digits, so both forms are read. Some broken
// cases below cut pieces out of this text by their exact spelling, so its spacing and key order
// matter to them.
const std::string kItem =
    R"({"id":4,"img":"i.jpg","url":"http://p/4","title":"T","orders":[7,2],"cats":[3,5],"categories":[{"id":3},{"id":"5"}],"have_chapter":0})";

// Wraps items, given as JSON text, in a document with one category. Several items are joined with
// commas by the caller.
std::string Doc(const std::string& items, int selected = 0) {
  return R"({"campain":"abc","selected_category":)" + std::to_string(selected) + R"(,"animations":[)" + items +
         R"(],"categories":[{"id":3,"title":"Art","img":"a.png"}]})";
}

// The same item is given twice, and both copies must come back: repeated ids are not merged. The
// single "id" of the JSON fills both id and animation_id.
TEST(GameDataReader, ReadsItemsInOrderWithEveryField) {
  const auto doc = ReadGameDataDocument(Json(Doc(kItem + "," + kItem)));
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->campain, "abc");
  EXPECT_EQ(doc->selected_category, 0);
  ASSERT_EQ(doc->animations.size(), 2u);
  const velmora::AnimationData& a = doc->animations[0];
  EXPECT_EQ(a.id, 4);
  EXPECT_EQ(a.animation_id, 4);
  EXPECT_EQ(a.icon, "i.jpg");
  EXPECT_EQ(a.url, "http://p/4");
  EXPECT_EQ(a.title, "T");
  EXPECT_EQ(a.orders_id, (std::vector<int32_t>{7, 2}));
  EXPECT_EQ(a.categories_id, (std::vector<int32_t>{3, 5}));
  EXPECT_EQ(a.category, (std::vector<int32_t>{3, 5})) << "a category id given as a string of digits";
  EXPECT_FALSE(a.HaveChapter);
  EXPECT_TRUE(a.AnimatioChapternData.empty());
  ASSERT_EQ(doc->categories.size(), 1u);
  EXPECT_EQ(doc->categories[0].title, "Art");
}

// A chapter's number is kept as the JSON text of its value: 1 gives 1, 2.5 gives 2.5, and the text
// "3" keeps its quotes. The chapter's animation_id stays 0 although the item around it has id 4.
TEST(GameDataReader, ChaptersAreReadOnlyForItemsWithHaveChapterOne) {
  const std::string withChapters =
      R"({"id":4,"img":"i","url":"u","title":"T","orders":[],"cats":[],"categories":[],"have_chapter":1,"AnimationChapter":[)"
      R"({"id":10,"title":"Part","img":"c","url":"cu","number":1},{"id":11,"title":"Part","img":"c","url":"cu","number":2.5},)"
      R"({"id":12,"title":"Part","img":"c","url":"cu","number":"3"}]})";
  const auto doc = ReadGameDataDocument(Json(Doc(withChapters)));
  ASSERT_TRUE(doc);
  const auto& chapters = doc->animations[0].AnimatioChapternData;
  ASSERT_EQ(chapters.size(), 3u);
  EXPECT_TRUE(doc->animations[0].HaveChapter);
  EXPECT_EQ(chapters[0].id, 10);
  EXPECT_EQ(chapters[0].animation_id, 0);
  EXPECT_EQ(chapters[0].number, "1");
  EXPECT_EQ(chapters[1].number, "2.5");
  EXPECT_EQ(chapters[2].number, "\"3\"") << "the value's JSON text, quotes and all";

  // have_chapter 0 needs no chapter key; a chapter key there is not read.
  const std::string ignored =
      R"({"id":4,"img":"i","url":"u","title":"T","orders":[],"cats":[],"categories":[],"have_chapter":0,"AnimationChapter":[{"id":"x"}]})";
  // The chapter in this text has a word as its id and no number, so going into it would refuse the
  // whole document. That the document reads shows that the key was passed over.
  const auto plain = ReadGameDataDocument(Json(Doc(ignored)));
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->animations[0].AnimatioChapternData.empty());
}

// A document that must be refused, and the key to blame. PrintTo is found by GoogleTest through
// the argument's type and makes it show the case's name in place of the whole structure.
struct BrokenCase {
  std::string name;
  std::string document;
  std::string key;  // named in the log line
  friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

class BrokenDocuments : public testing::TestWithParam<BrokenCase> {};

// The capture has to exist before the reading starts, or the line would be missed. The key is
// looked for with its quotes, so "id" is not found inside a longer word.
TEST_P(BrokenDocuments, StopTheReadingAndNameTheKey) {
  engine::LogCapture log;
  EXPECT_FALSE(ReadGameDataDocument(Json(GetParam().document)));
  EXPECT_TRUE(log.Contains("\"" + GetParam().key + "\"")) << GetParam().name;
}

// Cuts the first occurrence of a part out of a copy of the item. The part must be there: otherwise
// find gives npos and replace throws. It must also take one comma with it, such as the one behind
// "orders":[7,2], so that the rest is still JSON.
std::string Without(std::string item, const std::string& part) { return item.replace(item.find(part), part.size(), ""); }

// No name generator is given, so the tests are numbered and the names appear through PrintTo. Each
// document is valid JSON with a missing key or a value of the wrong kind. The item {"id":4.5}
// lacks all other keys too, yet the log has to name "id".
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDocuments,
    testing::Values(
        BrokenCase{"HaveChapterOneWithoutChapters",
                   Doc(R"({"id":4,"img":"i","url":"u","title":"T","orders":[],"cats":[],"categories":[],"have_chapter":1})"),
                   "AnimationChapter"},
        BrokenCase{"NoCampaign", R"({"selected_category":0,"animations":[],"categories":[]})", "campain"},
        BrokenCase{"SelectedCategoryQuoted", R"({"campain":"c","selected_category":"12","animations":[]})",
                   "selected_category"},
        BrokenCase{"NoAnimations", R"({"campain":"c","selected_category":0,"categories":[]})", "animations"},
        BrokenCase{"NoCategoriesWhenNoneSelected", R"({"campain":"c","selected_category":0,"animations":[]})",
                   "categories"},
        BrokenCase{"ItemWithoutOrders", Doc(Without(kItem, R"("orders":[7,2],)")), "orders"},
        BrokenCase{"ItemIdAFraction", Doc(R"({"id":4.5})"), "id"},
        BrokenCase{"ItemCategoryIdAWord",
                   Doc(R"({"id":4,"img":"i","url":"u","title":"T","orders":[1],"cats":[3],"categories":[{"id":"x"}],"have_chapter":0})"),
                   "id"},
        BrokenCase{"ItemOrderQuoted",
                   Doc(R"({"id":4,"img":"i","url":"u","title":"T","orders":["7"],"cats":[3],"categories":[],"have_chapter":0})"),
                   "orders"},
        BrokenCase{"ChapterWithoutNumber",
                   Doc(R"({"id":4,"img":"i","url":"u","title":"T","orders":[],"cats":[],"categories":[],"have_chapter":1,"AnimationChapter":[{"id":1,"title":"P","img":"c","url":"cu"}]})"),
                   "number"},
        BrokenCase{"NoHaveChapter", Doc(Without(kItem, R"(,"have_chapter":0)")), "have_chapter"}));

// The counterpart of NoCategoriesWhenNoneSelected: the same keys with 0 in place of 12 are refused
// for the missing list.
TEST(GameDataReader, ASelectedCategoryNeedsNoCategoryList) {
  const auto doc = ReadGameDataDocument(Json(R"({"campain":"c","selected_category":12,"animations":[]})"));
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->selected_category, 12);
  EXPECT_TRUE(doc->categories.empty());
}

// ReadCategoryPage accepts a document without "animations", which ReadGameDataDocument refuses in
// the NoAnimations case above.
TEST(GameDataReader, TheCategoryPageNeedsNoItems) {
  const auto page = velmora::ReadCategoryPage(
      Json(R"({"campain":"c","selected_category":0,"categories":[{"id":3,"title":"Art","img":"a.png"}]})"));
  ASSERT_TRUE(page);
  EXPECT_EQ(page->categories.size(), 1u);
  EXPECT_TRUE(page->animations.empty());
}

// The marker is "_1000" and the version follows it with no separator, so "abc" and "2.3" give
// abc_10002.3. An empty campaign leaves the marker at the front.
TEST(GameDataReader, TheCampaignSuffixJoinsCampaignMarkerAndVersion) {
  EXPECT_EQ(velmora::CampaignSuffix("abc", "2.3"), "abc_10002.3");
  EXPECT_EQ(velmora::CampaignSuffix("", "1.0.0"), "_10001.0.0");
}

}  // namespace

// The menu caches the printed download and reads that copy at the next start: a document refused for a
// whole number written as a fraction (found by fuzzing: "cats":[12000.0]) must be refused from its copy too,
// and one that reads must read the same.
TEST(GameDataReader, ThePrintedCopyReadsAsTheDownloadDid) {
  // Each text that a case replaces occurs once in the finished document. The category list there
  // has "id":3, so "id":4 finds the item.
  const std::string item = R"({"id":4,"img":"i","url":"u","title":"T","orders":[7],"cats":[3],"categories":[],"have_chapter":0})";
  struct Case {
    const char* name;
    std::string from, to;
    bool reads;
  };
  // The 40 brackets lie within the item, its array and the top-level object, so the last case is
  // 43 levels deep. The member is one that no record uses, and it must not stop either reading.
  const std::vector<Case> cases = {
      {"a category id", R"("cats":[3])", R"("cats":[12000.0])", false},
      {"an order", R"("orders":[7])", R"("orders":[7.0])", false},
      {"an item id", R"("id":4)", R"("id":4.0)", false},
      {"whole numbers", "", "", true},
      {"a member nested 40 deep", R"("have_chapter":0)",
       R"("have_chapter":0,"extra":)" + std::string(40, '[') + std::string(40, ']'), true},
  };
  for (const Case& c : cases) {
    std::string text = Doc(item);
    if (!c.from.empty()) text.replace(text.find(c.from), c.from.size(), c.to);
    const boost::json::value download = Json(text);
    engine::LogCapture quiet;
    const auto read = ReadGameDataDocument(download);
    // The print has to keep fractions. If 12000.0 were printed as 12000, the copy would read
    // although the download had been refused.
    const auto cached = velmora::ReadGameDataText(engine::json::Serialize(download, engine::json::Numbers::KeepFractions));
    EXPECT_EQ(read.has_value(), c.reads) << c.name;
    EXPECT_EQ(cached.has_value(), c.reads) << c.name;
    // The checks above do not end the test, so both readings are tested before they are used.
    if (read && cached) {
      EXPECT_EQ(cached->animations[0].categories_id, read->animations[0].categories_id) << c.name;
    }
  }
}

namespace {

// Records copied out of a reading (a list entry, another scene) keep their strings and lists after the
// document, its reader and the text are gone, and a later reading with the same reader leaves them as read.
// Each kind is copied from a reading of its own, so no other record holds that reading's store.
TEST(GameDataReader, CopiedRecordsOutliveTheirDocumentReaderAndText) {
  const std::string plain =
      R"({"id":7,"img":"i\u0041","url":"u7","title":"\u0645\u0646","orders":[9,8],"cats":[3],)"
      R"("categories":[{"id":"3"}],"have_chapter":0})";
  // Chapters are read only with have_chapter 1, so the chapter needs a document of its own.
  const std::string chaptered =
      R"({"id":7,"img":"i","url":"u","title":"t","orders":[],"cats":[],"categories":[],"have_chapter":1,)"
      R"("AnimationChapter":[{"id":70,"title":"C","img":"ci","url":"cu","number":12}]})";
  // Read last with the same reader. Its strings and numbers differ from the copied ones, so
  // storage that was wrongly shared and then reused would show them.
  const std::string other =
      R"({"id":1,"img":"xxxxxxxxxxxx","url":"xxxxxxxxxxxx","title":"xxxxxxxxxxxx","orders":[1,1],"cats":[1],)"
      R"("categories":[{"id":1}],"have_chapter":0})";
  struct Reader {
    const char* name;
    std::function<std::optional<velmora::GameDataDocument>(const std::string&)> read;
  };
  // The two dedicated entries share this one reader, because the lambdas copy the pointer and not
  // the reader.
  auto dedicated = std::make_shared<velmora::GameDataTextReader>();
  const std::vector<Reader> readers = {
      {"general", [](const std::string& t) { return velmora::ReadGameDataText(t); }},
      {"dedicated", [dedicated](const std::string& t) { return dedicated->Read(std::string(t)); }},
      // The records view a text whose last other holder is gone once the reading returns.
      {"dedicated, viewing the text",
       [dedicated](const std::string& t) { return dedicated->Read(velmora::SharedText(t)); }},
  };
  for (const Reader& reader : readers) {
    // The document of one reading, its text overwritten once the copy is taken.
    auto take = [&](const std::string& items, auto copy) {
      // The text lives on the heap for this one call. It is overwritten before it is freed, so a
      // record that still looked into it would show x's. The document goes away at the end of the
      // call too.
      auto text = std::make_unique<std::string>(Doc(items));
      std::optional<velmora::GameDataDocument> doc = reader.read(*text);
      ASSERT_TRUE(doc) << reader.name;
      copy(*doc);
      std::fill(text->begin(), text->end(), 'x');
    };
    // Declared outside the helper, so the copies are all that is left of each reading. If a
    // reading fails, the helper returns early, the record stays empty and the checks below fail as
    // well.
    velmora::AnimationData item;
    velmora::AnimationChapterData chapter;
    velmora::CategoryData category;
    take(plain, [&](const velmora::GameDataDocument& d) { item = d.animations.at(0); });
    take(chaptered,
         [&](const velmora::GameDataDocument& d) { chapter = d.animations.at(0).AnimatioChapternData.at(0); });
    take(plain, [&](const velmora::GameDataDocument& d) { category = d.categories.at(0); });
    // The result is dropped at once: what counts is that the reader has worked again before the
    // copies are checked.
    ASSERT_TRUE(reader.read(Doc(other + "," + other))) << reader.name;
    EXPECT_EQ(item.icon, "iA") << reader.name;
    EXPECT_EQ(item.url, "u7") << reader.name;
    EXPECT_EQ(item.title, "\xd9\x85\xd9\x86") << reader.name;
    EXPECT_EQ(item.orders_id, (std::vector<int32_t>{9, 8})) << reader.name;
    EXPECT_EQ(item.categories_id, (std::vector<int32_t>{3})) << reader.name;
    EXPECT_EQ(item.category, (std::vector<int32_t>{3})) << reader.name;
    EXPECT_EQ(chapter.title, "C") << reader.name;
    EXPECT_EQ(chapter.url, "cu") << reader.name;
    EXPECT_EQ(chapter.number, "12") << reader.name;
    EXPECT_EQ(category.title, "Art") << reader.name;
    EXPECT_EQ(category.icon, "a.png") << reader.name;
  }
}

}  // namespace
