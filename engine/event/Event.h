#pragma once
// A listener list. Listeners run in the order they were added (the same listener may be added twice and
// then runs twice); one that throws is logged and the others still run. Listeners added or removed while it
// runs take effect from the next Invoke.
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [&](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) const {
    const auto snapshot = listeners_;
    for (const auto& e : snapshot) {
      try {
        if (e.fn) e.fn(args...);
      } catch (const std::exception& ex) {
        Debug::LogError(std::string("Exception in an event listener: ") + ex.what());
      } catch (...) {
        Debug::LogError("Exception in an event listener");
      }
    }
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
