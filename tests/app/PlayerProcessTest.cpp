// The built storybook program, run as a child process the way scripts outside the repository run it.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/ChildProcess.h"
#include "tests/support/EngineTest.h"

using testing_support::ChildProcess;
using testing_support::ReadWholeFile;
using testing_support::TempFolder;

namespace {

// Both values come from macros that must be defined when this file is compiled.
const std::string kBinary = STORYBOOK_BINARY;
const std::filesystem::path kSource = STORYBOOK_SOURCE_DIR;

// The home page's wolf, its next button, the next page, the end.
const char* kTour = R"([
  {"action": "wait-scene", "scene": "Home", "timeout": 5},
  {"after": 0.5, "action": "tap", "path": "Wolf"},
  {"action": "wait-active", "path": "NextButton", "tappable": true, "timeout": 5},
  {"action": "tap", "path": "NextButton"},
  {"action": "wait-scene", "scene": "Page1", "timeout": 5},
  {"after": 0.5, "action": "quit"}
])";

// What a finished child leaves behind. An empty status compares unequal to every number, so
// EXPECT_EQ(o.status, 0) also fails for a run that gave no exit status.
struct Outcome {
  std::optional<int> status;
  std::string out, err;
};

// Runs use an assets folder with the shipped settings and no scene files, so the player takes the small
// story built in code, whatever scene files the repository has.
class PlayerProcess : public ::testing::Test {
 protected:
  // The settings are a link into the source tree and not a copy, so runs read the repository's
  // present settings files. The assets folder has to exist before the link can be made inside it.
  // Both calls throw on failure, so a fixture without its settings never reaches a test body.
  PlayerProcess() {
    std::filesystem::create_directories(Assets());
    std::filesystem::create_directory_symlink(kSource / "assets" / "settings", Assets() / "settings");
  }
  std::filesystem::path Assets() const { return folder_.path() / "assets"; }
  std::filesystem::path Path(const std::string& name) const { return folder_.path() / name; }
  // The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
  // before a child can open it. A file of the same name is replaced, and the loops that write
  // "fails.json" anew for each case count on that.
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(Path(name)) << text;
    return Path(name).string();
  }
  // A headless run on the virtual clock with fixed seed and clock, plus `extra`.
  std::vector<std::string> Deterministic(const std::string& dataDir, std::vector<std::string> extra) const {
    // The mode must stay the first element, because the window tests overwrite args.front() with
    // their own. The data folder is a name inside the temporary folder: runs given the same name
    // share their saved prefs, runs given different names do not. At 0.02 s a frame, one second of
    // game time is 50 frames.
    std::vector<std::string> args = {"--headless", "--assets", Assets().string(), "--data-dir", Path(dataDir).string(),
                                     "--fixed-dt", "0.02", "--seed", "7", "--clock", "2024-03-20T10:00:00Z"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  // Blocks until the child ends and reads its output only afterwards, so the texts are those of
  // the whole run. The start is checked with EXPECT because ASSERT needs a function that returns
  // void. Tests that must act while the child runs, or that start another program, use
  // ChildProcess directly.
  Outcome Run(const std::vector<std::string>& args) {
    ChildProcess child(kBinary, args, folder_.path());
    EXPECT_TRUE(child.started());
    Outcome o;
    o.status = child.Wait();
    o.out = child.out();
    o.err = child.err();
    return o;
  }
  // GoogleTest builds a new fixture object for each test, so files never carry over from one test
  // to another, but all runs inside one test share this folder.
  TempFolder folder_;
};

// Reads a file that holds one JSON object per line. A line that does not parse or is no object
// fails the test and is left out, so callers may treat each entry as an object. An empty line
// counts as a bad one.
std::vector<boost::json::object> EventLines(const std::filesystem::path& file) {
  std::vector<boost::json::object> lines;
  std::istringstream in(ReadWholeFile(file));
  for (std::string line; std::getline(in, line);) {
    // With an error code the parser reports bad text through it and does not throw, so the failure
    // can show the line and the loop goes on.
    boost::system::error_code ec;
    const boost::json::value v = boost::json::parse(line, ec);
    EXPECT_FALSE(ec) << line;
    EXPECT_TRUE(v.is_object()) << line;
    if (!ec && v.is_object()) lines.push_back(v.as_object());
  }
  return lines;
}

// A value that is not text gives an empty string, so comparing it with a name comes out false,
// where as_string would throw.
std::string TextOf(const boost::json::value& v) { return v.is_string() ? std::string(v.as_string()) : std::string(); }

// All three fields must match on the same line. at() throws when a key is absent, so the caller
// has to make sure first that the lines carry these keys, as the tour test does.
bool Has(const std::vector<boost::json::object>& lines, std::string_view service, std::string_view type,
         std::string_view name) {
  for (const auto& l : lines)
    if (TextOf(l.at("service")) == service && TextOf(l.at("type")) == type && TextOf(l.at("name")) == name) return true;
  return false;
}

TEST_F(PlayerProcess, HelpListsEveryOptionAndTheReadmeDocumentsEachOne) {
  const Outcome o = Run({"--help"});
  EXPECT_EQ(o.status, 0);
  const std::string readme = ReadWholeFile(kSource / "app" / "README.md");
  // An option added to the program is checked only once it is in this list. In the readme the name
  // must follow an opening backtick, but no closing one is asked for, so an option written
  // together with its value, such as `--seed 7`, counts too.
  for (const char* option : {"--headless", "--data-dir", "--assets", "--settings", "--hosts", "--start-scene",
                             "--quit-after", "--fixed-dt", "--seed", "--clock", "--script", "--events", "--log", "--help",
                             "--offscreen", "--screenshots"}) {
    EXPECT_NE(o.out.find(option), std::string::npos) << option << " missing from --help";
    EXPECT_NE(readme.find(std::string("`") + option), std::string::npos) << option << " missing from app/README.md";
  }
}

TEST_F(PlayerProcess, AScriptedTourEndsWellAndEveryEventLineCarriesItsFields) {
  const auto script = Write("tour.json", kTour);
  // Events and log go to files of their own, which leaves standard error free for the check that
  // it stays empty.
  const Outcome o = Run(Deterministic("data", {"--script", script, "--events", Path("events.jsonl").string(),
                                               "--log", Path("log.txt").string()}));
  // ASSERT, since the files read below mean little after a failed run.
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "") << "with --log, nothing goes to standard error";
  const std::string log = ReadWholeFile(Path("log.txt"));
  EXPECT_NE(log.find("Wolf was tapped"), std::string::npos) << log;

  const auto lines = EventLines(Path("events.jsonl"));
  ASSERT_FALSE(lines.empty());
  // Several events may be sent in one frame, so frame numbers may repeat but never fall.
  int64_t lastFrame = 0;
  for (const auto& l : lines) {
    for (const char* key : {"time", "frame", "service", "type", "name", "params"})
      ASSERT_TRUE(l.contains(key)) << key << " in " << boost::json::serialize(l);
    // as_int64 throws on another kind of number, so the kind is settled first and a wrong one
    // shows up as a plain test failure.
    ASSERT_TRUE(l.at("frame").is_int64());
    const int64_t frame = l.at("frame").as_int64();
    EXPECT_GE(frame, lastFrame) << "lines are in the order they were sent";
    lastFrame = frame;
    // Game time of the frame the event was sent in: 0.02 s a frame.
    EXPECT_NEAR(l.at("time").to_number<double>(), 0.02 * static_cast<double>(frame), 1e-9);
    EXPECT_TRUE(l.at("params").is_object());
  }
  EXPECT_TRUE(Has(lines, "events", "event", "AppStart"));
  EXPECT_TRUE(Has(lines, "events", "event", "BTN_Play_click"));
  EXPECT_TRUE(Has(lines, "progression", "progression", "Page1"));
  // The name is tested before the parameter is looked up, and the order matters: at("screen_name")
  // throws for an event without that parameter, and && keeps it from being reached for events
  // other than screen_view.
  bool homeScreen = false;
  for (const auto& l : lines)
    homeScreen = homeScreen || (TextOf(l.at("name")) == "screen_view" &&
                                 TextOf(l.at("params").as_object().at("screen_name")) == "HollinHome");
  EXPECT_TRUE(homeScreen);
  // Both files must appear under the folder given with --data-dir.
  EXPECT_TRUE(std::filesystem::exists(Path("data") / "prefs.json"));
  EXPECT_TRUE(std::filesystem::exists(Path("data") / "analytics.jsonl"));
}

