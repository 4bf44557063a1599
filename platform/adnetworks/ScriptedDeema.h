#pragma once
// Deema for tests: records every call and answers from scripted lists, each answer in the next frame.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/adnetworks/DeemaSdk.h"

namespace platform {

class AdCallbackQueue;

class ScriptedDeema final : public DeemaSdk {
 public:
  // How a play ends: complete (with its flag), an error (with its message) or cancelled.
  struct PlayEnd {
    enum class Kind { Complete, Error, Cancelled } kind = Kind::Complete;
    bool completed = true;
    std::string error;
    static PlayEnd Complete(bool completed) { return {Kind::Complete, completed, {}}; }
    static PlayEnd Error(std::string message) { return {Kind::Error, false, std::move(message)}; }
    static PlayEnd Cancelled() { return {Kind::Cancelled, false, {}}; }
  };
  struct VideoMade {
    std::string placementId;
    bool backDisabled;
    bool preload;
  };
  struct BannerMade {
    std::string placementId;
    std::optional<DeemaBannerPosition> position;
  };

  ScriptedDeema();

  std::deque<PlayEnd> playEnds;
  PlayEnd otherwise;
  // A banner show fails with this message when set.
  std::optional<std::string> bannerError;

  std::vector<VideoMade> videosMade;
  int plays = 0;
  std::vector<BannerMade> bannersMade;
  int bannerShows = 0;
  int bannerDismisses = 0;
  int bannersAlive = 0;  // banner objects not yet dropped by the app

  std::unique_ptr<DeemaVideo> CreateVideo(const std::string& placementId, bool backDisabled, bool preload,
                                          DeemaVideoCallbacks callbacks) override;
  std::unique_ptr<DeemaBanner> CreateBanner(const std::string& placementId,
                                            std::optional<DeemaBannerPosition> position) override;

 private:
  std::shared_ptr<AdCallbackQueue> queue_;
  std::shared_ptr<ScriptedDeema*> self_;  // lets objects made here tell whether this SDK still exists
};

}  // namespace platform
