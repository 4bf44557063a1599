/*
 * Turns a settings text into checked settings, or into the reason it was refused. The text is
 * measured, parsed, then walked level by level: root, network, ad kind, single value. Each level
 * writes straight into the settings being built and returns false at the first problem, which
 * stops the levels above it too. A half-filled result is dropped on failure, and absent keys keep
 * their defaults.
 */
#include "platform/adnetworks/SimulatedAdSettings.h"

#include <boost/json/value.hpp>

#include "engine/json/Json.h"

namespace platform {
namespace {

namespace json = boost::json;
constexpr size_t kMaxZones = 64;
constexpr size_t kMaxZoneIdBytes = 256;

// Carries the reason for a failure past the bool results. Paths grow on the way down, so a delay
// of 700 for a Deema banner reads: deema.banner.delay: out of range (0 to 600).
struct Reader {
  std::string error;

  // Gives false so a check can fail and return in one statement; the first reason stays.
  bool Fail(std::string text) {
    if (error.empty()) error = std::move(text);
    return false;
  }

  // The position of a name is the enum value, so each list must keep its enum's order: "noAd" is
  // at 1, which is SimulatedAnswer::NoAd. Upper and lower case must match.
  template <class E, size_t N>
  bool Enum(const json::value& v, const std::string& where, const std::array<std::string_view, N>& names, E& out) {
    if (!v.is_string()) return Fail(where + ": expected a text");
    const std::string_view s(v.get_string().data(), v.get_string().size());
    for (size_t i = 0; i < N; ++i)
      if (names[i] == s) {
        out = static_cast<E>(i);
        return true;
      }
    return Fail(where + ": unknown value '" + std::string(s.substr(0, 40)) + "'");
  }

  bool Seconds(const json::value& v, const std::string& where, double& out) {
    if (!v.is_number()) return Fail(where + ": expected a number");
    const double d = v.to_number<double>();
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(d >= 0 && d <= kMaxSimulatedAdSeconds)) return Fail(where + ": out of range (0 to 600)");
    out = d;
    return true;
  }

  bool Behaviour(const json::value& v, const std::string& where, SimulatedAdBehaviour& out) {
    if (!v.is_object()) return Fail(where + ": expected an object");
    static constexpr std::array<std::string_view, 5> kAnswers{"fill", "noAd", "error", "noNetwork", "expiring"};
    static constexpr std::array<std::string_view, 2> kEndings{"completed", "skipped"};
    for (const auto& [key, value] : v.get_object()) {
      const std::string k(key);
      const std::string at = where + "." + k;
      bool ok = false;
      if (k == "answer") ok = Enum(value, at, kAnswers, out.answer);
      else if (k == "ending") ok = Enum(value, at, kEndings, out.ending);
      else if (k == "delay") ok = Seconds(value, at, out.delaySeconds);
      else if (k == "seconds") ok = Seconds(value, at, out.adSeconds);
      else ok = Fail(at + ": unknown key");
      if (!ok) return false;
    }
    return true;
  }

  bool Zones(const json::value& v, const std::string& where, SimulatedAdSettings& out) {
    if (!v.is_object()) return Fail(where + ": expected an object");
    // These keys are free text, unlike the fixed keys elsewhere, so their number and length are
    // bounded.
    if (v.get_object().size() > kMaxZones) return Fail(where + ": more than 64 zones");
    static constexpr std::array<std::string_view, 3> kKinds{"video", "fullScreen", "banner"};
    for (const auto& [key, value] : v.get_object()) {
      if (key.size() > kMaxZoneIdBytes) return Fail(where + ": zone id too long");
      AdKind kind{};
      if (!Enum(value, where + "." + std::string(key), kKinds, kind)) return false;
      out.tapsellZoneKinds[std::string(key)] = kind;
    }
    return true;
  }

  // Zones are taken for Tapsell only; under another network the key falls through to the
  // unknown-key error.
  bool Network(const json::value& v, AdNetwork network, SimulatedAdSettings& out) {
    const std::string where(AdNetworkName(network));
    if (!v.is_object()) return Fail(where + ": expected an object");
    for (const auto& [key, value] : v.get_object()) {
      const std::string k(key);
      bool ok = false;
      if (k == "video") ok = Behaviour(value, where + ".video", out.For(network, AdKind::Video));
      else if (k == "fullScreen") ok = Behaviour(value, where + ".fullScreen", out.For(network, AdKind::FullScreen));
      else if (k == "banner") ok = Behaviour(value, where + ".banner", out.For(network, AdKind::Banner));
      else if (k == "zones" && network == AdNetwork::Tapsell) ok = Zones(value, where + ".zones", out);
      else ok = Fail(where + "." + k + ": unknown key");
      if (!ok) return false;
    }
    return true;
  }
};

}  // namespace

// The names match the file's keys, and Reader starts its error paths with them; the last return
// serves only a value outside the enum.
std::string_view AdNetworkName(AdNetwork network) {
  switch (network) {
    case AdNetwork::Tapsell: return "tapsell";
    case AdNetwork::Deema: return "deema";
    case AdNetwork::Adivery: return "adivery";
  }
  return "tapsell";
}

std::string_view AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Video: return "video";
    case AdKind::FullScreen: return "fullScreen";
    case AdKind::Banner: return "banner";
  }
  return "video";
}

std::optional<SimulatedAdSettings> ReadSimulatedAdSettings(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<SimulatedAdSettings> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Measured first, so an oversized text never reaches the parser.
  if (text.size() > kMaxSimulatedAdSettingsBytes) return fail("longer than 64 KiB");
  const std::optional<json::value> parsed = engine::json::Parse(text);
  if (!parsed) return fail("not JSON");
  const json::value& root = *parsed;
  if (!root.is_object()) return fail("expected an object");
  SimulatedAdSettings settings;
  Reader r;
  for (const auto& [key, value] : root.get_object()) {
    const std::string k(key);
    bool ok = false;
    if (k == "autoClose") {
      // The comma makes the result true whatever was assigned; without it, a valid false would
      // count as a failure.
      ok = value.is_bool() ? (settings.autoClose = value.get_bool(), true) : r.Fail("autoClose: expected true or false");
    } else if (k == "tapsell") {
      ok = r.Network(value, AdNetwork::Tapsell, settings);
    } else if (k == "deema") {
      ok = r.Network(value, AdNetwork::Deema, settings);
    } else if (k == "adivery") {
      ok = r.Network(value, AdNetwork::Adivery, settings);
    } else {
      ok = r.Fail(k.substr(0, 40) + ": unknown key");
    }
    if (!ok) return fail(r.error);
  }
  return settings;
}

}  // namespace platform