// Each run has its own data folder, because a second run on the first one's folder would begin
// with the prefs already saved there and so from a different state. The files are compared byte
// for byte, so field order and number format count as well.
TEST_F(PlayerProcess, TheSameSeedClockAndScriptGiveTheSameEventsFile) {
  const auto script = Write("tour.json", kTour);
  ASSERT_EQ(Run(Deterministic("first", {"--script", script, "--events", Path("first.jsonl").string()})).status, 0);
  ASSERT_EQ(Run(Deterministic("second", {"--script", script, "--events", Path("second.jsonl").string()})).status, 0);
  const std::string first = ReadWholeFile(Path("first.jsonl"));
  // Two empty files would be equal too, so the comparison below needs this check.
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, ReadWholeFile(Path("second.jsonl")));
}

TEST_F(PlayerProcess, BadOptionsAndFilesExitWithStatus2AndSayWhy) {
  // A script that quits at once, so that a bad option accepted by mistake gives a quick status 0
  // instead of a run without an end.
  const auto goodScript = Write("good.json", R"([{"action": "quit"}])");
  // Each case pairs the extra arguments with a piece of the message expected on standard error.
  // The Write calls run while the table is built, so all the files exist before the first child
  // starts and each needs a name of its own.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--no-such-option"}, "unknown option --no-such-option"},
      {{"--seed", "seven"}, "--seed needs"},
      {{"--fixed-dt", "0"}, "--fixed-dt needs"},
      {{"--quit-after"}, "--quit-after needs"},
      {{"--clock", "2024-03-20T10:00"}, "--clock needs"},
      {{"--script", Path("missing.json").string()}, "missing.json: No such file"},
      {{"--script", Write("broken.json", "[{")}, "broken.json: not valid JSON"},
      {{"--script", Write("jump.json", R"([{"action": "jump"}])")}, "unknown action \"jump\""},
      {{"--settings", Write("typo.json", R"({"app.packageID": "x"})")}, "unknown setting \"app.packageID\""},
      {{"--settings", Write("kind.json", R"({"player.frameRate": "fast"})")}, "must be a whole number, not text"},
      {{"--settings", Write("ads.json", R"({"adnetworks.simulated": "[1"})")}, "adnetworks.simulated: "},
      {{"--settings", folder_.path().string()}, "is a folder"},
      {{"--hosts", Write("roles.json", R"({"toons": "gopher://127.0.0.1"})")}, "needs an http or https base address"},
      {{"--start-scene", "Attic"}, "no scene named or numbered 'Attic'"},
      {{"--start-scene", "99"}, "no scene named or numbered '99'"},
      {{"--assets", Path("nowhere").string()}, "cannot read the settings folder"},
      {{"--events", (Path("no-folder") / "e.jsonl").string()}, "cannot write the events file"},
      {{"--log", (Path("no-folder") / "log.txt").string()}, "cannot write the log file"},
      {{"--script", Write("escape.json", R"([{"action": "screenshot", "file": "../outside.png"}])")},
       "relative .png path inside the screenshots folder"},
      {{"--script", Write("absolute.json", R"([{"action": "screenshot", "file": "/tmp/outside.png"}])")},
       "relative .png path inside the screenshots folder"},
  };
  for (const auto& [extra, fragment] : cases) {
    // The case's own options come last, so they win over these.
    std::vector<std::string> args = {"--headless", "--assets", Assets().string(), "--data-dir", Path("data").string()};
    // A case that tests --script brings its own, and the good one is left out there so that the
    // faulty script is the only one given.
    if (extra.front() != "--script") args.insert(args.end(), {"--script", goodScript});
    // The case "--quit-after" also depends on coming last: it tests an option with no value, and
    // an argument after it could be taken for one.
    args.insert(args.end(), extra.begin(), extra.end());
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, 2) << extra.front() << ": " << o.err;
    EXPECT_NE(o.err.find(fragment), std::string::npos) << extra.front() << ": " << o.err;
  }
}

TEST_F(PlayerProcess, AScriptStepThatCannotBeDoneExitsWithStatus1AndTheReason) {
  // Step numbers in the messages count from 1. The drag case has no wait before it, so the Wolf,
  // which the home page does have, is not there yet at step 1. In the third case nobody taps the
  // Wolf, and without that the next button does not become tappable.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"([{"action": "tap", "path": "Dragon"}])", "step 1 (tap): no active object at \"Dragon\""},
      {R"([{"action": "wait-scene", "scene": "Page1", "timeout": 1}])",
       "step 1 (wait-scene): scene \"Page1\" did not become active within 1 s"},
      {R"([{"action": "wait-scene", "scene": "Home", "timeout": 5},
          {"action": "wait-active", "path": "NextButton", "tappable": true, "timeout": 2}])",
       "step 2 (wait-active): \"NextButton\" did not become tappable within 2 s"},
      {R"([{"action": "drag", "path": "Wolf", "to": "Moon"}])", "step 1 (drag): no active object at \"Wolf\""},
  };
  for (const auto& [script, fragment] : cases) {
    // These failures happen during the run and give status 1, while a script refused on reading
    // gives 2. No --log is passed, so the reason is found on standard error.
    const Outcome o = Run(Deterministic("data", {"--script", Write("fails.json", script)}));
    EXPECT_EQ(o.status, 1) << script << o.err;
    EXPECT_NE(o.err.find(fragment), std::string::npos) << o.err;
  }
}

