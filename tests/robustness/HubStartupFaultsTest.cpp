// The hub's start-up chain (link files, game-data version, game data, category icons) and its promotion
// sounds against the real content server, each stage under each fault while the others answer. The table is
// written to the build folder (fault-matrix-hub.md).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "appstate/GameDataFile.h"
#include "appstate/PrefsKeys.h"
#include "engine/ui/Image.h"
#include "tests/engine/http/LoopbackServer.h"
#include "tests/hub/MenuFixture.h"
#include "tests/robustness/FaultSupport.h"
#include "tests/server/ServerProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace robustness;
using menu_test::kCategoryContent;

constexpr const char* kFailure = "MenuCanvas/FailUI";
constexpr const char* kSound = "promo_start_1.mp3";

// One step of the start-up that a fault is aimed at. `where` tells the server which requests to
// spoil, while `path` tells the test how to recognise them among the started addresses.
struct Stage {
  std::string name;
  std::vector<std::pair<std::string, std::string>> where;  // (role, path) the fault applies to
  // Also compared as a whole string in Start and in the test to pick out the link, icon and sound
  // stages, so a changed value here must be changed there too.
  std::string path;                                        // part of the addresses of this stage's requests
  bool failureScreen;  // a failed stage shows the failure screen (else: the catalogue, without what failed)
};

// Stages with two hosts list both, so the fault meets the request whichever host it goes to. The
// server patterns end in `*`, but `path` does not, because it is searched for as a plain
// substring.
const std::vector<Stage> kStages = {
    {"link files (both hosts)", {{"toons", "/velmoralink.txt"}, {"messages", "/velmoralink.txt"}}, "/velmoralink.txt", true},
    {"game-data version", {{"hub_a", "/storage/json_v2/json_ver/*"}, {"hub_b", "/storage/json_v2/json_ver/*"}},
     "/storage/json_v2/json_ver/", true},
    {"game data", {{"hub_a", "/storage/json_v2/json_data/*"}, {"hub_b", "/storage/json_v2/json_data/*"}},
     "/storage/json_v2/json_data/", true},
    {"category icons", {{"hub_a", "/storage/images/*"}, {"hub_b", "/storage/images/*"}}, "/storage/images/", false},
    {"promotion sound (LoadMusic)", {{"toons", "/storage/sound/*"}}, "/storage/sound/", false},
};

