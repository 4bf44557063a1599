/*
 * Holds typed values in a map and mirrors them to one JSON file. Setters and deletes change the
 * map and raise dirty_; Save, called directly or through SaveIfChanged, writes the whole map and
 * lowers it again. Load comes first; if the file may not be replaced, it raises unreadFile_, and
 * from then on changes are also recorded by key, so that a later Save can merge the file's values
 * under them before writing. The static Prefs calls forward to the current engine's store.
 */
#include "engine/prefs/PrefsStore.h"

#include <algorithm>
#include <boost/json.hpp>
#include <climits>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/prefs/PrefsFile.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// JSON has no NaN or infinity; those floats are stored as text so the file stays readable.
boost::json::value FloatToJson(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  return static_cast<double>(f);
}

// Reverses FloatToJson. Whole numbers are accepted too, so {"float": 3} reads as 3.0; any other
// text or type gives nullopt, which ReadFileInto reports as an unreadable value.
std::optional<float> FloatFromJson(const boost::json::value& v) {
  if (v.is_double()) return static_cast<float>(v.get_double());
  if (v.is_int64()) return static_cast<float>(v.get_int64());
  if (v.is_uint64()) return static_cast<float>(v.get_uint64());
  if (v.is_string()) {
    const auto& s = v.get_string();
    if (s == "NaN") return std::nanf("");
    if (s == "Infinity") return INFINITY;
    if (s == "-Infinity") return -INFINITY;
  }
  return std::nullopt;
}

constexpr int64_t kFirstRetryNs = 1'000'000'000;
constexpr int64_t kLongestRetryNs = 60'000'000'000;

}  // namespace

PrefsStore::PrefsStore(fs::path file) : file_(std::move(file)) {}

bool PrefsStore::ReadFileInto(Values& out) {
  const prefs_file::ReadResult read = prefs_file::Read(file_);
  std::string damage;
  switch (read.status) {
    // With no file there is nothing a later save could destroy, so this counts as a good read.
    case prefs_file::ReadStatus::Missing: return true;
    case prefs_file::ReadStatus::Failed:
      Debug::LogError("Prefs: cannot read " + file_.string() + " (" + read.error +
                      "); running on an empty store, and the file is not replaced until it can be read");
      return false;
    case prefs_file::ReadStatus::TooLarge:
      damage = "larger than " + std::to_string(prefs_file::kMaxBytes >> 20) + " MiB";
      break;
    case prefs_file::ReadStatus::Read: {
      const auto parsed = json::Parse(read.text);
      if (parsed && parsed->is_object()) {
        for (const auto& member : parsed->get_object()) {
          const std::string key(member.key());
          const auto* entry = member.value().if_object();
          // An entry is an object with exactly one member, whose name gives the type. A bad entry
          // costs only itself: the loop warns and goes on with the next key.
          bool ok = entry && entry->size() == 1;
          if (ok) {
            const auto& [kind, v] = *entry->begin();
            // The range is checked before narrowing: 2147483648 fits int64 but not int, so it is
            // rejected instead of wrapping.
            if (kind == "int" && v.is_int64() && v.get_int64() >= INT_MIN && v.get_int64() <= INT_MAX) {
              out[key] = static_cast<int>(v.get_int64());
            } else if (kind == "float" && FloatFromJson(v)) {
              out[key] = *FloatFromJson(v);
            } else if (kind == "text" && v.is_string()) {
              out[key] = std::string(v.get_string());
            } else {
              ok = false;
            }
          }
          if (!ok) Debug::LogWarning("Prefs: skipping unreadable value of key '" + key + "' in " + file_.string());
        }
        return true;
      }
      damage = "not a JSON object";
      break;
    }
  }
  // Both kinds of damage arrive here. Moving the file aside frees its name, so the next save
  // cannot overwrite the damaged content; if the move fails, false tells the caller to keep saves
  // away from it.
  std::string error;
  const fs::path aside = prefs_file::KeepAside(file_, error);
  if (aside.empty()) {
    Debug::LogError("Prefs: " + file_.string() + " is damaged (" + damage + ") and cannot be moved aside (" + error +
                    "); running on an empty store, and the file is not replaced");
    return false;
  }
  Debug::LogError("Prefs: " + file_.string() + " is damaged (" + damage + "); starting empty, the old file is kept as " +
                  aside.string());
  return true;
}

