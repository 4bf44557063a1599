/*
 * Notes each call in public lists and answers ad requests and shows from scripts the test fills
 * beforehand. The script entry is picked during the call, but the result goes through the callback
 * queue, so the caller hears it later. A request's answer goes to that request's own callbacks,
 * while a show's end goes to the one listener set for the whole SDK.
 */
#include "platform/adnetworks/ScriptedTapsell.h"

#include "platform/adnetworks/AdCallbackQueue.h"

namespace platform {

// make_shared cannot reach the private constructor, hence the plain new; shared ownership is what
// lets ShowAd take a weak pointer to itself.
std::shared_ptr<ScriptedTapsell> ScriptedTapsell::Create() {
  return std::shared_ptr<ScriptedTapsell>(new ScriptedTapsell());
}

ScriptedTapsell::ScriptedTapsell() : queue_(AdCallbackQueue::Create()) {}

void ScriptedTapsell::Initialize(const std::string& appKey) { initializedWith.push_back(appKey); }

void ScriptedTapsell::SetRewardListener(std::function<void(const TapsellAdFinishedResult&)> listener) {
  ++listenersSet;
  listener_ = std::move(listener);
}

void ScriptedTapsell::RequestAd(const std::string& zoneId, bool cached, TapsellRequestCallbacks callbacks) {
  requests.push_back({zoneId, cached});
  Answer answer = otherwise;
  if (!answers.empty()) {
    answer = answers.front();
    answers.pop_front();
  }
  TapsellAd ad;
  // Only these two answers carry an ad, so the others use up no number: Available, NoAd, Expiring
  // give ad-1 and ad-2.
  if (answer == Answer::Available || answer == Answer::Expiring) ad = {"ad-" + std::to_string(++adsIssued), zoneId};
  queue_->Post(0, [answer, ad, zoneId, cb = std::move(callbacks)] {
    switch (answer) {
      case Answer::Available: if (cb.onAdAvailable) cb.onAdAvailable(ad); break;
      case Answer::NoAd: if (cb.onNoAdAvailable) cb.onNoAdAvailable(zoneId); break;
      case Answer::Error: if (cb.onError) cb.onError("scripted error"); break;
      case Answer::NoNetwork: if (cb.onNoNetwork) cb.onNoNetwork(zoneId); break;
      case Answer::Expiring: if (cb.onExpiring) cb.onExpiring(ad); break;
    }
  });
}

void ScriptedTapsell::ShowAd(const std::string& adId, const std::string& zoneId, const TapsellShowOptions& options) {
  shows.push_back({adId, zoneId, options});
  Finish finish = otherwiseFinish;
  if (!finishes.empty()) {
    finish = finishes.front();
    finishes.pop_front();
  }
  std::weak_ptr<ScriptedTapsell> weak = weak_from_this();
  queue_->Post(0, [weak, r = TapsellAdFinishedResult{adId, zoneId, finish.completed, finish.rewarded}] {
    auto self = weak.lock();
    if (!self || !self->listener_) return;
    // Called through a copy, so a listener that sets another one does not destroy itself while
    // running.
    auto listener = self->listener_;
    listener(r);
  });
}

void ScriptedTapsell::RequestBannerAd(const std::string& zoneId, TapsellBannerType type, TapsellGravity horizontal,
                                      TapsellGravity vertical) {
  bannerRequests.push_back({zoneId, type, horizontal, vertical});
}

}  // namespace platform
