#pragma once
// Switches the cartoon web view's mini-TV on and off per scene: at every scene change, a scene not named in
// BannerScenesName stops it at once; a named one shows the TV video, or, while the TV cartoon list has not
// arrived, asks for the list again (if its last fetch failed) and checks again every 3 s until it has. One
// re-check runs at a time, for the named scene entered last.
#include <functional>
#include <string>

#include "engine/core/AppStatic.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Scene.h"

namespace advertising {

class TvCrossAds : public engine::Component {
 public:
  static constexpr float kRecheckSeconds = 3.0f;

  // The instance created last.
  static engine::AppStatic<engine::Ref<TvCrossAds>> instance;

  // What the mini TV offers; the cartoon web view connects it while it runs. Without it every decision is
  // skipped.
  struct Tv {
    std::function<bool()> listEmpty;          // the TV cartoon list has not arrived yet
    std::function<void()> hidePanelAndStop;   // hide the TV panel, stop the TV video
    std::function<void()> showVideo;
    std::function<void()> fetchListAgain;     // fetch the TV list again if its last fetch brought none
  };
  static engine::AppStatic<Tv> tv;

  // --- Settings ---
  bool BannerActive = false;
  std::string BannerScenesName;

  engine::Routine checkAgain(std::string scene);
  void ChangedActiveScene(const engine::Scene& current, const engine::Scene& next);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // `entered`: the scene has just become active (not a re-check).
  void Decide(const std::string& scene, bool entered);

  bool recheckPending_ = false;
  std::string recheckScene_;
};

}  // namespace advertising
