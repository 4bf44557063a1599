// The dedicated game-data reader against the general one: the same records and the same log lines for
// tricky documents, the fuzz corpus, and a few thousand drawn and mutated documents.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "appstate/GameDataFile.h"
#include "bench/support/Catalogue.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "tests/support/GameDataDifferential.h"
#include "tests/support/GameDataDocuments.h"

namespace {

using velmora::GameDataTextReader;
using Path = GameDataTextReader::Path;

// A complete item without chapters: have_chapter is 0, so it needs no AnimationChapter key.
const std::string kItem =
    R"({"id":4,"img":"i.jpg","url":"u","title":"T","orders":[7],"cats":[3],"categories":[{"id":3}],"have_chapter":0})";

// All three arguments are pasted in as raw JSON, so a case can pass a wrong kind as easily as a
// right one: a quoted "0" for the selected category, or a bare 5 where the category list belongs.
// With the default 0 the category list is needed; with a selected category such as 12 it is
// skipped, whatever it holds.
std::string Doc(const std::string& items, const std::string& selected = "0",
                const std::string& categories = R"([{"id":3,"title":"Art","img":"a.png"}])") {
  return R"({"campain":"abc","selected_category":)" + selected + R"(,"animations":[)" + items +
         R"(],"categories":)" + categories + "}";
}

// An item with have_chapter 1 and one chapter. The number is pasted in as raw JSON, so a text
// needs its own quotes: "\"3\"" gives a string, "null" gives a null.
std::string Chapter(const std::string& number) {
  return R"({"id":4,"img":"i","url":"u","title":"T","orders":[],"cats":[],"categories":[],"have_chapter":1,)"
         R"("AnimationChapter":[{"id":10,"title":"P","img":"c","url":"cu","number":)" +
         number + "}]}";
}

// Empty arrays inside each other: Nested(2) is [[]]. As a member of the top-level object the value
// lies one level further down, so Nested(29) makes a document 30 levels deep.
std::string Nested(int levels) {
  return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']');
}

// The same depth made of objects, with a number in the innermost one: NestedObjects(2) is
// {"a":{"a":1}}. Inside the document's own object, NestedObjects(32) therefore reaches level 33.
std::string NestedObjects(int levels) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += "{\"a\":";
  s += "1";
  return s + std::string(static_cast<size_t>(levels), '}');
}

// One document and the name that a failure prints. An empty path leaves the choice of reader
// unchecked, while the results and log lines are still compared.
struct Case {
  const char* name;
  std::string text;
  // Which reader the dedicated one ends up using; either, where only the outcome matters.
  std::optional<Path> path;
};

// Holds one reader that serves every document of a test, so anything a reading leaves behind in it
// would show up as a difference in a later document.
class GameDataReaderDiff : public ::testing::Test {
 protected:
  // The log lines are part of what is compared, so the log must be on.
  void SetUp() override {
    // The switch is set through static calls and outlives the test, so its value is noted here and
    // put back in TearDown.
    wasEnabled_ = engine::Debug::IsEnabled();
    engine::Debug::SetEnabled(true);
  }
  void TearDown() override { engine::Debug::SetEnabled(wasEnabled_); }
  GameDataTextReader reader;

 private:
  bool wasEnabled_ = true;
};

