#pragma once
// Costly work (reading and parsing a large file, say) kept off the main thread, with its result handed back
// to the main thread. Two forms over the engine's one job system (BackgroundJobs.h has the rules):
//
//   // A callback, bound to a component: dropped when the component is gone by then.
//   RunInBackground(*this, [path] { return Load(path); }, [this](Catalogue c) { Show(std::move(c)); });
//
//   // In a routine: starts at once, the result is taken with co_await (at once when it is in already).
//   auto load = Background([path] { return Load(path); });
//   co_await Seconds{0.1};
//   Catalogue c = co_await load;
//
// The result arrives at the Network point of a later frame; with the virtual clock, exactly the next one.
// The work must not touch scene objects or engine state: capture plain values by copy. Build the awaitable
// into a local as above (g++ 12 destroys a capturing closure twice when it is a temporary in the co_await
// operand). Destroying the awaitable (its routine ended) cancels the job. Work that throws gives no result:
// the exception is logged at the delivery point (the callback form) or rethrown from the co_await.
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/Engine.h"
#include "engine/core/BackgroundJobs.h"
#include "engine/object/Component.h"
#include "engine/routine/Routine.h"
#include "engine/time/TimeState.h"

namespace engine {

namespace detail {
// Builds the work's result in place (in the job's slot), so no temporary of it is left on the worker.
template <class W>
struct ResultOf {
  W& work;
  operator std::invoke_result_t<W&>() { return work(); }
};

inline JobHandle StartJob(ObjectId owner, std::function<void()> work, std::function<void()> complete) {
  Engine& e = Engine::Current();
  return e.jobs().Start(owner, e.time().frameCount, std::move(work), std::move(complete));
}

template <class W, class D>
JobHandle StartTyped(ObjectId owner, W&& work, D&& onDone) {
  using R = std::invoke_result_t<std::decay_t<W>&>;
  if constexpr (std::is_void_v<R>) {
    return StartJob(owner, std::forward<W>(work), std::forward<D>(onDone));
  } else {
    // The result lives with the job (freed on the main thread), the worker only fills it.
    auto slot = std::make_shared<std::optional<R>>();
    return StartJob(
        owner, [slot, w = std::forward<W>(work)]() mutable { slot->emplace(ResultOf<decltype(w)>{w}); },
        [slot, d = std::forward<D>(onDone)]() mutable { d(std::move(**slot)); });
  }
}
}  // namespace detail

// Runs `work()` on a worker; `onDone(result)` (or `onDone()` for void work) runs on the main thread later,
// unless `owner` is gone by then or the job is cancelled.
template <class W, class D>
JobHandle RunInBackground(const Component& owner, W&& work, D&& onDone) {
  return detail::StartTyped(owner.id(), std::forward<W>(work), std::forward<D>(onDone));
}

// The same bound to no object: `onDone` must check what it touches (a Ref) itself.
template <class W, class D>
JobHandle RunInBackgroundUnowned(W&& work, D&& onDone) {
  return detail::StartTyped(ObjectId{}, std::forward<W>(work), std::forward<D>(onDone));
}

inline void CancelBackground(JobHandle handle) {
  if (Engine* e = Engine::TryCurrent()) e->jobs().Cancel(handle);
}

// The awaitable form; made by Background(work). Not movable: the job's completion points at it.
template <class R>
class [[nodiscard]] BackgroundResult {
  static_assert(!std::is_void_v<R>, "awaited background work returns a value");

 public:
  template <class W>
  explicit BackgroundResult(W&& work) {
    auto slot = std::make_shared<std::optional<R>>();
    auto error = std::make_shared<std::exception_ptr>();
    job_ = detail::StartJob(
        ObjectId{},
        [slot, error, w = std::forward<W>(work)]() mutable {
          try {
            slot->emplace(detail::ResultOf<decltype(w)>{w});
          } catch (...) {
            *error = std::current_exception();
          }
        },
        [this, slot, error] {
          job_ = {};
          result_ = std::move(*slot);
          error_ = *error;
          ready_ = true;
          if (node_.handle) detail::ResumeNow(node_);  // the routine may end and destroy this before return
        });
  }
  ~BackgroundResult() { CancelBackground(job_); }
  BackgroundResult(const BackgroundResult&) = delete;
  BackgroundResult& operator=(const BackgroundResult&) = delete;

  bool ready() const { return ready_; }

  bool await_ready() const noexcept { return ready_; }
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) {
    node_.handle = h;
    node_.kind = detail::WaitKind::External;
    detail::Suspend(node_);
  }
  R await_resume() {
    if (error_) std::rethrow_exception(error_);
    return std::move(*result_);
  }

 private:
  JobHandle job_;
  std::optional<R> result_;
  std::exception_ptr error_;
  bool ready_ = false;
  detail::WaitNode node_;
};

template <class W>
BackgroundResult<std::invoke_result_t<std::decay_t<W>&>> Background(W&& work) {
  return BackgroundResult<std::invoke_result_t<std::decay_t<W>&>>(std::forward<W>(work));
}

}  // namespace engine
