// The JSON-to-record half of ValuesPasser.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <string>

#include "appstate/JsonConversions.h"
#include "appstate/PrefsKeys.h"
#include "appstate/ValuesPasser.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/prefs/PrefsStore.h"

namespace velmora {
namespace {

using boost::json::value;

// Reads the keys of one mapping. The first required key that is missing, or that a strict conversion
// cannot read, marks the whole mapping as failed; later reads then only give defaults. Optional keys never
// fail it: a value of the wrong kind gives the conversion's default.
class Reader {
 public:
  // Only a reference to the JSON and a view of the name are kept, so both must outlive the Reader.
  // The mappings meet this by making it a local variable, with a string literal as the name.
  Reader(const value& json, std::string_view operation) : json_(json), operation_(operation) {}

  bool ok() const { return ok_; }
  bool Has(std::string_view key) const { return conv::Find(json_, key) != nullptr; }

  // Required keys.
  std::optional<std::string> Text(std::string_view key) {
    // Required means present: for Text, Trunc and TextList only a missing key fails the mapping,
    // and a value of the wrong kind gives whatever the conversion returns. Parse and ParseBool go
    // through Strict and also fail on a value that cannot be read.
    const value* v = Required(key);
    return v ? conv::Text(*v) : std::nullopt;
  }
  int32_t Trunc(std::string_view key) {
    const value* v = Required(key);
    return v ? conv::Trunc(*v) : 0;
  }
  int32_t Parse(std::string_view key) {
    const value* v = Required(key);
    return v ? Strict(key, conv::Parse(*v)) : 0;
  }
  bool ParseBool(std::string_view key) {
    const value* v = Required(key);
    return v ? Strict(key, conv::ParseBool(*v)) : false;
  }
  std::vector<std::string> TextList(std::string_view key) {
    const value* v = Required(key);
    return v ? conv::TextList(*v) : std::vector<std::string>{};
  }

  // Optional keys: a missing key leaves the field as it is; a value of the wrong kind gives the default.
  void Text(std::string_view key, std::optional<std::string>& field) const {
    // The field is assigned whenever the key is there, even if the conversion finds no text, so in
    // a merge such a value replaces the text held before.
    if (const value* v = conv::Find(json_, key)) field = conv::Text(*v);
  }
  void Trunc(std::string_view key, int32_t& field) const {
    if (const value* v = conv::Find(json_, key)) field = conv::Trunc(*v);
  }
  void Flag(std::string_view key, bool& field) const {
    if (const value* v = conv::Find(json_, key)) field = conv::Flag(*v);
  }
  // An optional key never fails the mapping: a value the strict conversion cannot read gives 0 and a
  // warning, and the other keys are still taken.
  void Parse(std::string_view key, int32_t& field) const {
    const value* v = conv::Find(json_, key);
    if (!v) return;
    // Calls the conversion directly instead of through Strict, because Strict would fail the whole
    // mapping.
    const std::optional<int32_t> parsed = conv::Parse(*v);
    if (!parsed) Warn(key, "cannot be read; 0 is taken");
    field = parsed.value_or(0);
  }
  // Each element of the array under `key` mapped by `map`, in order; empty when the key is missing.
  template <class T, class Map>
  std::vector<T> List(std::string_view key, Map map) const {
    std::vector<T> out;
    const value* v = conv::Find(json_, key);
    if (!v || !v->is_array()) return out;
    out.reserve(v->get_array().size());
    // Each element gives exactly one record, so the list is as long as the array. The mappings
    // passed in return plain records and have no way to reject an element.
    for (const value& item : v->get_array()) out.push_back(map(item));
    return out;
  }

 private:
  const value* Required(std::string_view key) {
    const value* v = conv::Find(json_, key);
    if (!v) Fail(key, "is missing");
    return v;
  }
  template <class T>
  T Strict(std::string_view key, std::optional<T> parsed) {
    if (!parsed) {
      Fail(key, "cannot be read");
      // This value only lets the caller's code run on; ok_ is false by now, so IfOk drops the
      // record that receives it.
      return T{};
    }
    return *parsed;
  }
  // Names the key only: values may be private (passwords, tokens).
  void Warn(std::string_view key, std::string_view why) const {
    engine::Debug::LogWarning("ValuesPasser." + std::string(operation_) + ": key \"" + std::string(key) + "\" " +
                              std::string(why));
  }
  void Fail(std::string_view key, std::string_view why) {
    // Only the first failure is logged. An empty object given to GetGame logs "id" alone, although
    // the eight keys after it are missing too. Reading goes on after a failure, so the order of
    // the reads decides which key is named.
    if (ok_) Warn(key, why);
    ok_ = false;
  }

