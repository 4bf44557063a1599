#pragma once
// An argument-less listener list, as wired in scene data (a button's click, a prop's events). Listeners run
// in the order they were added; a listener that throws is logged and the others still run.
#include <functional>
#include <vector>

namespace engine {

class SceneEvent {
 public:
  using Listener = std::function<void()>;

  int AddListener(Listener listener);
  void RemoveListener(int id);
  void RemoveAllListeners();
  // Listeners added or removed while it runs take effect from the next Invoke.
  void Invoke() const;
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
