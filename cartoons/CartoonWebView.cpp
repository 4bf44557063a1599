/*
 * Plays a gift cartoon in the platform's web view and makes a reward ready after 30 confirmed
 * seconds of playback. The first finished page shows the view; one script is then asked repeatedly
 * until the page is ready, and another until playback has begun, after which two repeating timers
 * run. time_video counts the confirmed seconds, and TimerPlusRemain limits how far the bar moves
 * without fresh confirmation. Awake has to come before showPanel, so that there is a view to load.
 * A page error releases the view at once, while close hides it and leaves the release to
 * OnDestroy.
 */
#include "cartoons/CartoonWebView.h"

#include <algorithm>
#include <cmath>

#include "cartoons/CartoonEvents.h"
#include "cartoons/UniwebviewManager.h"
#include "cartoons/WebViewScripts.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/core/RandomSource.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "platform/Services.h"

namespace {

constexpr const char* kSeenVideoKey = "SeenVideo";
constexpr int32_t kRewardSeconds = 30;
constexpr int32_t kTicksPerFill = 290;  // 29 s of ticks fill the bar
constexpr int32_t kTickReserve = 10;    // ticks the bar runs on after the last confirmed playing second
constexpr float kRetrySeconds = 0.02f;
constexpr float kDestroyAfterClose = 2.0f;
constexpr float kHiddenButtonScale = 0.9f;
constexpr float kPulseScale = 0.95f;
constexpr float kPulseSeconds = 0.4f;

UniwebviewManager* Manager() { return UniwebviewManager::instance.get().get(); }

engine::Vector3 Uniform(float s) { return {s, s, s}; }

bool Shown(const engine::Ref<engine::GameObject>& o) { return o.get() && o.get()->activeInHierarchy(); }

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// Adds url to the seen cartoons, with # between entries: first a, then a#b.
std::string WithSeen(const std::string& seen, const std::string& url) { return seen.empty() ? url : seen + "#" + url; }

}  // namespace

CartoonWebView::CartoonWebView() = default;
CartoonWebView::~CartoonWebView() = default;

void CartoonWebView::Awake() { webView_ = platform::Services::webView().Create(); }

void CartoonWebView::OnEnable() {
  if (!webView_) return;
  // The notices hold a Ref instead of a bare pointer, so one that arrives after this component is
  // destroyed does nothing.
  const engine::Ref<CartoonWebView> self(this);
  platform::WebViewNotices notices;
  notices.pageStarted = [self](const std::string& url) {
    if (auto* s = self.get()) s->OnPageStarted(url);
  };
  notices.pageFinished = [self](int status, const std::string& url) {
    if (auto* s = self.get()) s->OnPageFinished(status, url);
  };
  notices.pageError = [self](int code, const std::string& message) {
    if (auto* s = self.get()) s->OnPageErrorReceived(code, message);
  };
  webView_->SetNotices(std::move(notices));
}

void CartoonWebView::OnDisable() {
  if (webView_) webView_->SetNotices({});
}

void CartoonWebView::ResetControls() {
  UniwebviewManager* m = Manager();
  if (!m) return;
  if (engine::GameObject* button = m->BtnGetReward.get()) {
    engine::Tweens::Kill(*button);  // a pulse left running would undo the scale
    button->SetActive(false);
    button->transform().SetLocalScale(Uniform(kHiddenButtonScale));
  }
  m->SetProgressWidth(0);
}

void CartoonWebView::showPanel() {
  time_video = 0;
  TimerPlusRemain = kTickReserve;
  isPlaying = isPageLoaded = PlayStarted = false;
  ResetControls();
  UniwebviewManager* m = Manager();
  if (!m) return;
  SetShown(m->videopanel, true);
  if (webView_) {
    engine::GameObject* panel = m->videopanel.get();
    if (auto* rect = panel ? panel->GetComponent<engine::RectTransform>() : nullptr) {
      const engine::Rect r = rect->GetScreenRect();
      webView_->SetFrame({r.x, r.y, r.width, r.height});
    }
  }
  if (m->toonslist.empty()) {
    engine::Debug::LogWarning("Gift cartoon: no cartoon left to show");
    return;
  }
  // The list is not empty here. currentUrl stays without the suffix added for loading, since
  // MakeRewardReady uses it to find the entry in toonslist.
  currentUrl = m->toonslist[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(m->toonslist.size())))];
  if (webView_)
    webView_->Load(currentUrl + m->campain + "_2000" + platform::Services::system().VersionName());
}