TEST_F(PlayerProcess, ExpectStepsPassWhenTheirStateHolds) {
  // The order of steps matters. The AppStart and screen_view checks stand before the first
  // set-pref, since an event no longer counts once another kind of step has followed an expect.
  // The click is likewise checked straight after its tap. Checks that follow a tap or an
  // open-scene have a timeout, because the change takes some frames and an expect without one
  // looks only once. Home is scene 1 and Page1 is scene 2. A list of event names is met by one of
  // them, so "Nothing" does no harm.
  const auto script = Write("expect.json", R"([
    {"action": "wait-scene", "scene": "Home", "timeout": 5},
    {"action": "expect", "scene": "Home"},
    {"action": "expect", "scene": 1},
    {"action": "expect", "active": "Wolf"},
    {"action": "expect", "tappable": "Wolf"},
    {"action": "expect", "inactive": "Dragon"},
    {"action": "expect", "event": "AppStart", "service": "events"},
    {"action": "expect", "event": ["Nothing", "screen_view"], "params": {"screen_name": "HollinHome"}},
    {"action": "set-pref", "key": "Vote", "value": 4},
    {"action": "set-pref", "key": "Share", "value": 0.5},
    {"action": "set-pref", "key": "Name", "value": "Red"},
    {"action": "expect", "pref": "Vote", "value": 4, "kind": "int"},
    {"action": "expect", "pref": "Share", "value": 0.5, "kind": "float"},
    {"action": "expect", "pref": "Name", "value": "Red", "kind": "text"},
    {"action": "tap", "path": "Wolf"},
    {"action": "wait-active", "path": "NextButton", "tappable": true, "timeout": 5},
    {"action": "tap", "path": "NextButton"},
    {"action": "expect", "event": "BTN_Play_click", "timeout": 2},
    {"action": "expect", "scene": "Page1", "timeout": 2},
    {"action": "open-scene", "scene": "Home"},
    {"action": "expect", "scene": "Home", "timeout": 1},
    {"action": "open-scene", "scene": 2},
    {"action": "expect", "scene": "Page1", "timeout": 1},
    {"action": "quit"}
  ])");
  const Outcome o = Run(Deterministic("data", {"--script", script, "--log", Path("log.txt").string()}));
  // With --log the messages go to the file, so the log is printed along with standard error when
  // the run fails.
  EXPECT_EQ(o.status, 0) << o.err << ReadWholeFile(Path("log.txt"));
}

