/*
 * Tests when the rating prompt opens by itself, how its opening and closing run over time, and
 * what sending a rating leaves behind. The fixture builds a small scene by hand and starts a new
 * engine on the same data folder for each simulated app run, so stored counts carry over while
 * scene objects do not. Waits are game time on the harness's virtual clock, not wall time. Results
 * are read from the scene objects, the stored preferences, the static Rate::IsShowed flag and a
 * recording system that collects opened addresses.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/media/Resources.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "platform/Services.h"
#include "platform/system/RecordingSystem.h"
#include "story/Rate.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineHarness;
using testing_support::TempFolder;

namespace {

constexpr const char* kStorePage = "myket://details?id=com.storybook.test";

// Only the width matters to the tests, so the picture is one pixel high. The stream is a temporary
// that closes at the end of its statement, so the file is complete on return.
void WritePicture(const std::filesystem::path& file, int width) {
  std::filesystem::create_directories(file.parent_path());
  const auto png = Texture(width, 1).EncodeToPNG();
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                              static_cast<std::streamsize>(png.size()));
}

// Each StartScene is a fresh app run on the same data folder, so the schedule's counts must persist.
class RatePrompt : public ::testing::Test {
 protected:
  void SetUp() override {
    // The resource root is shared by the whole process, so the old one is kept here and put back
    // in TearDown for later tests.
    previousRoot_ = Resources::root();
    // Told apart by width: off pictures are 1 pixel wide, on pictures 2.
    WritePicture(resources_.path() / "Texture/comment/star icon off.png", 1);
    WritePicture(resources_.path() / "Texture/comment/star icon on.png", 2);
    Resources::SetRoot(resources_.path());
  }
  void TearDown() override {
    // The engine goes first, while the root it was using is still set.
    harness_.reset();
    Resources::SetRoot(previousRoot_);
  }

  // A new run of the app showing the scene with the prompt; its first frame has run.
  Rate* StartScene() {
    // Without this reset the new engine would be built while the old one still ran on the same
    // folder, because the assignment below destroys the old one only after constructing the new
    // one.
    harness_.reset();
    harness_ = std::make_unique<EngineHarness>(data_.path(), testing_support::HarnessOptions{});
    // A new recorder for each start, so openedAddresses holds only what this run opened.
    system_ = std::make_shared<platform::RecordingSystem>();
    platform::Services::SetSystem(system_);

    GameObject* root = GameObject::Create("CommentPopup");
    box_ = GameObject::Create("Popup");
    box_->transform().SetParent(&root->transform());
    // Zero scale is the closed state, the same one that closing the prompt must return to.
    box_->transform().SetLocalScale(Vector3::zero());
    box1_ = GameObject::Create("box1");
    box1_->transform().SetParent(&box_->transform());
    badstar_ = GameObject::Create("badstar");
    badstar_->transform().SetParent(&box_->transform());
    badstar_->SetActive(false);

    bg_ = GameObject::Create("BlackBackground");
    bg_->transform().SetLocalScale(Vector3::zero());
    bgImage_ = bg_->AddComponent<Image>([](Image& i) { i.SetAlpha(0); });

    for (size_t i = 0; i < stars_.size(); ++i)
      stars_[i] = GameObject::Create("star" + std::to_string(i))->AddComponent<Image>();

    rate_ = GameObject::Create("Rate")->AddComponent<Rate>([&](Rate& r) {
      for (size_t i = 0; i < stars_.size(); ++i) r.starRateImg[i] = stars_[i];
      r.commentpopup = box_;
      r.commentpopupblackbg = bg_;
    });
    harness_->Step();
    return rate_;
  }

  void RunFor(double seconds) { harness_->RunFor(seconds); }

  // Starts the scene and reports whether the prompt came up by itself.
  bool StartAndSeeIfShown() {
    StartScene();
    EXPECT_FALSE(Rate::IsShowed) << "a new run starts with the prompt down";
    // Long enough for a whole opening: the flag goes up about 0.3 seconds in, when the box reaches
    // its largest size.
    RunFor(0.5);
    return Rate::IsShowed;
  }

  // The starts (counted from 1) among the next `count` on which the prompt came up.
  std::vector<int> ShownStarts(int count) {
    // Numbers are relative to this call. After two earlier starts, a 10 in the result means the
    // 12th start on this data folder.
    std::vector<int> shown;
    for (int i = 1; i <= count; ++i)
      if (StartAndSeeIfShown()) shown.push_back(i);
    return shown;
  }

  // Reads the file directly while the engine is still running, so it shows what has really reached
  // the disk. A missing file gives an empty string.
  std::string StoredFile() const {
    std::ifstream in(data_.path() / "prefs.json");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Counts by picture width, 2 being the lit star. The second null test is needed because a failed
  // EXPECT does not stop the loop.
  int StarsOn() const {
    int on = 0;
    for (Image* star : stars_) {
      EXPECT_TRUE(star->sprite) << "every star shows a picture";
      if (star->sprite && star->sprite->texture()->width() == 2) ++on;
    }
    return on;
  }

  // gtest builds a new fixture for each test, so each one begins with an empty history of starts.
  TempFolder data_;
  TempFolder resources_;
  std::filesystem::path previousRoot_;
  std::unique_ptr<EngineHarness> harness_;
  std::shared_ptr<platform::RecordingSystem> system_;
  // The engine owns these objects. StartScene replaces the pointers, and a copy kept from an
  // earlier start must not be used after it.
  Rate* rate_ = nullptr;
  GameObject* box_ = nullptr;
  GameObject* box1_ = nullptr;
  GameObject* badstar_ = nullptr;
  GameObject* bg_ = nullptr;
  Image* bgImage_ = nullptr;
  std::array<Image*, 5> stars_{};
};

TEST_F(RatePrompt, ComesUpOnTheSecondStartThenEveryTenth) {
  EXPECT_FALSE(StartAndSeeIfShown());
  // The default of -99 tells a key that was never written from a stored 0.
  EXPECT_EQ(Prefs::GetInt("wrenfold_close", -99), 0);
  EXPECT_NE(StoredFile().find("wrenfold_close"), std::string::npos) << "saved when set, not only at exit";
  EXPECT_TRUE(StartAndSeeIfShown());
  EXPECT_EQ(Prefs::GetInt("wrenfold_close", -99), 1);
  // Starts 3 to 23: the 12th and the 22nd.
  EXPECT_EQ(ShownStarts(21), (std::vector<int>{10, 20}));
}

// Opening by button on start 1 leaves the counter at 1, the value an automatic opening leaves on
// start 2. The next automatic one is therefore ten starts on, at start 11, which is number 10 in
// the list.
TEST_F(RatePrompt, ButtonOpensAtOnceAndTheNextAutomaticOneIsTenStartsLater) {
  Rate* rate = StartScene();
  rate->Btnshowcomment();
  RunFor(0.5);
  EXPECT_TRUE(Rate::IsShowed);
  EXPECT_EQ(Prefs::GetInt("wrenfold_close"), 1);
  EXPECT_EQ(ShownStarts(12), (std::vector<int>{10}));
}

// The box grows past its final size to 1.2 and then settles at 1. The flag must go up on the frame
// that reaches 1.2, so the loop looks at every single frame.
TEST_F(RatePrompt, OpeningBlocksOnlyOnceTheBoxHasGrown) {
  Rate* rate = StartScene();
  const double t0 = Time::time();
  rate->Btnshowcomment();
  EXPECT_EQ(bg_->transform().localScale(), Vector3::one()) << "background appears at once";
  // Stays negative until the flag is first seen, so a flag that never rises fails the lower bound
  // below.
  double shownAt = -1;
  while (Time::time() - t0 < 0.6) {
    harness_->Step();
    if (Rate::IsShowed && shownAt < 0) {
      shownAt = Time::time() - t0;
      EXPECT_FLOAT_EQ(box_->transform().localScale().x, 1.2f);
    }
    if (shownAt < 0) {
      ASSERT_LE(box_->transform().localScale().x, 1.2f + 1e-6f);
    }
  }
  EXPECT_GE(shownAt, 0.3 - 1e-6);
  // Allows one and a half frames of lateness, since the flag can only be seen after a whole frame:
  // 0.3 + 0.025 seconds.
  EXPECT_LT(shownAt, 0.3 + 1.5 / 60.0);
  EXPECT_EQ(box_->transform().localScale(), Vector3::one());
  EXPECT_FLOAT_EQ(bgImage_->alpha(), 0.4f);
}

TEST_F(RatePrompt, ClosingUnblocksAtOnceAndShrinksEverything) {
  Rate* rate = StartScene();
  rate->Btnshowcomment();
  RunFor(0.5);
  ASSERT_TRUE(Rate::IsShowed);
  rate->hidecomment();
  EXPECT_FALSE(Rate::IsShowed);
  // Closing runs the opening backwards: after 0.1 seconds the box has swelled from 1 to 1.2, and
  // by 0.35 seconds it has shrunk to nothing.
  RunFor(0.1);
  EXPECT_NEAR(box_->transform().localScale().x, 1.2f, 1e-4f);
  EXPECT_GT(bgImage_->alpha(), 0.0f);
  RunFor(0.25);
  EXPECT_EQ(box_->transform().localScale(), Vector3::zero());
  EXPECT_FLOAT_EQ(bgImage_->alpha(), 0.0f);
  EXPECT_EQ(bg_->transform().localScale(), Vector3::zero());
}

TEST_F(RatePrompt, ClosingDuringTheOpeningKeepsItClosed) {
  Rate* rate = StartScene();
  rate->Btnshowcomment();
  // Halfway through the 0.3 seconds of growth, before the flag is set. The full second afterwards
  // gives a leftover opening time to show itself.
  RunFor(0.15);
  rate->hidecomment();
  RunFor(1.0);
  EXPECT_FALSE(Rate::IsShowed);
  EXPECT_EQ(box_->transform().localScale(), Vector3::zero());
  EXPECT_EQ(bg_->transform().localScale(), Vector3::zero());
}

// Only the prompt whose popup is up gives the flag back when it is disabled or destroyed.
TEST_F(RatePrompt, APromptThatGoesClearsOnlyTheFlagItSet) {
  struct Case {
    // Lambdas that capture nothing convert to plain function pointers, so the table needs no
    // std::function.
    const char* name;
    void (*leave)(Rate&);
  };
  const Case cases[] = {
      {"disabled", [](Rate& r) { r.SetEnabled(false); }},
      {"object deactivated", [](Rate& r) { r.gameObject()->SetActive(false); }},
      {"destroyed", [](Rate& r) { DestroyImmediate(r.gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rate* rate = StartScene();
    Rate* other = GameObject::Create("OtherRate")->AddComponent<Rate>();
    harness_->Step();
    rate->Btnshowcomment();
    RunFor(0.5);
    ASSERT_TRUE(Rate::IsShowed);
    // The idle prompt must leave first, while the flag is still up. In the other order the flag
    // would already be down and this check would prove nothing.
    c.leave(*other);
    EXPECT_TRUE(Rate::IsShowed) << "a prompt that never showed cleared the flag";
    c.leave(*rate);
    EXPECT_FALSE(Rate::IsShowed);
  }
}

TEST_F(RatePrompt, APromptThatGoesDuringItsOpeningNeverSetsTheFlag) {
  Rate* rate = StartScene();
  rate->Btnshowcomment();
  RunFor(0.15);
  DestroyImmediate(rate->gameObject());  // the box is an object of its own and goes on growing
  // Runs past the 0.3 second mark at which a living prompt would have set the flag.
  RunFor(0.5);
  EXPECT_EQ(box_->transform().localScale(), Vector3::one()) << "the box did not finish its opening";
  EXPECT_FALSE(Rate::IsShowed);
}

TEST_F(RatePrompt, StarsLightUpFromTheLeft) {
  Rate* rate = StartScene();
  // Goes up and down on purpose: after 5, choosing 1 must switch four stars off again. The total
  // and the check of the leftmost stars together fix the state of all five.
  for (int id : {3, 5, 1, 2}) {
    rate->RateStarBtn(id);
    EXPECT_EQ(rate->starRate, id);
    EXPECT_EQ(StarsOn(), id) << id << " stars";
    for (int i = 0; i < id; ++i) EXPECT_EQ(stars_[static_cast<size_t>(i)]->sprite->texture()->width(), 2);
  }
}

// One rating and its expected results. A value of 0 stars means that no star is pressed before
// sending.
struct RatingCase {
  const char* name;
  int stars;
  bool recorded;
  bool storePage;
  bool thankYou;
  // gtest finds this by argument lookup and prints the case's name instead of its raw bytes.
  friend void PrintTo(const RatingCase& c, std::ostream* os) { *os << c.name; }
};

class RatePromptRatings : public RatePrompt, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(RatePromptRatings, SendingTheRating) {
  const RatingCase c = GetParam();
  Rate* rate = StartScene();
  rate->Btnshowcomment();
  RunFor(0.5);
  if (c.stars != 0) rate->RateStarBtn(c.stars);
  rate->RegisterRate();
  EXPECT_EQ(Prefs::GetInt("wrenfold_comment"), c.recorded ? 1 : 0);
  EXPECT_EQ(system_->openedAddresses,
            c.storePage ? std::vector<std::string>{kStorePage} : std::vector<std::string>{});
  // The thank-you takes the place of the normal content, so just one of the two objects is active
  // in each case.
  EXPECT_EQ(box1_->activeSelf(), !c.thankYou);
  EXPECT_EQ(badstar_->activeSelf(), c.thankYou);
  RunFor(0.5);
  EXPECT_TRUE(Rate::IsShowed) << "the popup stays up until closed";
}

// Covers both sides of each boundary: 0 does nothing, 1 to 3 bring the thank-you, 4 and 5 open the
// store page.
INSTANTIATE_TEST_SUITE_P(Stars, RatePromptRatings,
                         ::testing::Values(RatingCase{"None", 0, false, false, false},
                                           RatingCase{"One", 1, true, false, true},
                                           RatingCase{"Two", 2, true, false, true},
                                           RatingCase{"Three", 3, true, false, true},
                                           RatingCase{"Four", 4, true, true, false},
                                           RatingCase{"Five", 5, true, true, false},
                                           // only "none chosen" holds the rating back
                                           RatingCase{"Negative", -1, true, false, true}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(RatePrompt, AfterARatingItNeverComesUpByItselfAgain) {
  EXPECT_FALSE(StartAndSeeIfShown());
  ASSERT_TRUE(StartAndSeeIfShown());
  rate_->RateStarBtn(2);
  rate_->RegisterRate();
  // Unrated, this range would contain 10 and 20, as the schedule test shows.
  EXPECT_TRUE(ShownStarts(25).empty());
}

TEST_F(RatePrompt, MissingSceneObjectsAreLoggedNotFatal) {
  StartScene();
  GameObject* bare = GameObject::Create("BareRate");
  // Added without a setup callback, so its stars, popup and background are never assigned here.
  Rate* rate = bare->AddComponent<Rate>();
  DestroyImmediate(GameObject::Find("CommentPopup"));
  LogCapture log;
  rate->Btnshowcomment();
  // A low rating takes the thank-you branch, the one that needs badstar.
  rate->RateStarBtn(2);
  rate->RegisterRate();
  rate->hidecomment();
  RunFor(0.5);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no box"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "badstar not found"));
  // The rating is stored even though there is nothing to show for it.
  EXPECT_EQ(Prefs::GetInt("wrenfold_comment"), 1);
}

}  // namespace