// Runs the menu against a local server process. For one case the test points the host options,
// SetFault writes the server's fault list, and Start loads the menu and gathers what came of it in
// a Result.
class HubStartupFaults : public menu_test::MenuTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start());
    MenuTest::SetUp();
    // Installed after the base set-up, so the requests of the later menu loads pass through this
    // wrapper and are recorded. Http takes ownership; `timeouts` stays valid only until TearDown
    // uninstalls it.
    auto transport = std::make_unique<ShortTimeouts>();
    timeouts = transport.get();
    engine::Http::Install(std::move(transport));
  }
  void TearDown() override { engine::Http::Uninstall(); }

  void SetFault(const FaultCase& f, const Stage& stage) {
    std::string list;
    if (!f.fault.empty())
      for (const auto& [role, path] : stage.where)
        list += (list.empty() ? "" : ", ") + std::string(R"({"role": ")") + role + R"(", "path": ")" + path + "\", " +
                f.fault + "}";
    server.WriteFaults(R"({"faults": [)" + list + "]}");
  }

  // Every start downloads again: no cached game data, icons or sounds.
  void ForgetCaches() {
    // The stored version goes together with the files. A start that was satisfied by a cached copy
    // might send no request for the stage, and the wait in Start needs one.
    engine::Prefs::DeleteKey(velmora::prefs_keys::kGameDataJsonVersion);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(harness().dataFolder(), ec)) {
      const std::string name = e.path().filename().string();
      if (name != "prefs.json") fs::remove(e.path(), ec);
    }
  }
  int CachedIcons() {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(harness().dataFolder(), ec))
      n += e.path().filename().string().rfind("category_", 0) == 0;
    // The prefix test adds 1 for a name that begins with "category_" and 0 otherwise.
    return n;
  }
  int IconsShown() {
    int n = 0;
    for (engine::Transform* e : Node(kCategoryContent).transform().children())
      if (engine::Transform* icon = e->Find("Icon"))
        n += icon->gameObject()->GetComponent<engine::Image>()->sprite != nullptr;
    return n;
  }

  struct Result {
    // False when the wait in Start ran out; the other values then describe an unfinished start.
    bool settled = false;
    bool failureScreen = false;
    size_t categories = 0;
    int icons = 0, cachedIcons = 0;
    bool soundCached = false;
    double seconds = 0;
  };

  Result Start(const FaultCase& f, const Stage& stage) {
    Result r;
    ForgetCaches();
    // Cleared before the menu loads, so the counts below belong to this start and not to an
    // earlier round.
    timeouts->started.clear();
    const bool sound = stage.path == "/storage/sound/";
    const auto start = std::chrono::steady_clock::now();
    LoadMenu();
    r.settled = StepUntilRealTime(
        [&] {
          // The menu counts as up once it shows either end of the chain: the failure screen or at
          // least one category.
          const bool up = Shown(kFailure) || !Node(kCategoryContent).transform().children().empty();
          // The sound is asked for by the test itself, and only while no sound address has been
          // recorded, so later passes of this condition do not start it again.
          if (up && sound && timeouts->Started(stage.path) == 0) menu().LoadMusic(kSound);
          // An idle transport alone is not enough: between two stages nothing is in flight either.
          // Requiring a recorded request for this stage keeps the wait from ending before the
          // fault was met. Refused requests count too, as addresses are recorded before sending.
          return up && timeouts->Started(stage.path) > 0 && engine::Http::transport()->inFlight() == 0;
        },
        f.timeoutSeconds + 15.0);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Gives the work that follows the last completion some frames before the screen and folder are
    // read. The time was taken above, so these frames are not part of it.
    StepFrames(5);
    r.failureScreen = Shown(kFailure);
    r.categories = Node(kCategoryContent).transform().children().size();
    r.icons = IconsShown();
    r.cachedIcons = CachedIcons();
    std::error_code ec;
    r.soundCached = fs::exists(harness().dataFolder() / kSound, ec);
    return r;
  }

  server_tests::ServerProcess server;
  ShortTimeouts* timeouts = nullptr;
};

