#pragma once
// The calls of the Deema video-ad network that the app makes, and the answers it reacts to. Callbacks are
// told on the main thread in a later frame than the call that asked, and only while the video or banner
// object they belong to lives: dropping the object takes it off the screen and drops what it had pending.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// Numbered 0 to 8 in this order.
enum class DeemaBannerPosition { Top, TopLeft, TopRight, Center, CenterLeft, CenterRight, Bottom, BottomRight, BottomLeft };

struct DeemaError {
  std::string message;
};

// Each Play ends in exactly one of onComplete, onError and onPlayCanceled; onReady and onVideoDismiss are
// notices on the way.
struct DeemaVideoCallbacks {
  std::function<void(bool completed)> onComplete;
  std::function<void(const DeemaError&)> onError;
  std::function<void()> onReady;
  std::function<void()> onVideoDismiss;
  std::function<void()> onPlayCanceled;
};

class DeemaVideo {
 public:
  virtual ~DeemaVideo() = default;
  virtual void Play() = 0;
};

// Each Show ends in exactly one of them: onError when it cannot be shown, onDismiss when it is dismissed.
struct DeemaBannerCallbacks {
  std::function<void(const DeemaError&)> onError;
  std::function<void()> onDismiss;
};

class DeemaBanner {
 public:
  virtual ~DeemaBanner() = default;
  virtual void Show(DeemaBannerCallbacks callbacks) = 0;
  virtual void Dismiss() = 0;
};

class DeemaSdk {
 public:
  virtual ~DeemaSdk() = default;
  virtual std::unique_ptr<DeemaVideo> CreateVideo(const std::string& placementId, bool backDisabled, bool preload,
                                                  DeemaVideoCallbacks callbacks) = 0;
  // Without a position the banner covers the screen (the network's full-screen ad).
  virtual std::unique_ptr<DeemaBanner> CreateBanner(const std::string& placementId,
                                                    std::optional<DeemaBannerPosition> position) = 0;
};

}  // namespace platform
