#pragma once
// The mini TV: plays one random clip of the TV list on its object's video player, shows the TV panel once
// the clip is prepared in a scene the cartoon promotion lists, and hides it again at the clip's end. A
// clip that cannot be opened or decoded ends the same way, with a log line.
#include <functional>
#include <string>

#include "engine/core/AppStatic.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
class VideoPlayer;
}  // namespace engine

class TvVideoManager : public engine::Component {
 public:
  static engine::AppStatic<engine::Ref<TvVideoManager>> instance;

  // What the mini TV reads of the in-scene cartoon promotion (TvCrossAds): the names of the scenes it may
  // show in, tested by substring. The promotion sets it while it runs; unset, the panel shows nowhere.
  struct Promotion {
    std::function<std::string()> BannerScenesName;
  };
  static engine::AppStatic<Promotion> promotion;

  // Display settings, drawn by the scene; nothing here reads them.
  engine::Ref<engine::GameObject> TvRawImage;
  engine::Ref<engine::GameObject> WhiteBg;

  void ShowVideo();
  void StopVideo();
  void exit();

  engine::VideoPlayer* player() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Prepared();
  void ShowPicture();
  void Ended();
  void Failed(const std::string& error);
  void Unsubscribe();
  void HidePanel();

  int preparedListener_ = 0;
  int endListener_ = 0;
  int errorListener_ = 0;
};
