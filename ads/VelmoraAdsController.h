#pragma once
// The in-scene cartoon promotion: puts each install once and for good in user segment "A" or "B", shows the
// segment's full-screen cartoon advertisement on the start menu (scene "00") and leads from it to the
// cartoons. The segment also chooses the start menu's "InstanceToon" picture and the instant cartoon's
// episode (GameManager). The first controller created survives scene changes; a later one destroys its own
// object.
#include <array>
#include <memory>
#include <string>

#include "engine/core/AppStatic.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace advertising {

class VelmoraAdsController : public engine::Component {
 public:
  static constexpr const char* kSegmentKey = "UserSegment";
  static constexpr const char* kStartMenuScene = "00";
  static constexpr int kCartoonSceneIndex = 17;

  static engine::AppStatic<engine::Ref<VelmoraAdsController>> instance;

  // --- Settings ---
  engine::Ref<engine::GameObject> adPanel;
  std::string velmoraSceneName = "VelmoraScene";
  engine::Ref<engine::Image> banner;
  // Banner addresses of segment A (first) and B (second).
  std::array<std::string, 2> banner_urls{"https://toons.velmora.example/storage/banner/banner_hor_A.jpg",
                                         "https://toons.velmora.example/storage/banner/banner_hor_B.jpg"};
  std::array<std::shared_ptr<engine::Sprite>, 2> intanceToonImgs;
  engine::Ref<engine::GameObject> LoaderUi;

  // --- State ---
  std::string UserSegment;
  bool adReq = false;
  bool bannerDownloaded = false;
  std::string lastLoadScene;
  engine::Ref<engine::SpriteRenderer> intanceToonImg;

  void SetUserSegment();
  void ShowAd();
  void HideAd();
  void Close();
  void gotoToons();
  void LoadVelmoraGame();
  void DownloadBanner(std::string url);
  // True when the platform reports no internet reachability.
  bool CheckInternetConnection() const;
  void DeleteAllKey();
  void ChangedActiveScene(const engine::Scene& current, const engine::Scene& next);

  // The live controller's segment; "" without one (the story then takes episode B).
  static std::string CurrentSegment();

 protected:
  void Awake() override;
  void Start() override;

 private:
  // 0 for "A", 1 for any other segment.
  int SegmentSlot() const { return UserSegment == "A" ? 0 : 1; }
  void PutInstanceToonPicture();
  void FindInstanceToon();
};

}  // namespace advertising
