/*
 * Loads JSON settings into one flat map in stages and answers typed lookups from it. LoadDefaults
 * fills the map and so fixes which keys exist and what kind each has; Override and ApplyHosts then
 * change only keys already there, and Resolve comes last, so that ${key} references pick up the
 * values that won. Override, ApplyHosts and Resolve finish all their checks before they touch the
 * map, so a failure leaves it as it was. LoadDefaults adds entries while it reads, so a failure
 * there can leave some behind.
 */
#include "app/Settings.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "app/TextFile.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace storybook {
namespace {

// How many references may be followed one inside another. A text at depth 7 may still hold a
// reference and one at depth 8 may not, so a setting `a` with the value "${a}" fails after eight
// nested expansions instead of recursing without end.
constexpr int kMaxReferenceDepth = 8;
constexpr std::size_t kMaxHostsBytes = 64 * 1024;

const char* KindName(const boost::json::value& v) {
  if (v.is_string()) return "text";
  if (v.is_bool()) return "true or false";
  if (v.is_int64() || v.is_uint64()) return "a whole number";
  if (v.is_double()) return "a number";
  return "another kind";
}

// The allowed characters leave out '$', '{' and '}', so an accepted key can be written inside
// ${...} without ending the reference early.
bool ValidKey(std::string_view key) {
  if (key.empty() || key.size() > Settings::kMaxKeyLength) return false;
  return std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
  });
}

// A parsed JSON object from a file.
Result<boost::json::object> ReadObject(const std::filesystem::path& file, std::size_t limit) {
  using Object = Result<boost::json::object>;
  const Result<std::string> read = ReadTextFile(file, limit);
  if (!read) return Object::Failure(read.error());
  const auto parsed = engine::json::Parse(*read);
  if (!parsed) return Object::Failure(file.string() + ": not valid JSON");
  if (!parsed->is_object()) return Object::Failure(file.string() + ": the top level must be a JSON object");
  return parsed->as_object();
}

// Gate for each entry of a defaults or override file. Null, arrays and objects are refused, and so
// is a whole number above 9223372036854775807, which Boost.JSON holds as uint64; SameKind
// therefore needs no case for it.
Result<> CheckValue(const std::filesystem::path& file, std::string_view key, const boost::json::value& v) {
  const std::string where = file.string() + ": setting \"" + std::string(key) + "\"";
  if (!ValidKey(key))
    return Result<>::Failure(file.string() + ": \"" + std::string(key.substr(0, 80)) + "\" is not a setting name");
  if (v.is_string()) {
    if (v.as_string().size() > Settings::kMaxTextLength) return Result<>::Failure(where + " is longer than 64 KiB");
    return {};
  }
  if (v.is_bool() || v.is_int64() || v.is_double()) return {};
  return Result<>::Failure(where + " must be text, a number or true/false");
}

// The kinds match in one direction only: a default of 1.5 accepts 2, but a default of 2 refuses
// 2.5, because Int would then find no whole number and return its fallback.
bool SameKind(const boost::json::value& def, const boost::json::value& v) {
  if (def.is_string()) return v.is_string();
  if (def.is_bool()) return v.is_bool();
  if (def.is_int64()) return v.is_int64();
  if (def.is_double()) return v.is_double() || v.is_int64();
  return false;
}

bool ValidBaseAddress(std::string_view a) {
  if (!a.starts_with("http://") && !a.starts_with("https://")) return false;
  const std::size_t hostStart = a.find("//") + 2;
  if (a.size() <= hostStart || a.size() > 2048) return false;
  return std::none_of(a.begin(), a.end(), [](char c) { return c <= ' ' || c == 0x7f || c == '"' || c == '\\'; });
}

}  // namespace

Result<> Settings::LoadDefaults(const std::filesystem::path& folder) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json" && it->is_regular_file()) files.push_back(it->path());
  if (ec) return Result<>::Failure(folder.string() + ": cannot read the settings folder: " + ec.message());
  if (files.empty()) return Result<>::Failure(folder.string() + ": no settings files (*.json) found");
  // Directory iteration has no fixed order; sorting makes the file blamed for a duplicate key the
  // same on every run.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const Result<boost::json::object> o = ReadObject(file, kMaxFileBytes);
    if (!o) return Result<>::Failure(o.error());
    for (const auto& [key, v] : *o) {
      if (auto checked = CheckValue(file, key, v); !checked) return checked;
      // Refusing a second definition keeps the result independent of file order. The test also
      // covers keys already in the map before this call, so loading the same folder twice fails.
      if (values_.contains(key))
        return Result<>::Failure(file.string() + ": setting \"" + std::string(key) + "\" is defined twice");
      if (values_.size() >= kMaxKeys)
        return Result<>::Failure(file.string() + ": more than " + std::to_string(kMaxKeys) + " settings");
      values_[key] = v;
    }
  }
  return {};
}

Result<> Settings::Override(const std::filesystem::path& file) {
  const Result<boost::json::object> o = ReadObject(file, kMaxFileBytes);
  if (!o) return Result<>::Failure(o.error());
  // First pass only checks. The key must already exist, since its current value supplies the kind
  // to compare with.
  for (const auto& [key, v] : *o) {
    if (auto checked = CheckValue(file, key, v); !checked) return checked;
    const boost::json::value* def = values_.if_contains(key);
    if (!def)
      return Result<>::Failure(file.string() + ": unknown setting \"" + std::string(key) + "\" (app/README.md lists them)");
    if (!SameKind(*def, v))
      return Result<>::Failure(file.string() + ": setting \"" + std::string(key) + "\" must be " + KindName(*def) +
                               ", not " + KindName(v));
  }
  // Second pass stores, and nothing in it can fail.
  for (const auto& [key, v] : *o) {
    boost::json::value& slot = values_[key];
    // A whole number given for a decimal setting is stored as a double, 2 becoming 2.0, so the
    // setting keeps its kind and a later override is still compared with a decimal.
    slot = v.is_int64() && slot.is_double() ? boost::json::value(static_cast<double>(v.as_int64())) : v;
  }
  return {};
}

