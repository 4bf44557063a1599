/*
 * Makes the frame wait for the network. Start parks each result in a Pending entry, and Poll
 * blocks until the entries have their results or the wait runs out, then calls the completions of
 * the finished ones.
 */
#include "app/LockstepTransport.h"

#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace storybook {

LockstepTransport::LockstepTransport(std::unique_ptr<engine::HttpTransport> inner, std::chrono::milliseconds maxWait)
    : inner_(std::move(inner)), maxWait_(maxWait) {}

engine::TransferId LockstepTransport::Start(engine::HttpRequest request, Completion done) {
  auto pending = std::make_shared<Pending>();
  pending->done = std::move(done);
  // The inner completion only parks the result; Poll hands it on in start order.
  const engine::TransferId id = inner_->Start(std::move(request), [weak = std::weak_ptr<Pending>(pending)](engine::HttpResult r) {
    // The weak pointer lets a result that arrives after Cancel find no entry and be dropped.
    if (auto p = weak.lock()) p->result = std::move(r);
  });
  pending->id = id;
  // An id of 0 is not kept, so Poll never waits for it and its completion is not called.
  if (id != 0) pending_[id] = std::move(pending);
  return id;
}

void LockstepTransport::Cancel(engine::TransferId id) {
  pending_.erase(id);
  // Entries Poll has already taken out of pending_ can only be marked, which its loop checks
  // before each call.
  for (auto& p : delivering_)
    if (p->id == id) p->cancelled = true;
  inner_->Cancel(id);
}

void LockstepTransport::Poll() {
  const auto deadline = std::chrono::steady_clock::now() + maxWait_;
  auto unfinished = [&] {
    for (const auto& [id, p] : pending_)
      if (!p->result && !p->givenUp) return true;
    return false;
  };
  inner_->Poll();
  while (unfinished()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      for (auto& [id, p] : pending_)
        if (!p->result && !p->givenUp) {
          // Later polls no longer wait for this transfer, but its result is still delivered if it
          // comes.
          p->givenUp = true;
          engine::Debug::LogWarning("Network: transfer " + std::to_string(id) + " is still running after " +
                                    std::to_string(maxWait_.count()) + " ms of wall time; frames go on without it");
        }
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    inner_->Poll();
  }
  // Taken out first: a completion may start or cancel transfers.
  delivering_.clear();
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->second->result) {
      delivering_.push_back(std::move(it->second));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // The loop runs over a copy, so a completion that calls Poll, which clears delivering_, cannot
  // disturb it.
  const auto ready = delivering_;
  for (const auto& p : ready) {
    if (p->cancelled) continue;
    Completion done = std::move(p->done);
    if (done) done(std::move(*p->result));
  }
  delivering_.clear();
}

size_t LockstepTransport::inFlight() const { return pending_.size(); }

}  // namespace storybook
