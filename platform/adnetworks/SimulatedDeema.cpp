/*
 * Answers video and banner calls with delayed tasks on a callback queue and puts filled ads on a
 * stage shared with other ads. Tasks and stage handlers hold only a weak pointer to an ad's state,
 * so after the app destroys the ad they find nothing and stay silent. Settings are read again when
 * a delay ends, and only a Fill answer reaches the stage. A nonzero stage id marks an ad that is
 * up, and the destructors use it to take that ad down.
 */
#include "platform/adnetworks/SimulatedDeema.h"

#include <utility>

#include "engine/core/Log.h"
#include "platform/adnetworks/AdCallbackQueue.h"
#include "platform/adnetworks/SimulatedAdStage.h"
#include "platform/adnetworks/SimulatedAnswerText.h"

namespace platform {
namespace {

// Splits a position into the edge and side the stage takes, so BottomLeft becomes Bottom and Left.
// A value outside the enum ends at the top centre.
std::pair<BannerEdge, BannerSide> Where(DeemaBannerPosition p) {
  switch (p) {
    case DeemaBannerPosition::Top: return {BannerEdge::Top, BannerSide::Center};
    case DeemaBannerPosition::TopLeft: return {BannerEdge::Top, BannerSide::Left};
    case DeemaBannerPosition::TopRight: return {BannerEdge::Top, BannerSide::Right};
    case DeemaBannerPosition::Center: return {BannerEdge::Center, BannerSide::Center};
    case DeemaBannerPosition::CenterLeft: return {BannerEdge::Center, BannerSide::Left};
    case DeemaBannerPosition::CenterRight: return {BannerEdge::Center, BannerSide::Right};
    case DeemaBannerPosition::Bottom: return {BannerEdge::Bottom, BannerSide::Center};
    case DeemaBannerPosition::BottomRight: return {BannerEdge::Bottom, BannerSide::Right};
    case DeemaBannerPosition::BottomLeft: return {BannerEdge::Bottom, BannerSide::Left};
  }
  return {BannerEdge::Top, BannerSide::Center};
}

// Each ad holds its own copy of these pointers, so it can outlive the SimulatedDeema that created
// it.
struct Shared {
  std::shared_ptr<const SimulatedAdSettings> settings;
  std::shared_ptr<SimulatedAdStage> stage;
  std::shared_ptr<AdCallbackQueue> queue;
};

// The state lives apart from the object the app holds, so callbacks already posted can tell it is gone.
class Video final : public DeemaVideo {
 public:
  Video(Shared shared, std::string placement, bool preload, DeemaVideoCallbacks callbacks)
      : state_(std::make_shared<State>()) {
    state_->shared = std::move(shared);
    state_->placement = std::move(placement);
    state_->preload = preload;
    state_->callbacks = std::move(callbacks);
    // Comes last because Load reads the settings and queue stored just above.
    if (preload) Load(state_);
  }
  ~Video() override {
    if (state_->onStage) state_->shared.stage->Withdraw(state_->onStage);
  }

  // A second Play while one is waiting or on screen gets onPlayCanceled and leaves the first
  // undisturbed.
  void Play() override {
    State& s = *state_;
    std::weak_ptr<State> weak = state_;
    if (s.playing) {
      s.shared.queue->Post(0, [weak] {
        if (auto st = weak.lock(); st && st->callbacks.onPlayCanceled) st->callbacks.onPlayCanceled();
      });
      return;
    }
    s.playing = true;
    const SimulatedAdBehaviour& b = s.shared.settings->For(AdNetwork::Deema, AdKind::Video);
    // A ready video is presented without delay; otherwise the full delay starts now, even if a
    // preload is under way. With a delay of 2 seconds, Play called 1.5 seconds into the preload
    // still waits 2 seconds.
    s.shared.queue->Post(s.ready ? 0 : b.delaySeconds, [weak] {
      if (auto st = weak.lock()) Present(st);
    });
  }

 private:
  struct State {
    Shared shared;
    std::string placement;
    bool preload = false;
    DeemaVideoCallbacks callbacks;
    bool ready = false;
    bool loading = false;
    // True from Play until the video closes or fails to open, so it covers the wait as well.
    bool playing = false;
    uint64_t onStage = 0;
  };

