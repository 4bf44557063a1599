#pragma once
// The web-view object of one gift cartoon: a platform web view over `videopanel` with the playback watch.
// It finds the player page by script, counts confirmed seconds of playback once a second, widens the
// progress bar ten times a second, makes the reward ready after 30 s, and closes on touches near the exit
// or reward button. Its ticks are timers of this object and end with it; it is destroyed 2 s after close().
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/object/Component.h"

namespace engine {
class GameObject;
}
namespace platform {
class WebView;
}
class UniwebviewManager;

class CartoonWebView : public engine::Component {
 public:
  // --- Watch state ---
  int32_t time_video = 0;  // seconds of confirmed playback
  bool isPlaying = false;
  bool isPageLoaded = false;
  bool PlayStarted = false;
  int32_t TimerPlusRemain = 10;
  std::string currentUrl;
  bool isUrlLoaded = false;

  CartoonWebView();
  ~CartoonWebView() override;

  void showPanel();
  void close();
  void HidePanel();
  void ResetPanel();  // for a control that restarts the watch; no control of this app has one yet
  void CheckPageLoad();
  void checkPlayStarted();
  void CheckPlaying();
  void ViewTime() { CheckPlaying(); }
  void TimerPlus();

  // Page notices.
  void OnPageStarted(const std::string& url);
  void OnPageFinished(int statusCode, const std::string& url);
  void OnPageErrorReceived(int errorCode, const std::string& message);

  // The native part, until it is released (page error, destruction).
  platform::WebView* webView() const { return webView_.get(); }
  bool hasWebView() const { return webView_ != nullptr; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  using Then = void (CartoonWebView::*)(bool yes);
  void Evaluate(std::string_view script, Then then);
  void PageChecked(bool yes);
  void PlayStartChecked(bool yes);
  void PlayingChecked(bool yes);
  void MakeRewardReady(UniwebviewManager& manager);
  void ResetControls();
  void ReleaseWebView();
  // The panels hidden and the service told, unless a newer gift cartoon has taken them over.
  void Closed();
  bool TouchEndedNear(const engine::GameObject& button) const;

  std::unique_ptr<platform::WebView> webView_;
  bool rewardMade_ = false;  // the reward of this cartoon was made ready
  bool closing_ = false;
};
