#pragma once
// The player's settings: a flat set of keys ("hosts.toons", "ServerConnectionController.legacyHost", ...)
// with text, whole-number, decimal or true/false values. Built-in defaults come from assets/settings/*.json;
// a --settings file replaces values key by key, a --hosts file sets the host roles. Text values may refer to
// other settings as ${key}, so an address built from a host follows an override of that host.
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/Result.h"

namespace storybook {

class Settings {
 public:
  static constexpr std::size_t kMaxFileBytes = 1 << 20;
  static constexpr std::size_t kMaxKeys = 4000;
  static constexpr std::size_t kMaxKeyLength = 200;
  static constexpr std::size_t kMaxTextLength = 64 * 1024;

  // Each function's error names the file and key.
  // Every *.json directly in `folder`, in file-name order; a key may be defined only once.
  Result<> LoadDefaults(const std::filesystem::path& folder);
  // Only keys that have a default, each with a value of the default's kind (a whole number also serves
  // where the default is decimal).
  Result<> Override(const std::filesystem::path& file);
  // A JSON object of role -> base address (http or https). Roles without a "hosts.<role>" setting are
  // logged and skipped, so a server that plays more roles than the app knows still works.
  Result<> ApplyHosts(const std::filesystem::path& file);
  // Replaces every ${key} in text values; call once, after the overrides.
  Result<> Resolve();

  const boost::json::value* Find(std::string_view key) const;
  std::string Text(std::string_view key, std::string_view fallback = "") const;
  int64_t Int(std::string_view key, int64_t fallback = 0) const;
  double Number(std::string_view key, double fallback = 0) const;
  bool Bool(std::string_view key, bool fallback = false) const;
  const boost::json::object& values() const { return values_; }

  // Test and library use: set one value directly (no checks).
  void Set(std::string_view key, boost::json::value value) { values_[key] = std::move(value); }

 private:
  boost::json::object values_;
};

}  // namespace storybook
