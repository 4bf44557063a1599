/*
 * Exercises the rest of ValuesPasser: the sample link, the stored token, language texts,
 * first-open dates, pictures from Base64 and the single shared instance. Calls that would leave
 * the program end in a RecordingSystem, whose fields the tests read back. Dates come from an
 * injected clock or a fixed time, so no result depends on when the tests run. The shared-instance
 * tests restart the engine with a small list of scenes and load them one after the other.
 */
#include <gtest/gtest.h>

#include "platform/Services.h"
#include "platform/gate/ParentalGate.h"

#include <boost/json/object.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "appstate/ValuesPasser.h"
#include "engine/core/Log.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "platform/Services.h"
#include "platform/system/RecordingSystem.h"
#include "tests/support/EngineTest.h"

namespace {

using velmora::ValuesPasser;
using namespace std::chrono;

class ValuesPasserTest : public testing_support::EngineTest {
 protected:
  void SetUp() override { platform::Services::SetSystem(system); }
  // Initialised with the fixture object, so it already exists when SetUp hands it to Services.
  // Both share ownership, which lets a test read the records directly.
  std::shared_ptr<platform::RecordingSystem> system = std::make_shared<platform::RecordingSystem>();
};

TEST_F(ValuesPasserTest, TheSampleLinkMeetsTheParentalGateAndOpensOnlyOnTheRightAnswer) {
  auto gate = std::make_shared<platform::ParentalGate>(6);
  platform::Services::SetParentalGate(gate);
  auto* state = engine::GameObject::Create("state")->AddComponent<ValuesPasser>();
  state->sampleUrl = "https://t.test/item?id=3";
  state->Campain = "&utm=hub";
  // Ten calls are needed because showlink acts only on each tenth one.
  for (int call = 1; call <= 10; ++call) state->showlink();
  ASSERT_TRUE(gate->isAsking());
  // The pending address is already complete, with Campain appended to sampleUrl. Campain therefore
  // has to bring its own leading "&".
  EXPECT_EQ(*gate->pendingAddress(), "https://t.test/item?id=3&utm=hub");
  EXPECT_TRUE(system->openedAddresses.empty());
  gate->Choose(gate->challenge()->rightChoice);
  EXPECT_EQ(system->openedAddresses, std::vector<std::string>{"https://t.test/item?id=3&utm=hub"});
  // Takes out the gate this test installed. The tenth-call test below expects its links to open
  // without a question.
  platform::Services::SetParentalGate(nullptr);
}

TEST_F(ValuesPasserTest, TokenIsEmptyUntilStoredAndThenReadBack) {
  EXPECT_EQ(ValuesPasser::GetJWTToken(), "");
  ValuesPasser::SetJWTToken("abc.def");
  EXPECT_EQ(ValuesPasser::GetJWTToken(), "abc.def");
  EXPECT_EQ(engine::Prefs::GetString("jwt_token"), "abc.def");
}

TEST_F(ValuesPasserTest, ShowlinkOpensTheSampleLinkOnEveryTenthCall) {
  auto* state = engine::GameObject::Create("state")->AddComponent<ValuesPasser>();
  state->sampleUrl = "https://t.test/item?id=3";
  state->Campain = "&utm=hub";
  for (int call = 1; call <= 25; ++call) {
    state->showlink();
    // Integer division gives the number of full tens: 0 after call 9, 1 after call 10, 2 after
    // call 25.
    const size_t expectedOpens = static_cast<size_t>(call / 10);
    ASSERT_EQ(system->openedAddresses.size(), expectedOpens) << "after call " << call;
  }
  EXPECT_EQ(system->openedAddresses,
            (std::vector<std::string>{"https://t.test/item?id=3&utm=hub", "https://t.test/item?id=3&utm=hub"}));
  // The counter starts again at each opening, so 25 calls leave 25 - 20 = 5.
  EXPECT_EQ(state->showlink_count, 5);
}

TEST_F(ValuesPasserTest, DeviceIdAndClipboardGoThroughTheSystemService) {
  system->deviceId = "dev-42";
  EXPECT_EQ(ValuesPasser::GetUniqueDeviceID(), "dev-42");
  ValuesPasser::CopyToClipboard("code 1234");
  EXPECT_EQ(system->clipboard, "code 1234");
}

TEST_F(ValuesPasserTest, LanguageTextIsTheStringUnderTheKeyOrNoText) {
  auto* state = engine::GameObject::Create("state")->AddComponent<ValuesPasser>();
  // No language table has been set yet, and the lookup must answer with no text instead of
  // failing.
  EXPECT_EQ(state->GetLanguageText("hello"), std::nullopt);
  state->langHash = std::make_shared<boost::json::object>(boost::json::object{{"hello", "salam"}, {"count", 3}});
  EXPECT_EQ(state->GetLanguageText("hello"), std::optional<std::string>("salam"));
  // The value under this key is the number 3; only strings count as text, so it is not turned into
  // "3".
  EXPECT_EQ(state->GetLanguageText("count"), std::nullopt);
  EXPECT_EQ(state->GetLanguageText("missing"), std::nullopt);
}

// --- Dates in the fixed zone UTC+3:30 ---

sys_seconds Utc(int y, unsigned mo, unsigned d, int h, int mi) {
  // sys_days converts the calendar date to days since the epoch; adding hours and minutes gives a
  // UTC time in whole seconds.
  return sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi};
}

