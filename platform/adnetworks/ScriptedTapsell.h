#pragma once
// Tapsell for tests: records every call and answers from scripted lists, each answer in the next frame.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/adnetworks/TapsellSdk.h"

namespace platform {

class AdCallbackQueue;

class ScriptedTapsell final : public TapsellSdk, public std::enable_shared_from_this<ScriptedTapsell> {
 public:
  enum class Answer { Available, NoAd, Error, NoNetwork, Expiring };
  struct Finish {
    bool completed = true;
    bool rewarded = true;
  };
  struct Request {
    std::string zoneId;
    bool cached;
  };
  struct Shown {
    std::string adId;
    std::string zoneId;
    TapsellShowOptions options;
  };
  struct BannerRequest {
    std::string zoneId;
    TapsellBannerType type;
    TapsellGravity horizontal;
    TapsellGravity vertical;
  };

  static std::shared_ptr<ScriptedTapsell> Create();

  // Answers for the coming requests, in order; `otherwise` once they are used up.
  std::deque<Answer> answers;
  Answer otherwise = Answer::Available;
  // How the coming shows end, in order; `otherwiseFinish` once they are used up.
  std::deque<Finish> finishes;
  Finish otherwiseFinish;

  std::vector<std::string> initializedWith;
  int listenersSet = 0;
  std::vector<Request> requests;
  std::vector<Shown> shows;
  std::vector<BannerRequest> bannerRequests;
  std::vector<std::string> bannerShows;
  std::vector<std::string> bannerHides;
  // Ad ids handed out: "ad-1", "ad-2", ...
  int adsIssued = 0;

  void Initialize(const std::string& appKey) override;
  void SetRewardListener(std::function<void(const TapsellAdFinishedResult&)> listener) override;
  void RequestAd(const std::string& zoneId, bool cached, TapsellRequestCallbacks callbacks) override;
  void ShowAd(const std::string& adId, const std::string& zoneId, const TapsellShowOptions& options) override;
  void RequestBannerAd(const std::string& zoneId, TapsellBannerType type, TapsellGravity horizontal,
                       TapsellGravity vertical) override;
  void ShowBannerAd(const std::string& zoneId) override { bannerShows.push_back(zoneId); }
  void HideBannerAd(const std::string& zoneId) override { bannerHides.push_back(zoneId); }

 private:
  ScriptedTapsell();
  std::shared_ptr<AdCallbackQueue> queue_;
  std::function<void(const TapsellAdFinishedResult&)> listener_;
};

}  // namespace platform
