/*
 * Holds typed preferences in memory and mirrors them to one JSON file. Load fills the map, setters
 * and deletes change only the map and raise dirty_, and Save writes everything when dirty_ is set,
 * so changes reach the disk only through Save. Each value is stored under its kind, as in
 * {"volume": {"float": 0.5}}, which lets Load restore the type. The static functions at the end
 * forward to the current engine's store.
 */
#include "engine/prefs/PrefsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// JSON has no NaN or infinity; those floats are stored as text so the file stays readable.
boost::json::value FloatToJson(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  return static_cast<double>(f);
}

// Accepts integers too, since a number written as 3 parses as one. An empty result means the value
// is not a readable float.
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

// Call it right after the failure, before another call can change errno.
std::string ErrnoText() { return std::strerror(errno); }

// write may accept only part of the data: if it takes 60 of 100 bytes, the next round sends the
// remaining 40 from offset 60. An interrupted call is retried, and on failure errno is left for
// the caller.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

PrefsStore::PrefsStore(fs::path file) : file_(std::move(file)) {}

// Replaces everything in memory, including unsaved changes. A missing file simply gives an empty
// store.
void PrefsStore::Load() {
  values_.clear();
  dirty_ = false;
  std::error_code ec;
  if (!fs::exists(file_, ec)) return;

  std::ifstream in(file_, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const auto parsed = json::Parse(buffer.str());
  // Judged before the parse result, so a file that cannot be read is not moved aside as damaged.
  if (!in.good() && !in.eof()) {
    Debug::LogError("Prefs: cannot read " + file_.string() + "; starting empty");
    return;
  }
  if (!parsed || !parsed->is_object()) {
    const fs::path aside = file_.string() + ".damaged";
    // Moved away so the next Save does not overwrite it.
    fs::rename(file_, aside, ec);
    Debug::LogError("Prefs: " + file_.string() + " is damaged (not a JSON object); starting empty" +
                    (ec ? std::string() : ", the old file is kept as " + aside.string()));
    return;
  }
  for (const auto& member : parsed->get_object()) {
    const std::string key(member.key());
    const auto* entry = member.value().if_object();
    // An entry must be an object with exactly one member, whose name is the kind.
    bool ok = entry && entry->size() == 1;
    if (ok) {
      const auto& [kind, v] = *entry->begin();
      // The range is checked before narrowing, so 3000000000 is skipped instead of being stored as
      // a different number.
      if (kind == "int" && v.is_int64() && v.get_int64() >= INT_MIN && v.get_int64() <= INT_MAX) {
        values_[key] = static_cast<int>(v.get_int64());
      } else if (kind == "float" && FloatFromJson(v)) {
        values_[key] = *FloatFromJson(v);
      } else if (kind == "text" && v.is_string()) {
        values_[key] = std::string(v.get_string());
      } else {
        ok = false;
      }
    }
    // A bad entry costs only itself, but as it is not in values_, the next Save that writes leaves
    // it out of the file.
    if (!ok) Debug::LogWarning("Prefs: skipping unreadable value of key '" + key + "' in " + file_.string());
  }
}

// Returns true when there is nothing to write. After a failure dirty_ stays set, so a later call
// tries again.
bool PrefsStore::Save() {
  if (!dirty_) return true;
  boost::json::object root;
  for (const auto& [key, value] : values_) {
    boost::json::object entry;
    if (const int* i = std::get_if<int>(&value)) entry["int"] = *i;
    else if (const float* f = std::get_if<float>(&value)) entry["float"] = FloatToJson(*f);
    else entry["text"] = std::get<std::string>(value);
    root[key] = std::move(entry);
  }
  const std::string text = json::Serialize(root);

  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
  // Written beside the target so that rename stays within one directory and replaces the old file
  // in a single step. Until then the old file is untouched.
  const fs::path temp = file_.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Debug::LogError("Prefs: cannot write " + temp.string() + ": " + ErrnoText());
    return false;
  }
  // open applies its mode only to a file it creates, so fchmod also covers a leftover temp file.
  // fsync comes before the rename, so the final name does not point at data still unwritten.
  const bool written = ::fchmod(fd, 0600) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
  // Taken before close, which may change errno.
  const std::string writeError = written ? "" : ErrnoText();
  ::close(fd);
  if (!written || ::rename(temp.c_str(), file_.c_str()) != 0) {
    Debug::LogError("Prefs: cannot save " + file_.string() + ": " + (written ? ErrnoText() : writeError));
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  if (const int dir = ::open(file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  dirty_ = false;
  return true;
}

// Overwrites whatever type the key held before, and marks the store dirty even if the value is the
// same.
void PrefsStore::Set(std::string_view key, Value v) {
  auto it = values_.find(key);
  if (it == values_.end()) values_.emplace(std::string(key), std::move(v));
  else it->second = std::move(v);
  dirty_ = true;
}

void PrefsStore::SetInt(std::string_view key, int value) { Set(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PrefsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

// Does not convert between types: after SetFloat("x", 2), GetInt("x", 7) returns 7. The other
// getters follow the same rule.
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
  const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefsStore::DeleteKey(std::string_view key) {
  // Deleting an absent key leaves dirty_ alone and so causes no write.
  if (auto it = values_.find(key); it != values_.end()) {
    values_.erase(it);
    dirty_ = true;
  }
}

void PrefsStore::DeleteAll() {
  // Checked before clearing, as an already empty store has nothing new to save.
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

// --- Facade -------------------------------------------------------------------------------------------------

namespace {
// Looked up on each call, so the facade follows whichever engine is current.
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
