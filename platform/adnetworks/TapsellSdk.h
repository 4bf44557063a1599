#pragma once
// The calls of the Tapsell video-ad network that the app makes, and the answers it reacts to. Every
// callback is told on the main thread in a later frame than the call that asked for it.
#include <functional>
#include <string>

namespace platform {

enum class TapsellRotationMode { LockedPortrait, LockedLandscape, Unlocked, LockedReversedLandscape, LockedReversedPortrait };
// The network's own gravity values: the horizontal one holds Top, Center or Bottom, the vertical one Left,
// Center or Right.
enum class TapsellGravity { Top, Bottom, Left, Right, Center };
enum class TapsellBannerType { Banner320x50 };

struct TapsellShowOptions {
  bool backDisabled = false;
  bool immersiveMode = false;
  TapsellRotationMode rotationMode = TapsellRotationMode::Unlocked;
  bool showDialog = true;  // the network's confirmation dialog
};

struct TapsellAd {
  std::string id;
  std::string zoneId;
};

struct TapsellAdFinishedResult {
  std::string adId;
  std::string zoneId;
  bool completed = false;
  bool rewarded = false;
};

// Exactly one of these is told per request.
struct TapsellRequestCallbacks {
  std::function<void(const TapsellAd&)> onAdAvailable;
  std::function<void(const std::string& zoneId)> onNoAdAvailable;
  std::function<void(const std::string& error)> onError;
  std::function<void(const std::string& zoneId)> onNoNetwork;
  std::function<void(const TapsellAd&)> onExpiring;
};

class TapsellSdk {
 public:
  virtual ~TapsellSdk() = default;
  virtual void Initialize(const std::string& appKey) = 0;
  // The one listener for every ad shown; a later call replaces it. Told once for every ShowAd.
  virtual void SetRewardListener(std::function<void(const TapsellAdFinishedResult&)> listener) = 0;
  // cached: keep the ad for a later show rather than for showing at once.
  virtual void RequestAd(const std::string& zoneId, bool cached, TapsellRequestCallbacks callbacks) = 0;
  virtual void ShowAd(const std::string& adId, const std::string& zoneId, const TapsellShowOptions& options) = 0;
  // A banner placed on screen once it has loaded; failures end in the network's own log.
  virtual void RequestBannerAd(const std::string& zoneId, TapsellBannerType type, TapsellGravity horizontal,
                               TapsellGravity vertical) = 0;
  virtual void ShowBannerAd(const std::string& zoneId) = 0;
  virtual void HideBannerAd(const std::string& zoneId) = 0;
};

}  // namespace platform