TEST_F(PlayerProcess, AnExpectThatDoesNotHoldEndsTheRunWithStatus1AndWhatWasFound) {
  // Becomes step 1 of each case, so the step under test is number 2 or later. The text ends in a
  // comma and must be followed by another step to be valid JSON.
  const std::string home = R"({"action": "wait-scene", "scene": "Home", "timeout": 5}, )";
  // Each message must say what was found, not just what was expected. A wrong value and a wrong
  // kind both report the pref as it is, "int 3". In the AppStart case, steps 2 and 3 both pass, so
  // an expect does not use an event up; the log step 4 ends its time, and step 5 finds none.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"[" + home + R"({"action": "expect", "active": "Dragon"}])",
       "step 2 (expect): expected \"Dragon\" active, but no active object is there"},
      {"[" + home + R"({"action": "expect", "inactive": "Wolf"}])", "expected \"Wolf\" inactive, but it is active"},
      {"[" + home + R"({"action": "expect", "scene": "Page1", "timeout": 0.5}])",
       "expected scene \"Page1\" active, but the active scene is \"Home\" after 0.5 s"},
      {"[" + home + R"({"action": "set-pref", "key": "Vote", "value": 3}, {"action": "expect", "pref": "Vote", "value": 4}])",
       "expected pref \"Vote\", but it holds int 3"},
      {"[" + home + R"({"action": "set-pref", "key": "Vote", "value": 3}, {"action": "expect", "pref": "Vote", "kind": "text"}])",
       "expected pref \"Vote\", but it holds int 3"},
      {"[" + home + R"({"action": "expect", "pref": "Missing"}])", "expected pref \"Missing\", but it is not set"},
      // An event counts for the expect steps after it up to the next other step, not for later ones.
      {"[" + home + R"({"action": "expect", "event": "AppStart"}, {"action": "expect", "event": "AppStart"},
          {"action": "log", "text": "on"}, {"action": "expect", "event": "AppStart"}])",
       "step 5 (expect): expected event \"AppStart\", but the events sent since the previous expect were: none"},
      {"[" + home + R"({"action": "expect", "event": "screen_view", "params": {"screen_name": "Attic"}}])",
       "expected event \"screen_view\", but the events sent since the start were: "},
      {"[" + home + R"({"action": "open-scene", "scene": "Attic"}])", "step 2 (open-scene): no scene \"Attic\" in the build list"},
      {"[" + home + R"({"action": "open-scene", "scene": 99}])", "no scene index 99 in the build list"},
  };
  for (const auto& [script, fragment] : cases) {
    const Outcome o = Run(Deterministic("data", {"--script", Write("fails.json", script)}));
    EXPECT_EQ(o.status, 1) << script << o.err;
    EXPECT_NE(o.err.find(fragment), std::string::npos) << fragment << "\n" << o.err;
  }
}

