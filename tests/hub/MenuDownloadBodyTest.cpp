// The downloaded body as the menu takes it: unescaped and read on a worker, then cached. Every kind of body
// ends as the backend client's tree would have made it end: not JSON fails the download, JSON that is no
// game data keeps the last good copy, a catalogue shows and is cached in the printer's form.
#include <boost/json/value.hpp>

#include "appstate/GameDataFile.h"
#include "appstate/PrefsKeys.h"
#include "appstate/Unescape.h"
#include "engine/core/DataFiles.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "hub/GameDataReader.h"
#include "tests/hub/MenuFixture.h"

namespace {

using namespace menu_test;

enum class Ends { Failed, KeepsTheLastCopy, Shown };

struct BodyCase {
  std::string name;
  std::string body;
  Ends ends;
  friend void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }
};

const std::string kDoc = Document({It(1, {3}, {1}), It(2, {3, 5}, {2, 1})});
const std::string kCachedDoc = Document({It(9, {3}, {1})}, 0, "cached");

// The document as a server may send it: indented, a Persian title and every "/" escaped.
std::string WireForm() {
  std::string body = Document({It(1, {3}, {1})});
  for (size_t at = 0; (at = body.find("/", at)) != std::string::npos; at += 2) body.replace(at, 1, "\\/");
  const std::string title = "\"title\":\"item\"";
  body.replace(body.find(title), title.size(), "\"title\":\"\\u06a9\\u062A\\u0627\\u0628\"");
  for (size_t at = 0; (at = body.find(",", at)) != std::string::npos; at += 3) body.replace(at, 1, ",\n ");
  return "\n" + body + "\n";
}

class DownloadBodies : public MenuTest, public testing::WithParamInterface<BodyCase> {};

TEST_P(DownloadBodies, EndAsTheTreeOfTheSameBodyWould) {
  const BodyCase& c = GetParam();
  // Today's verdict, from the backend client's own parse of the same body.
  const std::shared_ptr<const boost::json::value> tree = velmora::ParseResponseText(c.body);
  ASSERT_EQ(tree == nullptr, c.ends == Ends::Failed);
  if (tree) {
    ASSERT_EQ(velmora::ReadGameDataDocument(*tree).has_value(), c.ends == Ends::Shown);
  }

  engine::Prefs::SetInt(velmora::prefs_keys::kGameDataJsonVersion, 6);
  ASSERT_TRUE(velmora::WriteGameDataCache(kCachedDoc));
  const std::optional<std::string> before = engine::ReadDataFile(velmora::GameDataCacheFile(), 1 << 20);
  AnswerHub(c.body, 7);
  engine::LogCapture log;
  LoadMenu();
  ASSERT_TRUE(RunUntil([&] { return Shown("MenuCanvas/FailUI") || analytics->Count("GetJsonData_success") > 0; }, 5.0));
  StepFrames(2);

  // The records' readers never say the text is not JSON: the tree path never did.
  EXPECT_FALSE(log.Contains("Game data: the text is not JSON"));
  switch (c.ends) {
    case Ends::Failed:
      EXPECT_TRUE(Shown("MenuCanvas/FailUI"));
      EXPECT_EQ(analytics->Count("GetJsonData_fail"), 1);
      EXPECT_EQ(analytics->Count("GetJsonData_success"), 0);
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Menu: the game-data download failed: the answer is not JSON"));
      break;
    case Ends::KeepsTheLastCopy:
      EXPECT_FALSE(Shown("MenuCanvas/FailUI"));
      EXPECT_EQ(analytics->Count("GetJsonData_fail"), 0);
      ASSERT_EQ(menu().JsonData.Animations.size(), 1u);
      EXPECT_EQ(menu().JsonData.Animations[0].id, 9);
      EXPECT_EQ(menu().jsondatastr, kCachedDoc);
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cannot be read; the cached catalogue stays"));
      break;
    case Ends::Shown: {
      EXPECT_FALSE(Shown("MenuCanvas/FailUI"));
      EXPECT_EQ(menu().JsonData.Animations, velmora::ReadGameDataDocument(*tree)->animations);
      ASSERT_TRUE(StepUntilRealTime(
          [&] { return engine::Prefs::GetInt(velmora::prefs_keys::kGameDataJsonVersion) == 7; }));
      const std::string printed = engine::json::Serialize(*tree, engine::json::Numbers::KeepFractions);
      EXPECT_EQ(velmora::ReadGameDataCache(), printed);
      EXPECT_EQ(menu().jsondatastr, printed);
      return;
    }
  }
  // Neither the copy nor its version moved.
  EXPECT_EQ(engine::Prefs::GetInt(velmora::prefs_keys::kGameDataJsonVersion), 6);
  EXPECT_EQ(engine::ReadDataFile(velmora::GameDataCacheFile(), 1 << 20), before);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, DownloadBodies,
    testing::Values(BodyCase{"AWebPage", "<html><body>busy</body></html>", Ends::Failed},
                    BodyCase{"Nothing", "", Ends::Failed},
                    BodyCase{"CutOffHalfway", kDoc.substr(0, kDoc.size() / 2), Ends::Failed},
                    BodyCase{"BracesAroundWhatIsNotJson", "{\"campain\":\"c\",}", Ends::Failed},
                    BodyCase{"AnArray", "[1,2]", Ends::KeepsTheLastCopy},
                    BodyCase{"AnObjectWithoutItems", "{\"campain\":\"c\",\"selected_category\":0}",
                             Ends::KeepsTheLastCopy},
                    BodyCase{"TheCompactDocument", kDoc, Ends::Shown},
                    BodyCase{"IndentedWithEscapes", WireForm(), Ends::Shown}),
    ByName());

}  // namespace
