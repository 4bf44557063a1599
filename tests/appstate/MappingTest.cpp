/*
 * Feeds small JSON texts to the static mapping functions of ValuesPasser and checks the records
 * that come back. Two styles of mapping are covered: those with required keys return an optional
 * that is empty on failure, and the course and activity ones return a record with defaults for
 * what they could not read. A table drives the missing-key checks, a parameterized suite covers
 * the optional keys of an animation, and single tests fix number truncation, strict parsing and
 * array order. Each case builds its own input, so no order of tests is needed.
 */
#include <gtest/gtest.h>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <functional>
#include <string>
#include <vector>

#include "appstate/ValuesPasser.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "tests/support/CaseName.h"
#include "tests/support/JsonText.h"

namespace {

using velmora::ValuesPasser;
using Text = std::optional<std::string>;

using hub_tests::Json;

// One mapping with required keys: a complete object it accepts, and the keys whose absence must fail it.
struct RequiredCase {
  const char* operation;
  const char* complete;
  // Each key is removed from its own copy of the complete object, so exactly one key is absent at
  // a time.
  std::vector<std::string> requiredKeys;
  // Reduces mappings with different record types to one yes or no, so a single loop can run them.
  std::function<bool(const boost::json::value&)> mapsToRecord;
};

// GetAnimation's text also holds have_chapter and number, which are left out of its key list
// because their absence does not fail the mapping.
std::vector<RequiredCase> RequiredCases() {
  return {
      {"GetApp", R"({"id":"a1","ver":"2.0","force_ver":3,"title":"T","custom_titles":["x"]})",
       {"id", "ver", "force_ver", "title", "custom_titles"},
       [](const auto& j) { return ValuesPasser::GetApp(j).has_value(); }},
      {"GetBase", R"({"grade":"g1","categories":["c"]})", {"grade", "categories"},
       [](const auto& j) { return ValuesPasser::GetBase(j).has_value(); }},
      {"GetGame",
       R"({"id":4,"title":"t","url":"u","icon":"i","thumbnail":"th","description":"d","isLandscape":false,)"
       R"("targetstar":3,"level":2})",
       {"id", "title", "url", "icon", "thumbnail", "description", "isLandscape", "targetstar", "level"},
       [](const auto& j) { return ValuesPasser::GetGame(j).has_value(); }},
      {"GetLevelStar", R"({"lvl":1,"star":10})", {"lvl", "star"},
       [](const auto& j) { return ValuesPasser::GetLevelStar(j).has_value(); }},
      {"GetCategory", R"({"id":7,"title":"t","img":"i.png"})", {"id", "title", "img"},
       [](const auto& j) { return ValuesPasser::GetCategory(j).has_value(); }},
      {"GetAnimation", R"({"id":5,"title":"t","img":"i.png","url":"u","have_chapter":1,"number":2})",
       {"id", "title", "img", "url"}, [](const auto& j) { return ValuesPasser::GetAnimation(j).has_value(); }},
  };
}

// The complete object must map first; otherwise the failures below could come from a bad sample
// and not from the removed key.
TEST(RequiredKeys, EachMissingKeyFailsTheWholeMappingAndIsLogged) {
  for (const RequiredCase& c : RequiredCases()) {
    SCOPED_TRACE(c.operation);
    const boost::json::value complete = Json(c.complete);
    EXPECT_TRUE(c.mapsToRecord(complete));
    for (const std::string& key : c.requiredKeys) {
      // A deep copy, so the erase leaves the complete object whole for the next key.
      boost::json::value missing = complete;
      missing.as_object().erase(key);
      // Made anew for each key and before the mapping call, so a warning about an earlier key
      // cannot satisfy this check.
      engine::LogCapture log;
      EXPECT_FALSE(c.mapsToRecord(missing)) << "without " << key;
      // The key is searched with its quotes, so "id" is not found inside a longer name.
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"" + key + "\"")) << key;
    }
    // Not an object at all: nothing to read, so required keys are missing.
    EXPECT_FALSE(c.mapsToRecord(Json("[]")));
  }
}

// For GetApp a required key only has to be present. A number as id or a null ver gives no text,
// the quoted "9" gives 0 and a string in place of the title list gives an empty list, yet the
// record is still returned.
TEST(RequiredKeys, WrongKindsGiveDefaultsExceptWhereTheConversionIsStrict) {
  auto app = ValuesPasser::GetApp(Json(R"({"id":1,"ver":null,"force_ver":"9","title":"T","custom_titles":"x"})"));
  ASSERT_TRUE(app);
  EXPECT_EQ(app->ID, std::nullopt);
  EXPECT_EQ(app->Version, std::nullopt);
  EXPECT_EQ(app->ForceVersion, 0);
  EXPECT_EQ(app->Title, Text("T"));
  EXPECT_TRUE(app->CustomTitles.empty());
}

