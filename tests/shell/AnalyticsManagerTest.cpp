/*
 * Tests the analytics facade inside a real engine run, with a recording service in place of a live
 * one. The fixture restarts the engine with small scenes and installs the recorder; Boot then
 * loads the first scene and runs until the facade's dependency check is pending. A test ends that
 * check with a status of its choice, steps frames so that work left to the main thread runs, and
 * reads the recorded events, the facade's flags and the stored preferences. Tests that need
 * several runs on one data folder build their own harness.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "platform/Services.h"
#include "platform/analytics/RecordingEventAnalytics.h"
#include "shell/AnalyticsManager.h"
#include "shell/AnalyticsSendEvent.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
using platform::AnalyticsParameter;
using platform::DependencyStatus;
using platform::RecordingEventAnalytics;
using shell::AnalyticsManager;
using shell::AnalyticsSendEvent;
using testing_support::EngineHarness;
using testing_support::HarnessOptions;

// Loading index 0 opens "Boot", while the string "00" names the third scene.
HarnessOptions FacadeScenes() {
  HarnessOptions o;
  o.buildList = {
      {"Boot", [] { GameObject::Create("Analytics")->AddComponent<AnalyticsManager>(); }},
      {"Splash", [] { GameObject::Create("Screen")->AddComponent<AnalyticsSendEvent>(); }},
      // A later scene that brings its own facade on an object that also does other work.
      {"00",
       [] {
         GameObject* go = GameObject::Create("LaterAnalytics");
         go->AddComponent<AnalyticsManager>();
         go->AddComponent<AnalyticsSendEvent>();
       }},
  };
  return o;
}

// Null once the facade has been destroyed, so it has to be read again after each step that may
// remove it.
AnalyticsManager* Facade() { return AnalyticsManager::instance.get().get(); }

class FacadeTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The recorder goes in after the restart and before a scene loads, so the facade finds it when
    // it starts.
    Restart(FacadeScenes());
    events = std::make_shared<RecordingEventAnalytics>();
    platform::Services::SetEventAnalytics(events);
  }

  // Opens the boot scene and runs until the facade has asked for its dependency check.
  AnalyticsManager& Boot() {
    SceneManager::LoadScene(0);
    Step();
    // An ASSERT cannot be used in a function that returns a value, so a check that never comes is
    // only recorded as a failure here.
    EXPECT_TRUE(RunUntil([&] { return events->checkPending(); }, 1.0));
    return *Facade();
  }

  std::shared_ptr<RecordingEventAnalytics> events;
};

TEST_F(FacadeTest, DependencyCheckIsAskedForATenthOfASecondLater) {
  SceneManager::LoadScene(0);
  Step();  // the facade's scene starts here
  // The two counts bracket the delay of 0.1 s: nothing yet after four more frames, exactly one
  // request by the seventh.
  StepFrames(4);
  EXPECT_EQ(events->checkCount(), 0) << "asked before 0.1 s";
  StepFrames(3);
  EXPECT_EQ(events->checkCount(), 1);
}

TEST_F(FacadeTest, SendsBeforeReadyAreDroppedAndAppStartGoesOutOnce) {
  AnalyticsManager& facade = Boot();
  facade.SendEvent("BTN_Play_click");
  facade.SendEvent("Early", "count", 3);
  facade.SendSceneName("Splash");
  // Sends made while the check is pending are dropped, not queued; the count at the end of the
  // test shows that they do not come back.
  EXPECT_TRUE(events->events().empty());
  EXPECT_FALSE(facade.initialized);

  ASSERT_TRUE(events->CompleteOnWorker(DependencyStatus::Available));
  // No frame has run since the completion, so the flags, `app` and AppStart must come from the
  // completion itself and not from the main thread.
  EXPECT_TRUE(facade.initialized);
  EXPECT_FALSE(facade.initializedError);
  EXPECT_EQ(facade.app.load().get(), events.get());
  // The store part of the completion waits for the main thread.
  EXPECT_EQ(events->names(), std::vector<std::string>{"AppStart"});
  EXPECT_EQ(engine::Prefs::GetString("_marketName"), "");
  // This frame runs the part left for the main thread, which stores the market tag and sends it as
  // an event.
  Step();
  EXPECT_EQ(events->names(), (std::vector<std::string>{"AppStart", "FromMyket"}));
  EXPECT_EQ(engine::Prefs::GetString("_marketName"), "FromMyket");

  // Thirty more frames give a repeated send the time to show up.
  StepFrames(30);
  EXPECT_EQ(events->Count("AppStart"), 1);
  EXPECT_EQ(events->Count("FromMyket"), 1);
  EXPECT_EQ(events->Count("BTN_Play_click"), 0) << "a dropped event came back";
}

// The engine writes its store only at shutdown; the facade's values must be on disk before that, or a run
// that is killed sends "FromMyket" again next time.
TEST_F(FacadeTest, LaunchCountAndMarketTagReachTheFileAtOnce) {
  // Loads the file into a separate store, so the checks see what is on disk and not the values the
  // running engine holds in memory.
  auto onDisk = [&] {
    engine::PrefsStore disk(harness().dataFolder() / "prefs.json");
    disk.Load();
    return disk;
  };
  Boot();
  // Nothing has set a count yet, so it is the key's presence that shows the write at start.
  EXPECT_TRUE(onDisk().HasKey("GameLaunchCount")) << "the count read at start was not saved";
  // No frame runs between setting the count and reading the file, so the setter has to save by
  // itself.
  AnalyticsManager::SetGameLaunchCount(7);
  EXPECT_EQ(onDisk().GetInt("GameLaunchCount"), 7);

  ASSERT_TRUE(events->CompleteOnWorker(DependencyStatus::Available));
  Step();
  ASSERT_EQ(engine::Prefs::GetString("_marketName"), "FromMyket");
  EXPECT_EQ(onDisk().GetString("_marketName"), "FromMyket");
}

// `app` must stay usable after the app installs another service and drops the one that answered.
TEST_F(FacadeTest, TheServiceTakenIntoAppOutlivesItsReplacement) {
  AnalyticsManager& facade = Boot();
  ASSERT_TRUE(events->CompleteOnWorker(DependencyStatus::Available));
  // A weak pointer watches the first service without keeping it alive. Once the replacement is
  // installed and the fixture's pointer is reset, the facade's `app` is what must hold it.
  const std::weak_ptr<RecordingEventAnalytics> answered = events;
  auto replacement = std::make_shared<RecordingEventAnalytics>();
  platform::Services::SetEventAnalytics(replacement);
  events.reset();

  ASSERT_TRUE(facade.app.load());
  facade.app.load()->LogEvent("ThroughApp");
  const auto kept = answered.lock();
  ASSERT_TRUE(kept) << "the service in `app` was freed";
  EXPECT_EQ(kept->Count("ThroughApp"), 1);
  facade.SendEvent("Later");
  // SendEvent looks up the service installed at that moment, so it reaches the replacement
  // although `app` still holds the first one.
  EXPECT_EQ(replacement->names(), std::vector<std::string>{"Later"}) << "sends go to the installed service";
}

TEST_F(FacadeTest, ReadySendsCarryTheirTypedParameters) {
  AnalyticsManager& facade = Boot();
  events->CompleteOnWorker(DependencyStatus::Available);
  Step();
  // The start has already recorded its own events, so the checks below look only at what comes
  // after this count.
  const size_t before = events->events().size();

  facade.SendEvent("Plain");
  facade.SendEvent("WithInt", "level", 4);
  facade.SendEvent("WithText", "from", std::string("menu"));
  facade.SendEvent("WithList", {{"a", 1}, {"b", 2.5}, {"c", "x"}});
  facade.SendSceneName("Home");

  const auto all = events->events();
  ASSERT_EQ(all.size(), before + 5);
  const std::vector<RecordingEventAnalytics::Event> sent(all.begin() + static_cast<long>(before), all.end());
  EXPECT_EQ(sent[0].name, "Plain");
  EXPECT_TRUE(sent[0].parameters.empty());
  // Whole numbers arrive as int64_t: the int 4 becomes int64_t{4}. In the list below, 2.5 stays a
  // double and "x" becomes a std::string.
  EXPECT_EQ(sent[1].parameters, (std::vector<AnalyticsParameter>{{"level", int64_t{4}}}));
  EXPECT_EQ(sent[2].parameters, (std::vector<AnalyticsParameter>{{"from", std::string("menu")}}));
  EXPECT_EQ(sent[3].parameters,
            (std::vector<AnalyticsParameter>{{"a", int64_t{1}}, {"b", 2.5}, {"c", std::string("x")}}));
  EXPECT_EQ(sent[4].name, "screen_view");
  // SendSceneName puts the name through the scene table, so "Home" is reported as "HollinHome".
  EXPECT_EQ(sent[4].parameters, (std::vector<AnalyticsParameter>{{"screen_name", std::string("HollinHome")}}));
}

TEST_F(FacadeTest, FailedCheckIsLoggedOnceAndSilencesEverySend) {
  // Capturing starts before the boot, so a message logged at any point of the start is counted.
  engine::LogCapture log;
  AnalyticsManager& facade = Boot();
  ASSERT_TRUE(events->CompleteOnWorker(DependencyStatus::UnavailableMissing));
  StepFrames(3);
  EXPECT_TRUE(facade.initializedError);
  EXPECT_FALSE(facade.initialized);
  EXPECT_EQ(facade.app.load(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableMissing"));
  // Three frames have passed since the check failed, so a message repeated on each frame would be
  // counted more than once.
  EXPECT_EQ(log.Count("Could not resolve"), 1);

  facade.SendEvent("BTN_Play_click");
  facade.SendEvent("x", "p", "v");
  facade.SendSceneName("Splash");
  EXPECT_TRUE(events->events().empty());
  // The tag must stay unset after a failed check: its presence is what stops FromMyket on later
  // runs, and the event has not gone out yet.
  EXPECT_FALSE(engine::Prefs::HasKey("_marketName"));
}

TEST_F(FacadeTest, CompletionAfterTheFacadeIsGoneTouchesNothing) {
  Boot();
  // The facade goes while its check is still pending, so the completion below arrives with no
  // facade left. It must neither send an event nor store the tag.
  engine::DestroyImmediate(Facade()->gameObject());
  Step();
  ASSERT_EQ(Facade(), nullptr);
  ASSERT_TRUE(events->CompleteOnWorker(DependencyStatus::Available));
  StepFrames(2);
  EXPECT_TRUE(events->events().empty());
  EXPECT_FALSE(engine::Prefs::HasKey("_marketName"));
}

TEST_F(FacadeTest, ALaterCopyRemovesOnlyItsOwnComponent) {
  AnalyticsManager& first = Boot();
  events->CompleteOnWorker(DependencyStatus::Available);
  Step();

  SceneManager::LoadScene("00");
  RunUntil([] { return SceneManager::GetActiveScene().name == "00"; }, 1.0);
  Step();
  // The same address shows that the first facade outlived the scene change and that the later copy
  // did not take its place.
  EXPECT_EQ(Facade(), &first);
  EXPECT_TRUE(first.initialized);
  EXPECT_EQ(first.gameObject()->name(), "Analytics");

  // The later object carries a second component that does other work, so the copy may remove
  // itself but not the object.
  GameObject* later = GameObject::Find("LaterAnalytics");
  ASSERT_NE(later, nullptr) << "the copy's whole object went";
  EXPECT_EQ(later->GetComponent<AnalyticsManager>(), nullptr);
  EXPECT_NE(later->GetComponent<AnalyticsSendEvent>(), nullptr);
  // The first facade asked within seven frames, so thirty are ample for a check by the copy to
  // show up.
  StepFrames(30);
  EXPECT_EQ(events->checkCount(), 1) << "the copy ran a check of its own";
  // The copy's neighbour still reported its screen, through the first facade.
  const auto all = events->events();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back().name, "screen_view");
  EXPECT_EQ(all.back().parameters, (std::vector<AnalyticsParameter>{{"screen_name", std::string("00")}}));
}

TEST_F(FacadeTest, ScreenViewUsesTheReportedName) {
  Boot();
  events->CompleteOnWorker(DependencyStatus::Available);
  Step();
  // The scene's AnalyticsSendEvent reports the screen by itself; the test sends nothing.
  SceneManager::LoadScene("Splash");
  StepFrames(2);
  const auto all = events->events();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back().name, "screen_view");
  EXPECT_EQ(all.back().parameters, (std::vector<AnalyticsParameter>{{"screen_name", std::string("FirstScene")}}));
}

// Only whole names in the exact case are mapped: "splash" and "MainMenuScene" pass through
// unchanged although "Splash" and "MainScene" are in the table, and an empty name stays empty.
TEST(FacadeSceneName, MapsTheTableAndPassesOtherNamesThrough) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Splash", "FirstScene"},  {"Room", "HollinRoom"},    {"Map", "HollinMap"},
      {"Home", "HollinHome"},    {"GameSplash", "HollinSplash"}, {"MainScene", "MainMenu"},
      {"00", "00"},              {"MainMenuScene", "MainMenuScene"}, {"splash", "splash"},
      {"", ""},
  };
  for (const auto& [scene, reported] : cases) EXPECT_EQ(AnalyticsManager::SceneName(scene), reported) << scene;
}

// One engine run on a data folder that outlives it; the check ends with `status`.
std::vector<std::string> RunOnce(const std::filesystem::path& folder, DependencyStatus status) {
  // The harness ends with this function, which closes the run, so the next call on the same folder
  // starts from what this one left on disk.
  EngineHarness h(folder, FacadeScenes());
  auto events = std::make_shared<RecordingEventAnalytics>();
  platform::Services::SetEventAnalytics(events);
  SceneManager::LoadScene(0);
  h.Step();
  EXPECT_TRUE(h.RunUntil([&] { return events->checkPending(); }, 1.0));
  events->CompleteOnWorker(status);
  // These frames let the main-thread part of the completion run before the names are read.
  h.StepFrames(3);
  return events->names();
}

TEST(FacadeInstallation, FromMyketGoesOutAtTheFirstReadyStartOnly) {
  testing_support::TempFolder folder;
  using V = std::vector<std::string>;
  // The failed first run sends nothing and leaves no tag. The second is the first ready start and
  // sends both events; the third finds the tag in the folder and sends only AppStart.
  EXPECT_EQ(RunOnce(folder.path(), DependencyStatus::UnavailableOther), V{});
  EXPECT_EQ(RunOnce(folder.path(), DependencyStatus::Available), (V{"AppStart", "FromMyket"}));
  EXPECT_EQ(RunOnce(folder.path(), DependencyStatus::Available), V{"AppStart"});
}

TEST(FacadeLaunchCount, IsReadAtStartAndKeptAcrossRuns) {
  testing_support::TempFolder folder;
  {
    // The inner block ends the first engine before the second opens the same folder.
    EngineHarness h(folder.path(), FacadeScenes());
    platform::Services::SetEventAnalytics(std::make_shared<RecordingEventAnalytics>());
    SceneManager::LoadScene(0);
    h.Step();
    EXPECT_EQ(AnalyticsManager::GameLaunchCount(), 0);
    AnalyticsManager::SetGameLaunchCount(5);
    EXPECT_EQ(engine::Prefs::GetInt("GameLaunchCount"), 5);
  }
  EngineHarness h(folder.path(), FacadeScenes());
  platform::Services::SetEventAnalytics(std::make_shared<RecordingEventAnalytics>());
  // Read before any scene loads: the count is static and would still be 5 here if a new run did
  // not reset it.
  EXPECT_EQ(AnalyticsManager::GameLaunchCount(), 0) << "the class-wide count leaked from the last run";
  SceneManager::LoadScene(0);
  h.Step();
  // The facade's start brings the 5 back from the file and does not raise it.
  EXPECT_EQ(AnalyticsManager::GameLaunchCount(), 5);
  EXPECT_EQ(engine::Prefs::GetInt("GameLaunchCount"), 5);
}

}  // namespace