struct DateCase {
  sys_seconds utc;
  const char* date;
  // The seconds are printed as well because two cases share the date 20250101 and could not be
  // told apart by it.
  friend void PrintTo(const DateCase& c, std::ostream* os) { *os << "to_" << c.date << "_" << c.utc.time_since_epoch().count(); }
};

class FirstOpenDate : public ValuesPasserTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(FirstOpenDate, IsTheDayAtUtcPlusThreeThirty) {
  EXPECT_EQ(ValuesPasser::FirstOpenDateOf(GetParam().utc), GetParam().date);
}

// The day changes at 20:30 UTC: 20:29 is 23:59 local and stays on the 31st, 20:30 is 00:00 on the
// next day. 22:00 on 28 February 2024 becomes 01:30 on the leap day. The 1969 case has a negative
// epoch time, where rounding towards zero instead of down would give 1 January 1970.
INSTANTIATE_TEST_SUITE_P(Cases, FirstOpenDate,
                         ::testing::Values(DateCase{Utc(2024, 12, 31, 21, 0), "20250101"},
                                           DateCase{Utc(2024, 12, 31, 20, 29), "20241231"},
                                           DateCase{Utc(2024, 12, 31, 20, 30), "20250101"},
                                           DateCase{Utc(2024, 2, 28, 22, 0), "20240229"},
                                           DateCase{Utc(2024, 3, 5, 0, 0), "20240305"},
                                           DateCase{Utc(1969, 12, 31, 12, 0), "19691231"}));

TEST_F(ValuesPasserTest, FirstOpenDateIsWrittenOnceFromTheInjectedClock) {
  sys_seconds now = Utc(2023, 12, 31, 21, 0);
  // The clock reads now by reference, so assigning to now later moves the time that ValuesPasser
  // sees.
  ValuesPasser::utcClock = ValuesPasser::UtcClock([&now] { return system_clock::time_point(now); });
  EXPECT_EQ(ValuesPasser::GetFirstOpenDate(), "20240101");  // computed, not stored
  EXPECT_FALSE(engine::Prefs::HasKey("first_open_date"));

  ValuesPasser::StoreFirstOpenDateIfMissing();
  EXPECT_EQ(engine::Prefs::GetString("first_open_date"), "20240101");
  // Five months later, and the store must still keep the first date.
  now = Utc(2024, 6, 1, 12, 0);
  ValuesPasser::StoreFirstOpenDateIfMissing();
  EXPECT_EQ(engine::Prefs::GetString("first_open_date"), "20240101");
  EXPECT_EQ(ValuesPasser::GetFirstOpenDate(), "20240101");

  // An empty stored value counts as missing, so the next call writes the current day: 12:00 UTC is
  // 15:30 local, still 1 June.
  engine::Prefs::SetString("first_open_date", "");
  ValuesPasser::StoreFirstOpenDateIfMissing();
  EXPECT_EQ(engine::Prefs::GetString("first_open_date"), "20240601");
}

// --- Pictures from Base64 ---

std::string ToBase64(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Packs up to three bytes into 24 bits, with zeros for missing ones, and cuts them into four
    // 6-bit indexes. "hel" is 0x68656C, which gives 26, 6, 21, 44 and so "aGVs"; the remaining
    // "lo" gives "bG8=".
    const uint32_t n = (uint32_t{bytes[i]} << 16) | (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0u) |
                       (i + 2 < bytes.size() ? uint32_t{bytes[i + 2]} : 0u);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    // A group of one byte ends in "==", a group of two in "=", so the length is always a multiple
    // of four.
    out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

TEST_F(ValuesPasserTest, Base64ImageBecomesAWholeTextureSpriteWithCentrePivot) {
  engine::Texture source(3, 2);
  source.SetPixel(2, 1, {10, 20, 30, 255});
  // Both formats must come out with the same size, pivot and scale; the loader gets no hint which
  // one it is given.
  for (const auto& file : {source.EncodeToPNG(), source.EncodeToJPG(90)}) {
    ASSERT_FALSE(file.empty());
    std::shared_ptr<engine::Sprite> sprite = ValuesPasser::LoadSpriteFromBase64(ToBase64(file));
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->texture(), nullptr);
    EXPECT_EQ(sprite->texture()->width(), 3);
    EXPECT_EQ(sprite->texture()->height(), 2);
    EXPECT_FLOAT_EQ(sprite->rect().width, 3);
    EXPECT_FLOAT_EQ(sprite->rect().height, 2);
    EXPECT_FLOAT_EQ(sprite->pivot().x, 0.5f);
    EXPECT_FLOAT_EQ(sprite->pivot().y, 0.5f);
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 100.0f);
  }
  // The pixel is compared for PNG only, because JPEG is lossy and need not return the exact
  // colour.
  const auto png = ValuesPasser::LoadSpriteFromBase64(ToBase64(source.EncodeToPNG()));
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->texture()->GetPixel(2, 1), (engine::Rgba32{10, 20, 30, 255}));
}

