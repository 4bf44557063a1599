/*
 * Checks JSON values from scene files and converts them to field values. Work is split in two
 * phases: the checks report faults through CheckContext::Fail, and the Apply functions later read
 * the same value without testing it again, so Apply is valid only on a value its Check accepted.
 * The number helpers share ReadFloat, so what is checked is the very float that will be stored.
 */
#include "engine/scenefile/FieldCodec.h"

#include <cmath>
#include <limits>

namespace engine::scenefile {

namespace {
const char* KindName(const boost::json::value& v) {
  switch (v.kind()) {
    case boost::json::kind::null: return "null";
    case boost::json::kind::bool_: return "a bool";
    case boost::json::kind::int64:
    case boost::json::kind::uint64: return "an integer";
    case boost::json::kind::double_: return "a fraction";
    case boost::json::kind::string: return "a text";
    case boost::json::kind::array: return "a list";
    case boost::json::kind::object: return "an object";
  }
  return "?";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// With a null `out` it only validates, so Check and Apply share one parser and cannot disagree on
// what is a colour. `out` is written only after every digit has passed. For example, "#ff8000"
// gives 1, 128/255 (about 0.5) and 0, and alpha keeps its preset 1.
bool HexColor(std::string_view s, Color* out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  // Runs three times for 7 characters and four times for 9, so the second digit's index, 2 + i *
  // 2, ends exactly on the last character.
  for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    const int hi = HexDigit(s[1 + i * 2]);
    const int lo = HexDigit(s[2 + i * 2]);
    if (hi < 0 || lo < 0) return false;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  if (out) *out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}
}  // namespace

bool CheckNumber(const boost::json::value& v, CheckContext& ctx) {
  // Finiteness is tested after narrowing to float: 1e39 is a valid double but becomes infinite as
  // a float, so it is refused.
  if (v.is_number() && std::isfinite(ReadFloat(v))) return true;
  ctx.Fail(std::string("expected a number, found ") + KindName(v));
  return false;
}

bool CheckInt32(const boost::json::value& v, CheckContext& ctx) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  // Both integer kinds are accepted because the JSON library may hold a positive integer as
  // either. A value such as 3.0 is held as a double and is refused even though it is whole.
  if (v.is_int64() && v.get_int64() >= kMin && v.get_int64() <= kMax) return true;
  if (v.is_uint64() && v.get_uint64() <= static_cast<std::uint64_t>(kMax)) return true;
  if (v.is_int64() || v.is_uint64()) ctx.Fail("integer out of the 32-bit range");
  else ctx.Fail(std::string("expected an integer, found ") + KindName(v));
  return false;
}

bool CheckText(const boost::json::value& v, CheckContext& ctx) {
  if (v.is_string()) return true;
  ctx.Fail(std::string("expected a text, found ") + KindName(v));
  return false;
}

bool CheckNumbers(const boost::json::value& v, size_t minCount, size_t maxCount, CheckContext& ctx) {
  const std::string want = minCount == maxCount ? std::to_string(minCount)
                                                : std::to_string(minCount) + " or " + std::to_string(maxCount);
  if (!v.is_array() || v.get_array().size() < minCount || v.get_array().size() > maxCount) {
    ctx.Fail("expected a list of " + want + " numbers");
    return false;
  }
  // Stops at the first bad element, so a list yields at most one message.
  for (const auto& e : v.get_array())
    if (!CheckNumber(e, ctx)) return false;
  return true;
}

// Names must match exactly, including case; a failure lists the accepted ones.
void CheckEnumName(const boost::json::value& v, const std::vector<std::string>& names, CheckContext& ctx) {
  if (!CheckText(v, ctx)) return;
  for (const auto& n : names)
    if (v.get_string() == n) return;
  std::string list;
  for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
  ctx.Fail("'" + std::string(v.get_string()) + "' is not one of " + list);
}

// Anything that is not a number reads as 0, which is why CheckNumber tests the kind first.
float ReadFloat(const boost::json::value& v) {
  if (v.is_int64()) return static_cast<float>(v.get_int64());
  if (v.is_uint64()) return static_cast<float>(v.get_uint64());
  if (v.is_double()) return static_cast<float>(v.get_double());
  return 0;
}

void FieldCodec<Color>::Check(const boost::json::value& v, CheckContext& ctx) {
  if (v.is_string()) {
    if (!HexColor(v.get_string(), nullptr)) ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    return;
  }
  if (!v.is_array() || v.get_array().size() < 3 || v.get_array().size() > 4) {
    ctx.Fail("expected a colour: [r, g, b] or [r, g, b, a] in 0..1, or \"#rrggbb\"");
    return;
  }
  for (const auto& e : v.get_array()) {
    if (!CheckNumber(e, ctx)) return;
    const float c = ReadFloat(e);
    if (c < 0 || c > 1) return ctx.Fail("colour channels lie in 0..1");
  }
}

void FieldCodec<Color>::Apply(Color& out, const boost::json::value& v, BuildContext&) {
  if (v.is_string()) {
    // The result can be ignored: Check has already run the same parse on this text.
    HexColor(v.get_string(), &out);
    return;
  }
  const auto& a = v.get_array();
  out = {ReadFloat(a[0]), ReadFloat(a[1]), ReadFloat(a[2]), a.size() > 3 ? ReadFloat(a[3]) : 1.0f};
}

}  // namespace engine::scenefile
