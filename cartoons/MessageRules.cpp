/*
 * Turns the app's version text into a number and picks one message by scanning the whole list once
 * per rule, so an earlier rule beats an earlier place in the list. Nothing is stored here: the ids
 * already shown travel as one "#"-joined string, which WithId extends and HoldsId reads back.
 */
#include "cartoons/MessageRules.h"

#include <charconv>
#include <cmath>

namespace message_rules {
namespace {
bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Longer version texts are not versions.
constexpr size_t kMaxVersionText = 32;

bool Meets(const UserMessage& m, int rule, bool forced, float appVersion) {
  if (m.is_force != forced || m.version_show_type != rule) return false;
  // Both sides are widened to double so that a large integer version is not rounded to float
  // first: 16777217 stays different from an app version of 16777216.
  const double app = appVersion, wanted = m.version;
  switch (rule) {
    case 0: return true;
    case 1: return app == wanted;
    case 2: return app <= wanted;
    case 3: return app >= wanted;
    default: return false;
  }
}
}  // namespace

std::optional<float> ParseAppVersion(std::string_view text) {
  if (text.size() > kMaxVersionText) return std::nullopt;
  const size_t point = text.find('.');
  // Without a point the whole text is the first part; "1.0.0" fails at the next check, whose part
  // is "0.0".
  if (!AllDigits(text.substr(0, point))) return std::nullopt;
  if (point != std::string_view::npos && !AllDigits(text.substr(point + 1))) return std::nullopt;
  float value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<size_t> Choose(const std::vector<UserMessage>& messages, float appVersion, std::string_view shownIds) {
  for (bool forced : {true, false})
    for (int rule = 0; rule <= 3; ++rule)
      for (size_t i = 0; i < messages.size(); ++i)
        if (Meets(messages[i], rule, forced, appVersion) &&
            (messages[i].is_repeat || shownIds.empty() || !HoldsId(shownIds, messages[i].id)))
          return i;
  return std::nullopt;
}

bool HoldsId(std::string_view ids, int id) {
  const std::string wanted = std::to_string(id);
  while (true) {
    const size_t cut = ids.find('#');
    // Whole parts are compared, so id 1 is not found in "12#31".
    if (ids.substr(0, cut) == wanted) return true;
    if (cut == std::string_view::npos) return false;
    ids.remove_prefix(cut + 1);
  }
}

std::string WithId(const std::string& ids, int id) {
  return ids.empty() ? std::to_string(id) : ids + "#" + std::to_string(id);
}

}  // namespace message_rules