void PrefsStore::Load() {
  values_.clear();
  dirty_ = false;
  changedSinceUnread_.clear();
  clearedSinceUnread_ = false;
  const fs::path temp = prefs_file::TemporaryOf(file_);
  std::error_code ec;
  // is_symlink is asked first because exists follows links and would report a dangling one as
  // absent.
  if (fs::is_symlink(temp, ec) || fs::exists(temp, ec)) {
    // A save was cut short before its rename: the file itself is the last complete store.
    if (fs::remove(temp, ec)) Debug::LogWarning("Prefs: removed " + temp.string() + ", left by a save that was cut short");
  }
  // Each path that returns false does so before anything is put into the map, so the store is then
  // empty.
  unreadFile_ = !ReadFileInto(values_);
}

// Merges the file under the changes made since it was found unreadable. If it holds a=1, b=2, c=3
// and meanwhile a was set to 5 and b deleted, the result is a=5, c=3. On failure the map and the
// record of changes stay as they were, so the next Save can try again.
bool PrefsStore::TakeBackUnreadFile() {
  Values onDisk;
  if (!ReadFileInto(onDisk)) return false;
  if (!clearedSinceUnread_) {
    for (auto& [key, value] : onDisk)
      if (!changedSinceUnread_.contains(key)) values_.try_emplace(key, std::move(value));
  }
  unreadFile_ = false;
  changedSinceUnread_.clear();
  clearedSinceUnread_ = false;
  Debug::Log("Prefs: " + file_.string() + " can be read again; its values are taken back");
  return true;
}

bool PrefsStore::Save() {
  if (!dirty_) return true;
  // This must come before the map is serialized, or the write would replace values the store has
  // not seen.
  if (unreadFile_ && !TakeBackUnreadFile()) return false;
  boost::json::object root;
  for (const auto& [key, value] : values_) {
    boost::json::object entry;
    // The member name keeps the type, so ReadFileInto restores the same variant alternative.
    if (const int* i = std::get_if<int>(&value)) entry["int"] = *i;
    else if (const float* f = std::get_if<float>(&value)) entry["float"] = FloatToJson(*f);
    else entry["text"] = std::get<std::string>(value);
    root[key] = std::move(entry);
  }
  std::string error;
  if (!prefs_file::WriteAtomically(file_, json::Serialize(root), error)) {
    Debug::LogError("Prefs: cannot save " + file_.string() + ": " + error);
    return false;
  }
  // Lowered only after a successful write; a failed one leaves the store dirty for the next
  // attempt.
  dirty_ = false;
  return true;
}

// The wait applies only here; a direct Save tries at once.
void PrefsStore::SaveIfChanged(int64_t unscaledNowNs) {
  if (!dirty_ || unscaledNowNs < retryAtNs_) return;
  if (Save()) {
    retryDelayNs_ = retryAtNs_ = 0;
    return;
  }
  // Repeated failures give waits of 1, 2, 4, 8, 16, 32 and then 60 s, since 64 is capped. A zero
  // delay means the last try here succeeded or none was made.
  retryDelayNs_ = retryDelayNs_ ? std::min(2 * retryDelayNs_, kLongestRetryNs) : kFirstRetryNs;
  retryAtNs_ = unscaledNowNs + retryDelayNs_;
}

// A value of another type replaces the old one, so SetInt on a text key makes it an int. Setting
// an equal value still marks the store dirty.
void PrefsStore::Set(std::string_view key, Value v) {
  auto it = values_.find(key);
  if (it == values_.end()) values_.emplace(std::string(key), std::move(v));
  else it->second = std::move(v);
  if (unreadFile_) changedSinceUnread_.emplace(key);
  dirty_ = true;
}

void PrefsStore::SetInt(std::string_view key, int value) { Set(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PrefsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  const int* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  const float* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  // get_if gives null for another type, so an int is not converted to text.
  const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefsStore::DeleteKey(std::string_view key) {
  if (unreadFile_) {
    changedSinceUnread_.emplace(key);  // the unread file may hold it
    dirty_ = true;
  }
  // Deleting an absent key after a good read leaves dirty_ alone and causes no write.
  if (auto it = values_.find(key); it != values_.end()) {
    values_.erase(it);
    dirty_ = true;
  }
}

void PrefsStore::DeleteAll() {
  if (unreadFile_) {
    // This flag drops all of the file's values in a later merge, so the single keys recorded so
    // far are no longer needed. Keys set afterwards are recorded anew.
    clearedSinceUnread_ = true;
    changedSinceUnread_.clear();
    dirty_ = true;
  }
  // Tested before clear(), which would hide that there was something to delete.
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

// --- Facade -------------------------------------------------------------------------------------------------

namespace {
// Looked up on every call, so the facade follows a change of the current engine.
PrefsStore& Store() { return Engine::Current().prefs(); }
}  // namespace

void Prefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
int Prefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
float Prefs::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void Prefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
bool Prefs::Save() { return Store().Save(); }

}  // namespace engine
