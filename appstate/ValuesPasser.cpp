/*
 * Decides which ValuesPasser component becomes the shared one and wraps the values kept through
 * engine::Prefs: a token, the first-open date and a queue of unsent results. The queue is stored
 * as the text of one JSON array and has no copy in memory: each operation parses the whole text,
 * and those that change it write the whole array back. Both date functions that need today's date
 * take the time from UtcNow, which asks utcClock first. The remaining methods pass requests to the
 * platform services, build sprites or look up language texts, and the function at the end binds
 * fields and showlink to their scene names.
 */
#include "appstate/ValuesPasser.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstdio>

#include "appstate/Base64.h"
#include "appstate/JsonConversions.h"
#include "appstate/PrefsKeys.h"
#include "appstate/Registrations.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scenefile/Registry.h"
#include "engine/time/WallClock.h"
#include "platform/Services.h"

namespace velmora {

engine::AppStatic<engine::Ref<ValuesPasser>> ValuesPasser::Instance;
engine::AppStatic<int32_t> ValuesPasser::LastAnimClick{0};
engine::AppStatic<std::string> ValuesPasser::instanceUrl;
engine::AppStatic<std::string> ValuesPasser::TvUrl;
engine::AppStatic<ValuesPasser::MenuSwitches> ValuesPasser::menuSwitches;
engine::AppStatic<ValuesPasser::UtcClock> ValuesPasser::utcClock;

namespace {

constexpr int kShowlinkPeriod = 10;

// The stored queue as an array. Absent or empty text is an empty queue; damaged text is logged and read as
// empty too, so no queue operation fails on it.
boost::json::array ReadQueue() {
  const std::string text = engine::Prefs::GetString(prefs_keys::kUnsentActivityResults);
  if (text.empty()) return {};
  std::optional<boost::json::value> parsed = engine::json::Parse(text);
  // Valid JSON of another kind, such as an object, counts as damaged too. Reading leaves the
  // stored text alone; it is replaced only when a caller writes the queue.
  if (!parsed || !parsed->is_array()) {
    engine::Debug::LogWarning("ValuesPasser: the stored unsent activity results are not a JSON array; read as empty");
    return {};
  }
  return std::move(parsed->get_array());
}

void WriteQueue(const boost::json::array& queue) {
  engine::Prefs::SetString(prefs_keys::kUnsentActivityResults, engine::json::Serialize(queue));
}

// Entries of the game form lack the course keys: they never match a course removal.
bool MatchesCourseIds(const boost::json::value& entry, int32_t courseID, int32_t lessonID, int32_t activityID) {
  // All three keys must be there before the numbers are compared. With TruncKey's 0 for a missing
  // key, removing (0, 0, 0) would also take out every game entry.
  const boost::json::value* course = conv::Find(entry, "course_id");
  const boost::json::value* lesson = conv::Find(entry, "lesson_id");
  const boost::json::value* activity = conv::Find(entry, "activity_id");
  return course && lesson && activity && conv::Trunc(*course) == courseID && conv::Trunc(*lesson) == lessonID &&
         conv::Trunc(*activity) == activityID;
}

int32_t TruncKey(const boost::json::value& entry, std::string_view key) {
  const boost::json::value* v = conv::Find(entry, key);
  return v ? conv::Trunc(*v) : 0;
}

std::chrono::system_clock::time_point UtcNow() {
  const ValuesPasser::UtcClock& clock = ValuesPasser::utcClock.get();
  // An empty std::function throws when called, so it is tested first.
  return clock ? clock() : engine::WallClock::Now();
}

}  // namespace

void ValuesPasser::Awake() {
  ValuesPasser* current = Instance.get().get();
  // If Instance is unset or already holds this component, the code goes on to register it; only a
  // different component there makes this one give way.
  if (current && current != this) {
    // A later scene brought its own copy: the first one stays the shared state.
    engine::DestroyImmediate(gameObject());
    return;
  }
  Instance = engine::Ref<ValuesPasser>(this);
  engine::DontDestroyOnLoad(gameObject());
}

void ValuesPasser::SetJWTToken(std::string_view token) { engine::Prefs::SetString(prefs_keys::kJwtToken, token); }

std::string ValuesPasser::GetJWTToken() { return engine::Prefs::GetString(prefs_keys::kJwtToken); }

void ValuesPasser::SetUnsentActivityResults(int32_t game_id, int32_t star, int32_t lvl, int32_t grade,
                                            int32_t category) {
  // Damaged stored text reads as empty here, so the write below replaces it with an array that
  // holds just the new entry.
  boost::json::array queue = ReadQueue();
  boost::json::object entry;
  entry["game_id"] = game_id;
  entry["star"] = star;
  entry["lvl"] = lvl;
  entry["Grade"] = grade;
  entry["Category"] = category;
  queue.emplace_back(std::move(entry));
  WriteQueue(queue);
}

std::optional<boost::json::array> ValuesPasser::GetUnsentActivityResultsJArr() {
  boost::json::array queue = ReadQueue();
  // A caller cannot tell an empty queue from a damaged one: both give std::nullopt, and only the
  // log shows the difference.
  if (queue.empty()) return std::nullopt;
  return queue;
}

std::optional<std::vector<UnsentActivityResult>> ValuesPasser::GetUnsentActivityResults() {
  const boost::json::array queue = ReadQueue();
  if (queue.empty()) return std::nullopt;
  std::vector<UnsentActivityResult> results;
  results.reserve(queue.size());
  // One record per entry; keys an entry lacks read as 0.
  for (const boost::json::value& entry : queue)
    results.push_back({TruncKey(entry, "course_id"), TruncKey(entry, "lesson_id"), TruncKey(entry, "activity_id"),
                       TruncKey(entry, "gained_stars")});
  return results;
}

void ValuesPasser::RemoveUnsentActivityResult(int32_t courseID, int32_t lessonID, int32_t activityID) {
  boost::json::array queue = ReadQueue();
  // With nothing to remove there is no write either, so damaged text stays as it is stored.
  if (queue.empty()) return;
  boost::json::array kept;
  kept.reserve(queue.size());
  // Entries that stay are moved over in their stored order, and duplicates of the removed result
  // all go: A, B, A with A matching leaves B.
  for (boost::json::value& entry : queue)
    if (!MatchesCourseIds(entry, courseID, lessonID, activityID)) kept.emplace_back(std::move(entry));
  // Written back even when nothing matched.
  WriteQueue(kept);
}

std::string ValuesPasser::FirstOpenDateOf(std::chrono::system_clock::time_point utc) {
  using namespace std::chrono;
  // Shifting the time first and cutting it to a whole day afterwards gives the local calendar day.
  // 20:29 UTC on 1 March 2024 becomes 23:59 and gives "20240301"; one minute later it is 00:00 and
  // gives "20240302".
  const auto local = utc + hours(3) + minutes(30);
  // floor rounds towards the past, so times before 1970 also fall on the right day; a cast would
  // round them towards 1970.
  const year_month_day day{floor<days>(local)};
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                static_cast<unsigned>(day.day()));
  return text;
}