void CartoonWebView::ResetPanel() {
  isPlaying = isPageLoaded = false;
  TimerPlusRemain = kTickReserve;
  time_video = 0;
  ResetControls();
}

void CartoonWebView::HidePanel() {
  if (UniwebviewManager* m = Manager()) {
    SetShown(m->GiftVideoPanel, false);
    SetShown(m->loaderVideoPanel, false);
  }
}

// May be called again: closing_ lets only the first call schedule the destruction, 2 s later.
void CartoonWebView::close() {
  isPlaying = isPageLoaded = false;
  time_video = 0;
  ResetControls();
  if (UniwebviewManager* m = Manager()) engine::Screen::SetOrientation(m->myOrientation);
  if (webView_) webView_->Hide();
  HidePanel();
  if (closing_) return;  // already on its way out
  closing_ = true;
  Invoke(kDestroyAfterClose, [this] { engine::Destroy(gameObject()); });
}

void CartoonWebView::OnPageStarted(const std::string&) {}

void CartoonWebView::OnPageFinished(int, const std::string&) {
  if (isUrlLoaded) return;  // later pages of the same view change nothing
  isUrlLoaded = true;
  if (webView_) webView_->Show();
  CheckPageLoad();
}

// Ends the watch at once. Releasing the view also stops the polling, since Evaluate does nothing
// without one.
void CartoonWebView::OnPageErrorReceived(int errorCode, const std::string& message) {
  engine::Debug::LogWarning("Gift cartoon: the page failed (" + std::to_string(errorCode) + "): " + message);
  cartoon_events::Send("RWD_" + UniwebviewManager::EventStr.get() + "_RWError");
  if (webView_) webView_->Hide();
  Closed();
  ReleaseWebView();
}

void CartoonWebView::Closed() {
  UniwebviewManager* m = Manager();
  if (!m) return;
  if (m->IsCurrent(gameObject())) {
    HidePanel();
    m->IsClosed();
  } else {
    // A newer gift cartoon owns the panels and the orientation now.
    UniwebviewManager::OnIsClosed->Invoke();
  }
}

// Both a page error and OnDestroy come here; a second call finds no view and returns.
void CartoonWebView::ReleaseWebView() {
  if (!webView_) return;
  webView_->SetNotices({});
  webView_.reset();
}

// Runs a script and hands its answer to the member function then, as true only for kYes; any other
// result counts as no. The answer comes through a callback, so callers must not count on having it
// on return.
void CartoonWebView::Evaluate(std::string_view script, Then then) {
  if (!webView_) return;  // released: the watch has ended
  const engine::Ref<CartoonWebView> self(this);
  webView_->EvaluateJavaScript(std::string(script), [self, then](const platform::WebViewScriptResult& r) {
    if (CartoonWebView* s = self.get()) (s->*then)(r.data == cartoon_scripts::kYes);
  });
}

void CartoonWebView::CheckPageLoad() { Evaluate(cartoon_scripts::kPageCheck, &CartoonWebView::PageChecked); }

// Asks again 0.02 s after each no. The event goes out only if isPageLoaded was still false, so a
// repeated yes does not send it twice.
void CartoonWebView::PageChecked(bool yes) {
  if (!yes) {
    isPageLoaded = false;
    Invoke(kRetrySeconds, [this] { CheckPageLoad(); });
    return;
  }
  if (!isPageLoaded) cartoon_events::Send("RWD_" + UniwebviewManager::EventStr.get() + "_ShowSuccess");
  isPageLoaded = true;
  checkPlayStarted();
}

void CartoonWebView::checkPlayStarted() {
  Evaluate(cartoon_scripts::kPlaybackCheck, &CartoonWebView::PlayStartChecked);
}

void CartoonWebView::PlayStartChecked(bool yes) {
  if (!yes) {
    PlayStarted = false;
    Invoke(kRetrySeconds, [this] { checkPlayStarted(); });
    return;
  }
  if (PlayStarted) return;  // the ticks run already
  PlayStarted = true;
  // Called once directly, because the repeating timers first fire after 1 s and 0.1 s.
  ViewTime();
  InvokeRepeating(1.0f, 1.0f, [this] { ViewTime(); });
  TimerPlus();
  InvokeRepeating(0.1f, 0.1f, [this] { TimerPlus(); });
}

