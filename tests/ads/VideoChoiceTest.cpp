/*
 * Checks how a three-digit weight text and three on/off switches decide which ad network is asked
 * for a video. The first two tests call the parser and the chooser directly, from tables of inputs
 * and expected results. The MediatorChoice tests take the longer path: they store the text in
 * Prefs, set the switches on the plugin, call ShowVideo and read the choice back from the recorded
 * Request events. The direct test and the first mediator test share kChoices, so a changed rule
 * has to be changed there once. Recorded events pile up across calls, so each table row clears
 * them before asking.
 */
#include <map>
#include <string>

#include "ads/AdsWeight.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/ads/AdsFixture.h"

namespace ads_test {
namespace {

using advertising::AdsWeights;
using advertising::VideoNetwork;

struct ParseCase {
  const char* text;
  AdsWeights expected;
};

TEST(AdsWeightParse, ReadsTheFirstThreeDigitsOrFallsBackToOneOneOne) {
  const AdsWeights one{1, 1, 1};
  // The rows pin down what counts as readable: at least three characters, all digits apart from a
  // trailing newline, and a value that fits a signed 32-bit integer. So "2147483647" gives 2, 1, 4
  // while "2147483648", one higher, falls back to 1, 1, 1. Digits after the third are ignored but
  // must still be digits: "1234" reads as 1, 2, 3 and "123abc" falls back.
  const ParseCase cases[] = {
      {"213", {2, 1, 3}},       {"1234", {1, 2, 3}},     {"000", {0, 0, 0}},      {"900", {9, 0, 0}},
      {"009", {0, 0, 9}},       {"213\n", {2, 1, 3}},    {"12", one},             {"abc", one},
      {"", one},                {"12a", one},            {"123abc", one},         {" 123", one},
      {"-123", one},            {"+123", one},           {"1.23", one},           {"99999999999", one},
      {"2147483647", {2, 1, 4}}, {"2147483648", one},     {"1 2 3", one},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(advertising::ParseAdsWeight(c.text), c.expected) << "'" << c.text << "'";
}

// One letter per draw r = 0, 1, ... total - 1 (a single draw 0 when the total is 0): the network chosen.
struct ChoiceCase {
  const char* on;  // T, D, A switched on
  const char* weights;
  const char* perDraw;
};

VideoNetwork Letter(char c) {
  return c == 'T' ? VideoNetwork::Tapsell : c == 'D' ? VideoNetwork::Deema : c == 'A' ? VideoNetwork::Adivery : VideoNetwork::None;
}

// The thresholds are T, then T + D, and they don't move when a network is off; its share goes to
// another one. With "111", draw 0 belongs to Tapsell, 1 to Deema and 2 to Adivery. Switching
// Tapsell off gives "DDA", as Deema takes draw 0; switching Deema off gives "TAA"; switching
// Adivery off gives "TDD". With "000", draw 0 lies below no threshold, so Adivery is chosen if it
// is on, then Deema, then Tapsell.
const ChoiceCase kChoices[] = {
    {"TDA", "111", "TDA"}, {"TD", "111", "TDD"}, {"TA", "111", "TAA"}, {"T", "111", "TTT"},
    {"DA", "111", "DDA"},  {"D", "111", "DDD"},  {"A", "111", "AAA"},  {"", "111", "---"},
    {"TDA", "000", "A"},   {"TD", "000", "D"},   {"TA", "000", "A"},   {"T", "000", "T"},
    {"DA", "000", "A"},    {"D", "000", "D"},    {"A", "000", "A"},    {"", "000", "-"},
    {"TDA", "900", "TTTTTTTTT"}, {"TD", "900", "TTTTTTTTT"}, {"TA", "900", "TTTTTTTTT"}, {"T", "900", "TTTTTTTTT"},
    {"DA", "900", "DDDDDDDDD"},  {"D", "900", "DDDDDDDDD"},  {"A", "900", "AAAAAAAAA"},  {"", "900", "---------"},
    {"TDA", "090", "DDDDDDDDD"}, {"TD", "090", "DDDDDDDDD"}, {"TA", "090", "AAAAAAAAA"}, {"T", "090", "TTTTTTTTT"},
    {"DA", "090", "DDDDDDDDD"},  {"D", "090", "DDDDDDDDD"},  {"A", "090", "AAAAAAAAA"},  {"", "090", "---------"},
    {"TDA", "009", "AAAAAAAAA"}, {"TD", "009", "DDDDDDDDD"}, {"TA", "009", "AAAAAAAAA"}, {"T", "009", "TTTTTTTTT"},
    {"DA", "009", "AAAAAAAAA"},  {"D", "009", "DDDDDDDDD"},  {"A", "009", "AAAAAAAAA"},  {"", "009", "---------"},
};

advertising::NetworkSwitches Switches(const std::string& on) {
  // The values are positional, so they must stay in the order tapsell, deema, adivery that the
  // tests below read by name.
  return {on.find('T') != std::string::npos, on.find('D') != std::string::npos, on.find('A') != std::string::npos};
}

TEST(VideoNetworkChoice, EverySwitchCombinationAndWeightChoosesByTheFixedThresholds) {
  for (const ChoiceCase& c : kChoices) {
    const AdsWeights w = advertising::ParseAdsWeight(c.weights);
    const std::string expected = c.perDraw;
    // Keeps a table row honest: it needs one letter for each possible draw, and one letter when
    // the weights add up to 0. A row of the wrong length stops the test before the loop can check
    // too few draws or ones out of range.
    ASSERT_EQ(expected.size(), static_cast<size_t>(std::max(1, w.total()))) << c.on << " " << c.weights;
    for (size_t r = 0; r < expected.size(); ++r)
      EXPECT_EQ(advertising::ChooseVideoNetwork(Switches(c.on), w, static_cast<int>(r)), Letter(expected[r]))
          << "on '" << c.on << "', weights " << c.weights << ", r " << r;
  }
}

// Through the mediator: the stored weights decide which network is asked, and a Request event names it.
class MediatorChoice : public AdsTest {};

TEST_F(MediatorChoice, TheStoredWeightsPickTheNetworkAndNothingIsSentWithAllSwitchedOff) {
  for (const ChoiceCase& c : kChoices) {
    const std::string expected = c.perDraw;
    // A row with the same letter throughout has one answer whatever the engine draws, so a single
    // ShowVideo settles it. "TDA" with "111" is skipped here, while "TTT" and "---" are run.
    if (expected.size() != 1 && expected.find_first_not_of(expected[0]) != std::string::npos) continue;  // mixed rows: by draws below
    events->ads.clear();
    // The plugin is booted for the first row that gets this far; later rows find it through USE
    // and only change its switches and the stored text.
    KelvanePlugin* k = KelvanePlugin::USE.get().get();
    if (!k) k = &Boot();
    k->tapsellUse = Switches(c.on).tapsell;
    k->deemaUse = Switches(c.on).deema;
    k->adiveryUse = Switches(c.on).adivery;
    engine::Prefs::SetString("adsWeight", c.weights);
    k->ShowVideo(false);
    const auto names = SdkNames(AdAction::Request, AdType::RewardedVideo);
    const char want = expected[0];
    if (want == '-') {
      EXPECT_TRUE(names.empty()) << c.on << " " << c.weights;
    } else {
      const std::string sdk = want == 'T' ? "Tapsell" : want == 'D' ? "Deema" : "Adivery";
      // Comparing the whole list also proves that only one network was asked, with no second
      // request to another.
      EXPECT_EQ(names, std::vector<std::string>{sdk}) << c.on << " " << c.weights;
    }
  }
}

// Shares over many draws with the engine's fixed seed. The tolerance is more than seven standard deviations
// of a share over 30000 draws, so no seed could plausibly fail it, while a wrong threshold (a share off by
// a sixth or more) always does.
struct ShareCase {
  const char* on;
  const char* weights;
  double tapsell, deema, adivery;
};

TEST_F(MediatorChoice, SharesOverManyDrawsFollowTheWeights) {
  // Expected shares follow from the thresholds. For "213" the total is 6, so Tapsell gets 2 of 6
  // draws, Deema 1 and Adivery 3. For "DA" with "111", Deema also takes Tapsell's third and
  // reaches 2/3.
  const ShareCase cases[] = {
      {"TDA", "111", 1.0 / 3, 1.0 / 3, 1.0 / 3},
      {"DA", "111", 0, 2.0 / 3, 1.0 / 3},
      {"TA", "111", 1.0 / 3, 0, 2.0 / 3},
      {"TD", "111", 1.0 / 3, 2.0 / 3, 0},
      {"TDA", "213", 2.0 / 6, 1.0 / 6, 3.0 / 6},
  };
  constexpr int kDraws = 30000;
  constexpr double kTolerance = 0.02;
  KelvanePlugin& k = Boot();
  for (const ShareCase& c : cases) {
    events->ads.clear();
    k.tapsellUse = Switches(c.on).tapsell;
    k.deemaUse = Switches(c.on).deema;
    k.adiveryUse = Switches(c.on).adivery;
    engine::Prefs::SetString("adsWeight", c.weights);
    for (int i = 0; i < kDraws; ++i) k.ShowVideo(false);
    std::map<std::string, int> count;
    for (const std::string& name : SdkNames(AdAction::Request, AdType::RewardedVideo)) ++count[name];
    // Dividing by the number of calls, not of events, makes a lost request show up as a missing
    // share. A network that was never asked has no entry yet, and the lookup creates it with 0.
    EXPECT_NEAR(count["Tapsell"] / double(kDraws), c.tapsell, kTolerance) << c.on << " " << c.weights;
    EXPECT_NEAR(count["Deema"] / double(kDraws), c.deema, kTolerance) << c.on << " " << c.weights;
    EXPECT_NEAR(count["Adivery"] / double(kDraws), c.adivery, kTolerance) << c.on << " " << c.weights;
  }
}

TEST_F(MediatorChoice, AnUnreadableStoredWeightBehavesAsOneOneOne) {
  KelvanePlugin& k = Boot();
  k.tapsellUse = k.deemaUse = k.adiveryUse = true;
  for (const char* stored : {"12", "abc", ""}) {
    events->ads.clear();
    engine::Prefs::SetString("adsWeight", stored);
    std::map<std::string, int> count;
    for (int i = 0; i < 3000; ++i) k.ShowVideo(false);
    for (const std::string& name : SdkNames(AdAction::Request, AdType::RewardedVideo)) ++count[name];
    // Each network should get about 1000 of the 3000 draws; the tolerance of 0.06 allows 180
    // either way.
    for (const char* sdk : {"Tapsell", "Deema", "Adivery"})
      EXPECT_NEAR(count[sdk] / 3000.0, 1.0 / 3, 0.06) << "'" << stored << "' " << sdk;
  }
}

}  // namespace
}  // namespace ads_test
