// The parents' corner in the scene files: behind the parental gate from the start menu and the pause menu,
// its sound levels act at once, are on disk by the end of their frame and come back with the next run; the
// narration off keeps the page's timing; the music channel's switch and volume reach the menu's and pages'
// tune; the privacy notice names the hosts it is given.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/media/AudioChannel.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "platform/Services.h"
#include "platform/gate/ParentalGate.h"
#include "platform/system/RecordingSystem.h"
#include "story/ParentsCorner.h"
#include "tests/scenes/SceneTestSupport.h"
#include "tests/support/EngineTest.h"
#include "window/audio/AudioSync.h"

using namespace engine;
using scenes_test::AppRegistry;
using scenes_test::AssetsFolder;
using platform::ParentalGate;

namespace {

// Reads in binary mode so the bytes come back as stored. A file that cannot be opened gives an
// empty string, which makes the searches in the caller fail.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Keeps the data folder apart from the harness, so a test can end one run and start another on the
// same saved preferences. The folder is declared before the harness and so is removed after it.
class Corner : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }

  // Also called in mid-test to begin a second run. The old harness is reset first, because plain
  // assignment would build the new one while the old was still alive. The test keeps its own
  // pointer to the gate so that Answer can look up the right choice.
  void Start() {
    harness_.reset();
    harness_ = scenes_test::ShippedScenesHarness(data_.path());
    ASSERT_TRUE(harness_);
    gate_ = std::make_shared<ParentalGate>(3);
    platform::Services::SetSystem(std::make_shared<platform::RecordingSystem>());
    platform::Services::SetParentalGate(gate_);
  }

  // The start menu can open with a promotion over it, which is closed here so that later taps
  // reach the menu. Scenes without one skip the step.
  void Open(const std::string& scene) {
    scenes_test::OpenScene(*harness_, scene);
    if (GameObject::Find("VelmoraAds/Panel/Close")) Tap("VelmoraAds/Panel/Close");
  }
  GameObject& Object(const std::string& path) { return scenes_test::ObjectAt(path); }
  void Tap(const std::string& path) { scenes_test::TapAt(*harness_, path); }
  // Answers through the gate's own controls. A wrong answer is the choice after the right one,
  // wrapped round: if the last choice is right, index 0 is tapped. The ASSERT comes first because
  // there is only a challenge to read while the gate is asking.
  void Answer(bool right) {
    ASSERT_TRUE(gate_->isAsking());
    const int choice = gate_->challenge()->rightChoice;
    Tap(ParentalGate::ChoicePath(right ? choice : (choice + 1) % platform::GateChallenge::kChoices));
  }
  bool Shown() { return GameObject::Find("ParentsCorner/Panel") != nullptr; }
  // The text of a row, such as Narration or Music: the word for on or off, then the volume in
  // percent with Persian digits.
  std::string State(const char* row) {
    return Object(std::string("ParentsCorner/Panel/") + row + "/State").GetComponent<Text>()->text;
  }

  testing_support::TempFolder data_;
  scenes_test::ResourcesRoot root_{AssetsFolder()};
  std::unique_ptr<testing_support::EngineHarness> harness_;
  std::shared_ptr<ParentalGate> gate_;
};

TEST_F(Corner, TheStartMenuAndThePauseMenuOpenItOnlyPastTheGate) {
  Open("00");
  Tap("Menu/ParentsButton");
  EXPECT_FALSE(Shown());
  Answer(false);
  EXPECT_FALSE(Shown()) << "a wrong answer keeps it shut";
  // The wrong answer ended that question, so the button has to be tapped again to get a new one.
  Tap("Menu/ParentsButton");
  Answer(true);
  ASSERT_TRUE(Shown());
  EXPECT_NE(Object("ParentsCorner/Panel/Version").GetComponent<Text>()->text.find("1.0.0"), std::string::npos);
  Tap("ParentsCorner/Panel/Close");
  EXPECT_FALSE(Shown());

  Open("Scene04");
  Tap("PauseMenu/PauseButton");
  // Gives the pause menu time to slide open before its button is tapped.
  harness_->RunFor(0.5);
  Tap("PauseMenu/ParentsButton");
  Answer(true);
  EXPECT_TRUE(Shown());
  harness_->engine().input().BackKey();
  harness_->StepFrames(2);
  EXPECT_FALSE(Shown()) << "the back key closes it";
}

