/*
 * Turns the program's arguments into PlayerOptions, or into a message about the first argument
 * that does not fit. The default folders are worked out first, from the environment and the
 * build's macros, and then one pass over the arguments replaces them. Each option gets its value
 * through a few shared lambdas, and numbers and dates go through parsers that accept a text only
 * as a whole. Files named by options are not opened here, so a missing one goes unnoticed at this
 * stage.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace storybook {
namespace {

constexpr std::size_t kMaxArgument = 4096;
// Seven days are 604800 seconds; the error text casts this to int, so it should stay a whole
// number in int's range.
constexpr double kMaxQuitAfter = 7 * 24 * 3600.0;
constexpr double kMaxFixedDt = 1.0;

// A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask, and HOME is tried
// next. With neither usable, the folder is relative to the working directory.
std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / "storybook";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "storybook";
  return "storybook-data";
}

// The first that applies wins: the environment variable, the folder beside an installed program,
// the path set at build time, and last a folder relative to the working directory.
std::filesystem::path DefaultAssetsDir() {
  if (const char* env = std::getenv("STORYBOOK_ASSETS"); env && *env) return env;
#ifdef STORYBOOK_INSTALLED_ASSETS
  // An installed player: the assets lie beside its own program (bin/../share/storybook), wherever the prefix is.
  std::error_code ec;
  // This link exists on Linux; where it cannot be read, ec is set and the search goes on below.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // A program in /opt/x/bin with ../share/storybook gives /opt/x/share/storybook; the dots are
    // folded as text, without looking at the disk.
    const std::filesystem::path installed = (self.parent_path() / STORYBOOK_INSTALLED_ASSETS).lexically_normal();
    // The settings folder is what marks an assets folder here. A program started from elsewhere,
    // such as a build folder, has none beside it and falls through.
    if (std::filesystem::is_directory(installed / "settings", ec)) return installed;
  }
#endif
#ifdef STORYBOOK_ASSETS_DIR
  return STORYBOOK_ASSETS_DIR;
#else
  return "assets";
#endif
}

// from_chars stops at the first character that does not fit, so the end is compared too: "5s" is
// refused, not read as 5. It also reads "inf" and "nan", which isfinite turns away.
bool ParseDouble(std::string_view text, double& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && end == text.data() + text.size() && std::isfinite(out);
}

// Digits only, without a sign. A number too large for Int is an error instead of wrapping, so
// 18446744073709551616 is refused for a uint64_t.
template <class Int>
bool ParseInt(std::string_view text, Int& out) {
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && end == text.data() + text.size();
}

// Reads exactly count digits from position at. It returns false when the text is too short, so
// callers may index the characters it covered once it succeeds. After a failure out may hold a
// partial number.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
  if (at + count > text.size()) return false;
  out = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

std::optional<std::chrono::system_clock::time_point> ParseIsoInstant(std::string_view text) {
  using namespace std::chrono;
  int y = 0, mo = 0, d = 0;
  // The order of the tests matters: the length is checked before text[4] and text[7] are read.
  if (!Digits(text, 0, 4, y) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, mo) || text[7] != '-' ||
      !Digits(text, 8, 2, d))
    return std::nullopt;
  const year_month_day day{year{y}, month{static_cast<unsigned>(mo)}, std::chrono::day{static_cast<unsigned>(d)}};
  // Catches days the calendar does not have: 2023-02-29 is refused and 2024-02-29 passes.
  if (!day.ok()) return std::nullopt;
  sys_time<nanoseconds> t = sys_days{day};
  // A date alone means midnight UTC.
  if (text.size() == 10) return time_point_cast<system_clock::duration>(t);

  int h = 0, mi = 0, s = 0;
  // Sixteen characters reach to the end of the minutes, so the length test must come before
  // text[13].
  if ((text[10] != 'T' && text[10] != 't' && text[10] != ' ') || !Digits(text, 11, 2, h) || text.size() < 16 ||
      text[13] != ':' || !Digits(text, 14, 2, mi) || h > 23 || mi > 59)
    return std::nullopt;
  std::size_t at = 16;
  nanoseconds fraction{0};
  if (at < text.size() && text[at] == ':') {
    if (!Digits(text, at + 1, 2, s) || s > 59) return std::nullopt;
    at += 3;
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
      ++at;
      // Nanoseconds that the first digit after the point is worth. For ".25" the loop adds
      // 200'000'000 and then 50'000'000. After nine digits the scale is 0, so further digits are
      // read over without effect.
      int64_t scale = 100'000'000;
      const std::size_t first = at;
      while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        fraction += nanoseconds((text[at] - '0') * scale);
        scale /= 10;
        ++at;
      }
      // A point or comma needs at least one digit after it.
      if (at == first) return std::nullopt;
    }
  }
  t += hours(h) + minutes(mi) + seconds(s) + fraction;
  if (at >= text.size()) return std::nullopt;  // a time of day without a zone
  const std::string_view zone = text.substr(at);
  if (zone == "Z" || zone == "z") return time_point_cast<system_clock::duration>(t);
  int zh = 0, zm = 0;
  // Both +03:30 (6 characters) and +0330 (5) are accepted; the minutes start at index 4 or 3
  // accordingly. The zone is not empty here, so zone[0] can be read.
  const bool colon = zone.size() == 6 && zone[3] == ':';
  if ((zone[0] != '+' && zone[0] != '-') || !(colon || zone.size() == 5) || !Digits(zone, 1, 2, zh) ||
      !Digits(zone, colon ? 4 : 3, 2, zm) || zh > 23 || zm > 59)
    return std::nullopt;
  // For 22:00 at +03:30 the offset is 210 minutes, which gives 18:30 UTC.
  const minutes offset = hours(zh) + minutes(zm);
  t += zone[0] == '+' ? -offset : offset;  // local time minus its offset is UTC
  return time_point_cast<system_clock::duration>(t);
}

std::string HelpText() {
  return "Usage: storybook [OPTION]...\n"
         "Runs the storybook app from its start scene.\n"
         "\n"
         "  --help                 show this text and exit\n"
         "  --headless             run without a window (and without pictures or sound)\n"
         "  --offscreen            draw into memory instead of a window (also without a display)\n"
         "  --screenshots DIR      the folder the script's screenshots go to; default\n"
         "                         DATA_DIR/screenshots\n"
         "  --data-dir DIR         the app's data folder (prefs, caches, analytics log);\n"
         "                         default $XDG_DATA_HOME/storybook or ~/.local/share/storybook\n"
         "  --assets DIR           the assets folder (settings, scenes, pictures, sounds);\n"
         "                         default $STORYBOOK_ASSETS, else ../share/storybook beside the\n"
         "                         program when installed, else the source tree's assets/\n"
         "  --settings FILE        JSON object of settings that replace the built-in ones key by key;\n"
         "                         may be given again: each file in turn, a later one winning\n"
         "  --hosts FILE           the content server's roles file (role -> base address); each role\n"
         "                         sets the setting hosts.ROLE\n"
         "  --start-scene SCENE    start from this scene (name or build index) instead of index 0\n"
         "  --quit-after SECONDS   quit after this much game time (exit status 0)\n"
         "  --fixed-dt SECONDS     fixed frame time on a virtual clock, frames as fast as the machine\n"
         "                         allows; network completions arrive one frame after their request\n"
         "  --seed N               seed of the random source (0 to 2^64-1)\n"
         "  --clock ISO-8601       the wall clock's start for dates, e.g. 2024-03-20T18:30:00Z\n"
         "  --script FILE          JSON list of timed and conditional steps (see app/README.md)\n"
         "  --events FILE          write one JSON line per analytics event\n"
         "  --log FILE             write the log there instead of standard error\n"
         "\n"
         "Options take their value as the next argument or after '=' (--seed=7).\n"
         "Exit status: 0 done, 1 a script step could not be done, 2 bad options or files,\n"
         "3 a window was asked for and the window module could not be loaded.\n";
}

// The program name at index 0 is skipped. When an option is repeated the later value replaces the
// earlier one, except that --settings also collects its files in a list.
Result<PlayerOptions> ParseCommandLine(int argc, const char* const* argv) {
  PlayerOptions o;
  o.dataDir = DefaultDataDir();
  o.assetsDir = DefaultAssetsDir();
  auto fail = [](std::string message) { return Result<PlayerOptions>::Failure(std::move(message)); };

  for (int i = 1; i < argc; ++i) {
    std::string_view arg(argv[i]);
    if (arg.size() > kMaxArgument) return fail("an argument is longer than " + std::to_string(kMaxArgument) + " bytes");
    std::optional<std::string_view> inlineValue;
    if (arg.starts_with("--"))
      if (const auto eq = arg.find('='); eq != std::string_view::npos) {
        // Only the first '=' splits, so --data-dir=a=b has the value "a=b". Arguments with a
        // single dash are not split.
        inlineValue = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    const std::string name(arg);
    // Refuses a value outright, so --headless=0 is an error and cannot be mistaken for switching
    // it off.
    auto flag = [&](bool& out) -> Result<> {
      if (inlineValue) return Result<>::Failure(name + " takes no value");
      out = true;
      return {};
    };
    std::string_view value;
    // Moves i past a separate value, so an option may call this only once. The next argument is
    // taken even if it starts with a dash: in "--seed --headless" the seed is "--headless", which
    // then fails to parse.
    auto take = [&]() -> bool {
      if (inlineValue) {
        value = *inlineValue;
      } else {
        if (i + 1 >= argc) return false;
        value = argv[++i];
        if (value.size() > kMaxArgument) return false;
      }
      return true;
    };
    auto needs = [&](const std::string& what) { return fail(name + " needs " + what); };
    auto path = [&](std::optional<std::filesystem::path>& out) -> bool {
      if (!take() || value.empty()) return false;
      out = std::filesystem::path(value);
      return true;
    };

    // Help does not end the pass: a bad argument after it still makes the whole call fail.
    if (name == "--help" || name == "-h") {
      if (auto r = flag(o.help); !r) return fail(r.error());
    } else if (name == "--headless") {
      if (auto r = flag(o.headless); !r) return fail(r.error());
    } else if (name == "--offscreen") {
      if (auto r = flag(o.offscreen); !r) return fail(r.error());
    } else if (name == "--screenshots") {
      if (!path(o.screenshotsDir)) return needs("a folder");
    } else if (name == "--data-dir") {
      if (!take() || value.empty()) return needs("a folder");
      o.dataDir = value;
    } else if (name == "--assets") {
      if (!take() || value.empty()) return needs("a folder");
      o.assetsDir = value;
    } else if (name == "--settings") {
      if (!path(o.settingsFile)) return needs("a file");
      // Tested before the push, so the sixteenth file is taken and the seventeenth refused.
      if (o.settingsFiles.size() >= 16) return fail("--settings is given more than 16 times");
      o.settingsFiles.push_back(*o.settingsFile);
    } else if (name == "--hosts") {
      if (!path(o.hostsFile)) return needs("a file");
    } else if (name == "--script") {
      if (!path(o.scriptFile)) return needs("a file");
    } else if (name == "--events") {
      if (!path(o.eventsFile)) return needs("a file");
    } else if (name == "--log") {
      if (!path(o.logFile)) return needs("a file");
    } else if (name == "--start-scene") {
      if (!take() || value.empty()) return needs("a scene name or build index");
      o.startScene = std::string(value);
    } else if (name == "--quit-after") {
      double v = 0;
      // take() has to run first because it fills value. Zero is refused, while the maximum itself
      // is allowed.
      if (!take() || !ParseDouble(value, v) || !(v > 0) || v > kMaxQuitAfter)
        return needs("a number of seconds above 0 and at most " + std::to_string(static_cast<int>(kMaxQuitAfter)));
      o.quitAfter = v;
    } else if (name == "--fixed-dt") {
      double v = 0;
      // Both ends, 0.0001 and 1, are allowed.
      if (!take() || !ParseDouble(value, v) || !(v >= 1e-4) || v > kMaxFixedDt)
        return needs("a frame time in seconds from 0.0001 to 1");
      o.fixedDt = v;
    } else if (name == "--seed") {
      uint64_t v = 0;
      if (!take() || !ParseInt(value, v)) return needs("a whole number from 0 to 18446744073709551615");
      o.seed = v;
    } else if (name == "--clock") {
      if (!take()) return needs("an ISO-8601 date or time");
      const auto t = ParseIsoInstant(value);
      if (!t) return fail("--clock needs an ISO-8601 date (2024-03-20) or a time with a zone (2024-03-20T18:30:00Z), not '" +
                          std::string(value) + "'");
      o.clock = *t;
    } else if (arg.starts_with("-")) {
      // Any "=value" part has been cut off by now, so the message names the option alone. A lone
      // "-" ends up here too.
      return fail("unknown option " + name + " (see --help)");
    } else {
      return fail("unexpected argument '" + std::string(arg) + "' (see --help)");
    }
  }
  return o;
}

}  // namespace storybook
