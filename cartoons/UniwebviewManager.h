#pragma once
// The cartoon web view service: loads the gift-cartoon and mini-TV lists at start, opens each gift cartoon
// in a new web-view object made from its template, owns the panels around it, restores the orientation
// afterwards, and leads from the mini TV into the hub. The first one created survives scene changes; a
// later copy removes its own object.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/fwd.hpp>

#include "cartoons/tvtoons.h"
#include "engine/core/AppStatic.h"
#include "engine/core/Screen.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

// Makes one web-view object (a GameObject carrying a CartoonWebView) in the active scene.
using WebViewTemplate = std::function<engine::GameObject*()>;

class UniwebviewManager : public engine::Component {
 public:
  static engine::AppStatic<engine::Ref<UniwebviewManager>> instance;
  static engine::AppStatic<engine::Event<>> OnRewardisReady;
  static engine::AppStatic<engine::Event<>> OnIsClosed;
  // Placement name inside the reward events; empty unless a caller sets it.
  static engine::AppStatic<std::string> EventStr;

  // --- Settings ---
  std::string toonsHost;  // base address of the toons host
  engine::Ref<engine::GameObject> GiftVideoPanel;
  engine::Ref<engine::GameObject> loaderVideoPanel;
  // Empty: a plain web-view object (MakeDefaultWebView).
  WebViewTemplate UniwebviewPrefab;
  engine::Ref<engine::GameObject> BtnGetReward;
  engine::Ref<engine::GameObject> videopanel;     // with a RectTransform: the web view covers it
  engine::Ref<engine::GameObject> ProgressPanel;  // with a RectTransform: the progress bar
  engine::Ref<engine::GameObject> tvPanel;
  engine::Ref<engine::GameObject> BtnExit;
  engine::Ref<engine::Canvas> canvas_;  // its width is the bar's full width
  bool DisableAutoRotate = false;

  // --- State ---
  bool RewardIsReady_ = false;
  engine::Ref<engine::GameObject> UniWebviewInstance;
  std::string campain;
  std::vector<std::string> toonslist;
  std::vector<tvtoons> tvtoonslist;
  engine::ScreenOrientation myOrientation = engine::ScreenOrientation::LandscapeLeft;
  float MasterWidth = 0;
  // Build index to return to when the hub is left after the mini TV opened it; 0 for none.
  int32_t lastSceneIndex = 0;

  // The live service's lastSceneIndex (0 without one), and setting it; for the hub, which reads and clears it.
  static int32_t LastSceneIndex();
  static void SetLastSceneIndex(int32_t index);

  void showRewardVideo();
  void Close();
  void RewardisReady();
  void IsClosed();
  void TvClick();
  engine::Routine loadToons();
  engine::Routine loadTvToons();
  // Fetches the TV list again when the last fetch brought none and none is under way.
  void FetchTvListAgain();
  // Read a fetched list into the service; false (and a log line, nothing changed) when it is not of the form
  // the lists have.
  bool GetData(const boost::json::value& json);
  bool GetTvData(const boost::json::value& json);
  // The class-wide form of the shared unescape step, for callers outside the service; none in this app yet.
  static std::string DecodeEncodedNonAsciiCharacters(std::string_view text);

  // A root object named "CartoonWebView" with a CartoonWebView, in the active scene.
  static engine::GameObject* MakeDefaultWebView();

  // Whether `webViewObject` is the present gift cartoon (not one closed while a newer one opens).
  bool IsCurrent(const engine::GameObject* webViewObject) const { return UniWebviewInstance.get() == webViewObject; }

  // The progress bar: its width (UI units), at height 30.
  float progressWidth() const;
  void SetProgressWidth(float width);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine OpenGiftCartoon();
  engine::Routine RestoreOrientationSoon();
  // The address of one list: the toons host, the route, the package id.
  std::string ListAddress(std::string_view route) const;

  engine::RoutineHandle opening_;  // the gift cartoon being opened, until its web view is up
  bool openingRuns_ = false;
  bool tvListFetching_ = false;
};
