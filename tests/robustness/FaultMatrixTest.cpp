// Every network operation against the real content server under each of its faults, over libcurl: the
// failure envelope each operation's rules give, how often it calls back, that no round outlives the
// time-outs, and that repeating a round does not grow the heap. The outcome table is written to the build
// folder (fault-matrix.md).
#include <gtest/gtest.h>


#include <boost/json/value.hpp>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/ServerConnectionController.h"
#include "ads/CrossAds.h"
#include "ads/CrossServerConnectionController.h"
#include "cartoons/UniwebviewManager.h"
#include "cartoons/UserMessageHandler.h"
#include "engine/media/AudioSource.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "platform/webview/ScriptedWebView.h"
#include "tests/ads/AdsFixture.h"
#include "tests/robustness/FaultSupport.h"
#include "tests/cartoons/MessageTestSupport.h"
#include "engine/core/Log.h"
#include "engine/http/CurlTransport.h"
#include "engine/http/Http.h"
#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "hub/ListEntry.h"
#include "appstate/ValuesPasser.h"
#include "platform/Services.h"
#include "platform/system/RecordingSystem.h"
#include "tests/engine/http/LoopbackServer.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/EngineTest.h"

using advertising::KelvanePlugin;

namespace {

namespace fs = std::filesystem;
using namespace robustness;
using velmora::ServerConnectionController;
using velmora::ServerResponse;

// The backend client's failure rules (plain failure, fallback with its interim envelope, no-data answer)
// and completion rules that matter here.
// ClosedNoData: the cross-promotion list's rule, a no-data answer only when the server closed without one.
enum class Failure { Plain, Fallback, NoData, ClosedNoData, NoReading };
enum class Completion { Whole, SuccessWord, NoReading };

struct Expected {
  bool success = false;
  std::string message;  // a prefix of the Message
  int callbacks = 1;
  bool secondSuccess = false;
  std::string secondMessage;
};

struct BackendOp {
  std::string name;
  Failure failure;
  Completion completion;
  bool interimSuccess = false;  // fallback: the first envelope's Success (and Message "error" when true)
  bool noDataSuccess = false;   // no-data answer: its Success
  std::function<void(ServerConnectionController&, velmora::ResponseCallback)> start;
  size_t maxBodyBytes = engine::kDefaultMaxBodyBytes;  // the client's limit for this answer
};

constexpr const char* kCannotConnect = "cannot_connect_to_destination_host";

std::string StatusLine(Outcome o) { return o == Outcome::ServerError500 ? "HTTP/1.1 500" : "HTTP/1.1 404"; }

Expected Expect(const BackendOp& op, Outcome o) {
  Expected e;
  if (op.failure == Failure::NoReading) return e;  // delivered as created, whatever happened
  switch (o) {
    case Outcome::Answered:
      e.success = op.completion == Completion::Whole;  // "success" is nowhere in the fault bodies
      return e;
    case Outcome::NoConnection:
      e.message = kCannotConnect;
      return e;
    case Outcome::TimedOutInBody:
      e.message = "Request timeout";  // a failure that reached a status names the transport's error
      return e;
    case Outcome::TooLarge:
      e.message = "Response body exceeds";
      return e;
    case Outcome::HttpError404:
      e.message = StatusLine(o);
      return e;
    case Outcome::ClosedNoAnswer:
    case Outcome::ServerError500: {
      const std::string plain = o == Outcome::ServerError500 ? StatusLine(o) : kCannotConnect;
      if (op.failure == Failure::Plain || (op.failure == Failure::ClosedNoData && o == Outcome::ServerError500)) {
        e.message = plain;
      } else if (op.failure == Failure::NoData || op.failure == Failure::ClosedNoData) {
        e.success = op.noDataSuccess;
        e.message = "error";
      } else {
        // The fixed host answers with the same fault; its route never falls back again.
        e.success = op.interimSuccess;
        e.message = op.interimSuccess ? "error" : "";
        e.callbacks = 2;
        e.secondMessage = plain;
      }
      return e;
    }
  }
  return e;
}

CrossAd::CrossServerConnectionController& Cross() { return *CrossAd::CrossServerConnectionController::Instance.get().get(); }
// The cross-promotion client's envelope is its own type with the same three fields.
CrossAd::ResponseCallback Relay(velmora::ResponseCallback cb) {
  return [cb = std::move(cb)](const CrossAd::ServerResponse& r) { cb({r.Success, r.Message, r.DataJson}); };
}

const std::vector<BackendOp>& BackendOps() {
  static const std::vector<BackendOp> ops = {
      {"CreateUser (legacy host)", Failure::Fallback, Completion::SuccessWord, false, false,
       [](ServerConnectionController& c, velmora::ResponseCallback cb) { c.CreateUser({}, std::move(cb)); }},
      {"GetAppUser (route)", Failure::Fallback, Completion::Whole, true, false,
       [](ServerConnectionController& c, velmora::ResponseCallback cb) { c.GetAppUser(std::move(cb)); }},
      {"GetAppLevelStar (route)", Failure::Fallback, Completion::Whole, true, false,
       [](ServerConnectionController& c, velmora::ResponseCallback cb) { c.GetAppLevelStar(std::move(cb)); }},
      {"GetJsonDataVersion (game data version)", Failure::NoData, Completion::Whole, false, false,
       [](ServerConnectionController& c, velmora::ResponseCallback cb) { c.GetJsonDataVersion("app7", std::move(cb)); }},
      {"GetJsonData (game data)", Failure::NoData, Completion::Whole, false, false,
       [](ServerConnectionController& c, velmora::ResponseCallback cb) { c.GetJsonData("app7", std::move(cb)); }},
      {"GetAppCategory (category list)", Failure::NoData, Completion::Whole, false, false,
       [](ServerConnectionController& c, velmora::ResponseCallback cb) { c.GetAppCategory("app7", std::move(cb)); }},
      {"GetAdsJson_v2 (menu ads list)", Failure::NoData, Completion::Whole, false, true,
       [](ServerConnectionController& c, velmora::ResponseCallback cb) { c.GetAdsJson_v2(std::move(cb)); }},
      {"AdsShowEvent (ad event)", Failure::Plain, Completion::Whole, false, false,
       [](ServerConnectionController& c, velmora::ResponseCallback cb) { c.AdsShowEvent(3, "b.png", std::move(cb)); }},
      {"AdsClickEvent (ad event)", Failure::Plain, Completion::Whole, false, false,
       [](ServerConnectionController& c, velmora::ResponseCallback cb) { c.AdsClickEvent(3, "b.png", std::move(cb)); }},
      {"updateUserStar (fixed host)", Failure::Plain, Completion::Whole, false, false,
       [](ServerConnectionController& c, velmora::ResponseCallback cb) {
         c.updateUserStar("app7", "u1", 12, std::move(cb));
       }},
      {"SetAnimationClick (cartoon event)", Failure::NoReading, Completion::NoReading, false, false,
       [](ServerConnectionController& c, velmora::ResponseCallback cb) { c.SetAnimationClick(101, std::move(cb)); }},
      {"cross-promotion list (GetAdsJson_v2)", Failure::ClosedNoData, Completion::Whole, false, true,
       [](ServerConnectionController&, velmora::ResponseCallback cb) { Cross().GetAdsJson_v2(Relay(std::move(cb))); },
       CrossAd::CrossServerConnectionController::kMaxListBytes},
      {"cross-promotion show event", Failure::Plain, Completion::Whole, false, false,
       [](ServerConnectionController&, velmora::ResponseCallback cb) {
         Cross().AdsShowEvent(4, "cross_icon_1.png", Relay(std::move(cb)));
       },
       CrossAd::CrossServerConnectionController::kMaxEventBytes},
      {"cross-promotion click event", Failure::Plain, Completion::Whole, false, false,
       [](ServerConnectionController&, velmora::ResponseCallback cb) {
         Cross().AdsEvent(4, "cross_icon_1.png", Relay(std::move(cb)));
       },
       CrossAd::CrossServerConnectionController::kMaxEventBytes},
  };
  return ops;
}

// Owns an icon download and notes when it ended.
class IconDriver : public engine::Component {
 public:
  void Begin(std::string url, std::string fileName) {
    ended = false;
    StartRoutine(Run(std::move(url), std::move(fileName)));
  }
  bool ended = false;
  int ends = 0;