TEST(Mappings, AppAndBaseTakeEveryField) {
  auto app = ValuesPasser::GetApp(
      Json(R"({"id":"a1","ver":"2.0","force_ver":3.7,"title":"T","custom_titles":["x","y"]})"));
  ASSERT_TRUE(app);
  EXPECT_EQ(app->ID, Text("a1"));
  EXPECT_EQ(app->Version, Text("2.0"));
  // 3.7 is cut to 3, not rounded to 4.
  EXPECT_EQ(app->ForceVersion, 3);
  EXPECT_EQ(app->CustomTitles, (std::vector<std::string>{"x", "y"}));

  // The categories are given as c2, c1 to show that the mapping keeps the array order and does not
  // sort.
  auto base = ValuesPasser::GetBase(Json(R"({"grade":"g1","categories":["c2","c1"]})"));
  ASSERT_TRUE(base);
  EXPECT_EQ(base->Grade, Text("g1"));
  EXPECT_EQ(base->Categories, (std::vector<std::string>{"c2", "c1"}));

  // The inner app lacks most of its required keys, so none of it is taken, not even the id "x"
  // that is present. The outer mapping still returns a group, with a default App and no bases.
  const velmora::AppBaseUser group = ValuesPasser::GetBaseAppDataFromJson(Json(R"({"app":{"id":"x"}})"));
  EXPECT_EQ(group.App.ID, std::nullopt);
  EXPECT_TRUE(group.Bases.empty());
}

// GetGame is stricter than GetApp: a present key of the wrong kind refuses the whole record.
TEST(Mappings, GameTakesStrictIdsAndABooleanOrientation) {
  // An unfinished object that ends in a comma; each case appends the last three keys and the
  // closing brace.
  const std::string head = R"({"id":4,"title":"t","url":"u","icon":"i","thumbnail":"th","description":"d",)";
  auto game = ValuesPasser::GetGame(Json(head + R"("isLandscape":true,"targetstar":3,"level":2})"));
  ASSERT_TRUE(game);
  EXPECT_EQ(game->id, 4);
  EXPECT_EQ(game->title, Text("t"));
  EXPECT_EQ(game->url, Text("u"));
  EXPECT_EQ(game->icon, Text("i"));
  EXPECT_EQ(game->thumbnail, Text("th"));
  EXPECT_EQ(game->description, Text("d"));
  EXPECT_TRUE(game->isLandscape);
  EXPECT_EQ(game->targetstar, 3);
  EXPECT_EQ(game->level, 2);

  // Three refusals, each with one bad value: a quoted boolean, a quoted number and a fraction. The
  // 2.5 is not cut to 2, unlike force_ver above.
  EXPECT_FALSE(ValuesPasser::GetGame(Json(head + R"("isLandscape":"true","targetstar":3,"level":2})")));
  EXPECT_FALSE(ValuesPasser::GetGame(Json(head + R"("isLandscape":true,"targetstar":"3","level":2})")));
  EXPECT_FALSE(ValuesPasser::GetGame(Json(head + R"("isLandscape":true,"targetstar":3,"level":2.5})")));
}

// Both mappings refuse a quoted number, so "120" and "7" fail the record although their digits are
// valid.
TEST(Mappings, LevelStarAndCategoryParseTheirIds) {
  auto row = ValuesPasser::GetLevelStar(Json(R"({"lvl":3,"star":120})"));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->Level, 3);
  EXPECT_EQ(row->Star, 120);
  EXPECT_FALSE(ValuesPasser::GetLevelStar(Json(R"({"lvl":3,"star":"120"})")));

  auto category = ValuesPasser::GetCategory(Json(R"({"id":7,"title":"Songs","img":"songs.png"})"));
  ASSERT_TRUE(category);
  EXPECT_EQ(category->id, 7);
  EXPECT_EQ(category->title, Text("Songs"));
  // The img key fills the field named icon.
  EXPECT_EQ(category->icon, Text("songs.png"));
  EXPECT_FALSE(ValuesPasser::GetCategory(Json(R"({"id":"7","title":"Songs","img":"songs.png"})")));
}

