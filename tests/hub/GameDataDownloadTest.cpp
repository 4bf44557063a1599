// The download's body on its way to records and the cache: the records and the cache text must be exactly
// what parsing the whole body into a tree and printing it gives.
#include "hub/GameDataDownload.h"

#include <gtest/gtest.h>

#include <boost/json/value.hpp>
#include <fstream>
#include <random>

#include "appstate/GameDataFile.h"
#include "appstate/Unescape.h"
#include "bench/support/Catalogue.h"
#include "engine/json/Json.h"
#include "tests/support/EngineTest.h"

namespace {

using velmora::CompactWhenPrinterForm;

// What the cache held before: the tree of the JSON-safe text, printed.
std::optional<std::string> TreePrinted(std::string_view text) {
  const std::optional<boost::json::value> tree = engine::json::Parse(text);
  if (!tree) return std::nullopt;
  return engine::json::Serialize(*tree, engine::json::Numbers::KeepFractions);
}

TEST(GameDataDownload, TheCompactCopyIsTakenOnlyWhenItIsThePrintersText) {
  struct Case {
    const char* text;
    bool compact;  // taken as it stands (whitespace aside)
  };
  const Case cases[] = {
      {"{\n \"a\": [\n  1,\n  -20\n ],\n \"b\": {},\n \"c\": []\n}", true},
      {R"({"t":"\"q\" \\ \n\t\b\f\r \u0001 \u001f","u":true,"v":false,"w":null})", true},
      {R"({"t":"\u06a9"})", false},  // an escape the unescaping leaves is no printer's text
      {"{\"t\":\"\xd8\xa7\xd9\x84 \x7f\"}", true},
      {R"({"n":9223372036854775807,"m":-9223372036854775808,"z":0})", true},
      {R"({"a":{"k":1},"b":{"k":2}})", true},  // the same key in two objects is no duplicate
      {R"({"u":"a\/b"})", false},              // the printer writes "/" bare
      {R"({"u":"\u000a"})", false},            // ... and "\n" short
      {R"({"u":"\u001F"})", false},            // ... and its hex digits in lower case
      {R"({"u":"\u0041"})", false},
      {R"({"n":1.0})", false},
      {R"({"n":1e2})", false},
      {R"({"n":-0})", false},
      {R"({"n":9223372036854775808})", false},  // held unsigned
      {R"({"n":123456789012345678901})", false},
      {R"({"k":1,"k":2})", false},
      {"{\"t\":\"\xc0\xaf\"}", false},  // an overlong form, which the printer mends
      {"{\"t\":\"\xed\xa0\x80\"}", false},  // a surrogate in UTF-8
      {"{\"t\":\"a\tb\"}", false},  // a bare control byte: not JSON
      {R"({"a":1} x)", false},
      {R"({"a":1,})", false},
      {R"({"a" 1})", false},
      {R"([01])", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<std::string> compact = CompactWhenPrinterForm(c.text);
    EXPECT_EQ(compact.has_value(), c.compact);
    if (compact) EXPECT_EQ(compact, TreePrinted(c.text));
    // Taken or not, the cache text is the tree's printed text.
    EXPECT_EQ(velmora::PrintedGameDataText(c.text), TreePrinted(c.text));
  }
}

TEST(GameDataDownload, ACompactCopyOfAnyMutatedDocumentIsThePrintersText) {
  const std::string seed = "{\"a\": [1, -2, {\"b\": \"x\xc3\xa9\\\\\\\"\\n\\u001f\"}], \"c\": true, \"d\": null}";
  const char alphabet[] = "{}[]\":,\\/ un0123456789-.eEtrfalsx\x7f\xc3\xa9\xed";
  std::mt19937 random(23);
  int taken = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text = seed;
    const int edits = 1 + static_cast<int>(random() % 3);
    for (int e = 0; e < edits; ++e) {
      const size_t at = random() % (text.size() + 1);
      const char c = alphabet[random() % (sizeof alphabet - 1)];
      switch (random() % 3) {
        case 0: if (at < text.size()) text[at] = c; break;
        case 1: text.insert(at, 1, c); break;
        default: if (at < text.size()) text.erase(at, 1);
      }
    }
    const std::optional<std::string> compact = CompactWhenPrinterForm(text);
    if (!compact) continue;
    ++taken;
    ASSERT_EQ(compact, TreePrinted(text)) << text;
  }
  EXPECT_GT(taken, 100) << "too few mutations kept the printer's form to test anything";
}