 private:
  engine::Routine Run(std::string url, std::string fileName) {
    co_await velmora::DownloadIcon(engine::Ref<engine::Image>(GetComponent<engine::Image>()), std::move(url),
                                   std::move(fileName), velmora::IconFormat::Png);
    ended = true;
    ++ends;
  }
};

struct Cell {
  std::string text;
  bool ok = true;
};

// On the ad mediator's test engine (its boot scene "Home" carries the mediator and its own-ads panels).
class FaultMatrix : public ads_test::AdsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start({"--record-secrets"}));
    // Nothing of its own at boot: each round sets the addresses and asks.
    configure = [](KelvanePlugin& k) { k.adsWeightUrl.clear(); };
    AdsTest::SetUp();
    systemService->versionName = "1.0";
    systemService->packageId = "com.example.storybook";
    platform::Services::SetWebView(std::make_shared<platform::ScriptedWebViewService>());
    auto transport = std::make_unique<ShortTimeouts>();
    timeouts = transport.get();
    engine::Http::Install(std::move(transport));
    mediator = &Boot();
    engine::GameObject::Create("ValuesPasser")->AddComponent<velmora::ValuesPasser>([](velmora::ValuesPasser& v) {
      v.appID = "app7";
    });
    controller = engine::GameObject::Create("Server")->AddComponent<ServerConnectionController>();
    engine::GameObject::Create("CrossServer")->AddComponent<CrossAd::CrossServerConnectionController>();
    // The display the cross-promotion client takes its host from, inactive so it fetches nothing itself.
    engine::GameObject* display = engine::GameObject::Create("CrossDisplay");
    display->SetActive(false);
    crossDisplay = display->AddComponent<CrossAd::CrossAds>([](CrossAd::CrossAds& c) { c.PackageName = "com.example.storybook"; });
    CrossAd::CrossAds::instance = engine::Ref<CrossAd::CrossAds>(crossDisplay);
    engine::GameObject* icon = engine::GameObject::Create("Icon");
    icon->AddComponent<engine::Image>();
    iconDriver = icon->AddComponent<IconDriver>();
    Step();
  }
  void TearDown() override { engine::Http::Uninstall(); }

  // Hosts: the content server's roles, or one unused port for every role. The fixed backend host goes by
  // "localhost", so routes on 127.0.0.1 are not taken for it and may fall back to it.
  void PointAt(bool refused) {
    auto base = [&](const std::string& role) {
      return refused ? "http://127.0.0.1:" + std::to_string(unusedPort) : server.Base(role);
    };
    const std::string backend = base("backend");
    controller->fixedBackendHost = "http://localhost" + backend.substr(backend.rfind(':'));
    controller->legacyHost = base("legacy");
    controller->adsHost = base("ads");
    controller->appUserRoute = base("legacy") + "/app/user";
    controller->LevelStarRoute = base("legacy") + "/app/lvlstars";
    hub = base("hub_a");
    ServerConnectionController::menu->hubHost = [h = hub] { return h; };
    messagesHost = base("messages");
    toonsHost = base("toons");
    ownAdsHost = base("own_ads");
    crossDisplay->HostUrl = base("cross_promotion");
  }

  // The mediator's three own promotions and its network weights, asked for again.
  void AskOwnAds() {
    KelvanePlugin& k = *mediator;
    k.ourAdsBannerUse = k.ourAdsIconUse = k.ourAdsFullScreenUse = true;
    k.ourAdsBannerUrl = ownAdsHost + "/ads/ads.json";
    k.ourAdsIconUrl = ownAdsHost + "/icon/icon.json";
    k.ourAdsFullScreenUrl = ownAdsHost + "/fullscreenads/fullscreenads.json";
    k.ourAdsBannerDownloaded = k.ourAdsIconDownloaded = k.ourAdsFullScreenDownloaded = false;
    k.SetOurAdsBanner();
    k.SetOurAdsIcon();
    k.SetOurAdsFullScreen();
    engine::Prefs::DeleteKey("adsWeight");
    k.adsWeightUrl = ownAdsHost + "/ads/";
    k.StartRoutine(k.StartAdsWeight());
  }

  // The message service and the cartoon lists, made afresh for a round (they fetch when they start).
  void MakeComponents() {
    engine::Prefs::DeleteKey("MessageIds");  // the sample's one-time message shows again
    engine::GameObject* object = engine::GameObject::Create("Messages");
    popup = cartoons_test::MakePopup(*object);
    messages = object->AddComponent<UserMessageHandler>([&](UserMessageHandler& m) {
      m.appID = 7;
      m.messagesHost = messagesHost;
      m.SceneName = "Home";
      m.MessageUI = popup.root;
    });
    cartoonLists = engine::GameObject::Create("Cartoons")->AddComponent<UniwebviewManager>(
        [&](UniwebviewManager& m) { m.toonsHost = toonsHost; });
  }
  void DropComponents() {
    engine::DestroyImmediate(messages->gameObject());
    engine::DestroyImmediate(cartoonLists->gameObject());
    messages = nullptr;
    cartoonLists = nullptr;
  }
  bool VoicePlaying() const { return messages->audioSource() && messages->audioSource()->isPlaying(); }

  // The fault on each (role, path) given.
  void SetFault(const FaultCase& f, const std::vector<std::pair<std::string, std::string>>& where) {
    std::string list;
    if (!f.fault.empty())
      for (const auto& [role, path] : where)
        list += (list.empty() ? "" : ", ") + std::string(R"({"role": ")") + role + R"(", "path": ")" + path + "\", " +
                f.fault + "}";
    server.WriteFaults(R"({"faults": [)" + list + "]}");
  }
  // Round one: the backend client, the icon, the message list and the two cartoon lists.
  const std::vector<std::pair<std::string, std::string>> kFirstRound = {
      {"legacy", "*"}, {"backend", "*"}, {"ads", "*"}, {"hub_a", "*"}, {"cross_promotion", "*"},
      {"messages", "/manage/varnet/msg/*"}, {"toons", "/minitoons/*"}, {"toons", "/tvtoons/*"}, {"own_ads", "*"}};
  // Round two: the message list answers, its voice meets the fault.
  const std::vector<std::pair<std::string, std::string>> kVoiceRound = {{"messages", "/storage/sound/*"}};

  struct Round {
    std::vector<std::vector<ServerResponse>> received;  // per backend operation
    int iconEnds = 0;
    bool iconShown = false;
    bool iconCached = false;
    size_t messageCount = 0;
    bool popupShown = false;
    bool voicePlaying = false;
    size_t giftCartoons = 0, tvCartoons = 0;
    int ownShown = 0;  // own promotions downloaded and shown (banner, icon, full screen)
    std::optional<std::string> weights;
    double seconds = 0;
    bool finished = false;
  };

  Round RunRound(const FaultCase& f) {
    Round round;
    const auto& ops = BackendOps();
    round.received.resize(ops.size());
    std::error_code ec;
    fs::remove(harness().dataFolder() / "fault_icon.png", ec);
    iconDriver->GetComponent<engine::Image>()->sprite = nullptr;
    const int endsBefore = iconDriver->ends;
    timeouts->started.clear();
    MakeComponents();
    const auto start = std::chrono::steady_clock::now();
    AskOwnAds();
    for (size_t i = 0; i < ops.size(); ++i)
      ops[i].start(*controller, [&round, i](const ServerResponse& r) { round.received[i].push_back(r); });
    iconDriver->Begin(hub + "/storage/images/anim_101.png", "fault_icon.png");
    // Every operation calls back in a later frame, never inside the call.
    for (const auto& r : round.received) EXPECT_TRUE(r.empty()) << f.name;

    auto settled = [&] {
      for (size_t i = 0; i < ops.size(); ++i)
        if (round.received[i].size() < static_cast<size_t>(Expect(ops[i], OutcomeFor(ops[i], f)).callbacks)) return false;
      const bool listsAsked = timeouts->Started("/manage/varnet/msg/") == 1 && timeouts->Started("/minitoons/") == 1 &&
                              timeouts->Started("/tvtoons/") == 1 && timeouts->Started("/ads/ads.json") == 1 &&
                              timeouts->Started("/icon/icon.json") == 1 &&
                              timeouts->Started("/fullscreenads/fullscreenads.json") == 1 &&
                              timeouts->Started("/ads/com.example.storybook") == 1;
      // Without a fault the message goes on to its voice, which plays.
      const bool messageDone = f.name != "none" || VoicePlaying();
      return iconDriver->ended && listsAsked && messageDone && engine::Http::transport()->inFlight() == 0;
    };
    round.finished = StepUntilRealTime(settled, f.timeoutSeconds + 10.0);
    round.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    StepFrames(5);  // a late extra callback would show here
    round.iconEnds = iconDriver->ends - endsBefore;
    round.iconShown = iconDriver->GetComponent<engine::Image>()->sprite != nullptr;
    round.iconCached = fs::exists(harness().dataFolder() / "fault_icon.png", ec);
    round.messageCount = messages->UserMessagesList.size();
    round.popupShown = popup.root->activeSelf();
    round.voicePlaying = VoicePlaying();
    round.giftCartoons = cartoonLists->toonslist.size();
    round.tvCartoons = cartoonLists->tvtoonslist.size();
    round.ownShown = mediator->ourAdsBannerDownloaded + mediator->ourAdsIconDownloaded + mediator->ourAdsFullScreenDownloaded;
    if (engine::Prefs::HasKey("adsWeight")) round.weights = engine::Prefs::GetString("adsWeight");
    DropComponents();
    return round;
  }

  // Only the voice meets the fault: the list and the popup come as usual.
  Round RunVoiceRound(const FaultCase& f) {
    Round round;
    timeouts->started.clear();
    MakeComponents();
    const auto start = std::chrono::steady_clock::now();
    round.finished = StepUntilRealTime(
        [&] {
          return timeouts->Started("/storage/sound/") == 1 && engine::Http::transport()->inFlight() == 0 &&
                 (f.name != "none" || VoicePlaying());
        },
        f.timeoutSeconds + 10.0);
    round.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    StepFrames(5);
    round.messageCount = messages->UserMessagesList.size();
    round.popupShown = popup.root->activeSelf();
    round.voicePlaying = VoicePlaying();
    DropComponents();
    return round;
  }

  static constexpr size_t kBigBody = 20971520;  // the "20 MB" fault
  static Outcome OutcomeFor(const BackendOp& op, const FaultCase& f) {
    return f.name == "20 MB" && op.maxBodyBytes < kBigBody ? Outcome::TooLarge : f.outcome;
  }
  static Cell Judge(const BackendOp& op, const FaultCase& f, const std::vector<ServerResponse>& got) {
    const Outcome outcome = OutcomeFor(op, f);
    const Expected e = Expect(op, outcome);
    Cell c;
    auto describe = [](const ServerResponse& r) {
      std::string m = r.Message.size() > 28 ? r.Message.substr(0, 28) + "..." : r.Message;
      return std::string(r.Success ? "T" : "F") + (m.empty() ? "" : " \"" + m + "\"") + (r.DataJson ? " +data" : "");
    };
    for (size_t i = 0; i < got.size(); ++i) c.text += (i ? " then " : "") + describe(got[i]);
    c.text += " (x" + std::to_string(got.size()) + ")";
    c.ok = static_cast<int>(got.size()) == e.callbacks;
    if (!got.empty()) {
      const bool baseline = f.name == "none";
      // Without a fault every operation that reads its answer succeeds; under one the rules above decide.
      if (baseline) c.ok = c.ok && got[0].Success == (op.completion != Completion::NoReading);
      else c.ok = c.ok && got[0].Success == e.success && got[0].Message.rfind(e.message, 0) == 0 &&
                  (e.message.empty() ? got[0].Message.empty() : true);
      if (!baseline && outcome == Outcome::Answered && op.completion != Completion::NoReading)
        c.ok = c.ok && !got[0].DataJson;  // the body was no JSON: nothing to use
      if (e.callbacks == 2 && got.size() == 2)
        c.ok = c.ok && got[1].Success == e.secondSuccess && got[1].Message.rfind(e.secondMessage, 0) == 0;
    }
    if (!c.ok) c.text = "**FAIL** " + c.text;
    return c;
  }

  server_tests::ServerProcess server;
  ServerConnectionController* controller = nullptr;
  IconDriver* iconDriver = nullptr;
  ShortTimeouts* timeouts = nullptr;
  std::string hub, messagesHost, toonsHost;
  cartoons_test::Popup popup;
  UserMessageHandler* messages = nullptr;
  UniwebviewManager* cartoonLists = nullptr;
  KelvanePlugin* mediator = nullptr;
  CrossAd::CrossAds* crossDisplay = nullptr;
  std::string ownAdsHost;
  int unusedPort = testing_support::UnusedLoopbackPort();
};