struct AnimationCase {
  // Starts with a comma when not empty, because the test pastes it after the last key and then
  // closes the object.
  const char* extra;  // keys added to a complete item with id 5
  bool haveChapter;
  int32_t animationId;
  // No value means the key was absent; an empty text means it was present but zero or not a
  // number.
  Text number;
  // A friend in the class is found by argument-dependent lookup, which is how GoogleTest picks it
  // up to print the parameter.
  friend void PrintTo(const AnimationCase& c, std::ostream* os) { *os << hub_tests::CaseName(c.extra); }
};

class AnimationMapping : public ::testing::TestWithParam<AnimationCase> {};

// Without animation_id the list id falls back to the item's own id, 5. The chapter flag is true
// only for a number equal to 1, so 1.0 sets it while 2 and the boolean true do not. A number
// becomes text: 2.5 gives "2.5", but 0 gives an empty text.
TEST_P(AnimationMapping, ReadsChapterFlagListIdAndEpisodeNumber) {
  const AnimationCase& c = GetParam();
  auto item = ValuesPasser::GetAnimation(
      Json(std::string(R"({"id":5,"title":"Fox","img":"fox.png","url":"https://t.test/fox")") + c.extra + "}"));
  ASSERT_TRUE(item) << c.extra;
  EXPECT_EQ(item->id, 5);
  EXPECT_EQ(item->title, Text("Fox"));
  EXPECT_EQ(item->icon, Text("fox.png"));
  EXPECT_EQ(item->url, Text("https://t.test/fox"));
  EXPECT_EQ(item->HaveChapter, c.haveChapter) << c.extra;
  EXPECT_EQ(item->animation_id, c.animationId) << c.extra;
  EXPECT_EQ(item->number, c.number) << c.extra;
  EXPECT_TRUE(item->AnimatioChapternData.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationMapping,
    ::testing::Values(AnimationCase{"", false, 5, std::nullopt},
                      AnimationCase{R"(,"have_chapter":1)", true, 5, std::nullopt},
                      AnimationCase{R"(,"have_chapter":1.0)", true, 5, std::nullopt},
                      AnimationCase{R"(,"have_chapter":2)", false, 5, std::nullopt},
                      AnimationCase{R"(,"have_chapter":true)", false, 5, std::nullopt},
                      AnimationCase{R"(,"animation_id":90)", false, 90, std::nullopt},
                      AnimationCase{R"(,"number":3)", false, 5, Text("3")},
                      AnimationCase{R"(,"number":2.5)", false, 5, Text("2.5")},
                      AnimationCase{R"(,"number":0)", false, 5, Text("")},
                      AnimationCase{R"(,"number":"x")", false, 5, Text("")}));

// A quoted list id is not treated like an absent one: it gives 0, not the fallback to the item's
// id 5, and it is logged. The item itself survives.
TEST(Mappings, AnimationWithAQuotedListIdKeepsTheItemWithListIdZero) {
  engine::LogCapture log;
  auto item = ValuesPasser::GetAnimation(Json(R"({"id":5,"title":"t","img":"i","url":"u","animation_id":"90"})"));
  ASSERT_TRUE(item);
  EXPECT_EQ(item->id, 5);
  EXPECT_EQ(item->url, Text("u"));
  EXPECT_EQ(item->animation_id, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"animation_id\""));
}

TEST(Mappings, CourseNestsLessonsAndActivitiesInArrayOrder) {
  // The order is the last digit of the id, so activity 23 gets order 3.
  auto activity = [](int id) {
    return R"({"activity_id":)" + std::to_string(id) + R"(,"order":)" + std::to_string(id % 10) + "}";
  };
  // Lesson 2 lists activities 23, 21, 22, whose orders are 3, 1, 2. Sorting by id or by order
  // would therefore change the sequence and be noticed.
  auto lesson = [&](int id) {
    return R"({"lesson_id":)" + std::to_string(id) + R"(,"lesson_activities":[)" + activity(id * 10 + 3) + "," +
           activity(id * 10 + 1) + "," + activity(id * 10 + 2) + "]}";
  };
  const velmora::CourseItem course = ValuesPasser::GetCourseItemFromJson(
      Json(R"({"course_id":9,"name":"Letters","is_locked":true,"course_lessons":[)" + lesson(2) + "," + lesson(1) +
           "]}"));
  EXPECT_EQ(course.CourseID, 9);
  EXPECT_EQ(course.Name, Text("Letters"));
  EXPECT_TRUE(course.IsLocked);
  // The is_new and image_name keys are absent, which gives false and no text.
  EXPECT_FALSE(course.IsNew);
  EXPECT_EQ(course.ImageName, std::nullopt);
  ASSERT_EQ(course.CourseLessons.size(), 2u);
  EXPECT_EQ(course.CourseLessons[0].LessonID, 2);
  EXPECT_EQ(course.CourseLessons[1].LessonID, 1);
  for (const auto& l : course.CourseLessons) {
    // Must stop the test on a wrong size, since the lines below index three elements.
    ASSERT_EQ(l.LessonActivities.size(), 3u);
    EXPECT_EQ(l.LessonActivities[0].ActivityID, l.LessonID * 10 + 3);
    EXPECT_EQ(l.LessonActivities[1].ActivityID, l.LessonID * 10 + 1);
    EXPECT_EQ(l.LessonActivities[2].ActivityID, l.LessonID * 10 + 2);
    EXPECT_EQ(l.LessonActivities[0].Order, 3);
  }
}

TEST(Mappings, LessonActivityTakesEveryFieldAndWrongKindsGiveDefaults) {
  const velmora::LessonActivityItem a = ValuesPasser::GetLessonActivityItemFromJson(
      Json(R"({"activity_id":4,"order":2,"name":"Count","image_base64":"AAAA","is_active":true,)"
           R"("target_stars":3,"gained_stars":-7.9,"is_new":true,"orientation":"landscape","is_quiz":true,)"
           R"("url":"https://t.test/a"})"));
  EXPECT_EQ(a.ActivityID, 4);
  EXPECT_EQ(a.Order, 2);
  EXPECT_EQ(a.Name, Text("Count"));
  EXPECT_EQ(a.ImageBase64, Text("AAAA"));
  EXPECT_TRUE(a.IsActive);
  EXPECT_EQ(a.TargetStars, 3);
  // Truncation goes toward zero: -7.9 gives -7, where rounding down would give -8.
  EXPECT_EQ(a.GainedStars, -7);
  EXPECT_TRUE(a.IsNew);
  EXPECT_EQ(a.Orientation, Text("landscape"));
  EXPECT_TRUE(a.IsQuiz);
  EXPECT_EQ(a.Url, Text("https://t.test/a"));

  // No conversion between kinds takes place: "4" is not read as 4, 5 does not become a text, and
  // neither "true" nor 1 counts as a boolean.
  const velmora::LessonActivityItem wrong = ValuesPasser::GetLessonActivityItemFromJson(
      Json(R"({"activity_id":"4","name":5,"is_active":"true","is_quiz":1})"));
  EXPECT_EQ(wrong.ActivityID, 0);
  EXPECT_EQ(wrong.Name, std::nullopt);
  EXPECT_FALSE(wrong.IsActive);
  EXPECT_FALSE(wrong.IsQuiz);

  // A list of the wrong kind becomes empty without stopping the keys after it.
  const velmora::CourseLessonItem lesson =
      ValuesPasser::GetCourseLessonItemFromJson(Json(R"({"lesson_activities":"none","is_new":true})"));
  EXPECT_TRUE(lesson.LessonActivities.empty());
  EXPECT_TRUE(lesson.IsNew);
}

// This mapping has no required keys, so an empty object still gives a record.
TEST(Mappings, UserActivityOnAnEmptyObjectIsAllZeroAndTruncatesOtherwise) {
  const velmora::UserActivity empty = ValuesPasser::GetUserActivityFromJson(Json("{}"));
  EXPECT_EQ(empty.ActivityID, 0);
  EXPECT_EQ(empty.TargetStars, 0);
  EXPECT_EQ(empty.GainedStars, 0);
  EXPECT_EQ(empty.LevelId, 0);
  EXPECT_EQ(empty.Grade, 0);
  EXPECT_EQ(empty.Category, 0);

  const velmora::UserActivity full = ValuesPasser::GetUserActivityFromJson(
      Json(R"({"activity_id":11,"star":7.9,"gained_stars":-7.9,"LevelId":2,"Grade":3,"Category":4})"));
  EXPECT_EQ(full.ActivityID, 11);
  // TargetStars is filled from the key star, not from target_stars as in the lesson activity
  // mapping.
  EXPECT_EQ(full.TargetStars, 7);
  EXPECT_EQ(full.GainedStars, -7);
  EXPECT_EQ(full.LevelId, 2);
  EXPECT_EQ(full.Grade, 3);
  EXPECT_EQ(full.Category, 4);
}

}  // namespace
