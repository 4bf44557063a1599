#pragma once
// The persistent key-value store: int, float and text values by key, kept in one JSON file
// ("prefs.json" in the data folder) of the form {"key": {"int": 3}, "other": {"text": "..."}}.
// The file is replaced atomically (temporary file, flush, rename) and is readable by its owner only.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PrefsStore {
 public:
  explicit PrefsStore(std::filesystem::path file);

  // A missing file is an empty store; a damaged one is logged, kept aside as "<file>.damaged" and read as empty.
  void Load();
  // Writes the store if anything changed since the last write. False (and a log line) when writing failed.
  bool Save();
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
  void Set(std::string_view key, Value v);

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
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
