/*
 * Answers ad requests after a delay, shows issued ads on a shared stage and reports each result to
 * one listener. A filled request issues an id that ShowAd looks up; the result then reaches Finish
 * from the stage's closing handler, or from a queued task if the show was refused. Banners have
 * one record per zone, which is brought in line with the stage whenever its flags change. Tasks
 * and handlers use weak_from_this, so the object must be owned by a shared_ptr or no answer
 * arrives.
 */
#include "platform/adnetworks/SimulatedTapsell.h"

#include "engine/core/Log.h"
#include "platform/adnetworks/AdCallbackQueue.h"
#include "platform/adnetworks/SimulatedAdStage.h"

namespace platform {
namespace {
// A handful of requests per scene at most; more ids than this are a fault of the caller.
constexpr size_t kMaxIssuedAds = 1024;
// Limits new zones only; a zone already known can be requested again when the table is full.
constexpr size_t kMaxBannerZones = 64;

// Left and Right name no edge and fall to the bottom.
BannerEdge EdgeOf(TapsellGravity g) {
  return g == TapsellGravity::Top ? BannerEdge::Top : g == TapsellGravity::Center ? BannerEdge::Center : BannerEdge::Bottom;
}
// Top and Bottom name no side and give the centre.
BannerSide SideOf(TapsellGravity g) {
  return g == TapsellGravity::Left ? BannerSide::Left : g == TapsellGravity::Right ? BannerSide::Right : BannerSide::Center;
}
}  // namespace

SimulatedTapsell::SimulatedTapsell(std::shared_ptr<const SimulatedAdSettings> settings,
                                   std::shared_ptr<SimulatedAdStage> stage, std::shared_ptr<AdCallbackQueue> queue)
    : settings_(std::move(settings)), stage_(std::move(stage)), queue_(std::move(queue)) {}

void SimulatedTapsell::Initialize(const std::string& appKey) {
  initialized_ = true;
  engine::Debug::Log("Simulated Tapsell: initialised (key of " + std::to_string(appKey.size()) + " characters)");
}

void SimulatedTapsell::SetRewardListener(std::function<void(const TapsellAdFinishedResult&)> listener) {
  listener_ = std::move(listener);
}

// A kind set for the zone in the settings wins over what the caller assumes.
AdKind SimulatedTapsell::ZoneKind(const std::string& zoneId, AdKind otherwise) const {
  const auto it = settings_->tapsellZoneKinds.find(zoneId);
  return it != settings_->tapsellZoneKinds.end() ? it->second : otherwise;
}

void SimulatedTapsell::RequestAd(const std::string& zoneId, bool, TapsellRequestCallbacks callbacks) {
  // The behaviour is copied and the initialised flag noted at the time of the call, so later
  // changes to either do not alter this answer.
  const SimulatedAdBehaviour b = settings_->For(AdNetwork::Tapsell, ZoneKind(zoneId, AdKind::Video));
  std::weak_ptr<SimulatedTapsell> weak = weak_from_this();
  const bool initialized = initialized_;
  queue_->Post(b.delaySeconds, [weak, zoneId, b, initialized, cb = std::move(callbacks)] {
    auto self = weak.lock();
    if (!self) return;
    if (!initialized) {
      if (cb.onError) cb.onError("Tapsell is not initialised");
      return;
    }
    TapsellAd ad;
    if (b.answer == SimulatedAnswer::Fill || b.answer == SimulatedAnswer::Expiring) {
      // Drops one entry to stay within the limit; ShowAd refuses the dropped id from then on.
      if (self->issued_.size() >= kMaxIssuedAds) self->issued_.erase(self->issued_.begin());
      ad = {"sim-tapsell-" + std::to_string(self->nextAd_++), zoneId};
      self->issued_[ad.id] = zoneId;
    }
    switch (b.answer) {
      case SimulatedAnswer::Fill: if (cb.onAdAvailable) cb.onAdAvailable(ad); break;
      case SimulatedAnswer::NoAd: if (cb.onNoAdAvailable) cb.onNoAdAvailable(zoneId); break;
      case SimulatedAnswer::Error: if (cb.onError) cb.onError("simulated error"); break;
      case SimulatedAnswer::NoNetwork: if (cb.onNoNetwork) cb.onNoNetwork(zoneId); break;
      case SimulatedAnswer::Expiring: if (cb.onExpiring) cb.onExpiring(ad); break;
    }
  });
}

void SimulatedTapsell::Finish(TapsellAdFinishedResult result) {
  if (listener_) {
    auto listener = listener_;  // it may replace itself
    listener(result);
  }
}

void SimulatedTapsell::ShowAd(const std::string& adId, const std::string& zoneId, const TapsellShowOptions& options) {
  std::weak_ptr<SimulatedTapsell> weak = weak_from_this();
  // Capturing by reference works because this is only called before ShowAd returns; the queued
  // task carries its own copy of the ids.
  auto finishLater = [&](bool completed, bool rewarded) {
    queue_->Post(0, [weak, r = TapsellAdFinishedResult{adId, zoneId, completed, rewarded}] {
      if (auto self = weak.lock()) self->Finish(r);
    });
  };
  if (!issued_.contains(adId)) {
    engine::Debug::LogWarning("Simulated Tapsell: no ad '" + adId.substr(0, 64) + "' to show");
    finishLater(false, false);
    return;
  }
  // Full-screen ads are shown with the back button allowed, videos without.
  const AdKind kind = ZoneKind(zoneId, options.backDisabled ? AdKind::Video : AdKind::FullScreen);
  const SimulatedAdBehaviour& b = settings_->For(AdNetwork::Tapsell, kind);
  // Only a watched video earns a reward. A zone without a configured kind, shown with the back
  // button allowed, counts as full-screen, so watching it gives completed true and rewarded false.
  const uint64_t opened = stage_->Open(AdNetwork::Tapsell, kind, zoneId, b, settings_->autoClose,
                                       [weak, adId, zoneId, kind](bool watched) {
                                         if (auto self = weak.lock())
                                           self->Finish({adId, zoneId, watched, watched && kind == AdKind::Video});
                                       });
  // With an id of 0 nothing was opened, so the listener gets its result from the queue, with both
  // flags false.
  if (!opened) {
    engine::Debug::LogWarning("Simulated Tapsell: another ad is on screen");
    finishLater(false, false);
  }
}

// Acts only when the wanted state and the stage differ, so repeated calls are harmless. Hiding
// resets the id to 0, and a later show places the banner again without a new request.
void SimulatedTapsell::PlaceOrRemove(const std::string& zoneId, Banner& banner) {
  const bool show = banner.loaded && banner.wanted;
  if (show && !banner.placed) {
    banner.placed = stage_->PlaceBanner(AdNetwork::Tapsell, zoneId, EdgeOf(banner.horizontal), SideOf(banner.vertical));
  } else if (!show && banner.placed) {
    stage_->RemoveBanner(banner.placed);
    banner.placed = 0;
  }
}

void SimulatedTapsell::RequestBannerAd(const std::string& zoneId, TapsellBannerType, TapsellGravity horizontal,
                                       TapsellGravity vertical) {
  if (!banners_.contains(zoneId) && banners_.size() >= kMaxBannerZones) {
    engine::Debug::LogWarning("Simulated Tapsell: too many banner zones");
    return;
  }
  // A repeated request keeps the loaded and wanted flags. New gravities take effect at the next
  // placement; a banner already up is not moved.
  Banner& banner = banners_[zoneId];
  banner.horizontal = horizontal;
  banner.vertical = vertical;
  const SimulatedAdBehaviour b = settings_->For(AdNetwork::Tapsell, AdKind::Banner);
  std::weak_ptr<SimulatedTapsell> weak = weak_from_this();
  queue_->Post(b.delaySeconds, [weak, zoneId, answer = b.answer] {
    auto self = weak.lock();
    if (!self) return;
    auto it = self->banners_.find(zoneId);
    if (it == self->banners_.end()) return;
    // Unlike RequestAd, this reads the initialised flag when the delay ends, so an Initialize made
    // during the wait counts.
    if (answer != SimulatedAnswer::Fill || !self->initialized_) {
      engine::Debug::Log("Simulated Tapsell: no banner for zone " + zoneId);
      return;
    }
    it->second.loaded = true;
    self->PlaceOrRemove(zoneId, it->second);
  });
}

// Before the banner has loaded this only records the wish. A zone that was never requested is
// ignored.
void SimulatedTapsell::ShowBannerAd(const std::string& zoneId) {
  auto it = banners_.find(zoneId);
  if (it == banners_.end()) return;
  it->second.wanted = true;
  PlaceOrRemove(zoneId, it->second);
}

void SimulatedTapsell::HideBannerAd(const std::string& zoneId) {
  auto it = banners_.find(zoneId);
  if (it == banners_.end()) return;
  // Hiding during the load is remembered: the banner then loads without being placed until
  // ShowBannerAd is called.
  it->second.wanted = false;
  PlaceOrRemove(zoneId, it->second);
}

}  // namespace platform
