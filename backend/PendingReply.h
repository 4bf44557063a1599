#pragma once
// An operation's callback, owed exactly once. The request routine gives the reply; a reply it never gives
// (the routine was refused because the controller is inactive or destroyed, it was ended with its
// controller while it waited, it ended by an exception, or the request could not be made) is given as the
// operation's failure in a later frame, with a warning naming the operation and why.
//
// The failure may arrive after the controller is gone, so a callback must guard what it touches (capture a
// Ref, not a raw pointer). Only an engine shutdown drops it: nothing runs any more.
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

// Runs `fn` on the main thread in a frame after the current one: never inside the caller's call, and not
// in this frame even when asked before the engine drains its posted work. Dropped when no engine runs.
void RunInLaterFrame(std::function<void()> fn);

// Writes the warning of a reply given as a failure.
void LogDroppedReply(std::string_view operation, std::string_view why);

template <class Value>
class PendingReply {
 public:
  using Callback = std::function<void(const Value&)>;

  PendingReply(std::string operation, Callback callback, Value failure)
      : operation_(std::move(operation)), callback_(std::move(callback)), failure_(std::move(failure)) {}
  PendingReply(PendingReply&& other) noexcept
      : operation_(std::move(other.operation_)),
        callback_(std::move(other.callback_)),
        failure_(std::move(other.failure_)),
        dropReason_(other.dropReason_),
        owed_(std::exchange(other.owed_, false)) {}
  PendingReply& operator=(PendingReply&&) = delete;
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  ~PendingReply() {
    if (owed_) FailLater(dropReason_);
  }

  const std::string& operation() const { return operation_; }
  const Callback& callback() const { return callback_; }

  // What the warning says if the reply is dropped from here on (a text that outlives the reply).
  void SetDropReason(std::string_view why) { dropReason_ = why; }

  // Gives `value` now. Marked as given first, so a callback that throws is not called again.
  void Give(const Value& value) {
    if (!owed_) return;
    owed_ = false;
    if (callback_) callback_(value);
    else LogDroppedReply(operation_, "it was called without a callback");
  }

  // Logs `why` now and gives the failure in a later frame.
  void FailLater(std::string_view why) {
    if (!owed_) return;
    owed_ = false;
    LogDroppedReply(operation_, why);
    if (!callback_) return;
    RunInLaterFrame([callback = std::move(callback_), failure = std::move(failure_)] { callback(failure); });
  }

 private:
  std::string operation_;
  Callback callback_;
  Value failure_;
  std::string_view dropReason_ = "it was not started: the controller is inactive or destroyed";
  bool owed_ = true;
};

}  // namespace velmora