  // Runs from the constructor and again after each closed video when preloading is on. The two
  // flags keep a second load from starting beside a pending or finished one.
  static void Load(const std::shared_ptr<State>& st) {
    if (st->loading || st->ready) return;
    st->loading = true;
    const SimulatedAdBehaviour& b = st->shared.settings->For(AdNetwork::Deema, AdKind::Video);
    std::weak_ptr<State> weak = st;
    st->shared.queue->Post(b.delaySeconds, [weak] {
      auto s = weak.lock();
      if (!s) return;
      // Cleared before the answer is checked, so a load without a fill does not block the next
      // one.
      s->loading = false;
      // A preload that is not filled tells the app nothing; the next Play goes through the delay
      // and reports the failure through onError.
      if (s->shared.settings->For(AdNetwork::Deema, AdKind::Video).answer != SimulatedAnswer::Fill) return;
      s->ready = true;
      if (s->callbacks.onReady) s->callbacks.onReady();
    });
  }

  // The caller's strong pointer keeps the state alive throughout, even if a callback destroys the
  // Video.
  static void Present(const std::shared_ptr<State>& st) {
    const SimulatedAdBehaviour& b = st->shared.settings->For(AdNetwork::Deema, AdKind::Video);
    st->ready = false;
    if (b.answer != SimulatedAnswer::Fill) {
      // Reset before the callback, so onError may call Play again and start a new attempt instead
      // of being cancelled.
      st->playing = false;
      if (st->callbacks.onError) st->callbacks.onError({SimulatedFailureText(b.answer)});
      return;
    }
    std::weak_ptr<State> weak = st;
    st->onStage = st->shared.stage->Open(AdNetwork::Deema, AdKind::Video, st->placement, b,
                                         st->shared.settings->autoClose, [weak](bool watched) {
                                           auto s = weak.lock();
                                           if (!s) return;
                                           // The flags are reset and the next preload is queued
                                           // before the app is told, so either callback may call
                                           // Play. The local strong pointer lets onComplete still
                                           // run if onVideoDismiss destroys the Video.
                                           s->onStage = 0;
                                           s->playing = false;
                                           if (s->preload) Load(s);
                                           if (s->callbacks.onVideoDismiss) s->callbacks.onVideoDismiss();
                                           if (s->callbacks.onComplete) s->callbacks.onComplete(watched);
                                         });
    // An id of 0 means the stage did not open the ad, which counts as a cancelled play and not as
    // an error.
    if (!st->onStage) {
      st->playing = false;
      if (st->callbacks.onPlayCanceled) st->callbacks.onPlayCanceled();
    }
  }

  std::shared_ptr<State> state_;
};

// Shows a strip when it has a position and a full-screen ad when it has none, one attempt at a
// time.
class Banner final : public DeemaBanner {
 public:
  Banner(Shared shared, std::string placement, std::optional<DeemaBannerPosition> position)
      : state_(std::make_shared<State>()) {
    state_->shared = std::move(shared);
    state_->placement = std::move(placement);
    state_->position = position;
  }
  ~Banner() override { TakeDown(*state_); }

  void Show(DeemaBannerCallbacks callbacks) override {
    State& s = *state_;
    std::weak_ptr<State> weak = state_;
    if (s.showing) {
      // The refusal goes to the callbacks of this extra call; the running show keeps its own.
      s.shared.queue->Post(0, [weak, cb = std::move(callbacks)] {
        if (weak.lock() && cb.onError) cb.onError({"the banner is already shown"});
      });
      return;
    }
    s.showing = true;
    s.callbacks = std::move(callbacks);
    // Tells apart attempts that overlap in the queue. Show, Dismiss, Show before the first delay
    // ends leaves the counter at 3, so the first task, carrying 1, does nothing although showing
    // is true again.
    const uint64_t attempt = ++s.attempt;
    const AdKind kind = s.position ? AdKind::Banner : AdKind::FullScreen;
    const SimulatedAdBehaviour& b = s.shared.settings->For(AdNetwork::Deema, kind);
    s.shared.queue->Post(b.delaySeconds, [weak, attempt, kind] {
      auto st = weak.lock();
      if (st && st->showing && st->attempt == attempt) Place(st, kind);
    });
  }

