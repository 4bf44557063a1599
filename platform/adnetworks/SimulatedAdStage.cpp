/*
 * Keeps the one full-screen ad and the banner strips, and works out the countdown from the engine
 * clock whenever it is asked for. An ad leaves by the close control, by Tick or by Withdraw; the
 * first two go through Close, which queues the owner's callback, while Withdraw drops it.
 */
#include "platform/adnetworks/SimulatedAdStage.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/TimeState.h"
#include "platform/adnetworks/AdCallbackQueue.h"

namespace platform {
namespace {
// With no current engine the clock reads 0, so a countdown opened then stands still.
int64_t NowNs() {
  const engine::Engine* e = engine::Engine::TryCurrent();
  return e ? e->time().unscaledTimeNs : 0;
}
}  // namespace

SimulatedAdStage::SimulatedAdStage(std::shared_ptr<AdCallbackQueue> queue) : queue_(std::move(queue)) {}

double SimulatedAdStage::Elapsed(const Up& up) const { return static_cast<double>(NowNs() - up.openedNs) * 1e-9; }

std::optional<ShownAd> SimulatedAdStage::current() const {
  if (!up_) return std::nullopt;
  ShownAd ad = up_->ad;
  // Two seconds into a 5 s ad, 3 are left: a Skipped one can be closed already, a Completed one
  // not yet.
  ad.secondsLeft = std::max(0.0, up_->adSeconds - Elapsed(*up_));
  ad.closeEnabled = up_->ending == SimulatedEnding::Skipped || ad.secondsLeft <= 0;
  return ad;
}

uint64_t SimulatedAdStage::Open(AdNetwork network, AdKind kind, std::string placement,
                                const SimulatedAdBehaviour& behaviour, bool autoClose, Closed closed) {
  if (up_) return 0;
  Up up;
  // Ids start at 1 and are shared with the banners, which leaves 0 free to mean refused.
  up.ad.id = nextId_++;
  up.ad.network = network;
  up.ad.kind = kind;
  up.ad.placement = std::move(placement);
  up.ending = behaviour.ending;
  up.adSeconds = behaviour.adSeconds;
  up.openedNs = NowNs();
  up.autoClose = autoClose;
  up.closed = std::move(closed);
  const uint64_t id = up.ad.id;
  engine::Debug::Log("Simulated ad: " + std::string(AdNetworkName(network)) + " " + std::string(AdKindName(kind)) +
                     " on screen (" + up.ad.placement + ")");
  up_ = std::move(up);
  return id;
}

void SimulatedAdStage::Withdraw(uint64_t id) {
  // The id is compared so a late call cannot take down an ad opened since.
  if (up_ && up_->ad.id == id) up_.reset();
}

bool SimulatedAdStage::PressClose() {
  const std::optional<ShownAd> ad = current();
  if (!ad || !ad->closeEnabled) return false;
  Close(ad->secondsLeft <= 0);
  return true;
}

// Needs an ad to be up. The callback is moved out before the reset that would destroy it, and runs
// from the queue, not inside the caller.
void SimulatedAdStage::Close(bool watched) {
  Closed closed = std::move(up_->closed);
  engine::Debug::Log(std::string("Simulated ad: closed, ") + (watched ? "watched" : "skipped"));
  up_.reset();
  if (closed) queue_->Post(0, [closed = std::move(closed), watched] { closed(watched); });
}

void SimulatedAdStage::Tick() {
  if (!up_ || !up_->autoClose) return;
  const double elapsed = Elapsed(*up_);
  // A Skipped ad of 5 s closes at 2.5 s as not watched, but if one long frame carries it past 5 s,
  // it counts as watched.
  const double closeAt = up_->ending == SimulatedEnding::Skipped ? up_->adSeconds / 2 : up_->adSeconds;
  if (elapsed >= closeAt) Close(elapsed >= up_->adSeconds);
}

uint64_t SimulatedAdStage::PlaceBanner(AdNetwork network, std::string placement, BannerEdge edge, BannerSide side) {
  ShownBanner b;
  b.id = nextId_++;
  b.network = network;
  b.placement = std::move(placement);
  b.edge = edge;
  b.side = side;
  banners_.push_back(b);
  return b.id;
}

void SimulatedAdStage::RemoveBanner(uint64_t id) {
  std::erase_if(banners_, [&](const ShownBanner& b) { return b.id == id; });
}

}  // namespace platform