// What the menu makes of a body on its worker is what the backend client's tree of the same body gave: the
// same verdict on JSON, the same records or none.
TEST(GameDataDownload, AnyMutatedBodyReadsAsItsTreeWould) {
  const std::string seed = "\n{\"campain\": \"c\\u06a9\", \"selected_category\": 0,\n \"animations\": [{\"id\": 1, "
                           "\"img\": \"i\", \"url\": \"u\\/v\", \"title\": \"t\", \"orders\": [1], \"cats\": [3], "
                           "\"categories\": [{\"id\": \"3\"}], \"have_chapter\": 0}],\n \"categories\": [{\"id\": 3, "
                           "\"title\": \"Art\", \"img\": \"a\"}]}\n";
  ASSERT_TRUE(velmora::ReadDownloadedBody(seed).document);
  const char alphabet[] = "{}[]\":, \n\\/u0123456789-.eE\x7f\xc3\xa9";
  std::mt19937 random(29);
  int read = 0, refused = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string body = seed;
    const int edits = 1 + static_cast<int>(random() % 2);
    for (int e = 0; e < edits; ++e) {
      const size_t at = random() % (body.size() + 1);
      const char c = alphabet[random() % (sizeof alphabet - 1)];
      switch (random() % 3) {
        case 0: if (at < body.size()) body[at] = c; break;
        case 1: body.insert(at, 1, c); break;
        default: if (at < body.size()) body.erase(at, 1);
      }
    }
    const std::shared_ptr<const boost::json::value> tree = velmora::ParseResponseText(body);
    const velmora::DownloadedRecords got = velmora::ReadDownloadedBody(body);
    ASSERT_EQ(got.json, tree != nullptr) << body;
    const std::optional<velmora::GameDataDocument> expected =
        tree ? velmora::ReadGameDataDocument(*tree) : std::nullopt;
    ASSERT_EQ(got.document, expected) << body;
    read += expected.has_value();
    refused += !tree;
  }
  EXPECT_GT(read, 100);
  EXPECT_GT(refused, 100);
}

class GameDataDownloadFiles : public testing_support::EngineTest {};

TEST_F(GameDataDownloadFiles, TheServedBodyGivesTheTreesRecordsAndCacheText) {
  const std::string compact = bench_support::GameDataDocumentText({.items = 200});
  const std::string body = bench_support::ServedBodyText(compact);
  ASSERT_NE(body.find("\\u"), std::string::npos);
  const std::shared_ptr<const boost::json::value> tree = velmora::ParseResponseText(body);
  ASSERT_TRUE(tree);

  velmora::DownloadedRecords read = velmora::ReadDownloadedBody(body);
  EXPECT_GE(read.text.capacity(), read.text.size() + velmora::kGameDataTextPadding);
  ASSERT_TRUE(read.document);
  EXPECT_EQ(read.document, velmora::ReadGameDataDocument(*tree));

  const std::filesystem::path file = velmora::GameDataCacheFile();
  const velmora::CacheWriteResult write = velmora::CacheDownloadedText(read.text, file);
  ASSERT_TRUE(write.cached);
  EXPECT_EQ(write.printed, engine::json::Serialize(*tree, engine::json::Numbers::KeepFractions));
  EXPECT_EQ(velmora::ReadGameDataCache(file), write.printed);
  // The tree's own write gives the same file.
  const velmora::CacheWriteResult fromTree = velmora::CacheDownloadedTree(*tree, file);
  EXPECT_TRUE(fromTree.cached);
  EXPECT_EQ(fromTree.printed, write.printed);
}

TEST_F(GameDataDownloadFiles, TextThatIsNotJsonLeavesTheCacheAsItWas) {
  const std::filesystem::path file = velmora::GameDataCacheFile();
  ASSERT_TRUE(velmora::WriteGameDataCache(file, R"({"old":1})"));
  for (const char* text : {"{\"a\":", "", "{\"a\":1}}"}) {
    SCOPED_TRACE(text);
    const velmora::CacheWriteResult write = velmora::CacheDownloadedText(text, file);
    EXPECT_FALSE(write.cached);
    EXPECT_EQ(velmora::ReadGameDataCache(file), R"({"old":1})");
  }
}

}  // namespace
