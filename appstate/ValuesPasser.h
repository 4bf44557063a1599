#pragma once
// The hub's shared state: one long-lived component that the menu, the story scenes, the cartoon viewer and
// the backend client pass values through. It owns the signed-in user, wraps the persisted values, turns the
// backend's JSON into records and offers a few small system services. The first one created wins; copies
// that arrive with later scenes remove their own object.
#include <boost/json/fwd.hpp>  // forward declarations only; the mapping bodies include the real headers
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "appstate/AnimationData.h"
#include "appstate/App.h"
#include "appstate/CategoryData.h"
#include "appstate/CourseItem.h"
#include "appstate/GameItem.h"
#include "appstate/UnsentActivityResult.h"
#include "appstate/User.h"
#include "engine/core/AppStatic.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Sprite;
}

namespace velmora {

class ValuesPasser : public engine::Component {
 public:
  // --- Fields, set by the scene or by the hub as it runs ---
  std::string appID;
  // 0: the menu lists every category; otherwise the menu opens that category at once.
  int32_t SelectedCategory = 0;
  // 0: portrait; otherwise landscape with the device's left side down.
  int32_t ExitOrientation = 0;
  int32_t ExitSceneNumber = 0;
  // Appended to every content address before it is opened.
  std::string Campain;
  User user;
  int32_t currentStageUnlock = 0;
  // Language texts by key; null reads as empty.
  std::shared_ptr<const boost::json::object> langHash;
  // The first item of the category opened last.
  std::string sampleUrl;
  int32_t showlink_count = 0;
  int32_t GameDataJsonVersion = 0;

  // --- Class-wide values, fresh with every app run ---
  static engine::AppStatic<engine::Ref<ValuesPasser>> Instance;
  // Catalogue item or TV video opened last; 0 for none.
  static engine::AppStatic<int32_t> LastAnimClick;
  // A cartoon address the menu opens at once instead of showing the catalogue; empty for none.
  static engine::AppStatic<std::string> instanceUrl;
  static engine::AppStatic<std::string> TvUrl;

  // What the menu shows when a merged user turns a developer switch on, linked with the other subsystems
  // (app/SubsystemLinks.cpp); unset, or without a menu, nothing shows.
  struct MenuSwitches {
    std::function<void()> enableCheat;
    std::function<void()> enableDebug;
  };
  static engine::AppStatic<MenuSwitches> menuSwitches;

  // Where "now" comes from for dated values; empty means the engine's wall clock. Tests set it.
  using UtcClock = std::function<std::chrono::system_clock::time_point()>;
  static engine::AppStatic<UtcClock> utcClock;

  // --- JSON to records. Each takes one parsed JSON object; std::nullopt (and a log line) when a required key
  // is missing or a strictly parsed value cannot be read, so no partial record ever reaches the caller. ---
  // Only GetCategory has a caller in the player; the others map the answers of the account, activity and
  // catalogue operations that no screen calls yet, for the screens that will read them (tests and fuzz use them).
  static std::optional<App> GetApp(const boost::json::value& json);
  static std::optional<Base> GetBase(const boost::json::value& json);
  // An empty group; reads nothing.
  static AppBaseUser GetBaseAppDataFromJson(const boost::json::value& json);
  static CourseItem GetCourseItemFromJson(const boost::json::value& json);
  static CourseLessonItem GetCourseLessonItemFromJson(const boost::json::value& json);
  static LessonActivityItem GetLessonActivityItemFromJson(const boost::json::value& json);
  static std::optional<GameItem> GetGame(const boost::json::value& json);
  static std::optional<LevelStar> GetLevelStar(const boost::json::value& json);
  // Merges into `user` and returns it; never nullptr, as every key is optional.
  User* GetUser(const boost::json::value& json);
  static UserActivity GetUserActivityFromJson(const boost::json::value& json);
  static std::optional<CategoryData> GetCategory(const boost::json::value& json);
  static std::optional<AnimationData> GetAnimation(const boost::json::value& json);

  // --- Persisted values ---
  // For the account screens that receive a token; none in this app yet.
  static void SetJWTToken(std::string_view token);
  static std::string GetJWTToken();
  // The queue below is for the games that report finished activities; none in this app yet.
  // Appends one result to the stored queue (oldest first).
  static void SetUnsentActivityResults(int32_t game_id, int32_t star, int32_t lvl, int32_t grade, int32_t category);
  // The stored queue; std::nullopt when it holds no entry.
  static std::optional<boost::json::array> GetUnsentActivityResultsJArr();
  static std::optional<std::vector<UnsentActivityResult>> GetUnsentActivityResults();
  // Removes every entry whose course, lesson and activity ids all match. Entries without those keys stay.
  static void RemoveUnsentActivityResult(int32_t courseID, int32_t lessonID, int32_t activityID);
  // The day, in the fixed zone UTC+3:30, as eight digits "yyyyMMdd".
  static std::string FirstOpenDateOf(std::chrono::system_clock::time_point utc);
  // Stores today's date under "first_open_date" unless a non-empty date is there already.
  static void StoreFirstOpenDateIfMissing();
  // The stored date, or today's when none is stored.
  static std::string GetFirstOpenDate();

  // --- Small services ---
  static std::string GetUniqueDeviceID();
  // For a control that copies a text; none in this app yet.
  static void CopyToClipboard(const std::string& text);
  // A picture of the whole decoded image, pivot at its centre, 100 pixels per unit; nullptr (and a log line)
  // when the text is not Base64 or the bytes are not a PNG or JPEG image. For the activity pictures; none yet.
  static std::shared_ptr<engine::Sprite> LoadSpriteFromBase64(std::string_view base64);
  // The string stored under `key` in langHash; no text when the key is missing or holds something else.
  // For screens with language texts; none in this app yet.
  std::optional<std::string> GetLanguageText(std::string_view key) const;
  // Counts calls; every tenth opens sampleUrl + Campain in the system's browser.
  void showlink();

 protected:
  void Awake() override;
};

}  // namespace velmora
