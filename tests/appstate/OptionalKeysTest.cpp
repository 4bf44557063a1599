// Optional keys never fail a mapping: a value of the wrong kind gives that field's default and every other
// field is taken as usual. One table over every record with optional keys, every such key and every kind
// of JSON value that its conversion does not accept.
#include <gtest/gtest.h>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "appstate/ValuesPasser.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JsonText.h"

namespace {

using velmora::ValuesPasser;
using Fields = std::map<std::string, std::string>;  // JSON key -> the field it fills, printed

std::string Print(const std::optional<std::string>& text) { return text ? "'" + *text + "'" : "<none>"; }
// The same output for the compact text type, so the table can compare fields without knowing how a
// record holds its text.
std::string Print(const velmora::RecordText& text) {
  return text ? "'" + std::string(*text) + "'" : "<none>";
}
std::string Print(int32_t n) { return std::to_string(n); }
// A separate overload is needed because a bool would otherwise promote to int and print as 1 or 0,
// which DefaultOf does not use.
std::string Print(bool b) { return b ? "true" : "false"; }
template <class T>
std::string Count(const std::vector<T>& list) {
  // Only the length is printed, so the comparison sees a lost list but not a change within its
  // elements.
  return std::to_string(list.size()) + " items";
}

// How a key's value is converted, which fixes the kinds it accepts and the default of the others.
enum class Kind { Text, Trunc, Parse, Flag, List, ChapterFlag, EpisodeNumber };

// One value of each JSON kind; a quoted number is the usual mistake of a server.
const std::vector<std::pair<const char*, const char*>>& JsonKinds() {
  // The numbers are all based on 7 and none of the samples is a default, so a value that is
  // wrongly accepted shows up as a difference.
  static const std::vector<std::pair<const char*, const char*>> kinds = {
      {"string", R"("7")"}, {"integer", "7"},  {"fraction", "7.5"}, {"boolean", "true"},
      {"null", "null"},     {"object", R"({"v":7})"}, {"array", "[7]"},
  };
  return kinds;
}

// Tells the test which kinds to skip, not what they convert to. A chapter flag accepts any number:
// 7 gives false, but by comparison with 1 and not because it was unreadable. Trunc and Parse
// differ only for a fraction, where 7.5 is cut by the first and refused by the second.
bool Accepts(Kind kind, const std::string& jsonKind) {
  switch (kind) {
    case Kind::Text: return jsonKind == "string";
    case Kind::Trunc:
    case Kind::ChapterFlag:
    case Kind::EpisodeNumber: return jsonKind == "integer" || jsonKind == "fraction";
    case Kind::Parse: return jsonKind == "integer";
    case Kind::Flag: return jsonKind == "boolean";
    case Kind::List: return jsonKind == "array";
  }
  // Reached only by a value outside the enum; it gives the function a result on every path.
  return false;
}

// The result is in the form that Print and Count produce, since it is compared with and written
// into a Fields map. Changing their output means changing these texts too.
std::string DefaultOf(Kind kind) {
  switch (kind) {
    case Kind::Text: return "<none>";
    case Kind::Trunc:
    case Kind::Parse: return "0";
    case Kind::Flag:
    case Kind::ChapterFlag: return "false";
    case Kind::List: return "0 items";
    case Kind::EpisodeNumber: return "''";  // not a number counts as zero, whose text is empty
  }
  return "";
}

// One row of the table: a mapping, a sample it accepts, its optional keys and a way to run it.
struct Record {
  const char* name;
  // Every optional key with a value that is not its default, so a key that falls back is seen.
  const char* complete;
  // A key listed here must also be a key in the map that the row's function returns; the test
  // stops if it is not.
  std::vector<std::pair<std::string, Kind>> optionalKeys;
  // The record's fields, or std::nullopt when the mapping failed.
  std::function<std::optional<Fields>(ValuesPasser&, const boost::json::value&)> map;
};

// The printed map is keyed by JSON name and not by member name, so the test can go from a key in
// the input straight to the field it should fill.
Fields CourseFields(const velmora::CourseItem& c) {
  return {{"course_id", Print(c.CourseID)},   {"order", Print(c.Order)},
          {"name", Print(c.Name)},            {"image_name", Print(c.ImageName)},
          {"is_locked", Print(c.IsLocked)},   {"course_lessons", Count(c.CourseLessons)},
          {"is_new", Print(c.IsNew)}};
}

Fields LessonFields(const velmora::CourseLessonItem& l) {
  return {{"lesson_id", Print(l.LessonID)},   {"order", Print(l.Order)},
          {"name", Print(l.Name)},            {"image_name", Print(l.ImageName)},
          {"is_locked", Print(l.IsLocked)},   {"lesson_activities", Count(l.LessonActivities)},
          {"is_new", Print(l.IsNew)}};
}

Fields ActivityFields(const velmora::LessonActivityItem& a) {
  return {{"activity_id", Print(a.ActivityID)},  {"order", Print(a.Order)},
          {"name", Print(a.Name)},               {"image_base64", Print(a.ImageBase64)},
          {"is_active", Print(a.IsActive)},      {"target_stars", Print(a.TargetStars)},
          {"gained_stars", Print(a.GainedStars)}, {"is_new", Print(a.IsNew)},
          {"orientation", Print(a.Orientation)}, {"is_quiz", Print(a.IsQuiz)},
          {"url", Print(a.Url)}};
}

// The star key prints TargetStars, the member it fills.
Fields UserActivityFields(const velmora::UserActivity& a) {
  return {{"activity_id", Print(a.ActivityID)}, {"star", Print(a.TargetStars)},
          {"gained_stars", Print(a.GainedStars)}, {"LevelId", Print(a.LevelId)},
          {"Grade", Print(a.Grade)},             {"Category", Print(a.Category)}};
}

Fields UserFields(const velmora::User& u) {
  return {{"user_id", Print(u.UserID)},     {"device_id", Print(u.DeviceID)},   {"google_id", Print(u.GoogleID)},
          {"username", Print(u.Username)},  {"mail", Print(u.Mail)},            {"pass", Print(u.Pass)},
          {"lvl", Print(u.Level)},          {"totalstar", Print(u.TotalStar)},  {"isNew", Print(u.IsNew)},
          {"gender", Print(u.Gender)},      {"CheatMode", Print(u.CheatMode)},  {"DebugMode", Print(u.DebugMode)},
          {"activities", Count(u.UserActivities)}};
}

// Also prints id, title, img and url, which are not optional, so a bad optional value that
// disturbs them is noticed.
Fields AnimationFields(const velmora::AnimationData& a) {
  return {{"id", Print(a.id)},       {"title", Print(a.title)},
          {"img", Print(a.icon)},    {"url", Print(a.url)},
          {"have_chapter", Print(a.HaveChapter)}, {"animation_id", Print(a.animation_id)},
          {"number", Print(a.number)}};
}

// A new optional key needs three entries to be covered: a non-default value in the sample, its
// kind in the list, and its field in the matching Fields function.
std::vector<Record> Records() {
  using K = Kind;
  return {
      {"GetCourseItemFromJson",
       R"({"course_id":9,"order":2,"name":"Letters","image_name":"l.png","is_locked":true,)"
       R"("course_lessons":[{"lesson_id":1}],"is_new":true})",
       {{"course_id", K::Trunc}, {"order", K::Trunc}, {"name", K::Text}, {"image_name", K::Text},
        {"is_locked", K::Flag}, {"course_lessons", K::List}, {"is_new", K::Flag}},
       [](ValuesPasser&, const auto& j) {
         // This mapping cannot fail, so its result is wrapped to fit the signature shared with
         // those that can.
         return std::optional(CourseFields(ValuesPasser::GetCourseItemFromJson(j)));
       }},
      {"GetCourseLessonItemFromJson",
       R"({"lesson_id":4,"order":3,"name":"A","image_name":"a.png","is_locked":true,)"
       R"("lesson_activities":[{"activity_id":1}],"is_new":true})",
       {{"lesson_id", K::Trunc}, {"order", K::Trunc}, {"name", K::Text}, {"image_name", K::Text},
        {"is_locked", K::Flag}, {"lesson_activities", K::List}, {"is_new", K::Flag}},
       [](ValuesPasser&, const auto& j) {
         return std::optional(LessonFields(ValuesPasser::GetCourseLessonItemFromJson(j)));
       }},
      {"GetLessonActivityItemFromJson",
       R"({"activity_id":4,"order":2,"name":"Count","image_base64":"AAAA","is_active":true,"target_stars":3,)"
       R"("gained_stars":2,"is_new":true,"orientation":"landscape","is_quiz":true,"url":"https://t.test/a"})",
       {{"activity_id", K::Trunc}, {"order", K::Trunc}, {"name", K::Text}, {"image_base64", K::Text},
        {"is_active", K::Flag}, {"target_stars", K::Trunc}, {"gained_stars", K::Trunc}, {"is_new", K::Flag},
        {"orientation", K::Text}, {"is_quiz", K::Flag}, {"url", K::Text}},
       [](ValuesPasser&, const auto& j) {
         return std::optional(ActivityFields(ValuesPasser::GetLessonActivityItemFromJson(j)));
       }},
      {"GetUserActivityFromJson",
       R"({"activity_id":11,"star":7,"gained_stars":5,"LevelId":2,"Grade":3,"Category":4})",
       {{"activity_id", K::Trunc}, {"star", K::Trunc}, {"gained_stars", K::Trunc}, {"LevelId", K::Trunc},
        {"Grade", K::Trunc}, {"Category", K::Trunc}},
       [](ValuesPasser&, const auto& j) {
         return std::optional(UserActivityFields(ValuesPasser::GetUserActivityFromJson(j)));
       }},
      {"GetUser",
       R"({"user_id":"u1","device_id":"d1","google_id":"g1","username":"Sara","mail":"s@x.test","pass":"pw",)"
       R"("lvl":4,"totalstar":30,"isNew":true,"gender":2,"CheatMode":true,"DebugMode":true,)"
       R"("activities":[{"activity_id":3}]})",
       {{"user_id", K::Text}, {"device_id", K::Text}, {"google_id", K::Text}, {"username", K::Text},
        {"mail", K::Text}, {"pass", K::Text}, {"lvl", K::Parse}, {"totalstar", K::Parse}, {"isNew", K::Flag},
        {"gender", K::Parse}, {"CheatMode", K::Flag}, {"DebugMode", K::Flag}, {"activities", K::List}},
       [](ValuesPasser& state, const auto& j) -> std::optional<Fields> {
         state.user = velmora::User{};  // each merge starts from a fresh user
         // GetUser is called on the component and not statically, because it merges into
         // state->user. A null result means that the mapping failed.
         const velmora::User* u = state.GetUser(j);
         return u ? std::optional(UserFields(*u)) : std::nullopt;
       }},
      {"GetAnimation",
       R"({"id":5,"title":"Fox","img":"fox.png","url":"u","have_chapter":1,"animation_id":90,"number":3})",
       {{"have_chapter", K::ChapterFlag}, {"animation_id", K::Parse}, {"number", K::EpisodeNumber}},
       [](ValuesPasser&, const auto& j) -> std::optional<Fields> {
         const auto item = ValuesPasser::GetAnimation(j);
         return item ? std::optional(AnimationFields(*item)) : std::nullopt;
       }},
  };
}

// Supplies the live component that GetUser needs; the other rows take it and ignore it.
class OptionalKeys : public testing_support::EngineTest {
 protected:
  void SetUp() override { state = engine::GameObject::Create("state")->AddComponent<ValuesPasser>(); }
  ValuesPasser* state = nullptr;
};

// Runs every record, optional key and refused kind, changing one value at a time. The fields must
// equal those of the complete object except for the one under test.
TEST_F(OptionalKeys, AValueOfTheWrongKindGivesTheDefaultAndKeepsEveryOtherField) {
  for (const Record& record : Records()) {
    const boost::json::value complete = hub_tests::Json(record.complete);
    // Taken once per record and used as the reference for all its keys.
    const std::optional<Fields> baseline = record.map(*state, complete);
    ASSERT_TRUE(baseline) << record.name;
    for (const auto& [key, kind] : record.optionalKeys) {
      ASSERT_TRUE(baseline->count(key)) << record.name << " " << key;
      // If the sample held the default, a fallback could not be told from a value that was simply
      // kept.
      ASSERT_NE(baseline->at(key), DefaultOf(kind)) << record.name << ": the complete object must not hold the "
                                                    << "default under " << key;
      for (const auto& [jsonKind, text] : JsonKinds()) {
        if (Accepts(kind, jsonKind)) continue;
        SCOPED_TRACE(std::string(record.name) + " \"" + key + "\": " + text + " (" + jsonKind + ")");
        // Copied from the complete object each time, so wrong values do not pile up.
        boost::json::value wrong = complete;
        wrong.as_object()[key] = hub_tests::Json(text);
        const std::optional<Fields> fields = record.map(*state, wrong);
        ASSERT_TRUE(fields) << "the whole record was refused";
        // Comparing whole maps checks the fallback and the untouched fields together. With
        // animation_id set to "7", the expected map has "0" there instead of "90", while id stays
        // "5" and number stays '3'.
        Fields expected = *baseline;
        expected[key] = DefaultOf(kind);
        EXPECT_EQ(*fields, expected);
      }
    }
  }
}

// The same marker text stands in both pass and lvl, so the log must name the key that failed
// without repeating either value.
TEST_F(OptionalKeys, AStrictlyParsedOptionalKeyThatCannotBeReadIsLoggedByNameOnly) {
  engine::LogCapture log;
  // The unreadable lvl must not refuse the user, and the log checks below mean something only if
  // the merge ran.
  ASSERT_NE(state->GetUser(hub_tests::Json(R"({"pass":"hush-42","lvl":"hush-42"})")), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"lvl\""));
  EXPECT_FALSE(log.Contains("hush-42"));
}

// The quoted "70" cannot be read as a count, and the result must be the stored 55, neither 70 nor
// 0.
TEST_F(OptionalKeys, AQuotedStarCountStillCannotLowerTheStoredStars) {
  // Stored before the merge, because GetUser is what brings the saved count into the user.
  engine::Prefs::SetInt("orvanta_userstar", 55);
  ASSERT_NE(state->GetUser(hub_tests::Json(R"({"totalstar":"70"})")), nullptr);
  EXPECT_EQ(state->user.TotalStar, 55);
}

}  // namespace