// Each case is compared for its outcome first and then, where the case names one, for the reader
// that produced it. A document that the dedicated reader could no longer finish by itself would
// still read the same, so only the path check would notice.
TEST_F(GameDataReaderDiff, TrickyDocumentsReadTheSameByBothReaders) {
  // Calls of insert(1, ...) put a member right behind the document's opening brace, which is why
  // each inserted text ends in a comma. The number cases sit just past a type's range: 2147483648
  // is one more than int32 holds, 9223372036854775808 one more than int64, and
  // 18446744073709551616 one more than uint64. The cases from 30 to 33 levels stand on both sides
  // of the general reader's limit of 32.
  const Case cases[] = {
      {"plain catalogue", Doc(kItem + "," + kItem), Path::Dedicated},
      {"selected category skips the category list", Doc(kItem, "12", "5"), Path::Dedicated},
      {"keys in another order", R"({"categories":[],"animations":[],"selected_category":0,"campain":"x"})",
       Path::Dedicated},
      {"the last of repeated keys counts", R"({"campain":"a","campain":"b","selected_category":1,"selected_category":0,)"
                                           R"("animations":[],"categories":[]})",
       Path::Dedicated},
      {"missing campain", R"({"selected_category":0,"animations":[],"categories":[]})", Path::General},
      {"campain not a string", R"({"campain":5,"selected_category":0,"animations":[],"categories":[]})",
       Path::General},
      {"top level not an object", "[1,2]", Path::General},
      {"selected category a fraction", Doc("", "0.0"), Path::General},
      {"selected category a quoted number", Doc("", "\"0\""), Path::General},
      {"selected category beyond int32", Doc("", "2147483648"), Path::General},
      {"selected category beyond int64", Doc("", "9223372036854775808"), Path::General},
      {"selected category minus zero", Doc("", "-0"), Path::General},
      {"item not an object", Doc("5"), Path::General},
      {"item title of another kind gives no title", Doc(R"({"id":4,"img":"i","url":null,"title":[1],"orders":[],)"
                                                        R"("cats":[],"categories":[],"have_chapter":0})"),
       Path::Dedicated},
      {"orders with a fraction", Doc(R"({"id":4,"img":"i","url":"u","title":"T","orders":[1.0],"cats":[],)"
                                     R"("categories":[],"have_chapter":0})"),
       Path::General},
      {"orders not an array", Doc(R"({"id":4,"img":"i","url":"u","title":"T","orders":"1","cats":[],)"
                                  R"("categories":[],"have_chapter":0})"),
       Path::General},
      {"category ids as numbers and texts", Doc(R"({"id":4,"img":"i","url":"u","title":"T","orders":[],"cats":[],)"
                                                R"("categories":[{"id":" 5 "},{"id":"+6"},{"id":7}],"have_chapter":0})"),
       Path::Dedicated},
      {"category id text with an escape", Doc(R"({"id":4,"img":"i","url":"u","title":"T","orders":[],"cats":[],)"
                                              R"("categories":[{"id":"\"5\""}],"have_chapter":0})"),
       Path::General},
      {"category id a fraction that prints as digits", Doc(R"({"id":4,"img":"i","url":"u","title":"T","orders":[],)"
                                                           R"("cats":[],"categories":[{"id":5.0}],"have_chapter":0})"),
       Path::General},
      {"category id an array", Doc(R"({"id":4,"img":"i","url":"u","title":"T","orders":[],"cats":[],)"
                                   R"("categories":[{"id":[5]}],"have_chapter":0})"),
       Path::General},
      {"have_chapter 1 without chapters", Doc(R"({"id":4,"img":"i","url":"u","title":"T","orders":[],"cats":[],)"
                                              R"("categories":[],"have_chapter":1})"),
       Path::General},
      {"have_chapter a fraction", Doc(R"({"id":4,"img":"i","url":"u","title":"T","orders":[],"cats":[],)"
                                      R"("categories":[],"have_chapter":1.0})"),
       Path::General},
      {"have_chapter true", Doc(R"({"id":4,"img":"i","url":"u","title":"T","orders":[],"cats":[],)"
                                R"("categories":[],"have_chapter":true})"),
       Path::Dedicated},
      {"chapter number an integer", Doc(Chapter("3")), Path::Dedicated},
      {"chapter number a large unsigned", Doc(Chapter("18446744073709551615")), Path::General},
      {"chapter number null", Doc(Chapter("null")), Path::Dedicated},
      {"chapter number a fraction", Doc(Chapter("2.5")), Path::General},
      {"chapter number a string", Doc(Chapter("\"3\"")), Path::Dedicated},
      {"category without img", Doc("", "0", R"([{"id":3,"title":"Art"}])"), Path::General},
      {"category id a fraction", Doc("", "0", R"([{"id":3.5,"title":"Art","img":"a"}])"), Path::General},
      {"category not an object", Doc("", "0", "[7]"), Path::General},
      {"escaped and Persian strings", Doc("", "0", R"([{"id":3,"title":"\u06a9\u062a \"q\" \\u0041 \ud83d\ude00",)"
                                                   "\"img\":\"\xda\xa9\xd8\xaa\"}]"),
       Path::Dedicated},
      {"a title of 70,000 bytes, past what a record text holds inline",
       Doc("", "0", "[{\"id\":3,\"title\":\"" + std::string(70000, 'k') + "\",\"img\":\"a\"}]"), Path::Dedicated},
      {"a NUL escape in a title", Doc("", "0", R"([{"id":3,"title":"a\u0000b","img":"a"}])"), Path::Dedicated},
      {"a lone surrogate escape", Doc("", "0", R"([{"id":3,"title":"\ud800","img":"a"}])"), Path::General},
      {"invalid UTF-8, which the general reader keeps", Doc("", "0", "[{\"id\":3,\"title\":\"\xff\",\"img\":\"a\"}]"),
       Path::Dedicated},
      {"a byte-order mark", "\xEF\xBB\xBF" + Doc(""), Path::General},
      {"a number beyond every integer", Doc("", "0", "[]").insert(1, "\"x\":1e400,"), Path::Dedicated},
      {"a zero with an exponent past int32 in an unused field", R"({"junk":0e4211474836483})", Path::General},
      {"a minus zero with an exponent past int32 in an unused field", Doc("", "0", "[]").insert(1, "\"ted\":-0e90214748364,"),
       Path::Dedicated},
      {"a zero past a double's range in an unused field", Doc("", "0", "[]").insert(1, "\"x\":0e400,"), Path::Dedicated},
      {"an exponent past int32 in an unused field", Doc("", "0", "[]").insert(1, "\"x\":-1e4211474836483,"),
       Path::Dedicated},
      {"selected category a zero with a long exponent", Doc("", "0e4211474836483"), std::nullopt},
      {"item id an exponent past int32", Doc(R"({"id":1e4211474836483,"img":"i","url":"u","title":"T","orders":[],)"
                                             R"("cats":[],"categories":[],"have_chapter":0})"),
       std::nullopt},
      {"chapter number an exponent past int32", Doc(Chapter("-1e-4211474836483")), std::nullopt},
      {"an integer beyond uint64", Doc("", "0", "[]").insert(1, "\"x\":18446744073709551616,"), Path::Dedicated},
      {"30 levels deep", Doc("", "0", "[]").insert(1, "\"x\":" + Nested(29) + ","), Path::Dedicated},
      {"31 levels deep", Doc("", "0", "[]").insert(1, "\"x\":" + Nested(30) + ","), std::nullopt},
      {"32 levels deep, the general reader's limit", Doc("", "0", "[]").insert(1, "\"x\":" + Nested(31) + ","),
       std::nullopt},
      {"33 levels deep", Doc("", "0", "[]").insert(1, "\"x\":" + Nested(32) + ","), Path::Dedicated},
      {"33 levels of objects", Doc("", "0", "[]").insert(1, "\"x\":" + NestedObjects(32) + ","), Path::Dedicated},
      {"32 levels of objects", Doc("", "0", "[]").insert(1, "\"x\":" + NestedObjects(31) + ","), std::nullopt},
      {"200 levels deep, as deep as the forward reader goes", Doc("", "0", "[]").insert(1, "\"x\":" + Nested(199) + ","),
       Path::Dedicated},
      {"201 levels deep", Doc("", "0", "[]").insert(1, "\"x\":" + Nested(200) + ","), Path::General},
      {"257 levels deep, past the general reader's limit", Doc("", "0", "[]").insert(1, "\"x\":" + Nested(256) + ","),
       Path::General},
      {"trailing comma", Doc("").insert(1, "\"x\":[1,],"), Path::General},
      {"trailing text", Doc("") + "x", Path::General},
      {"white space around", " \n\t" + Doc("") + "\r\n ", Path::Dedicated},
      {"empty text", "", Path::General},
  };
  for (const Case& c : cases) {
    // The helper returns a description of the difference, empty when there is none, so comparing
    // it with "" makes a failure print what differed.
    EXPECT_EQ(testing_support::GameDataReadersDiffer(reader, c.text), "") << c.name;
    if (c.path) {
      // lastPath speaks of the reader's latest reading, so it has to be asked before the next
      // document is compared.
      EXPECT_EQ(reader.lastPath(), *c.path) << c.name;
    }
  }
}

