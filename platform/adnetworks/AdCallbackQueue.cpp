/*
 * Holds posted callbacks with a due time and runs them from a frame hook on the current engine.
 * Post and SetTick attach the hook when needed; each frame RunDue runs the tick, moves the due
 * items out of the list, sorts them and calls them guarded. The hook holds the queue weakly, so
 * the owners alone decide how long it lives.
 */
#include "platform/adnetworks/AdCallbackQueue.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/time/TimeState.h"

namespace platform {
namespace {
// Longest wait an SDK may ask for; longer ones are cut to it rather than overflowing the clock.
constexpr double kMaxDelaySeconds = 3600.0;
}  // namespace

std::shared_ptr<AdCallbackQueue> AdCallbackQueue::Create() {
  return std::shared_ptr<AdCallbackQueue>(new AdCallbackQueue());
}

AdCallbackQueue::~AdCallbackQueue() {
  // engine_ may point to an engine that is gone, so it is only compared until both checks pass.
  if (!hookAlive_.expired() && engine_ == engine::Engine::TryCurrent()) engine_->RemoveFrameHook(hookId_);
}

bool AdCallbackQueue::Attach() {
  engine::Engine* current = engine::Engine::TryCurrent();
  if (!current) return false;
  if (current == engine_ && !hookAlive_.expired()) return true;
  // A new run: what was waiting belonged to the old one.
  items_.clear();
  engine_ = current;
  std::weak_ptr<AdCallbackQueue> weak = weak_from_this();
  auto alive = std::make_shared<int>(0);
  hookAlive_ = alive;
  hookId_ = current->AddFrameHook(engine::FrameHook::Network, [weak, alive] {
    if (auto self = weak.lock()) self->RunDue();
  });
  return true;
}

void AdCallbackQueue::Post(double delaySeconds, std::function<void()> fn) {
  if (!fn) return;
  if (!Attach()) {
    engine::Debug::LogWarning("Ad networks: a callback was dropped, no engine is running");
    return;
  }
  // A delay of -1 becomes 0 and 5000 becomes 3600, but NaN and infinity become 0, not the maximum.
  const double seconds = std::isfinite(delaySeconds) ? std::clamp(delaySeconds, 0.0, kMaxDelaySeconds) : 0.0;
  const engine::TimeState& t = engine_->time();
  items_.push_back({nextSeq_++, t.frameCount, t.unscaledTimeNs + std::llround(seconds * 1e9), std::move(fn)});
}

void AdCallbackQueue::SetTick(std::function<void()> tick) {
  tick_ = std::move(tick);
  if (tick_) Attach();
}

void AdCallbackQueue::RunDue() {
  // Keeps this queue alive while callbacks run: one of them may drop the last other owner.
  auto keep = shared_from_this();
  if (engine_ != engine::Engine::TryCurrent() || hookAlive_.expired()) return;
  if (tick_) {
    // Runs a copy, because the tick may call SetTick and replace tick_ while it runs.
    auto tick = tick_;
    engine::RunGuarded("an ad-network tick", tick);
  }
  const engine::TimeState& t = engine_->time();
  // Due items leave the list before any runs, so a callback may Post freely. What it posts carries
  // the current frame number and waits: posted in frame 10 with delay 0, it runs in frame 11 at
  // the earliest.
  std::vector<Item> due;
  for (auto it = items_.begin(); it != items_.end();) {
    if (it->postedFrame < t.frameCount && it->dueNs <= t.unscaledTimeNs) {
      due.push_back(std::move(*it));
      it = items_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(),
            [](const Item& a, const Item& b) { return a.dueNs != b.dueNs ? a.dueNs < b.dueNs : a.seq < b.seq; });
  for (Item& item : due) engine::RunGuarded("an ad-network callback", item.fn);
}

}  // namespace platform