TEST_F(HubStartupFaults, EachStageFailsAsItsRulesSayWithoutHangingOrGrowing) {
  constexpr size_t kCategories = 12;  // the sample catalogue
  constexpr int kRounds = 2;          // the first warms up; the heap is compared over the second
  constexpr size_t kMaxGrowthBytes = 512 * 1024;
  std::map<std::string, std::map<std::string, std::string>> table;
  std::map<std::string, std::string> growth, seconds;
  const std::string unused = "http://127.0.0.1:" + std::to_string(testing_support::UnusedLoopbackPort());

  for (const FaultCase& f : kFaults) {
    SCOPED_TRACE(f.name);
    // Read by the wrapper as a request starts, so it must be set before the menu loads.
    timeouts->seconds = f.timeoutSeconds;
    double slowest = 0;
    long long grew = 0;
    for (const Stage& stage : kStages) {
      SCOPED_TRACE(stage.name);
      // Refused: only the link hosts (and the sound's toons host) are settings; the hub host comes from them.
      if (f.refused && stage.path != "/velmoralink.txt" && stage.path != "/storage/sound/") {
        table[stage.name][f.name] = "(host from the link file)";
        continue;
      }
      const std::string toons = f.refused ? unused : server.Base("toons");
      options.toonsHost = toons;
      options.messagesHost = f.refused && stage.path == "/velmoralink.txt" ? unused : server.Base("messages");
      // With the toons host refused for the sound, the link file still comes from the messages host.
      SetFault(f, stage);
      size_t before = 0;
      for (int round = 0; round < kRounds; ++round) {
        // Taken after the first round, so what a first start allocates and keeps is not counted as
        // growth.
        if (round == 1) before = LiveHeapBytes();
        const Result r = Start(f, stage);
        // Ends the whole test, without a table, because the values of an unsettled start mean
        // nothing. A wrong result below only marks its cell and lets the remaining cases run.
        ASSERT_TRUE(r.settled) << "still waiting after the time-outs";
        slowest = std::max(slowest, r.seconds);
        // Decided by name, not by outcome: "not JSON" and "20 MB" are also Answered, yet must fail
        // like the other faults. Renaming the "none" case would turn its expectations round.
        const bool clean = f.name == "none";
        bool ok = true;
        std::string text;
        if (stage.failureScreen) {
          ok = clean ? (!r.failureScreen && r.categories == kCategories) : (r.failureScreen && r.categories == 0);
          text = r.failureScreen ? "failure screen" : std::to_string(r.categories) + " categories";
        } else if (stage.path == "/storage/images/") {
          // Losing the icons must not cost the catalogue: all 12 categories stay, with 12 icons
          // shown and cached without a fault, and none of either with one.
          ok = !r.failureScreen && r.categories == kCategories &&
               (clean ? r.icons == static_cast<int>(kCategories) && r.cachedIcons == static_cast<int>(kCategories)
                      : r.icons == 0 && r.cachedIcons == 0);
          text = std::to_string(r.categories) + " categories, " + std::to_string(r.icons) + " icons, " +
                 std::to_string(r.cachedIcons) + " cached";
        } else {
          // A file may be left in the data folder only by the clean case; a 200 with the wrong
          // body must not be kept as a sound.
          ok = !r.failureScreen && r.soundCached == clean;
          text = r.soundCached ? "sound cached" : "not cached";
        }
        if (!ok) text = "**FAIL** " + text;
        EXPECT_TRUE(ok) << text;
        if (round == 0) table[stage.name][f.name] = text;
      }
      // Signed, because the heap may also shrink and an unsigned difference would wrap. The sum
      // runs over the stages of this fault, so the limit below applies to them together.
      grew += static_cast<long long>(LiveHeapBytes()) - static_cast<long long>(before);
    }
    EXPECT_LT(grew, static_cast<long long>(kMaxGrowthBytes)) << "live heap grew over repeated starts";
    // Tighter than the wait in Start: with a one-second time-out a start may settle within 16
    // seconds, but must take less than 11 to pass.
    EXPECT_LT(slowest, f.timeoutSeconds + 10.0) << "a start outlived its time-outs";
    growth[f.name] = std::to_string(grew / 1024) + " KiB";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f s", slowest);
    seconds[f.name] = buf;
  }

  const fs::path out = fs::path(ROBUSTNESS_OUT_DIR) / "fault-matrix-hub.md";
  std::ofstream md(out);
  md << "| hub start-up stage |";
  for (const FaultCase& f : kFaults) md << " " << f.name << " |";
  md << "\n|---|";
  // One separator per fault, after the one already written for the stage column, so the row
  // matches the header.
  for (size_t i = 0; i < kFaults.size(); ++i) md << "---|";
  md << "\n";
  for (const Stage& s : kStages) {
    md << "| " << s.name << " |";
    // Every pair has a cell by now, either from the first round or the note for a skipped refused
    // stage.
    for (const FaultCase& f : kFaults) md << " " << table[s.name][f.name] << " |";
    md << "\n";
  }
  md << "| *slowest start* |";
  for (const FaultCase& f : kFaults) md << " " << seconds[f.name] << " |";
  md << "\n| *heap growth, 1 start per stage after a warm one* |";
  for (const FaultCase& f : kFaults) md << " " << growth[f.name] << " |";
  md << "\n";
  // Closed before the path is printed, so the table is written out by the time it is announced.
  md.close();
  std::printf("hub fault matrix: %s\n", out.c_str());
}

}  // namespace