// Takes a catalogue of ordinary items through the reader twice, once compact and once in the
// served form. Both must stay on the dedicated path, which the comparison alone would not show.
TEST_F(GameDataReaderDiff, AGeneratedCatalogueIsReadByTheDedicatedReader) {
  const std::string text = bench_support::GameDataDocumentText({.items = 300});
  EXPECT_EQ(testing_support::GameDataReadersDiffer(reader, text), "");
  EXPECT_EQ(reader.lastPath(), Path::Dedicated);
  // Two readers that both refuse also agree, so the document is read once more and its 300 items
  // are counted.
  const auto read = reader.Read(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->animations.size(), 300u);
  // As the content server serves it: indented, every non-ASCII character escaped.
  const std::string body = bench_support::ServedBodyText(text);
  // Without an escape in the body the second comparison would not reach the decoding of escapes.
  // The check stops the test if the generated titles no longer contain any character from that
  // range.
  ASSERT_NE(body.find("\\u06"), std::string::npos);
  EXPECT_EQ(testing_support::GameDataReadersDiffer(reader, body), "");
  EXPECT_EQ(reader.lastPath(), Path::Dedicated);
}

// Compares the readers on every file of the folder that the build passes in as
// GAME_DATA_DIFF_CORPUS. Files are read in binary mode, so line ends and odd bytes reach the
// readers unchanged.
TEST_F(GameDataReaderDiff, TheFuzzCorpusReadsTheSameByBothReaders) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(GAME_DATA_DIFF_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(testing_support::GameDataReadersDiffer(reader, text.str()), "") << entry.path();
    ++files;
  }
  // An empty folder would run the loop zero times and pass, hence the lower bound on the files
  // seen.
  EXPECT_GE(files, 5) << "the corpus is missing";
}