  void Dismiss() override {
    State& s = *state_;
    if (!s.showing) return;
    TakeDown(s);
    std::weak_ptr<State> weak = state_;
    // The callbacks are moved out at once, so a Show made before this task runs can store new ones
    // without disturbing the onDismiss still owed.
    s.shared.queue->Post(0, [weak, cb = std::exchange(s.callbacks, {})] {
      if (weak.lock() && cb.onDismiss) cb.onDismiss();
    });
  }

 private:
  struct State {
    Shared shared;
    std::string placement;
    std::optional<DeemaBannerPosition> position;
    DeemaBannerCallbacks callbacks;
    bool showing = false;  // from Show until its one callback is on its way
    uint64_t attempt = 0;
    uint64_t strip = 0;
    uint64_t fullScreen = 0;
  };

  // Runs no app callback itself: the destructor stays silent and Dismiss posts its own. Raising
  // the attempt number disarms a placement still waiting in the queue.
  static void TakeDown(State& s) {
    s.showing = false;
    ++s.attempt;
    if (s.strip) s.shared.stage->RemoveBanner(s.strip);
    if (s.fullScreen) s.shared.stage->Withdraw(s.fullScreen);
    s.strip = s.fullScreen = 0;
  }

  static void Fail(const std::shared_ptr<State>& st, std::string message) {
    st->showing = false;
    // Taken out before the call, so onError may call Show again and the callbacks it stores are
    // kept.
    DeemaBannerCallbacks cb = std::exchange(st->callbacks, {});
    if (cb.onError) cb.onError({std::move(message)});
  }

  static void Place(const std::shared_ptr<State>& st, AdKind kind) {
    const SimulatedAdBehaviour& b = st->shared.settings->For(AdNetwork::Deema, kind);
    if (b.answer != SimulatedAnswer::Fill) return Fail(st, SimulatedFailureText(b.answer));
    if (kind == AdKind::Banner) {
      // The position is set here, because Show picks the Banner kind only when there is one.
      const auto [edge, side] = Where(*st->position);
      st->strip = st->shared.stage->PlaceBanner(AdNetwork::Deema, st->placement, edge, side);
      return;
    }
    std::weak_ptr<State> weak = st;
    // A full-screen ad that closes on the stage ends the show with onDismiss, whether or not it
    // was watched.
    st->fullScreen = st->shared.stage->Open(AdNetwork::Deema, AdKind::FullScreen, st->placement, b,
                                            st->shared.settings->autoClose, [weak](bool) {
                                              auto s = weak.lock();
                                              if (!s) return;
                                              s->fullScreen = 0;
                                              s->showing = false;
                                              DeemaBannerCallbacks cb = std::exchange(s->callbacks, {});
                                              if (cb.onDismiss) cb.onDismiss();
                                            });
    if (!st->fullScreen) Fail(st, "another ad is on screen");
  }

  std::shared_ptr<State> state_;
};

}  // namespace

SimulatedDeema::SimulatedDeema(std::shared_ptr<const SimulatedAdSettings> settings,
                               std::shared_ptr<SimulatedAdStage> stage, std::shared_ptr<AdCallbackQueue> queue)
    : settings_(std::move(settings)), stage_(std::move(stage)), queue_(std::move(queue)) {}

// The unnamed flag, backDisabled in the header, has no effect here.
std::unique_ptr<DeemaVideo> SimulatedDeema::CreateVideo(const std::string& placementId, bool, bool preload,
                                                        DeemaVideoCallbacks callbacks) {
  return std::make_unique<Video>(Shared{settings_, stage_, queue_}, placementId, preload, std::move(callbacks));
}

std::unique_ptr<DeemaBanner> SimulatedDeema::CreateBanner(const std::string& placementId,
                                                          std::optional<DeemaBannerPosition> position) {
  return std::make_unique<Banner>(Shared{settings_, stage_, queue_}, placementId, position);
}

}  // namespace platform
