#include "engine/routine/FramePool.h"

#include <array>
#include <new>
#include <utility>

namespace engine::detail {
namespace {

// Frames are sized in steps of this many bytes; larger ones than the last class go to the heap.
constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 16;  // up to 1 KiB
// A class keeps this many freed frames at most, so a burst of routines does not pin its memory.
constexpr std::size_t kKeep = 128;

struct FreeFrame {
  FreeFrame* next;
};

struct Pool {
  std::array<FreeFrame*, kClasses> free{};
  std::array<std::size_t, kClasses> kept{};
  ~Pool();
};

thread_local Pool t_pool;
// Trivially destructible, so it can still be read after t_pool has gone (a frame freed during thread exit).
thread_local bool t_poolGone = false;

Pool::~Pool() {
  t_poolGone = true;
  for (FreeFrame*& head : free)
    while (head) ::operator delete(std::exchange(head, head->next));
}

std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses || t_poolGone) return ::operator new(size);
  if (FreeFrame* f = t_pool.free[c]) {
    t_pool.free[c] = f->next;
    --t_pool.kept[c];
    return f;
  }
  return ::operator new((c + 1) * kStep);
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses || t_poolGone || t_pool.kept[c] >= kKeep) {
    ::operator delete(frame);
    return;
  }
  t_pool.free[c] = new (frame) FreeFrame{t_pool.free[c]};
  ++t_pool.kept[c];
}

}  // namespace engine::detail