TEST_F(ValuesPasserTest, Base64GarbageOrANonImageGivesNoPicture) {
  engine::Texture source(2, 2);
  std::string good = ToBase64(source.EncodeToPNG());
  std::string damaged = good;
  damaged[5] = '*';
  // The cut text is one character short of a full group of four. The last entry is valid Base64,
  // but its bytes are the word hello and no image, so it has to fail at the later decoding step.
  for (const std::string& text : {std::string("not base64 at all"), damaged, good.substr(0, good.size() - 1),
                                  std::string(""), ToBase64({'h', 'e', 'l', 'l', 'o'})}) {
    // A new capture for each text, so that every failure has to write its own log line.
    engine::LogCapture log;
    EXPECT_EQ(ValuesPasser::LoadSpriteFromBase64(text), nullptr) << text;
    EXPECT_FALSE(log.entries().empty()) << text;
  }
}

// --- One shared instance across scenes and runs ---

void BuildStateScene(const char* objectName, const char* appId) {
  engine::GameObject::Create(objectName)->AddComponent<ValuesPasser>([&](ValuesPasser& v) { v.appID = appId; });
}

class SharedInstance : public ValuesPasserTest {
 protected:
  void SetUp() override {
    testing_support::HarnessOptions options;
    options.buildList = {{"First", [] { BuildStateScene("stateA", "first"); }},
                         {"Second", [] { BuildStateScene("stateB", "second"); }},
                         {"Empty", [] {}}};
    // The restart comes first, so that the recording system is installed in the run the test uses.
    Restart(std::move(options));
    ValuesPasserTest::SetUp();
  }
};

TEST_F(SharedInstance, TheFirstOneSurvivesAndALaterCopyRemovesItself) {
  engine::SceneManager::LoadScene("First");
  Step();
  ValuesPasser* first = ValuesPasser::Instance.get().get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->appID, "first");
  // Values changed at run time show that the survivor keeps its state, not just its address, when
  // the second scene loads.
  first->Campain = "&c=1";
  first->user.Username = "Sara";
  first->showlink_count = 4;

  engine::SceneManager::LoadScene("Second");
  Step();
  EXPECT_EQ(ValuesPasser::Instance.get().get(), first);
  // The later copy takes its whole game object with it, not only the component.
  EXPECT_EQ(engine::GameObject::Find("stateB"), nullptr);
  ASSERT_EQ(engine::GameObject::Find("stateA"), first->gameObject());
  EXPECT_EQ(first->appID, "first");
  EXPECT_EQ(first->Campain, "&c=1");
  EXPECT_EQ(first->user.Username, std::optional<std::string>("Sara"));
  EXPECT_EQ(first->showlink_count, 4);

  engine::SceneManager::LoadScene("Empty");
  Step();
  EXPECT_EQ(ValuesPasser::Instance.get().get(), first);
  // Loads the scene that made the survivor again. The new object has the same name, so the checks
  // below compare pointers.
  engine::SceneManager::LoadScene("First");
  Step();
  EXPECT_EQ(ValuesPasser::Instance.get().get(), first);
  EXPECT_EQ(engine::GameObject::Find("stateA"), first->gameObject());
  // The survivor lives in a scene other than the active one, so the roots of both are counted. If
  // both were the same scene, the survivor would be counted twice and the result would be 2.
  int copies = 0;
  for (engine::GameObject* root : first->gameObject()->scene().GetRootGameObjects())
    if (root->GetComponent<ValuesPasser>()) ++copies;
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    if (root->GetComponent<ValuesPasser>()) ++copies;
  EXPECT_EQ(copies, 1);
}

TEST_F(SharedInstance, ClassWideValuesStartFreshWithTheNextRun) {
  engine::SceneManager::LoadScene("First");
  Step();
  ASSERT_TRUE(ValuesPasser::Instance.get());
  ValuesPasser::LastAnimClick = 163;
  ValuesPasser::instanceUrl = "https://t.test/cartoon";
  ValuesPasser::TvUrl = "https://t.test/tv";

  // Ends the run in which the values were set and starts another; the statics must be back at
  // their initial values although the process is the same.
  Restart(testing_support::HarnessOptions{});
  EXPECT_FALSE(ValuesPasser::Instance.get());
  EXPECT_EQ(ValuesPasser::LastAnimClick, 0);
  EXPECT_EQ(ValuesPasser::instanceUrl.get(), "");
  EXPECT_EQ(ValuesPasser::TvUrl.get(), "");
}

}  // namespace