TEST_F(FaultMatrix, EveryOperationKeepsItsRulesUnderEveryFaultWithoutHangingOrGrowing) {
  constexpr int kWarmRounds = 1;
  // Two measured rounds; one where every round moves twelve 20 MB bodies (a kept one would show at once).
  auto measuredRounds = [](const FaultCase& f) { return f.name == "20 MB" ? 1 : 2; };
  // Live heap after the warm rounds against after the measured ones: a request that kept its body (20 MB)
  // or its envelope would add far more than this.
  constexpr size_t kMaxGrowthBytes = 512 * 1024;
  const auto& ops = BackendOps();
  std::map<std::string, std::map<std::string, Cell>> table;  // row -> fault -> cell
  std::map<std::string, std::string> growth, seconds;

  for (const FaultCase& f : kFaults) {
    SCOPED_TRACE(f.name);
    PointAt(f.refused);
    SetFault(f, kFirstRound);
    timeouts->seconds = f.timeoutSeconds;
    size_t before = 0;
    double slowest = 0;
    for (int round = 0; round < kWarmRounds + measuredRounds(f); ++round) {
      if (round == kWarmRounds) before = LiveHeapBytes();
      const Round r = RunRound(f);
      ASSERT_TRUE(r.finished) << "a request was still waiting " << f.timeoutSeconds + 10 << " s later";
      slowest = std::max(slowest, r.seconds);
      for (size_t i = 0; i < ops.size(); ++i) {
        Cell c = Judge(ops[i], f, r.received[i]);
        EXPECT_TRUE(c.ok) << ops[i].name << ": " << c.text;
        if (round == 0) table[ops[i].name][f.name] = c;
      }
      // The icon: shown and cached only when it arrived whole; its routine always ends, once.
      const bool arrives = f.name == "none";
      Cell icon{std::string(r.iconShown ? "shown" : "not shown") + (r.iconCached ? ", cached" : ", not cached"),
                r.iconEnds == 1 && r.iconShown == arrives && r.iconCached == arrives};
      if (!icon.ok) icon.text = "**FAIL** " + icon.text;
      EXPECT_TRUE(icon.ok) << icon.text;
      if (round == 0) table["DownloadIcon (hub icon)"][f.name] = icon;

      // The lists: filled only from a whole, readable answer; a failed one leaves them empty and shows nothing.
      const bool filled = f.name == "none";
      auto listCell = [&](const std::string& row, size_t got, size_t whole, std::string what, bool ok) {
        Cell c{std::to_string(got) + " " + what, ok && (filled ? got == whole : got == 0)};
        if (!c.ok) c.text = "**FAIL** " + c.text;
        EXPECT_TRUE(c.ok) << row << ": " << c.text;
        if (round == 0) table[row][f.name] = c;
      };
      listCell("messages list (UserMessageHandler)", r.messageCount, 4,
               std::string("messages, popup ") + (r.popupShown ? "shown" : "hidden"), r.popupShown == filled);
      listCell("gift cartoon list (UniwebviewManager)", r.giftCartoons, 3, "cartoons", true);
      listCell("TV cartoon list (UniwebviewManager)", r.tvCartoons, 3, "clips", true);
      listCell("own-ads lists and pictures (KelvanePlugin)", static_cast<size_t>(r.ownShown), 3, "of 3 shown", true);
      // Weights: stored as received on success (a later read falls back to "111" when they are no digits).
      {
        // The three bytes trickle in well within the time-out.
        const std::optional<std::string> want = filled || f.name == "trickle" ? std::optional<std::string>("213")
                                                : f.name == "not JSON" ? std::optional<std::string>(
                                                                             "<html><body>maintenance</body></html>")
                                                                       : std::nullopt;
        Cell c{r.weights ? "stored \"" + r.weights->substr(0, 12) + "\"" : "kept (none stored)", r.weights == want};
        if (!c.ok) c.text = "**FAIL** " + c.text;
        EXPECT_TRUE(c.ok) << "weights: " << c.text;
        if (round == 0) table["network weights (KelvanePlugin)"][f.name] = c;
      }
    }
    const size_t after = LiveHeapBytes();
    // The voice on its own (it shares the list's host, so "refused" is the list's row).
    if (!f.refused) {
      SetFault(f, kVoiceRound);
      const Round v = RunVoiceRound(f);
      EXPECT_TRUE(v.finished) << "the voice was still waiting";
      const bool plays = f.name == "none";
      Cell c{std::string(v.popupShown ? "popup shown" : "no popup") + (v.voicePlaying ? ", voice plays" : ", no voice"),
             v.finished && v.popupShown && v.voicePlaying == plays};
      if (!c.ok) c.text = "**FAIL** " + c.text;
      EXPECT_TRUE(c.ok) << "voice: " << c.text;
      table["message voice (UserMessageHandler)"][f.name] = c;
      slowest = std::max(slowest, v.seconds);
    } else {
      table["message voice (UserMessageHandler)"][f.name] = {"(same host as the list)", true};
    }
    const long long grew = static_cast<long long>(after) - static_cast<long long>(before);
    EXPECT_LT(grew, static_cast<long long>(kMaxGrowthBytes)) << "live heap grew over " << measuredRounds(f) << " rounds";
    growth[f.name] = std::to_string(grew / 1024) + " KiB";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f s", slowest);
    seconds[f.name] = buf;
    // No round outlives its time-out; a loaded machine gets some slack.
    EXPECT_LT(slowest, f.timeoutSeconds + 6.0) << "a round outlived the time-outs";
  }

  const fs::path out = fs::path(ROBUSTNESS_OUT_DIR) / "fault-matrix.md";
  std::ofstream md(out);
  md << "| operation |";
  for (const FaultCase& f : kFaults) md << " " << f.name << " |";
  md << "\n|---|";
  for (size_t i = 0; i < kFaults.size(); ++i) md << "---|";
  md << "\n";
  auto row = [&](const std::string& name, const std::function<std::string(const FaultCase&)>& cell) {
    md << "| " << name << " |";
    for (const FaultCase& f : kFaults) md << " " << cell(f) << " |";
    md << "\n";
  };
  for (const auto& op : ops) row(op.name, [&](const FaultCase& f) { return table[op.name][f.name].text; });
  for (const char* name : {"DownloadIcon (hub icon)", "messages list (UserMessageHandler)",
                           "message voice (UserMessageHandler)", "gift cartoon list (UniwebviewManager)",
                           "TV cartoon list (UniwebviewManager)", "own-ads lists and pictures (KelvanePlugin)",
                           "network weights (KelvanePlugin)"})
    row(name, [&](const FaultCase& f) { return table[name][f.name].text; });
  row("*slowest round*", [&](const FaultCase& f) { return seconds[f.name]; });
  row("*heap growth over the measured rounds (2; 1 for 20 MB)*", [&](const FaultCase& f) { return growth[f.name]; });
  md.close();
  std::printf("fault matrix: %s\n", out.c_str());
}

}  // namespace