TEST_F(PlayerProcess, WaitRealWaitsWallClockTimeWhileTheVirtualClockRuns) {
  const auto script = Write("real.json", R"([{"action": "wait-real", "seconds": 1}, {"action": "quit"}])");
  // Taken before the child starts, so the measured time contains the whole wait. The steady clock
  // is not moved by changes to the system's time.
  const auto start = std::chrono::steady_clock::now();
  const Outcome o = Run(Deterministic("data", {"--script", script, "--log", Path("log.txt").string()}));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(o.status, 0) << o.err;
  // Only a lower bound is checked: starting the process adds to the time, and a slow machine can
  // add a lot. On the virtual clock alone, one second would be 50 frames, which may pass much
  // faster.
  EXPECT_GE(seconds, 1.0);
  EXPECT_NE(ReadWholeFile(Path("log.txt")).find("waited 1 s of wall-clock time"), std::string::npos);
}

TEST_F(PlayerProcess, SettingsFilesGivenTwiceApplyInTurn) {
  const auto first = Write("first.json", R"({"app.versionName": "2.5", "app.market": "Bazaar"})");
  const auto second = Write("second.json", R"({"app.versionName": "3.5"})");
  const auto script = Write("q.json", R"([{"action": "quit"}])");
  const Outcome o = Run(Deterministic("data", {"--settings", first, "--settings", second, "--script", script,
                                               "--log", Path("log.txt").string()}));
  EXPECT_EQ(o.status, 0) << o.err;
  // The unknown setting is in the second file, so status 2 together with that file's name shows
  // that reading does not stop after the first.
  const Outcome bad = Run(Deterministic("data", {"--settings", first, "--settings", Write("typo.json", R"({"x.y": 1})"),
                                                 "--script", script}));
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("typo.json"), std::string::npos) << bad.err;
}

TEST_F(PlayerProcess, QuitAfterEndsTheRunAtThatGameTime) {
  const Outcome o = Run(Deterministic("data", {"--quit-after", "1"}));
  EXPECT_EQ(o.status, 0);
  // The semicolon is part of the searched text, as "frame 50" alone would also match frame 500.
  // The line is on standard error because this run has no --log.
  EXPECT_NE(o.err.find("Ended at frame 50;"), std::string::npos) << o.err;  // 50 frames of 0.02 s
}