// The fixed seed draws the same 3000 documents on each run, so the number in a failure message
// finds the document again. Even numbers are compared as drawn, odd ones after a mutation.
TEST_F(GameDataReaderDiff, DrawnAndMutatedDocumentsReadTheSameByBothReaders) {
  testing_support::GameDataDocuments draw(20270102);
  int dedicatedRead = 0, dedicatedRefused = 0, generalRead = 0, generalRefused = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string text = draw.Document();
    if (i % 2 == 1) text = draw.Mutate(std::move(text));
    const std::string why = testing_support::GameDataReadersDiffer(reader, text);
    // Stops at the first difference and prints the whole document, which can then be added to the
    // tricky cases above.
    ASSERT_EQ(why, "") << "document " << i << ": " << text;
    // The comparison returns only a description, so the text is read again to learn whether it
    // gave a document. The path asked for below belongs to this second reading.
    const bool read = testing_support::ReadWithDedicatedReader(reader, text).document.has_value();
    // The conditional yields the counter itself and not a copy, so the increment changes one of
    // the four totals.
    if (reader.lastPath() == Path::General) ++(read ? generalRead : generalRefused);
    else ++(read ? dedicatedRead : dedicatedRefused);
  }
  // The comparison means something only if many documents read and many fail. Every failure is the general
  // reader's own, so its log lines are too.
  EXPECT_GT(dedicatedRead, 50);
  // A document that the dedicated reader cannot accept goes on to the general one, and the path
  // then says General. A count here would mean that it had refused a document by itself.
  EXPECT_EQ(dedicatedRefused, 0);
  EXPECT_GT(generalRefused, 300);
  EXPECT_GT(generalRead, 10);
}