  const value& json_;
  std::string_view operation_;
  bool ok_ = true;
};

// Must be called after the last read, since any required read can still clear ok_. Mappings that
// use only the optional readers return their record directly.
template <class T>
std::optional<T> IfOk(const Reader& r, T record) {
  if (!r.ok()) return std::nullopt;
  return record;
}

bool IsNumberOne(const value& v) {
  // The parser picks the kind from how the number is written, so 1 and 1.0 arrive as different
  // kinds and both count as one. The boolean true and the text "1" do not.
  switch (v.kind()) {
    case boost::json::kind::int64: return v.get_int64() == 1;
    case boost::json::kind::uint64: return v.get_uint64() == 1;
    case boost::json::kind::double_: return v.get_double() == 1.0;
    default: return false;
  }
}

// Shortest decimal text of a number, empty for zero; a value that is not a number counts as zero.
std::string EpisodeNumberText(const value& v) {
  // An episode number of 3 gives "3", while 0, 0.0 and the text "3" all give an empty string.
  switch (v.kind()) {
    case boost::json::kind::int64:
      return v.get_int64() == 0 ? std::string() : engine::json::NumberText(v.get_int64());
    case boost::json::kind::uint64: return v.get_uint64() == 0 ? std::string() : std::to_string(v.get_uint64());
    case boost::json::kind::double_: {
      const double d = v.get_double();
      return d == 0.0 ? std::string() : engine::json::NumberText(d);
    }
    default: return std::string();
  }
}

}  // namespace

// All five keys must be present, but none of them is read strictly, so only a missing key makes
// the result std::nullopt.
std::optional<App> ValuesPasser::GetApp(const value& json) {
  Reader r(json, "GetApp");
  App app;
  app.ID = r.Text("id");
  app.Version = r.Text("ver");
  app.ForceVersion = r.Trunc("force_ver");
  app.Title = r.Text("title");
  app.CustomTitles = r.TextList("custom_titles");
  return IfOk(r, std::move(app));
}

std::optional<Base> ValuesPasser::GetBase(const value& json) {
  Reader r(json, "GetBase");
  Base base;
  base.Grade = r.Text("grade");
  base.Categories = r.TextList("categories");
  return IfOk(r, std::move(base));
}

AppBaseUser ValuesPasser::GetBaseAppDataFromJson(const value&) { return AppBaseUser{}; }

// Uses only optional reads, so it returns a record for any input; keys that are missing leave the
// defaults of CourseItem. Lessons are mapped by GetCourseLessonItemFromJson, which maps its
// activities in the same way, so one call builds the whole tree.
CourseItem ValuesPasser::GetCourseItemFromJson(const value& json) {
  Reader r(json, "GetCourseItemFromJson");
  CourseItem item;
  r.Trunc("course_id", item.CourseID);
  r.Trunc("order", item.Order);
  r.Text("name", item.Name);
  r.Text("image_name", item.ImageName);
  r.Flag("is_locked", item.IsLocked);
  item.CourseLessons = r.List<CourseLessonItem>("course_lessons", GetCourseLessonItemFromJson);
  r.Flag("is_new", item.IsNew);
  return item;
}

CourseLessonItem ValuesPasser::GetCourseLessonItemFromJson(const value& json) {
  Reader r(json, "GetCourseLessonItemFromJson");
  CourseLessonItem item;
  r.Trunc("lesson_id", item.LessonID);
  r.Trunc("order", item.Order);
  r.Text("name", item.Name);
  r.Text("image_name", item.ImageName);
  r.Flag("is_locked", item.IsLocked);
  item.LessonActivities = r.List<LessonActivityItem>("lesson_activities", GetLessonActivityItemFromJson);
  r.Flag("is_new", item.IsNew);
  return item;
}

LessonActivityItem ValuesPasser::GetLessonActivityItemFromJson(const value& json) {
  Reader r(json, "GetLessonActivityItemFromJson");
  LessonActivityItem item;
  r.Trunc("activity_id", item.ActivityID);
  r.Trunc("order", item.Order);
  r.Text("name", item.Name);
  r.Text("image_base64", item.ImageBase64);
  r.Flag("is_active", item.IsActive);
  r.Trunc("target_stars", item.TargetStars);
  r.Trunc("gained_stars", item.GainedStars);
  r.Flag("is_new", item.IsNew);
  r.Text("orientation", item.Orientation);
  r.Flag("is_quiz", item.IsQuiz);
  r.Text("url", item.Url);
  return item;
}

// The numbers and isLandscape are read strictly, the texts only need to be present. One unreadable
// "level" therefore rejects the game even when the other keys are fine.
std::optional<GameItem> ValuesPasser::GetGame(const value& json) {
  Reader r(json, "GetGame");
  GameItem game;
  game.id = r.Parse("id");
  game.title = r.Text("title");
  game.url = r.Text("url");
  game.icon = r.Text("icon");
  game.thumbnail = r.Text("thumbnail");
  game.description = r.Text("description");
  game.isLandscape = r.ParseBool("isLandscape");
  game.targetstar = r.Parse("targetstar");
  game.level = r.Parse("level");
  return IfOk(r, std::move(game));
}

std::optional<LevelStar> ValuesPasser::GetLevelStar(const value& json) {
  Reader r(json, "GetLevelStar");
  LevelStar row;
  row.Level = r.Parse("lvl");
  row.Star = r.Parse("star");
  return IfOk(r, row);
}

// Merges into the member and returns its address, not a copy: the pointer is good only while this
// component lives, and a later merge changes what it shows.
User* ValuesPasser::GetUser(const value& json) {
  Reader r(json, "GetUser");
  // Every key is optional, so a merge never fails.
  r.Text("user_id", user.UserID);
  r.Text("device_id", user.DeviceID);
  r.Text("google_id", user.GoogleID);
  r.Text("username", user.Username);
  r.Text("mail", user.Mail);
  r.Text("pass", user.Pass);
  r.Parse("lvl", user.Level);
  // Without the key, the total stays as it was and the stored count is not looked at.
  if (r.Has("totalstar")) {
    r.Parse("totalstar", user.TotalStar);
    // The backend may lag behind the device: never report fewer stars than were stored here.
    const int stored = engine::Prefs::GetInt(prefs_keys::kUserStar, 0);
    // With 55 stored, a backend total of 40 becomes 55 and one of 60 stays 60. An unreadable total
    // was set to 0 just above and is raised to the stored count as well.
    if (stored > user.TotalStar) user.TotalStar = stored;
  }
  r.Flag("isNew", user.IsNew);
  r.Flag("CheatMode", user.CheatMode);
  // The flag may still be true from an earlier merge, so the key must be in this answer for the
  // switch to count as turned on.
  const bool cheatTurnedOn = r.Has("CheatMode") && user.CheatMode;
  r.Flag("DebugMode", user.DebugMode);
  const bool debugTurnedOn = r.Has("DebugMode") && user.DebugMode;
  r.Parse("gender", user.Gender);
  // Unlike the fields above, the list is not merged but replaced as a whole; an answer without
  // "activities" leaves it empty.
  user.UserActivities = r.List<UserActivity>("activities", GetUserActivityFromJson);

  // The switches only ever show their controls; a false never hides them.
  const MenuSwitches& menu = menuSwitches.get();
  // Called only after every field is merged, so a callback that looks at the user sees the
  // finished state. Each function may be unset, and calling an empty one would throw.
  if (cheatTurnedOn && menu.enableCheat) menu.enableCheat();
  if (debugTurnedOn && menu.enableDebug) menu.enableDebug();
  return &user;
}

// Here the key "star" fills TargetStars, whereas a lesson activity takes that field from
// "target_stars".
UserActivity ValuesPasser::GetUserActivityFromJson(const value& json) {
  Reader r(json, "GetUserActivityFromJson");
  UserActivity activity;
  r.Trunc("activity_id", activity.ActivityID);
  r.Trunc("star", activity.TargetStars);
  r.Trunc("gained_stars", activity.GainedStars);
  r.Trunc("LevelId", activity.LevelId);
  r.Trunc("Grade", activity.Grade);
  r.Trunc("Category", activity.Category);
  return activity;
}

std::optional<CategoryData> ValuesPasser::GetCategory(const value& json) {
  Reader r(json, "GetCategory");
  CategoryData category;
  auto store = std::make_shared<RecordStore>();
  category.id = r.Parse("id");
  category.title = store->Keep(r.Text("title"));
  category.icon = store->Keep(r.Text("img"));
  // The store that kept the texts travels with the record. This has to come after the last Keep,
  // because the local pointer is empty once moved from.
  category.keep.store = std::move(store);
  return IfOk(r, std::move(category));
}

std::optional<AnimationData> ValuesPasser::GetAnimation(const value& json) {
  Reader r(json, "GetAnimation");
  AnimationData item;
  auto store = std::make_shared<RecordStore>();
  item.id = r.Parse("id");
  item.title = store->Keep(r.Text("title"));
  item.icon = store->Keep(r.Text("img"));
  item.url = store->Keep(r.Text("url"));
  const value* haveChapter = conv::Find(json, "have_chapter");
  // A missing key and any value other than the number one both mean no chapters; neither fails the
  // mapping.
  item.HaveChapter = haveChapter && IsNumberOne(*haveChapter);
  // Set before the optional read so that the id serves as the default: id 12 without
  // "animation_id" gives 12, with 30 it gives 30. A value that cannot be read gives 0, not 12.
  item.animation_id = item.id;
  r.Parse("animation_id", item.animation_id);
  // Optional, so a missing number leaves the field alone. It needs the store and so must stay
  // ahead of the move below.
  if (const value* number = conv::Find(json, "number")) item.number = store->Keep(EpisodeNumberText(*number));
  item.keep.store = std::move(store);
  return IfOk(r, std::move(item));
}

}  // namespace velmora
