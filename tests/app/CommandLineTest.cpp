/*
 * Checks how a player command line becomes options, and how the ISO text behind the clock option
 * becomes a UTC instant. Tests go through Parse, which builds an argc/argv pair as main would
 * receive it, or call ParseIsoInstant directly. Refused input is checked by a fragment of its
 * error message. The installed-assets test changes the STORYBOOK_ASSETS variable of the whole
 * process and creates a folder beside the test program, so it clears both at its end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"

using namespace storybook;

namespace {

// The pointers in argv refer to the strings in args, which is taken by value and so stays alive
// until the call has returned. The program name fills argv[0], leaving the options to start at
// index 1.
Result<PlayerOptions> Parse(std::vector<std::string> args) {
  std::vector<const char*> argv{"storybook"};
  for (const auto& a : args) argv.push_back(a.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, EveryOptionIsReadWithItsValue) {
  // The hosts option uses the joined "=" form while the others pass their value as the next
  // argument. The seed is 2^64 - 1, the largest that fits in 64 bits.
  const auto r = Parse({"--headless", "--data-dir", "/tmp/d", "--settings", "s.json", "--hosts=h.json", "--start-scene",
                        "00", "--quit-after", "12.5", "--fixed-dt", "0.02", "--seed", "18446744073709551615", "--clock",
                        "2024-03-20T18:30:00Z", "--script", "t.json", "--events", "e.jsonl", "--log", "l.txt",
                        "--assets", "/a"});
  ASSERT_TRUE(r) << r.error();
  const PlayerOptions& o = *r;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.assetsDir, "/a");
  EXPECT_EQ(o.settingsFile, std::filesystem::path("s.json"));
  EXPECT_EQ(o.hostsFile, std::filesystem::path("h.json"));
  EXPECT_EQ(o.startScene, std::string("00"));
  EXPECT_EQ(o.quitAfter, 12.5);
  EXPECT_EQ(o.fixedDt, 0.02);
  EXPECT_EQ(o.seed, UINT64_MAX);
  EXPECT_EQ(o.clock, ParseIsoInstant("2024-03-20T18:30:00Z"));
  EXPECT_EQ(o.scriptFile, std::filesystem::path("t.json"));
  EXPECT_EQ(o.eventsFile, std::filesystem::path("e.jsonl"));
  EXPECT_EQ(o.logFile, std::filesystem::path("l.txt"));
}

TEST(CommandLine, SettingsFilesAreKeptInTheOrderGiven) {
  const auto r = Parse({"--settings", "sample.json", "--settings=stand-in.json"});
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->settingsFiles, (std::vector<std::filesystem::path>{"sample.json", "stand-in.json"}));
  // With the option repeated, the single-file field holds the last one given.
  EXPECT_EQ(r->settingsFile, std::filesystem::path("stand-in.json"));
}

// An installed player (bin/storybook beside share/storybook/settings) takes the assets beside it; the variable
// still wins.
TEST(CommandLine, AnInstalledPlayerTakesTheAssetsBesideItsProgramAndTheVariableWins) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  ASSERT_FALSE(ec);
  // Normalizing works on the text alone, so it folds any ".." although the folder does not exist
  // yet, and the result can be compared with the parsed path.
  const std::filesystem::path beside = (self.parent_path() / STORYBOOK_INSTALLED_ASSETS_FOR_TESTS).lexically_normal();
  // Made for this test only, beside the test program (not the player's), and removed after it.
  ASSERT_FALSE(std::filesystem::exists(beside)) << beside;
  std::filesystem::create_directories(beside / "settings");
  ::unsetenv("STORYBOOK_ASSETS");
  // The variable is cleared first because a value inherited from the environment would win over
  // the folder beside the program.
  auto r = Parse({});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->assetsDir, beside);
  ::setenv("STORYBOOK_ASSETS", "/elsewhere", 1);
  r = Parse({});
  EXPECT_EQ(r->assetsDir, "/elsewhere");
  // The variable is still set here, so this shows the option winning over it.
  r = Parse({"--assets", "/given"});
  EXPECT_EQ(r->assetsDir, "/given");
  ::unsetenv("STORYBOOK_ASSETS");
  std::filesystem::remove_all(beside);
  // Passing ec keeps a parent that still holds other entries from raising an exception.
  std::filesystem::remove(beside.parent_path(), ec);  // only when empty
}

TEST(CommandLine, TheDataFolderDefaultsUnderTheHomeFolder) {
  const auto r = Parse({});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->dataDir.string().ends_with("storybook")) << r->dataDir;
  EXPECT_FALSE(r->fixedDt);
}

TEST(CommandLine, BadCommandLinesAreRefusedWithTheReason) {
  // Pairs arguments with text the error must contain. The seed 18446744073709551616 is 2^64, one
  // more than the largest accepted.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"stray"}, "unexpected argument"},
      {{"--seed"}, "--seed needs"},
      {{"--seed", "-1"}, "--seed needs"},
      {{"--seed", "18446744073709551616"}, "--seed needs"},
      {{"--seed", "7x"}, "--seed needs"},
      {{"--fixed-dt", "0"}, "--fixed-dt needs"},
      {{"--fixed-dt", "2"}, "--fixed-dt needs"},
      {{"--fixed-dt", "nan"}, "--fixed-dt needs"},
      {{"--quit-after", "-3"}, "--quit-after needs"},
      {{"--quit-after", "inf"}, "--quit-after needs"},
      {{"--clock", "2024-03-20T18:30:00"}, "--clock needs"},
      {{"--clock", "yesterday"}, "--clock needs"},
      {{"--script", ""}, "--script needs"},
      {{"--headless=yes"}, "takes no value"},
      {{"--data-dir"}, "--data-dir needs"},
      {{std::string(5000, 'x')}, "longer than"},
  };
  for (const auto& [args, fragment] : cases) {
    const auto r = Parse(args);
    EXPECT_FALSE(r) << args.front();
    EXPECT_NE(r.error().find(fragment), std::string::npos) << args.front() << ": " << r.error();
  }
}

TEST(CommandLine, IsoInstantsReadAsUtc) {
  using namespace std::chrono;
  const sys_days day = sys_days{year{2024} / 3 / 20};
  // An offset is subtracted to reach UTC: 22:00 at +03:30 is 18:30, and 01:00 at -0200 is 03:00.
  // The fraction .25 is 250 milliseconds, and a date alone means midnight.
  const std::vector<std::pair<std::string, system_clock::time_point>> good = {
      {"2024-03-20", day},
      {"2024-03-20T18:30Z", day + hours(18) + minutes(30)},
      {"2024-03-20T18:30:15Z", day + hours(18) + minutes(30) + seconds(15)},
      {"2024-03-20T18:30:15.25Z", day + hours(18) + minutes(30) + seconds(15) + milliseconds(250)},
      {"2024-03-20T22:00:00+03:30", day + hours(18) + minutes(30)},
      {"2024-03-20T01:00:00-0200", day + hours(3)},
      {"2024-02-29T00:00:00Z", sys_days{year{2024} / 2 / 29}},
  };
  for (const auto& [text, expected] : good) {
    const auto t = ParseIsoInstant(text);
    ASSERT_TRUE(t) << text;
    EXPECT_EQ(*t, expected) << text;
  }
  // 2023 has no 29 February, and hour 24 and minute 60 are out of range. A date may stand alone,
  // but a time without a zone is refused.
  for (const char* bad : {"2023-02-29", "2024-3-20", "2024-03-20T24:00Z", "2024-03-20T18:60Z", "2024-03-20T18:30",
                          "2024-03-20T18:30:00+5", "2024-03-20T18:30:00.Z", "2024-03-20x", ""})
    EXPECT_FALSE(ParseIsoInstant(bad)) << bad;
}

}  // namespace
