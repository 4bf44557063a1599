#pragma once
// The menu's ad banner: reads the menu ads list through the backend client, picks one promotion by weight
// every 30 s (and whenever the web-game runner asks), loads its picture into the menu's full-screen
// promotion banner (from the data folder when it was downloaded before) and opens its store page when
// pressed. It writes the menu's banner state (SelectedAD, adLoadState) through `menu`, which the menu
// controller connects when it adds this component to its own object.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsRecords.h"
#include "appstate/ServerResponse.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
class Texture;
}

namespace velmora {

class MenuAdBanner : public engine::Component {
 public:
  static constexpr float kRefreshSeconds = 30.0f;
  static constexpr float kFirstPickSeconds = 0.2f;
  static constexpr float kRetrySeconds = 30.0f;

  enum LoadState : int32_t { Idle = 0, Loading = 1, Ready = 2, Failed = 3 };

  // The menu controller's side. Each may be left empty; what it would do is then skipped.
  struct MenuSide {
    std::function<void(const ads&)> setSelectedAD;
    std::function<void(int32_t)> setAdLoadState;
    // "AdsCanvas/Panel/Full": its first child shows the picture and is its button.
    std::function<engine::GameObject*()> AdsBanner;
    // Makes sure a promotion sound is cached.
    std::function<void(const std::string&)> LoadMusic;
  };
  MenuSide menu;

  // Base address of the ads host; empty: the backend client's.
  std::string adsHost;

  std::vector<ads> iconList;

  void getAds_v2();
  void StartSetOurAdsIcon_v2();
  engine::Routine StartLoadAdsIcon(int32_t id, std::string url, std::string icon);
  // The press action of the banner's button.
  void OnBannerPressed(ads record);

  // The safe file name of "icon_" + id + "_" + icon; none when it cannot be one. Tests find the cache file by it.
  static std::optional<std::string> CacheFileName(int32_t id, const std::string& icon);

 private:
  void OnAdsList(const ServerResponse& response);
  void SetLoadState(int32_t state);
  void ShowPicture(const std::shared_ptr<engine::Texture>& texture, const ads& record);
  std::string AdsHost() const;

  engine::TimerHandle picking_;
  bool listRead_ = false;
  // Each pick's load runs on; only the latest one sets the banner, so a slow earlier download can never
  // show a picture or press action other than SelectedAD's.
  uint64_t pickSerial_ = 0;
};

}  // namespace velmora