TEST_F(Corner, LevelsActAtOnceAreOnDiskByTheEndOfTheFrameAndComeBackWithTheNextRun) {
  Open("00");
  Tap("Menu/ParentsButton");
  Answer(true);
  EXPECT_EQ(State("Narration"), "روشن، ۱۰۰٪");
  // Switching a channel off keeps its volume: the row goes from on at 100% to off at 100%. Each
  // step changes the volume by 20 points, so two steps down leave the effects at 60%, and one down
  // and one up bring the music back to full.
  Tap("ParentsCorner/Panel/Narration/Toggle");
  Tap("ParentsCorner/Panel/Effects/Quieter");
  Tap("ParentsCorner/Panel/Effects/Quieter");
  Tap("ParentsCorner/Panel/Music/Quieter");
  Tap("ParentsCorner/Panel/Music/Louder");
  EXPECT_EQ(State("Narration"), "خاموش، ۱۰۰٪");
  EXPECT_EQ(State("Effects"), "روشن، ۶۰٪");
  EXPECT_EQ(AudioChannels::Gain(AudioChannel::Narration), 0.0f) << "at once";
  EXPECT_NEAR(AudioChannels::Gain(AudioChannel::Effects), 0.6f, 1e-5);
  EXPECT_NEAR(AudioChannels::Gain(AudioChannel::Music), 1.0f, 1e-5);
  const std::string onDisk = ReadFile(data_.path() / "prefs.json");
  EXPECT_NE(onDisk.find("sound.narration.on"), std::string::npos) << onDisk;
  EXPECT_NE(onDisk.find("sound.effects.volume"), std::string::npos) << onDisk;

  harness_->Shutdown();
  // The channels are static and outlive the harness, so the silence from the first run would
  // otherwise still be there. The default value is switched on at full volume.
  AudioChannels::Set(AudioChannel::Narration, {});  // as a new process would start
  Start();
  EXPECT_EQ(AudioChannels::Gain(AudioChannel::Narration), 1.0f) << "a new run starts fresh until the prefs are read";
  // Opening the start menu applies the saved levels, so the gain falls from 1 to 0 here and not in
  // Start.
  Open("00");
  EXPECT_EQ(AudioChannels::Gain(AudioChannel::Narration), 0.0f);
  EXPECT_NEAR(AudioChannels::Gain(AudioChannel::Effects), 0.6f, 1e-5);
}

