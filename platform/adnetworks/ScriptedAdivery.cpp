/*
 * Plays the ad network from a script: calls are recorded at once, while their results are posted
 * to a callback queue and told in a later frame. Prepare marks a placement loaded or raises an
 * error, and Show uses up that loaded state together with the next scripted ending. Events go to
 * the handlers registered at delivery time, not at the time of the call.
 */
#include "platform/adnetworks/ScriptedAdivery.h"

#include "platform/adnetworks/AdCallbackQueue.h"

namespace platform {
namespace {

class Banner final : public AdiveryBanner {
 public:
  // The weak reference lets a banner outlive the network; its calls then count nothing.
  explicit Banner(std::weak_ptr<ScriptedAdivery> sdk) : sdk_(std::move(sdk)) {}
  void LoadAd() override {
    if (auto s = sdk_.lock()) ++s->bannerLoads;
  }
  void Show() override {
    if (auto s = sdk_.lock()) ++s->bannerShows;
  }
  void Hide() override {
    if (auto s = sdk_.lock()) ++s->bannerHides;
  }

 private:
  std::weak_ptr<ScriptedAdivery> sdk_;
};

}  // namespace

std::shared_ptr<ScriptedAdivery> ScriptedAdivery::Create() {
  return std::shared_ptr<ScriptedAdivery>(new ScriptedAdivery());
}

ScriptedAdivery::ScriptedAdivery() : queue_(AdCallbackQueue::Create()) {}

template <class F>
void ScriptedAdivery::Later(F f) {
  // The network owns the queue, so a strong reference in a queued item would form a cycle and keep
  // both alive until the item ran.
  std::weak_ptr<ScriptedAdivery> weak = weak_from_this();
  queue_->Post(0, [weak, f = std::move(f)] {
    if (auto self = weak.lock()) f(*self);
  });
}

void ScriptedAdivery::RaiseError(const std::string& placementId, const std::string& reason) {
  Later([error = AdiveryError{placementId, reason}](ScriptedAdivery& self) {
    // Iterates over a copy, so a handler may add or remove subscriptions. One removed during the
    // round is still called in it.
    const auto handlers = self.errorHandlers_;
    for (const auto& [id, handler] : handlers)
      if (handler) handler(self, error);
  });
}

void ScriptedAdivery::SetLoaded(const std::string& placementId, bool loaded) {
  if (loaded) loaded_.insert(placementId);
  else loaded_.erase(placementId);
}

void ScriptedAdivery::Prepare(const std::string& placementId) {
  // The failing list is read now; changing it after this call doesn't alter the result already
  // queued.
  if (failingPlacements.contains(placementId)) return RaiseError(placementId, "scripted load failure");
  Later([placementId](ScriptedAdivery& self) { self.loaded_.insert(placementId); });
}

void ScriptedAdivery::PrepareRewardedAd(const std::string& placementId) {
  rewardedPrepared.push_back(placementId);
  Prepare(placementId);
}

void ScriptedAdivery::PrepareInterstitialAd(const std::string& placementId) {
  interstitialsPrepared.push_back(placementId);
  Prepare(placementId);
}

void ScriptedAdivery::Show(const std::string& placementId) {
  shows.push_back(placementId);
  // Nothing loaded means no scripted ending is used up. With one placement loaded and endings
  // {error, not rewarded}, the first Show raises an error and leaves it loaded, the second closes
  // unrewarded and unloads it, and a third raises "no ad loaded".
  if (!loaded_.contains(placementId)) return RaiseError(placementId, "no ad loaded");
  ShowEnd end = otherwise;
  if (!showEnds.empty()) {
    end = showEnds.front();
    showEnds.pop_front();
  }
  if (end.error) return RaiseError(placementId, "scripted show failure");
  loaded_.erase(placementId);  // shown once; loading the next one is the app's call
  // Placement kinds aren't told apart, so an interstitial's show also ends in this closed event.
  Later([reward = AdiveryReward{placementId, end.isRewarded}](ScriptedAdivery& self) {
    const auto handlers = self.closedHandlers_;
    for (const auto& [id, handler] : handlers)
      if (handler) handler(self, reward);
  });
}

int ScriptedAdivery::AddErrorHandler(ErrorHandler handler) {
  // Both handler maps draw ids from one counter, so an id names a single subscription and
  // RemoveHandler can erase it from both.
  errorHandlers_[nextHandler_] = std::move(handler);
  return nextHandler_++;
}

int ScriptedAdivery::AddRewardedAdClosedHandler(RewardedClosedHandler handler) {
  closedHandlers_[nextHandler_] = std::move(handler);
  return nextHandler_++;
}

void ScriptedAdivery::RemoveHandler(int subscription) {
  errorHandlers_.erase(subscription);
  closedHandlers_.erase(subscription);
}

std::unique_ptr<AdiveryBanner> ScriptedAdivery::CreateBanner(const std::string& placementId, AdiveryBannerSize size,
                                                             AdiveryBannerPosition position) {
  bannersMade.push_back({placementId, size, position});
  return std::make_unique<Banner>(weak_from_this());
}

}  // namespace platform