// isPlaying still holds the previous answer here; the new one arrives in PlayingChecked. While it
// is true the bar gets ten more ticks, so without further checks it stops after about a second.
void CartoonWebView::CheckPlaying() {
  if (isPlaying) TimerPlusRemain = kTickReserve;
  Evaluate(cartoon_scripts::kPlaybackCheck, &CartoonWebView::PlayingChecked);
}

// time_video counts yes answers and not clock time, so a pause holds it without resetting it. At
// 30 a no leaves the count unchanged and the test true again, which is why rewardMade_ is needed
// to make the reward once.
void CartoonWebView::PlayingChecked(bool yes) {
  if (yes) {
    time_video += 1;
    isPlaying = true;
  } else {
    isPlaying = false;
  }
  UniwebviewManager* m = Manager();
  if (time_video == kRewardSeconds && m && !rewardMade_) MakeRewardReady(*m);
}

void CartoonWebView::MakeRewardReady(UniwebviewManager& m) {
  rewardMade_ = true;
  if (engine::GameObject* button = m.BtnGetReward.get()) {
    button->SetActive(true);
    engine::Tweens::Kill(*button);
    engine::Tweens::Scale(*button, Uniform(kPulseScale), kPulseSeconds).SetLoops(-1, engine::LoopType::PingPong);
  }
  m.RewardisReady();
  cartoon_events::Send("RWD_" + UniwebviewManager::EventStr.get() + "isReady");
  engine::Prefs::SetString(kSeenVideoKey, WithSeen(engine::Prefs::GetString(kSeenVideoKey), currentUrl));
  engine::Prefs::Save();
  // Takes every copy of the cartoon out of the list, so showPanel cannot draw it again from there.
  std::erase(m.toonslist, currentUrl);
}

// One tick of the bar, every 0.1 s. Each adds a 290th of the full width: at 580 wide that is 2, so
// steady play fills it in 29 s. From 30 confirmed seconds on it moves whether or not the cartoon
// plays, but it stops once the reward button is shown.
void CartoonWebView::TimerPlus() {
  if (TimerPlusRemain <= 0) return;
  TimerPlusRemain -= 1;
  UniwebviewManager* m = Manager();
  if (!m || Shown(m->BtnGetReward)) return;
  const bool counting = (isPlaying && time_video <= kRewardSeconds) || time_video >= kRewardSeconds;
  const float width = m->progressWidth();
  if (counting && width < m->MasterWidth)
    m->SetProgressWidth(std::min(m->MasterWidth, width + m->MasterWidth / kTicksPerFill));
}

// Accepts a touch within twice the button's unscaled width of its pivot. A rectangle 90 wide at
// scale 0.9 gives 100, so the radius is 200; a scale of 0 gives width 0 and never matches. The
// caller must make sure there is a touch.
bool CartoonWebView::TouchEndedNear(const engine::GameObject& button) const {
  const auto* rect = button.GetComponent<engine::RectTransform>();
  if (!rect) return false;
  const engine::Rect r = rect->GetScreenRect();
  // The pivot stays put under the button's own scale (the reward button pulses); its width is taken without it.
  const engine::Vector2 at{r.x + r.width * rect->pivot.x, r.y + r.height * rect->pivot.y};
  const float scale = button.transform().localScale().x;
  const float width = scale != 0 ? r.width / std::fabs(scale) : 0.0f;
  const engine::Vector2 touch = engine::Input::GetTouch(0).position;
  return std::hypot(touch.x - at.x, touch.y - at.y) < 2 * width;
}

void CartoonWebView::Update() {
  UniwebviewManager* m = Manager();
  if (!m || !(Shown(m->BtnExit) || Shown(m->BtnGetReward))) return;
  if (engine::Input::touchCount() == 0 || engine::Input::GetTouch(0).phase != engine::TouchPhase::Ended) return;
  for (const engine::Ref<engine::GameObject>& button : {m->BtnExit, m->BtnGetReward}) {
    if (Shown(button) && TouchEndedNear(*button.get())) {
      m->Close();
      return;  // one close per touch
    }
  }
}

void CartoonWebView::OnDestroy() {
  // This view's own reward: the service's flag already belongs to a newer cartoon opened meanwhile.
  if (!rewardMade_) cartoon_events::Send("RWD_" + UniwebviewManager::EventStr.get() + "_ExitBRW");
  // close does not call Closed itself, so an ending through it is reported here.
  Closed();
  ReleaseWebView();
}