TEST_F(PlayerProcess, TheStartSceneIsTakenByNameOrIndexAndTheHostsFileIsRead) {
  const auto roles = Write("roles.json", R"({"toons": "http://127.0.0.1:1", "weather": "http://127.0.0.1:2"})");
  // The timeout of 0.05 s is two and a half frames, far too short to get to Page1 by way of Home
  // with its taps, so the wait succeeds only if the run starts there.
  const auto script = Write("s.json", R"([{"action": "wait-scene", "scene": "Page1", "timeout": 0.05}, {"action": "quit"}])");
  for (const char* scene : {"Page1", "2"}) {
    const Outcome o = Run(Deterministic("data", {"--start-scene", scene, "--hosts", roles, "--script", script}));
    EXPECT_EQ(o.status, 0) << scene << ": " << o.err;
    // A role the app does not know is noted without ending the run: the status is still 0.
    EXPECT_NE(o.err.find("\"weather\", which the app does not use"), std::string::npos) << o.err;
  }
}

// Without a display the window draws into memory, so the script's screenshots are real pictures.
TEST_F(PlayerProcess, OffscreenScreenshotsArePngFilesOfTheWindowInTheScreenshotsFolder) {
  const auto script = Write("shots.json", R"([
    {"action": "wait-scene", "scene": "Home", "timeout": 5},
    {"after": 0.2, "action": "screenshot", "file": "home.png"},
    {"action": "screenshot", "file": "pages/home-again.png"},
    {"action": "quit"}])");
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // the child's sound, whatever this machine has
  std::vector<std::string> args = Deterministic("data", {"--script", script, "--screenshots", Path("shots").string()});
  // Replaces "--headless", which Deterministic puts first; the rest of the arguments stay the
  // same.
  args.front() = "--offscreen";
  const Outcome o = Run(args);
  ASSERT_EQ(o.status, 0) << o.err;
  for (const char* name : {"home.png", "pages/home-again.png"}) {
    const std::string png = ReadWholeFile(Path("shots") / name);
    // The bytes read below end at 24: 8 of signature, 4 of chunk length, 4 of chunk name, 4 of
    // width and 4 of height. The size is asserted first because substr throws when it starts
    // beyond the end.
    ASSERT_GT(png.size(), 24u) << name;
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << name;
    // IHDR: width and height, big-endian.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x05\0\0\0\x03\x20", 8)) << name << ": 1280 x 800";
  }
  // Headless: noted, nothing written.
  const Outcome headless = Run(Deterministic("data2", {"--script", script, "--screenshots", Path("none").string()}));
  // The same script must still pass without a window: a screenshot step is skipped there and does
  // not fail.
  EXPECT_EQ(headless.status, 0) << headless.err;
  EXPECT_NE(headless.err.find("skipped: no window (headless)"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(Path("none") / "home.png"));
}

// Stop signals end the run cleanly with status 0, the prefs set before the stop on disk. (A pref is saved at
// the end of the frame that set it, so the log line may or may not come before the file has it.)
TEST_F(PlayerProcess, StopSignalsSavePrefsAndEndCleanly) {
  for (const int signal : {SIGTERM, SIGINT}) {
    // Each signal gets its own data folder and log. With a shared log, the line left by the first
    // round could end the second round's waiting before its child had set the pref.
    const std::string data = "data" + std::to_string(signal);
    const auto script = Write("wait.json", R"([
      {"action": "wait-scene", "scene": "Home", "timeout": 30},
      {"action": "set-pref", "key": "probe", "value": 42},
      {"action": "wait-active", "path": "Never", "timeout": 600}])");
    const auto log = Path("log" + std::to_string(signal) + ".txt");
    // Started directly, since Run would block until the end and leave no moment to send the
    // signal. There is no --fixed-dt here, and the script's last step waits for an object that
    // does not come, which keeps the child running until it is stopped.
    ChildProcess child(kBinary,
                       {"--headless", "--assets", Assets().string(), "--data-dir", Path(data).string(), "--script", script,
                        "--log", log.string()},
                       folder_.path());
    ASSERT_TRUE(child.started());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Looks at the log every 10 ms for up to 30 s, so the signal goes out only after the pref has
    // been set and not after a guessed delay.
    while (ReadWholeFile(log).find("pref probe set") == std::string::npos && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop also ends at the deadline, so the line is checked again before the signal is sent.
    ASSERT_NE(ReadWholeFile(log).find("pref probe set"), std::string::npos);
    child.Signal(signal);
    EXPECT_EQ(child.Wait(std::chrono::seconds(30)), 0) << child.err();
    // The file keeps the kind along with the value, so the search covers both.
    EXPECT_NE(ReadWholeFile(Path(data) / "prefs.json").find(R"("probe":{"int":42})"), std::string::npos);
    EXPECT_NE(ReadWholeFile(log).find(signal == SIGTERM ? "Stopping on SIGTERM" : "Stopping on SIGINT"), std::string::npos);
  }
}

}  // namespace