TEST_F(Corner, TheMenuAndPagesPlayALoopingTuneWhoseSwitchAndVolumeReachItsVoiceAndTheCartoonsDoNot) {
  std::vector<window::MixCommand> sent;
  // Collects the commands meant for the mixer, so the test can check what would be played without
  // any sound device.
  window::AudioSync sync([&](window::MixCommand c) { sent.push_back(std::move(c)); });
  // The voice the music source's clip plays on, once started.
  auto musicStart = [&]() -> const window::MixStart* {
    AudioSource* music = Object("BackgroundMusic").GetComponent<AudioSource>();
    EXPECT_EQ(music->channel, AudioChannel::Music);
    for (const auto& c : sent)
      if (auto* start = std::get_if<window::MixStart>(&c); start && start->clip == music->playingClip()) return start;
    return nullptr;
  };
  Open("00");
  sync.Update();
  const window::MixStart* start = musicStart();
  ASSERT_NE(start, nullptr) << "the start menu plays its tune";
  EXPECT_TRUE(start->loop);
  // The start command lives inside sent, and clearing sent in the loop below leaves the pointer
  // dangling. The volume and the voice are copied out first for that reason.
  const float ownVolume = start->volume;
  EXPECT_GT(ownVolume, 0.0f);
  EXPECT_LT(ownVolume, 0.5f) << "quiet under the narration";
  const std::uint64_t voice = start->voice;

  Tap("Menu/ParentsButton");
  Answer(true);
  float lastHeard = ownVolume;
  struct Case {
    const char* control;
    float gain;  // the music channel's, which the voice gets on top of its own volume
  };
  // Each tap builds on the one before: 100% to 80%, off, down to 60% while off and so unheard, on
  // again at 60%, then up to 80%. The third tap shows that the volume can change while the channel
  // is silent.
  for (const Case& c : {Case{"Quieter", 0.8f}, Case{"Toggle", 0.0f}, Case{"Quieter", 0.0f}, Case{"Toggle", 0.6f},
                        Case{"Louder", 0.8f}}) {
    SCOPED_TRACE(c.control);
    sent.clear();
    Tap(std::string("ParentsCorner/Panel/Music/") + c.control);
    sync.Update();
    const float heard = ownVolume * c.gain;
    // Exact comparison is sound here, because both values come from the same multiplication. Only
    // the third tap repeats the previous level, 0 after 0, and it must send nothing.
    if (heard == lastHeard) {
      EXPECT_TRUE(sent.empty()) << "nothing to change while switched off";
    } else {
      ASSERT_EQ(sent.size(), 1u) << "one change to the playing voice, no restart";
      const auto* level = std::get_if<window::MixLevel>(&sent[0]);
      ASSERT_NE(level, nullptr);
      EXPECT_EQ(level->voice, voice);
      EXPECT_NEAR(level->volume, heard, 1e-5);
    }
    // Searching backwards from position 0 matches only at the very start, so this tests the on or
    // off word and ignores the percentage.
    EXPECT_EQ(State("Music").rfind(c.gain > 0 ? "روشن" : "خاموش", 0), 0u) << State("Music");
    lastHeard = heard;
  }
  Tap("ParentsCorner/Panel/Close");

  // Without this, musicStart could find a start command from the previous scene.
  sent.clear();
  Open("Scene04");
  sync.Update();
  start = musicStart();
  ASSERT_NE(start, nullptr) << "the pages play it too";
  EXPECT_NEAR(start->volume, ownVolume * 0.8f, 1e-5) << "at the level the parent set";

  Open("Cartoons");
  EXPECT_FALSE(Object("BackgroundMusic").GetComponent<AudioSource>()->isPlaying()) << "no tune under the cartoons";
  // Puts the static channel back to its default for the tests that follow in this process.
  AudioChannels::Set(AudioChannel::Music, {});
}

TEST_F(Corner, WithTheNarrationOffThePageKeepsItsTimingAndItsNarrationRuns) {
  AudioChannels::Set(AudioChannel::Narration, {false, 1.0f});
  Open("Scene15");
  const double pageStart = Time::time();
  AudioSource* narration = Object("NextButton").GetComponent<AudioSource>();
  EXPECT_EQ(narration->channel, AudioChannel::Narration);
  EXPECT_TRUE(narration->isPlaying()) << "silenced, not stopped";
  const double length = narration->clip->length();
  auto shown = [&] { return Object("NextButton").GetComponent<Collider2D>()->enabled(); };
  // The next button is due one second after the narration's length, and the two waits close in on
  // that moment. With a 10 s clip it is still disabled at 10.9 s and enabled by 11.1 s. The second
  // argument caps the wait, so a stopped clock fails the test instead of hanging it.
  ASSERT_TRUE(harness_->RunUntil([&] { return Time::time() - pageStart >= length + 0.9; }, length + 2));
  EXPECT_FALSE(shown());
  ASSERT_TRUE(harness_->RunUntil([&] { return Time::time() - pageStart >= length + 1.1; }, 1));
  EXPECT_TRUE(shown());
}

TEST(CornerPrivacy, TheNoticeNamesEachHostItIsGivenAndLeavesOutAnEmptyOne) {
  // A plain object with no scene or harness around it, since the notice is made from the host
  // fields alone. The toons host is left unset, and its line must then be missing altogether, not
  // printed with a blank name.
  ParentsCorner hosts;
  hosts.messagesHost = "http://messages.test";
  hosts.adsHost = "http://ads.test";
  const std::string notice = ParentsCorner::PrivacyNotice(hosts);
  EXPECT_NE(notice.find("http://messages.test : شناسه‌ی برنامه"), std::string::npos) << notice;
  EXPECT_NE(notice.find("http://ads.test : نام بسته"), std::string::npos) << notice;
  EXPECT_EQ(notice.find(" : فهرست کارتون‌ها"), std::string::npos) << "no toons host given";
  EXPECT_NE(notice.find("همین دستگاه"), std::string::npos) << "where the usage events stay";
}

}  // namespace
