/*
 * Turns one element of the server's message list into a UserMessage, all or nothing. Small typed
 * readers each look up one key and answer with a value or, after logging the key and the reason,
 * with nullopt. FromJson runs all of them before it looks at any result, so one bad element
 * reports each of its faulty keys in a single pass.
 */
#include "cartoons/UserMessage.h"

#include <boost/json.hpp>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/core/Log.h"

namespace {

// Longest title, text and voice name taken from the server.
constexpr size_t kMaxTextBytes = 16 * 1024;
constexpr size_t kMaxVoiceNameBytes = 255;

void Refuse(std::string_view key, std::string_view why) {
  engine::Debug::LogWarning("Server message: \"" + std::string(key) + "\" " + std::string(why));
}

// A JSON number with an integer value within int32 (written as 7 or as 7.0).
std::optional<int32_t> IntAt(const boost::json::object& o, std::string_view key) {
  const boost::json::value* v = o.if_contains(key);
  if (!v || !v->is_number()) {
    Refuse(key, "is not a number");
    return std::nullopt;
  }
  constexpr auto lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  // Boost.JSON holds a number as int64, uint64 or double, so each kind has its own test.
  // 3000000000 parses as int64, fails the range here, matches neither kind below and is refused.
  if (v->is_int64() && v->get_int64() >= lo && v->get_int64() <= hi) return static_cast<int32_t>(v->get_int64());
  if (v->is_uint64() && v->get_uint64() <= static_cast<uint64_t>(hi)) return static_cast<int32_t>(v->get_uint64());
  if (v->is_double()) {
    const double d = v->get_double();
    // The range test must come before the cast: converting a double outside int32 is undefined
    // behaviour. 7.0 passes as 7, while 7.5 differs from its truncation and is refused.
    if (std::isfinite(d) && d == std::trunc(d) && d >= lo && d <= hi) return static_cast<int32_t>(d);
  }
  Refuse(key, "is not an integer of 32 bits");
  return std::nullopt;
}

// A JSON number; 1 means yes, any other value no.
std::optional<bool> FlagAt(const boost::json::object& o, std::string_view key) {
  const boost::json::value* v = o.if_contains(key);
  if (!v || !v->is_number()) {
    Refuse(key, "is not a number");
    return std::nullopt;
  }
  // 2 or 0.5 is a valid no, not a failure. JSON true and false are not numbers and were refused
  // above.
  return v->is_int64() ? v->get_int64() == 1 : v->is_uint64() ? v->get_uint64() == 1 : v->get_double() == 1.0;
}

std::optional<std::string> TextAt(const boost::json::object& o, std::string_view key, size_t limit) {
  const boost::json::value* v = o.if_contains(key);
  if (!v || !v->is_string()) {
    Refuse(key, "is not a string");
    return std::nullopt;
  }
  if (v->get_string().size() > limit) {
    Refuse(key, "is longer than " + std::to_string(limit) + " bytes");
    return std::nullopt;
  }
  return std::string(v->get_string());
}

std::string WithLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end has no follower and is copied as it is. Two characters replace
    // two, so the result is as long as the input.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += "\r\n";
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::optional<UserMessage> UserMessage::FromJson(const boost::json::value& json) {
  const boost::json::object* o = json.if_object();
  if (!o) {
    engine::Debug::LogWarning("Server message: an element of the list is not an object");
    return std::nullopt;
  }
  const auto id = IntAt(*o, "id");
  const auto repeat = FlagAt(*o, "is_repeat");
  const auto rule = IntAt(*o, "version_show_type");
  const auto version = IntAt(*o, "version");
  const auto force = FlagAt(*o, "is_force");
  const auto update = FlagAt(*o, "is_update");
  const auto body = IntAt(*o, "msg_body_type");
  const auto title = TextAt(*o, "title", kMaxTextBytes);
  const auto text = TextAt(*o, "msg_txt", kMaxTextBytes);
  const auto voice = TextAt(*o, "msg_voice", kMaxVoiceNameBytes);
  // These test presence, not value: a flag read as false or an id of 0 passes.
  if (!id || !repeat || !rule || !version || !force || !update || !body || !title || !text || !voice)
    return std::nullopt;
  UserMessage m;
  m.id = *id;
  m.is_repeat = *repeat;
  m.version_show_type = *rule;
  m.version = *version;
  m.is_force = *force;
  m.is_update = *update;
  m.msg_body_type = *body;
  m.title = *title;
  m.msg_txt = WithLineBreaks(*text);
  m.msg_voice = *voice;
  return m;
}
