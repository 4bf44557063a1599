/*
 * Fetches the two cartoon lists and takes a gift cartoon from the request to its closing. Start
 * requests both lists; ListOf parses a reply, and GetData or GetTvData checks the entries before
 * changing any member. showRewardVideo turns the screen and starts OpenGiftCartoon, which waits
 * for the rotation, makes the web-view object and shows it. RewardisReady and IsClosed pass the
 * outcome on through static events, so listeners need no reference to the service. The flag
 * openingRuns_ links these steps: it blocks a second opening and tells Close whether there is a
 * routine to stop.
 */
#include "cartoons/UniwebviewManager.h"

#include <algorithm>
#include <boost/json.hpp>

#include "appstate/Unescape.h"
#include "cartoons/CartoonEvents.h"
#include "cartoons/CartoonWebView.h"
#include "cartoons/TvVideoManager.h"
#include "engine/core/Log.h"
#include "engine/http/Http.h"
#include "engine/http/UrlEncode.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "appstate/ValuesPasser.h"
#include "platform/Services.h"
#include "cartoons/Registrations.h"
#include "engine/scenefile/Registry.h"

engine::AppStatic<engine::Ref<UniwebviewManager>> UniwebviewManager::instance;
engine::AppStatic<engine::Event<>> UniwebviewManager::OnRewardisReady;
engine::AppStatic<engine::Event<>> UniwebviewManager::OnIsClosed;
engine::AppStatic<std::string> UniwebviewManager::EventStr;

