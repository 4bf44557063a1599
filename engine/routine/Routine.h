#pragma once
// Step routines: C++20 coroutines that the engine resumes on the main thread.
//
//   Routine Blink(Ref<Image> image) {            // parameters by value: references die across co_await
//     co_await Seconds{0.5f};
//     ...
//   }
//   StartRoutine(Blink(image));
//
// A Routine is lazy and move-only; destroying it destroys its frame (and the frames of the child routines it
// is awaiting). Routines are member or free functions, never lambdas with captures: the closure is gone after
// the first suspension.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/routine/FramePool.h"
#include "engine/routine/WaitNode.h"
#include "engine/time/Duration.h"

namespace engine {

class Component;
namespace detail {
struct RoutinePromise;
struct RoutineRecord;
}  // namespace detail

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend constexpr bool operator==(RoutineHandle, RoutineHandle) = default;
};

class [[nodiscard]] Routine {
 public:
  using promise_type = detail::RoutinePromise;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  Handle handle() const { return handle_; }
  bool done() const { return !handle_ || handle_.done(); }

  // Awaiting a child routine runs it at once; the parent goes on when the child has ended. A child that
  // ends without waiting returns straight to the parent, so long chains of them cannot exhaust the stack.
  bool await_ready() const noexcept { return done(); }
  bool await_suspend(std::coroutine_handle<detail::RoutinePromise> parent);
  void await_resume();

 private:
  friend struct detail::RoutinePromise;
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {

struct RoutinePromise {
  RoutineRecord* record = nullptr;  // the started routine this frame belongs to
  std::coroutine_handle<> continuation;
  bool runningInline = false;
  std::exception_ptr error;

#if !defined(__SANITIZE_ADDRESS__)
  static void* operator new(std::size_t size) { return AllocateRoutineFrame(size); }
  static void operator delete(void* frame, std::size_t size) noexcept { FreeRoutineFrame(frame, size); }
#endif
  Routine get_return_object() noexcept { return Routine(Routine::Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Routine::Handle h) noexcept {
      auto& p = h.promise();
      if (p.continuation && !p.runningInline) return p.continuation;
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }
};

// Registers a suspended routine with the current engine's scheduler.
void Suspend(WaitNode& node);
// For waits the scheduler does not track itself (kind External, e.g. a network request): the service that
// holds the node calls this on the main thread when the wait is over.
void ResumeNow(WaitNode& node);

}  // namespace detail

inline bool Routine::await_suspend(std::coroutine_handle<detail::RoutinePromise> parent) {
  auto& child = handle_.promise();
  child.record = parent.promise().record;
  child.continuation = parent;
  child.runningInline = true;
  handle_.resume();
  child.runningInline = false;
  return !handle_.done();
}

inline void Routine::await_resume() {
  if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

namespace detail {
// Base of the wait awaitables: suspends the awaiting routine on the node.
template <WaitKind Kind>
class WaitAwaiter {
 public:
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<RoutinePromise> h) {
    node_.handle = h;
    node_.kind = Kind;
    Suspend(node_);
  }
  void await_resume() const noexcept {}

 protected:
  WaitNode node_;
};
}  // namespace detail

// Resumes in the next frame, after Update.
class NextFrame : public detail::WaitAwaiter<detail::WaitKind::NextFrame> {};

// Resumes at the end of this frame, after LateUpdate and rendering.
class EndOfFrame : public detail::WaitAwaiter<detail::WaitKind::EndOfFrame> {};

namespace detail {
template <WaitKind Kind>
class TimedWait : public WaitAwaiter<Kind> {
 public:
  template <class T>
    requires std::is_arithmetic_v<T>
  explicit TimedWait(T seconds) {
    this->node_.delayNs = SecondsToNs(seconds);
  }
};
}  // namespace detail

// Resumes in the first frame whose game time (scaled; it stands still at time scale 0) is at least
// `seconds` past the time of the frame in which it began waiting. Never in the frame it began.
class Seconds : public detail::TimedWait<detail::WaitKind::Seconds> {
 public:
  using TimedWait::TimedWait;
};

// As Seconds, in unscaled time.
class RealSeconds : public detail::TimedWait<detail::WaitKind::RealSeconds> {
 public:
  using TimedWait::TimedWait;
};

// Goes on at once when the condition holds already; else checks it once a frame, after Update. The condition
// may end its own routine (stop it, deactivate or destroy the owner): the routine then ends there and its
// code after the wait never runs. A condition whose closure holds values with destructors (a std::string,
// a shared_ptr) goes into a local awaiter first, `Until wait(...); co_await wait;`: g++ 12 destroys such a
// closure twice when it is a temporary in the co_await operand.
class Until : public detail::WaitAwaiter<detail::WaitKind::Until> {
 public:
  explicit Until(std::function<bool()> condition) : condition_(std::move(condition)) {
    node_.predicate = &condition_;
  }
  Until(const Until& other) : WaitAwaiter(other), condition_(other.condition_) { node_.predicate = &condition_; }
  bool await_ready() const { return condition_(); }

 private:
  std::function<bool()> condition_;
};

}  // namespace engine