void ValuesPasser::StoreFirstOpenDateIfMissing() {
  // The first date stored wins: later calls must not move it. A stored empty text counts as no
  // date.
  if (!engine::Prefs::GetString(prefs_keys::kFirstOpenDate).empty()) return;
  engine::Prefs::SetString(prefs_keys::kFirstOpenDate, FirstOpenDateOf(UtcNow()));
}

std::string ValuesPasser::GetFirstOpenDate() {
  std::string stored = engine::Prefs::GetString(prefs_keys::kFirstOpenDate);
  // Today's date is returned but not stored, so until StoreFirstOpenDateIfMissing has run the
  // answer changes from day to day.
  return stored.empty() ? FirstOpenDateOf(UtcNow()) : stored;
}

std::string ValuesPasser::GetUniqueDeviceID() { return platform::Services::system().DeviceUniqueIdentifier(); }

void ValuesPasser::CopyToClipboard(const std::string& text) { platform::Services::system().SetClipboardText(text); }

std::shared_ptr<engine::Sprite> ValuesPasser::LoadSpriteFromBase64(std::string_view base64) {
  std::optional<std::vector<std::uint8_t>> bytes = DecodeBase64(base64);
  if (!bytes) {
    engine::Debug::LogError("ValuesPasser.LoadSpriteFromBase64: the text is not Base64");
    return nullptr;
  }
  std::optional<engine::Texture> texture = engine::Texture::Decode(std::span<const std::uint8_t>(*bytes));
  if (!texture) return nullptr;  // Texture::Decode has logged why
  return engine::Sprite::Create(std::make_shared<engine::Texture>(std::move(*texture)));
}

std::optional<std::string> ValuesPasser::GetLanguageText(std::string_view key) const {
  if (!langHash) return std::nullopt;
  // if_contains gives a null pointer for a missing key, so a lookup neither throws nor needs the
  // key to exist.
  const boost::json::value* v = langHash->if_contains(key);
  return v ? conv::Text(*v) : std::nullopt;
}

void ValuesPasser::showlink() {
  // The count is also a scene field, so its start value shifts the first opening: from 0 the tenth
  // call opens the address, from 7 the third one does (8, 9, 10).
  if (++showlink_count < kShowlinkPeriod) return;
  showlink_count = 0;
  // The two parts are joined as they are; any separator between them has to be part of one of the
  // strings.
  platform::Services::system().OpenURL(sampleUrl + Campain);
}

}  // namespace velmora

void RegisterValuesPasser(engine::scenefile::Registry& r) {
  using velmora::ValuesPasser;
  // The quoted names are the link to scene data, so they must stay the same even if a C++ member
  // is renamed. user and langHash are not bound here and are filled by code only.
  r.Register<ValuesPasser>("ValuesPasser")
      .Field("appID", &ValuesPasser::appID)
      .Field("SelectedCategory", &ValuesPasser::SelectedCategory)
      .Field("ExitOrientation", &ValuesPasser::ExitOrientation)
      .Field("ExitSceneNumber", &ValuesPasser::ExitSceneNumber)
      .Field("Campain", &ValuesPasser::Campain)
      .Field("currentStageUnlock", &ValuesPasser::currentStageUnlock)
      .Field("sampleUrl", &ValuesPasser::sampleUrl)
      .Field("showlink_count", &ValuesPasser::showlink_count)
      .Field("GameDataJsonVersion", &ValuesPasser::GameDataJsonVersion)
      .Method("showlink", &ValuesPasser::showlink);
}