// The download's worker step reads the records beside the print: its results, the cache file and the log
// lines must be those of the steps run one after another.
TEST_F(GameDataReaderDiff, TheDownloadStepGivesWhatItsStepsInTurnGive) {
  // The folder name carries the run's seed and the fixture's address, which makes it unlikely that
  // two runs at the same time write to the same cache file.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("download-step-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                     "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "GameDataJson.txt";
  // Reduces a capture to the texts of its entries in order, so a line that is missing, added or
  // moved makes two lists unequal.
  const auto lines = [](const engine::LogCapture& capture) {
    std::vector<std::string> out;
    for (const engine::LogEntry& e : capture.entries()) out.push_back(e.text);
    return out;
  };
  // A seed other than that of the test above, so this test draws a different row of documents.
  testing_support::GameDataDocuments draw(20270103);
  int read = 0, refused = 0;
  std::string lastGood;  // the cache file's bytes after the last document that read
  for (int i = 0; i < 400; ++i) {
    std::string text = draw.Document();
    if (i % 2 == 1) text = draw.Mutate(std::move(text));
    const std::optional<boost::json::value> tree = engine::json::Parse(text);
    // The step takes a parsed tree, so texts that are not JSON have nothing to hand over. They
    // count neither as read nor as refused.
    if (!tree) continue;
    std::optional<velmora::GameDataDocument> expected;
    std::string printed;
    std::vector<std::string> expectedLog;
    {
      // The reference run has a capture of its own, and the block ends it before the next capture
      // starts. Each of the two lists compared below thus belongs to one run.
      engine::LogCapture capture;
      printed = engine::json::Serialize(*tree, engine::json::Numbers::KeepFractions);
      expected = velmora::ReadGameDataDocument(*tree);
      expectedLog = lines(capture);
    }
    engine::LogCapture capture;
    const velmora::DownloadedGameData got = velmora::CacheAndReadDownloadedGameData(*tree, file);
    // The printed text is checked for refused documents too: a refusal keeps the cache file as it
    // was, but the caller still gets the print.
    ASSERT_EQ(got.printed, printed) << "document " << i;
    // Both sides are optionals, and two empty ones are equal, so this also demands that the step
    // refuses exactly the documents that the plain reader refuses.
    ASSERT_TRUE(got.document == expected) << "document " << i << ": " << text;
    ASSERT_EQ(lines(capture), expectedLog) << "document " << i;
    // Only a document that reads replaces the file; a refused one leaves the last good copy.
    ASSERT_EQ(got.cached, expected.has_value()) << "document " << i;
    // Until the first document reads there is no file. The stream then does not open, bytes stays
    // empty, and it equals the lastGood that is still empty.
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first argument are needed: without them the line would
    // declare a function instead of a string.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The cache holds the print as UTF-16LE, so the expected bytes are the encoded text. They
    // change only when a document reads, and the check below then also covers the documents
    // refused after it.
    if (expected) lastGood = velmora::EncodeUtf16Le(printed);
    ASSERT_EQ(bytes, lastGood) << "document " << i;
    ++(expected ? read : refused);
  }
  // Many drawn documents are skipped or refused. These bounds make sure that both outcomes came up
  // often enough for the checks in the loop to matter.
  EXPECT_GT(read, 10);
  EXPECT_GT(refused, 50);

  // A whole catalogue; then a cache that cannot be written (a folder stands in its place) still gives the
  // records, and says so.
  const std::optional<boost::json::value> good = engine::json::Parse(bench_support::GameDataDocumentText({.items = 300}));
  ASSERT_TRUE(good);
  const std::optional<velmora::GameDataDocument> expected = velmora::ReadGameDataDocument(*good);
  ASSERT_TRUE(expected);
  EXPECT_EQ(velmora::CacheAndReadDownloadedGameData(*good, file).document, expected);
  const std::filesystem::path taken = dir / "taken";
  // The target is a folder with another folder inside. It cannot be opened as a file, and because
  // it is not empty a plain remove or a rename over it fails as well.
  std::filesystem::create_directories(taken / "inside");
  engine::LogCapture capture;
  const velmora::DownloadedGameData got = velmora::CacheAndReadDownloadedGameData(*good, taken);
  EXPECT_FALSE(got.cached);
  // The records come from the tree and not from the file, so a failed write must not cost the
  // caller the document.
  EXPECT_EQ(got.document, expected);
  EXPECT_FALSE(capture.entries().empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
