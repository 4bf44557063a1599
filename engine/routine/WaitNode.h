#pragma once
// Intrusive queue node for a suspended routine. It lives inside the routine's own frame (as part of the
// awaiter), so destroying the frame unlinks it: nothing can resume a routine that no longer exists. While the
// scheduler runs code that may end the routine (its condition, its resumption) it pins the routine, so the
// frame, and this node, stay until the scheduler has let go of it.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine::detail {

struct RoutinePromise;

enum class WaitKind { NextFrame, EndOfFrame, Seconds, RealSeconds, Until, External };

class WaitNode {
 public:
  WaitNode() = default;
  // A copy keeps what to wait for but starts unlinked.
  WaitNode(const WaitNode& o) : kind(o.kind), delayNs(o.delayNs), predicate(o.predicate) {}
  WaitNode& operator=(const WaitNode&) = delete;
  ~WaitNode() { Unlink(); }

  bool linked() const { return next_ != nullptr; }
  void Unlink() noexcept {
    if (!next_) return;
    prev_->next_ = next_;
    next_->prev_ = prev_;
    prev_ = next_ = nullptr;
  }

  std::coroutine_handle<RoutinePromise> handle;
  WaitKind kind = WaitKind::NextFrame;
  int64_t frame = 0;    // frame in which it was suspended
  int64_t delayNs = 0;  // for Seconds (game time) and RealSeconds (unscaled time)
  int64_t dueNs = 0;    // delayNs past the time at suspension
  const std::function<bool()>* predicate = nullptr;  // for Until

 private:
  friend class WaitList;
  WaitNode* prev_ = nullptr;
  WaitNode* next_ = nullptr;
};

class WaitList {
 public:
  WaitList() { head_.prev_ = head_.next_ = &head_; }
  ~WaitList() {
    while (!empty()) head_.next_->Unlink();
    head_.prev_ = head_.next_ = nullptr;
  }
  WaitList(const WaitList&) = delete;
  WaitList& operator=(const WaitList&) = delete;

  bool empty() const { return head_.next_ == &head_; }
  void PushBack(WaitNode& n) {
    n.Unlink();
    n.prev_ = head_.prev_;
    n.next_ = &head_;
    head_.prev_->next_ = &n;
    head_.prev_ = &n;
  }
  WaitNode* PopFront() {
    if (empty()) return nullptr;
    WaitNode* n = head_.next_;
    n->Unlink();
    return n;
  }
  // Moves every node of this list to the end of `dst`, keeping their order. Constant time.
  void MoveAllTo(WaitList& dst) {
    if (empty()) return;
    WaitNode* first = head_.next_;
    WaitNode* last = head_.prev_;
    first->prev_ = dst.head_.prev_;
    dst.head_.prev_->next_ = first;
    last->next_ = &dst.head_;
    dst.head_.prev_ = last;
    head_.prev_ = head_.next_ = &head_;
  }
  size_t size() const {
    size_t n = 0;
    for (const WaitNode* p = head_.next_; p != &head_; p = p->next_) ++n;
    return n;
  }

 private:
  WaitNode head_;
};

}  // namespace engine::detail
