#pragma once
// The persistent key-value store: int, float and text values by key, kept in one JSON file
// ("prefs.json" in the data folder) of the form {"key": {"int": 3}, "other": {"text": "..."}}.
// The file is replaced atomically (prefs_file::WriteAtomically) and is readable by its owner only. The engine
// saves it at the end of every frame in which anything changed (see Engine::Step), so a value set in a frame
// is on disk when that frame ends, whatever ends the process afterwards.
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PrefsStore {
 public:
  explicit PrefsStore(std::filesystem::path file);

  // Reads the file; every outcome but a good read ends with a log line.
  // - Missing: an empty store.
  // - Damaged (not a JSON object, or larger than prefs_file::kMaxBytes): moved aside under a name no earlier
  //   copy has ("<file>.damaged", then "<file>.damaged.1", ...) and read as empty.
  // - Unreadable (no permission, an I/O error, a folder in its place): an empty store in memory, and the file
  //   is left alone: Save never replaces it while it cannot be read (see Save).
  // A temporary left by a save that was cut short is removed.
  void Load();
  // Writes the store if anything changed since the last write. False (and a log line) when writing failed,
  // or when the file could not be read at Load and still cannot: values it may hold are not destroyed by a
  // store that never saw them. Once it reads again its values come back under the ones set since (keys set
  // or deleted meanwhile keep their new state; after DeleteAll none come back) and the store is written.
  bool Save();
  // The engine's end-of-frame point: Save when anything changed. After a failed save the next try waits
  // (1 s, doubling up to 60 s, of unscaled time), so a full disk costs neither a write per frame nor a log
  // line per frame.
  void SaveIfChanged(int64_t unscaledNowNs);
  bool dirty() const { return dirty_; }

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  // A key that is missing or holds another type gives the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  const std::filesystem::path& file() const { return file_; }

 private:
  using Value = std::variant<int, float, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;
  void Set(std::string_view key, Value v);
  // Reads the file into `out`. False when the file must not be replaced: it cannot be read, or it is damaged
  // and cannot be moved aside.
  bool ReadFileInto(Values& out);
  bool TakeBackUnreadFile();

  std::filesystem::path file_;
  Values values_;
  bool dirty_ = false;
  // The file could not be read: what changed since, to lay over its values once it reads again.
  bool unreadFile_ = false;
  std::set<std::string, std::less<>> changedSinceUnread_;
  bool clearedSinceUnread_ = false;
  int64_t retryAtNs_ = 0;
  int64_t retryDelayNs_ = 0;
};

// Facade over the current engine's store.
class Prefs {
 public:
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static bool Save();
};

}  // namespace engine
