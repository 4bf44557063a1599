/*
 * Runs each placement through a cycle: Prepare starts a load, the queue ends it after the set
 * delay, Show puts the ad on the stage, and its close starts the next load. Show needs a filled
 * load and a free stage; failures reach the error handlers. Banners are separate objects with
 * their own load, outside the placement table. Queued work holds weak pointers and does nothing
 * once its SDK or banner is gone, so the SDK must be owned by a shared_ptr.
 */
#include "platform/adnetworks/SimulatedAdivery.h"

#include <utility>

#include "engine/core/Log.h"
#include "platform/adnetworks/AdCallbackQueue.h"
#include "platform/adnetworks/SimulatedAdStage.h"
#include "platform/adnetworks/SimulatedAnswerText.h"

namespace platform {
namespace {
constexpr size_t kMaxPlacements = 64;
constexpr size_t kMaxHandlers = 64;

// LoadAd and Show may come in either order: each leads to its own flag, and Update puts the strip
// up once both hold.
class Banner final : public AdiveryBanner {
 public:
  Banner(std::weak_ptr<SimulatedAdivery> sdk, std::shared_ptr<const SimulatedAdSettings> settings,
         std::shared_ptr<SimulatedAdStage> stage, std::shared_ptr<AdCallbackQueue> queue, std::string placement,
         AdiveryBannerPosition position)
      : state_(std::make_shared<State>()) {
    state_->sdk = std::move(sdk);
    state_->settings = std::move(settings);
    state_->stage = std::move(stage);
    state_->queue = std::move(queue);
    state_->placement = std::move(placement);
    state_->position = position;
  }
  // The banner holds the sole lasting reference to the state, so a load still queued finds nothing
  // to update afterwards.
  ~Banner() override {
    if (state_->strip) state_->stage->RemoveBanner(state_->strip);
  }

  void LoadAd() override {
    State& s = *state_;
    // Repeated calls during a load are dropped. A later reload that fails leaves the loaded flag
    // as it was, so a strip on screen stays.
    if (s.loading) return;
    s.loading = true;
    const SimulatedAdBehaviour& b = s.settings->For(AdNetwork::Adivery, AdKind::Banner);
    std::weak_ptr<State> weak = state_;
    s.queue->Post(b.delaySeconds, [weak] {
      auto st = weak.lock();
      if (!st) return;
      st->loading = false;
      const SimulatedAnswer answer = st->settings->For(AdNetwork::Adivery, AdKind::Banner).answer;
      if (answer != SimulatedAnswer::Fill) {
        // The event is told straight from here, in this later frame.
        if (auto sdk = st->sdk.lock()) sdk->PostError(st->placement, SimulatedFailureText(answer), -1);
        return;
      }
      st->loaded = true;
      Update(*st);
    });
  }
  void Show() override {
    state_->wanted = true;
    Update(*state_);
  }
  void Hide() override {
    state_->wanted = false;
    Update(*state_);
  }