Result<> Settings::ApplyHosts(const std::filesystem::path& file) {
  const Result<boost::json::object> o = ReadObject(file, kMaxHostsBytes);
  if (!o) return Result<>::Failure(o.error());
  // Every address is checked before any is stored, even that of a role the app does not use, so
  // one bad address rejects the whole file.
  for (const auto& [role, v] : *o) {
    if (!v.is_string() || !ValidBaseAddress(v.as_string()))
      return Result<>::Failure(file.string() + ": role \"" + std::string(role).substr(0, 80) +
                               "\" needs an http or https base address");
  }
  for (const auto& [role, v] : *o) {
    const std::string key = "hosts." + std::string(role);
    // The role comes from the file, so the combined key is tested like any other: a role with a
    // character outside the key set, such as '-', is skipped with the warning.
    if (!ValidKey(key) || !values_.contains(key)) {
      engine::Debug::LogWarning("Settings: " + file.string() + " names the role \"" + std::string(role).substr(0, 80) +
                                "\", which the app does not use");
      continue;
    }
    std::string address(v.as_string());
    while (address.ends_with('/')) address.pop_back();  // paths are appended with their own leading slash
    values_[key] = address;
  }
  return {};
}

Result<> Settings::Resolve() {
  using Text = Result<std::string>;
  // Expands one text value; `depth` stops reference cycles.
  std::function<Text(std::string_view, std::string_view, int)> expand = [&](std::string_view owner,
                                                                             std::string_view text, int depth) -> Text {
    const std::string setting = "setting \"" + std::string(owner) + "\"";
    std::string out;
    std::size_t at = 0;
    // Copies plain text up to the next "${", then the referenced value, then goes on after the
    // '}'. For "${hosts.toons}/v1", open is 0, close is 13, the reference is the 11 characters
    // between them, and `at` moves to 14, where "/v1" is left. A '$' without '{' is copied as it
    // stands.
    while (at < text.size()) {
      const std::size_t open = text.find("${", at);
      if (open == std::string_view::npos) {
        out.append(text.substr(at));
        break;
      }
      out.append(text.substr(at, open - at));
      const std::size_t close = text.find('}', open + 2);
      if (close == std::string_view::npos) return Text::Failure(setting + ": '${' without '}'");
      const std::string_view ref = text.substr(open + 2, close - open - 2);
      const boost::json::value* v = values_.if_contains(ref);
      if (!v) return Text::Failure(setting + " refers to the unknown setting \"" + std::string(ref) + "\"");
      // Reached only once a reference is found, so plain text at the deepest level still expands.
      if (depth >= kMaxReferenceDepth) return Text::Failure(setting + ": references nest too deep (a cycle?)");
      if (v->is_string()) {
        // The inner text is expanded before it is appended and the result is not scanned again.
        // Errors pass up unchanged and so name the setting that holds the bad reference, not the
        // one first asked for.
        Text inner = expand(ref, v->as_string(), depth + 1);
        if (!inner) return inner;
        out += *inner;
      } else if (v->is_bool()) {
        out += v->as_bool() ? "true" : "false";
      } else {
        out += engine::json::Serialize(*v);
      }
      at = close + 1;
    }
    if (out.size() > kMaxTextLength) return Text::Failure(setting + " is longer than 64 KiB once expanded");
    return out;
  };
  // Results go into a separate object while values_ stays as loaded. Each expansion then reads
  // unexpanded texts, whatever the order of keys, and the views passed to `expand` stay valid.
  boost::json::object resolved;
  for (const auto& [key, v] : values_) {
    if (!v.is_string()) {
      resolved[key] = v;
      continue;
    }
    Text text = expand(key, v.as_string(), 0);
    if (!text) return Result<>::Failure("settings: " + text.error());
    resolved[key] = std::move(*text);
  }
  values_ = std::move(resolved);
  return {};
}

const boost::json::value* Settings::Find(std::string_view key) const { return values_.if_contains(key); }

std::string Settings::Text(std::string_view key, std::string_view fallback) const {
  const boost::json::value* v = Find(key);
  return v && v->is_string() ? std::string(v->as_string()) : std::string(fallback);
}

// A decimal value is not rounded; it gives the fallback. Number, in contrast, accepts both kinds.
int64_t Settings::Int(std::string_view key, int64_t fallback) const {
  const boost::json::value* v = Find(key);
  return v && v->is_int64() ? v->as_int64() : fallback;
}

double Settings::Number(std::string_view key, double fallback) const {
  const boost::json::value* v = Find(key);
  if (v && v->is_double()) return v->as_double();
  if (v && v->is_int64()) return static_cast<double>(v->as_int64());
  return fallback;
}

bool Settings::Bool(std::string_view key, bool fallback) const {
  const boost::json::value* v = Find(key);
  return v && v->is_bool() ? v->as_bool() : fallback;
}

}  // namespace storybook