namespace {

// A headless run never maps the window's or the video's libraries; a run with a window maps them when it
// opens one. The dynamic loader names every library it loads (LD_DEBUG=files).
TEST_F(PlayerProcess, OnlyARunWithAWindowLoadsTheWindowAndItsLibraries) {
  const auto script = Write("quit.json", R"([{"action": "wait-scene", "scene": "Home", "timeout": 5}, {"action": "quit"}])");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Set in this process so that the child inherits it. The loader writes its trace to standard
  // error, where the library names are looked up below.
  setenv("LD_DEBUG", "files", 1);
  struct Case {
    const char* mode;
    bool window;
  };
  // The mode becomes part of the folder name, as in "data--headless", so the two runs do not share
  // saved data.
  for (const Case c : {Case{"--headless", false}, Case{"--offscreen", true}}) {
    std::vector<std::string> args = Deterministic(std::string("data") + c.mode, {"--script", script});
    args.front() = c.mode;
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, 0) << c.mode;
    // Comparing "was found" with c.window checks both directions in one line: the offscreen run
    // must name each library, and the headless run must name none of them.
    for (const char* library : {"libstorybook-window.so", "libSDL2-2.0.so", "libasound.so"})
      EXPECT_EQ(o.err.find(library) != std::string::npos, c.window) << c.mode << ": " << library;
    // The built-in story plays no clip, so neither run loads FFmpeg.
    for (const char* library : {"libstorybook-video.so", "libavcodec.so", "libavformat.so"})
      EXPECT_EQ(o.err.find(library), std::string::npos) << c.mode << ": " << library;
  }
  // Left set, it would fill the standard error of children started by later tests, and the tour
  // test expects that to be empty. The checks above are EXPECT, which go on after a failure; an
  // ASSERT would return without getting here.
  unsetenv("LD_DEBUG");
}

// A program without its window module still runs headless; asked for a window, it ends with status 3 and says
// where it looked. (A copy outside the build tree does not look in the build tree.)
TEST_F(PlayerProcess, WithoutTheWindowModuleOnlyAHeadlessRunStarts) {
  const std::filesystem::path copy = Path("alone") / "storybook";
  std::filesystem::create_directories(copy.parent_path());
  // Only the program is copied, so its new folder has no window module beside it. The permission
  // bits are copied too, which lets the copy be run.
  std::filesystem::copy_file(kBinary, copy);
  const auto script = Write("quit.json", R"([{"action": "wait-scene", "scene": "Home", "timeout": 5}, {"action": "quit"}])");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  struct Case {
    const char* mode;
    int status;
  };
  for (const Case c : {Case{"--headless", 0}, Case{"--offscreen", 3}}) {
    std::vector<std::string> args = Deterministic(std::string("data") + c.mode, {"--script", script});
    args.front() = c.mode;
    // Run would start the program in the build tree, so the copy is started directly.
    ChildProcess child(copy.string(), args, folder_.path());
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.Wait(), c.status) << c.mode << ": " << child.err();
    if (c.status == 3) {
      EXPECT_NE(child.err().find("no window: cannot load libstorybook-window.so"), std::string::npos) << child.err();
      // The first place to appear in the message is the folder of the copy itself.
      EXPECT_NE(child.err().find((copy.parent_path() / "libstorybook-window.so").string() + ": not there"), std::string::npos)
          << child.err();
      // The build folder must not be among the places tried: the module found there would let the
      // run start and hide what this test is about.
      EXPECT_EQ(child.err().find(STORYBOOK_BUILD_BIN), std::string::npos) << child.err();
    }
  }
}

}  // namespace