 private:
  struct State {
    std::weak_ptr<SimulatedAdivery> sdk;
    std::shared_ptr<const SimulatedAdSettings> settings;
    std::shared_ptr<SimulatedAdStage> stage;
    std::shared_ptr<AdCallbackQueue> queue;
    std::string placement;
    AdiveryBannerPosition position = AdiveryBannerPosition::Bottom;
    bool loading = false;
    bool loaded = false;
    bool wanted = false;
    uint64_t strip = 0;
  };
  // Brings the stage in line with the flags. A strip of 0 means none is up, so calling this twice
  // in the same state neither adds a second strip nor removes one twice.
  static void Update(State& s) {
    const bool show = s.loaded && s.wanted;
    if (show && !s.strip) {
      s.strip = s.stage->PlaceBanner(AdNetwork::Adivery, s.placement,
                                     s.position == AdiveryBannerPosition::Top ? BannerEdge::Top : BannerEdge::Bottom,
                                     BannerSide::Center);
    } else if (!show && s.strip) {
      s.stage->RemoveBanner(s.strip);
      s.strip = 0;
    }
  }
  std::shared_ptr<State> state_;
};
}  // namespace

SimulatedAdivery::SimulatedAdivery(std::shared_ptr<const SimulatedAdSettings> settings,
                                   std::shared_ptr<SimulatedAdStage> stage, std::shared_ptr<AdCallbackQueue> queue)
    : settings_(std::move(settings)), stage_(std::move(stage)), queue_(std::move(queue)) {}

void SimulatedAdivery::Configure(const std::string& appId) {
  configured_ = true;
  engine::Debug::Log("Simulated Adivery: configured for " + appId.substr(0, 64));
}

// A delay of 0 still goes through the queue, so Show does not raise an error inside its own call.
// A negative delay raises at once, for callers the queue is already running.
void SimulatedAdivery::PostError(std::string placementId, std::string reason, double delaySeconds) {
  AdiveryError error{std::move(placementId), std::move(reason)};
  if (delaySeconds < 0) return RaiseError(error);
  std::weak_ptr<SimulatedAdivery> weak = weak_from_this();
  queue_->Post(delaySeconds, [weak, error] {
    if (auto self = weak.lock()) self->RaiseError(error);
  });
}

// Handlers run in the order they subscribed, and one removed by an earlier handler in the same
// round is still called, from the copy.
void SimulatedAdivery::RaiseError(const AdiveryError& error) {
  const auto handlers = errorHandlers_;  // a handler may subscribe or leave
  for (const auto& [id, handler] : handlers)
    if (handler) handler(*this, error);
}

void SimulatedAdivery::RaiseRewardedClosed(const AdiveryReward& reward) {
  const auto handlers = closedHandlers_;
  for (const auto& [id, handler] : handlers)
    if (handler) handler(*this, reward);
}

// Loads only from None, so repeated calls while loading or loaded start nothing new. The table's
// limit refuses new placements; known ones still pass.
void SimulatedAdivery::Prepare(const std::string& placementId, AdKind kind) {
  if (!placements_.contains(placementId) && placements_.size() >= kMaxPlacements) {
    engine::Debug::LogWarning("Simulated Adivery: too many placements");
    return;
  }
  Placement& p = placements_[placementId];
  p.kind = kind;
  if (p.load != Load::None) return;
  const SimulatedAdBehaviour& b = settings_->For(AdNetwork::Adivery, kind);
  // The load state stays None here, so a Prepare after Configure can start a load.
  if (!configured_) return PostError(placementId, "Adivery is not configured", b.delaySeconds);
  p.load = Load::Loading;
  std::weak_ptr<SimulatedAdivery> weak = weak_from_this();
  queue_->Post(b.delaySeconds, [weak, placementId] {
    auto self = weak.lock();
    if (!self) return;
    auto it = self->placements_.find(placementId);
    if (it == self->placements_.end()) return;
    // Read when the delay ends, so it follows the settings and the placement's kind as they are by
    // then.
    const SimulatedAnswer answer = self->settings_->For(AdNetwork::Adivery, it->second.kind).answer;
    if (answer == SimulatedAnswer::Fill) {
      it->second.load = Load::Loaded;
      return;
    }
    // Back to None before the handlers run, so one of them can ask for the placement again at
    // once.
    it->second.load = Load::None;
    self->RaiseError({placementId, SimulatedFailureText(answer)});
  });
}

void SimulatedAdivery::PrepareRewardedAd(const std::string& placementId) { Prepare(placementId, AdKind::Video); }

void SimulatedAdivery::PrepareInterstitialAd(const std::string& placementId) {
  Prepare(placementId, AdKind::FullScreen);
}

bool SimulatedAdivery::IsLoaded(const std::string& placementId) {
  const auto it = placements_.find(placementId);
  return it != placements_.end() && it->second.load == Load::Loaded;
}

void SimulatedAdivery::Show(const std::string& placementId) {
  auto it = placements_.find(placementId);
  if (it == placements_.end() || it->second.load != Load::Loaded)
    return PostError(placementId, "no ad loaded", 0);
  const AdKind kind = it->second.kind;
  // The SDK holds the stage and the stage holds this callback, so a strong pointer here would be a
  // cycle for as long as the ad is up.
  std::weak_ptr<SimulatedAdivery> weak = weak_from_this();
  const uint64_t opened =
      stage_->Open(AdNetwork::Adivery, kind, placementId, settings_->For(AdNetwork::Adivery, kind), settings_->autoClose,
                   [weak, placementId, kind](bool watched) {
                     auto self = weak.lock();
                     if (!self) return;
                     self->Prepare(placementId, kind);  // the next one, as the network does by itself
                     if (kind == AdKind::Video) self->RaiseRewardedClosed({placementId, watched});
                   });
  // The loaded ad is kept when the stage is busy, so a later Show can still use it.
  if (!opened) return PostError(placementId, "another ad is on screen", 0);
  it->second.load = Load::None;
}

// 0 means the list is full. Both handler lists draw from one counter, so an id names a single
// handler across them and RemoveHandler can erase from both.
int SimulatedAdivery::AddErrorHandler(ErrorHandler handler) {
  if (errorHandlers_.size() >= kMaxHandlers) return 0;
  errorHandlers_[nextHandler_] = std::move(handler);
  return nextHandler_++;
}

int SimulatedAdivery::AddRewardedAdClosedHandler(RewardedClosedHandler handler) {
  if (closedHandlers_.size() >= kMaxHandlers) return 0;
  closedHandlers_[nextHandler_] = std::move(handler);
  return nextHandler_++;
}

void SimulatedAdivery::RemoveHandler(int subscription) {
  errorHandlers_.erase(subscription);
  closedHandlers_.erase(subscription);
}

std::unique_ptr<AdiveryBanner> SimulatedAdivery::CreateBanner(const std::string& placementId, AdiveryBannerSize,
                                                              AdiveryBannerPosition position) {
  return std::make_unique<Banner>(weak_from_this(), settings_, stage_, queue_, placementId, position);
}

}  // namespace platform