namespace {

constexpr const char* kSeenVideoKey = "SeenVideo";
constexpr const char* kHubScene = "VelmoraScene";
constexpr float kBarHeight = 30;
// The lists are a few entries; these bound what a server can make the app hold.
constexpr size_t kMaxListBytes = size_t{1} << 20;
constexpr size_t kMaxEntries = 1000;
// A longer text is not cut: TextOf refuses it, and the whole list is refused with it.
constexpr size_t kMaxAddressBytes = 8 * 1024;
constexpr size_t kMaxCampaignBytes = 1024;
constexpr int kTimeoutSeconds = 60;

engine::HttpOptions ListOptions() {
  engine::HttpOptions o;
  o.timeoutSeconds = kTimeoutSeconds;
  o.maxBodyBytes = kMaxListBytes;
  return o;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// A text of at most `limit` bytes, else std::nullopt with a log line.
std::optional<std::string> TextOf(const boost::json::value& v, std::string_view what, size_t limit) {
  if (!v.is_string() || v.get_string().size() > limit) {
    engine::Debug::LogWarning("Cartoon list: " + std::string(what) + " is not a text of at most " +
                              std::to_string(limit) + " bytes");
    return std::nullopt;
  }
  return std::string(v.get_string());
}

// Entries of a list array, at most kMaxEntries of them.
const boost::json::array* EntriesOf(const boost::json::object& o, std::string_view key) {
  const boost::json::value* v = o.if_contains(key);
  if (!v || !v->is_array()) {
    engine::Debug::LogWarning("Cartoon list: \"" + std::string(key) + "\" is not an array");
    return nullptr;
  }
  // A longer array is still returned whole; the callers' loops do the cutting by stopping at
  // kMaxEntries.
  if (v->get_array().size() > kMaxEntries)
    engine::Debug::LogWarning("Cartoon list: only the first " + std::to_string(kMaxEntries) + " entries of \"" +
                              std::string(key) + "\" are read");
  return &v->get_array();
}

// The fetched list as a JSON object with at least one key; null otherwise (logged unless it was empty).
std::shared_ptr<const boost::json::value> ListOf(const engine::HttpResult& r, const std::string& url) {
  if (!r.ok()) return nullptr;  // the request logged its failure
  auto json = velmora::ParseResponseText(r.body);
  if (!json || !json->is_object()) {
    engine::Debug::LogWarning("Cartoon list from " + url + " is not a JSON object");
    return nullptr;
  }
  return json->get_object().empty() ? nullptr : json;
}

}  // namespace

void UniwebviewManager::Awake() {
  UniwebviewManager* current = instance.get().get();
  if (current && current != this) {
    engine::DestroyImmediate(gameObject());
    // Going on would make this copy the instance and keep it across scenes.
    return;
  }
  instance = engine::Ref<UniwebviewManager>(this);
  engine::DontDestroyOnLoad(gameObject());
}

void UniwebviewManager::Start() {
  // The orientation found here is the one Close and RestoreOrientationSoon go back to, and it
  // decides whether OpenGiftCartoon waits for a rotation to settle.
  myOrientation = engine::Screen::orientation();
  StartRoutine(loadToons());
  StartRoutine(loadTvToons());
}

int32_t UniwebviewManager::LastSceneIndex() {
  const UniwebviewManager* m = instance.get().get();
  return m ? m->lastSceneIndex : 0;
}

void UniwebviewManager::SetLastSceneIndex(int32_t index) {
  if (UniwebviewManager* m = instance.get().get()) m->lastSceneIndex = index;
}

std::string UniwebviewManager::DecodeEncodedNonAsciiCharacters(std::string_view text) {
  return velmora::DecodeEncodedNonAsciiCharacters(text);
}

std::string UniwebviewManager::ListAddress(std::string_view route) const {
  // The route brings its own slashes, so toonsHost is expected without one at its end. Only the
  // package id is encoded.
  return toonsHost + std::string(route) + engine::EncodePathSegment(platform::Services::system().PackageId());
}

engine::Routine UniwebviewManager::loadToons() {
  const std::string url = ListAddress("/minitoons/");
  engine::HttpResult r = co_await engine::Http::Get(url, ListOptions());
  if (const auto json = ListOf(r, url)) GetData(*json);
}

engine::Routine UniwebviewManager::loadTvToons() {
  tvListFetching_ = true;
  struct Done {  // also when the routine ends with its object while it waits
    bool* fetching;
    ~Done() { *fetching = false; }
  } done{&tvListFetching_};
  const std::string url = ListAddress("/tvtoons/");
  engine::HttpResult r = co_await engine::Http::Get(url, ListOptions());
  if (const auto json = ListOf(r, url)) GetTvData(*json);
}

void UniwebviewManager::FetchTvListAgain() {
  // GetTvData appends, so fetching over a filled list, or twice at once, would list the same clips
  // twice.
  if (tvListFetching_ || !tvtoonslist.empty()) return;
  engine::Debug::Log("TV list: fetching it again");
  StartRoutine(loadTvToons());
}

bool UniwebviewManager::GetData(const boost::json::value& json) {
  const boost::json::object* o = json.if_object();
  const boost::json::array* toons = o ? EntriesOf(*o, "toons") : nullptr;
  if (!toons) return false;
  std::vector<std::string> addresses;
  for (size_t i = 0; i < toons->size() && i < kMaxEntries; ++i) {
    auto address = TextOf((*toons)[i], "a cartoon address", kMaxAddressBytes);
    // One bad entry refuses the whole list. Nothing has been stored yet at this point, so the
    // earlier list stays as it was.
    if (!address) return false;
    addresses.push_back(std::move(*address));
  }
  std::string campaign;
  // The key is looked up in exactly this spelling; a list without it is accepted and leaves the
  // campaign empty.
  if (const boost::json::value* c = o->if_contains("campain")) {
    auto text = TextOf(*c, "\"campain\"", kMaxCampaignBytes);
    if (!text) return false;
    campaign = std::move(*text);
  }

  // One text holds the seen addresses, and an address counts as seen when it occurs anywhere in
  // it.
  std::string seen = engine::Prefs::GetString(kSeenVideoKey);
  // Only cartoons the list still names count: a list that lost or gained entries since must not keep
  // every cartoon seen (or none) for good.
  const auto seenListed =
      static_cast<size_t>(std::ranges::count_if(addresses, [&](const std::string& a) { return seen.find(a) != std::string::npos; }));
  // With A and B seen, a list of A, B and C counts 2 of 3, so only C is added below. A list of
  // just A and B counts 2 of 2, so the record is cleared and both are added again.
  if (!addresses.empty() && seenListed == addresses.size()) {  // every listed cartoon was seen: start over
    seen.clear();
    engine::Prefs::SetString(kSeenVideoKey, seen);
    engine::Prefs::Save();
  }
  campain = std::move(campaign);
  for (std::string& a : addresses)
    if (seen.find(a) == std::string::npos) toonslist.push_back(std::move(a));
  return true;
}

// Works like GetData: clips gather in a local list, and tvtoonslist grows only once the last one
// has passed, so a bad clip leaves no half-read list behind.
bool UniwebviewManager::GetTvData(const boost::json::value& json) {
  const boost::json::object* o = json.if_object();
  const boost::json::array* clips = o ? EntriesOf(*o, "tvtoons") : nullptr;
  if (!clips) return false;
  std::vector<tvtoons> read;
  for (size_t i = 0; i < clips->size() && i < kMaxEntries; ++i) {
    const boost::json::object* clip = (*clips)[i].if_object();
    const boost::json::value* url = clip ? clip->if_contains("url") : nullptr;
    const boost::json::value* link = clip ? clip->if_contains("link") : nullptr;
    const boost::json::value* id = clip ? clip->if_contains("id") : nullptr;
    if (!url || !link || !id) {
      engine::Debug::LogWarning("TV list: clip " + std::to_string(i) + " lacks \"url\", \"link\" or \"id\"");
      return false;
    }
    // Only a plain JSON integer is an id.
    if (!id->is_int64() || id->get_int64() < INT32_MIN || id->get_int64() > INT32_MAX) {
      engine::Debug::LogWarning("TV list: the id of clip " + std::to_string(i) + " is not an integer of 32 bits");
      return false;
    }
    auto u = TextOf(*url, "a clip address", kMaxAddressBytes);
    auto l = TextOf(*link, "a cartoon link", kMaxAddressBytes);
    if (!u || !l) return false;
    read.push_back({std::move(*u), std::move(*l), static_cast<int32_t>(id->get_int64())});
  }
  for (tvtoons& t : read) tvtoonslist.push_back(std::move(t));
  return true;
}

float UniwebviewManager::progressWidth() const {
  engine::GameObject* bar = ProgressPanel.get();
  auto* rect = bar ? bar->GetComponent<engine::RectTransform>() : nullptr;
  return rect ? rect->sizeDelta.x : 0.0f;
}

void UniwebviewManager::SetProgressWidth(float width) {
  engine::GameObject* bar = ProgressPanel.get();
  if (auto* rect = bar ? bar->GetComponent<engine::RectTransform>() : nullptr) rect->sizeDelta = {width, kBarHeight};
}

engine::GameObject* UniwebviewManager::MakeDefaultWebView() {
  engine::GameObject* object = engine::GameObject::Create("CartoonWebView");
  object->AddComponent<CartoonWebView>();
  return object;
}

void UniwebviewManager::showRewardVideo() {
  // The fetch only fills the list for a later call; the caller has to ask again to see a cartoon.
  if (toonslist.empty()) {
    StartRoutine(loadToons());  // nothing to show this time
    return;
  }
  if (openingRuns_) {
    engine::Debug::Log("Gift cartoon: already opening");
    return;
  }
  // OpenGiftCartoon waits until the screen reports this orientation, so it must be asked for
  // before the routine starts.
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  RewardIsReady_ = false;
  UniWebviewInstance = nullptr;  // one still closing no longer owns the panels
  SetShown(GiftVideoPanel, true);
  SetShown(loaderVideoPanel, true);
  opening_ = StartRoutine(OpenGiftCartoon());
}

namespace {
// Clears the flag however the routine ends (finished, stopped, or its owner gone).
struct RunningFlag {
  bool& flag;
  explicit RunningFlag(bool& f) : flag(f) { flag = true; }
  ~RunningFlag() { flag = false; }
  // The end of a copy would clear the flag while the routine still runs.
  RunningFlag(const RunningFlag&) = delete;
  RunningFlag& operator=(const RunningFlag&) = delete;
};
}  // namespace

engine::Routine UniwebviewManager::OpenGiftCartoon() {
  RunningFlag running(openingRuns_);
  // The button and the bar may still show the state of the previous cartoon.
  SetShown(BtnGetReward, false);
  SetProgressWidth(0);
  while (engine::Screen::orientation() != engine::ScreenOrientation::LandscapeLeft) co_await engine::NextFrame{};
  if (myOrientation != engine::ScreenOrientation::LandscapeLeft) co_await engine::Seconds{1.0f};  // rotation settles

  engine::GameObject* object = UniwebviewPrefab ? UniwebviewPrefab() : MakeDefaultWebView();
  // Stored before the check, so the reference follows what the template gave, even when that is
  // nothing.
  UniWebviewInstance = object;
  if (!object || !object->GetComponent<CartoonWebView>()) {
    engine::Debug::LogError("Gift cartoon: the web-view template made no web view");
    co_return;
  }
  co_await engine::NextFrame{};
  // The object may have gone during the wait, so it is looked up again through the reference
  // instead of using the pointer from before.
  if (engine::GameObject* o = UniWebviewInstance.get())
    if (auto* view = o->GetComponent<CartoonWebView>()) view->showPanel();
  // The mini TV gives way to the gift cartoon: its panel is hidden and its clip stopped.
  SetShown(tvPanel, false);
  if (TvVideoManager* tv = TvVideoManager::instance.get().get()) tv->StopVideo();
  co_await engine::NextFrame{};
  // Measured after the turn to landscape and then kept for later cartoons. Without a canvas it
  // stays 0, and the next opening tries again.
  if (MasterWidth == 0)
    if (engine::Canvas* canvas = canvas_.get()) MasterWidth = canvas->size().x;
  // A placement "Shop" gives "RWD_Shop_showVideo"; an empty one gives "RWD__showVideo".
  cartoon_events::Send("RWD_" + EventStr.get() + "_showVideo");
}

void UniwebviewManager::Close() {
  if (openingRuns_) StopRoutine(opening_);  // a web view made after this would open over nothing
  engine::Screen::SetOrientation(myOrientation);
  SetShown(GiftVideoPanel, false);
  SetShown(loaderVideoPanel, false);
  engine::GameObject* object = UniWebviewInstance.get();
  // A page error releases the native part while the object lives on; such a view is not asked to
  // close.
  if (auto* view = object ? object->GetComponent<CartoonWebView>() : nullptr; view && view->hasWebView()) view->close();
}

void UniwebviewManager::RewardisReady() {
  // Set before the event, so a listener that reads the flag already finds it true.
  RewardIsReady_ = true;
  OnRewardisReady->Invoke();
}

void UniwebviewManager::IsClosed() {
  // Listeners run first; the orientation follows 0.1 s later, unless DisableAutoRotate leaves it
  // to others.
  OnIsClosed->Invoke();
  if (!DisableAutoRotate) StartRoutine(RestoreOrientationSoon());
}

engine::Routine UniwebviewManager::RestoreOrientationSoon() {
  co_await engine::Seconds{0.1f};
  engine::Screen::SetOrientation(myOrientation);
}

void UniwebviewManager::TvClick() {
  cartoon_events::Send("MiniTv_clicked");
  const engine::Scene active = engine::SceneManager::GetActiveScene();
  // A click made in the hub itself must not overwrite the index, or leaving the hub would lead
  // back into the hub.
  if (active.name != kHubScene) lastSceneIndex = active.buildIndex;
  // The address has to be in place before the hub loads, since the hub opens it from there.
  velmora::ValuesPasser::instanceUrl = velmora::ValuesPasser::TvUrl.get();
  engine::SceneManager::LoadScene(kHubScene);
}

void RegisterUniwebviewManager(engine::scenefile::Registry& r) {
  using M = UniwebviewManager;
  // UniwebviewPrefab is not among the fields, so a scene file cannot set it here; unless code
  // does, OpenGiftCartoon uses MakeDefaultWebView.
  r.Register<M>("UniwebviewManager")
      .Field("toonsHost", &M::toonsHost)
      .Field("GiftVideoPanel", &M::GiftVideoPanel)
      .Field("loaderVideoPanel", &M::loaderVideoPanel)
      .Field("BtnGetReward", &M::BtnGetReward)
      .Field("videopanel", &M::videopanel)
      .Field("ProgressPanel", &M::ProgressPanel)
      .Field("tvPanel", &M::tvPanel)
      .Field("BtnExit", &M::BtnExit)
      .Field("canvas_", &M::canvas_)
      .Field("DisableAutoRotate", &M::DisableAutoRotate)
      .Method("showRewardVideo", &M::showRewardVideo)
      .Method("Close", &M::Close)
      .Method("TvClick", &M::TvClick);
}
