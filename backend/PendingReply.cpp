#include "backend/PendingReply.h"

#include <cstdint>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/time/Time.h"

namespace velmora {
namespace {

void PostAfter(int64_t frame, std::function<void()> fn) {
  engine::MainThread::Post([frame, fn = std::move(fn)]() mutable {
    // Posted work asked for before this frame's drain runs in this same frame: wait for the next one.
    if (engine::Time::frameCount() <= frame) PostAfter(frame, std::move(fn));
    else fn();
  });
}

}  // namespace

void RunInLaterFrame(std::function<void()> fn) {
  if (!engine::Engine::TryCurrent()) return;
  PostAfter(engine::Time::frameCount(), std::move(fn));
}

void LogDroppedReply(std::string_view operation, std::string_view why) {
  engine::Debug::LogWarning("ServerConnectionController." + std::string(operation) + " fails: " + std::string(why));
}

}  // namespace velmora
