/*
 * Keeps argument-less callbacks in the order added, each under an id that AddListener returns and
 * RemoveListener takes, and Invoke calls them in turn.
 */
#include "engine/event/SceneEvent.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

int SceneEvent::AddListener(Listener listener) {
  listeners_.push_back({nextId_, std::move(listener)});
  // Ids count up and are not reused after a removal, so an old id cannot remove a newer listener.
  return nextId_++;
}

void SceneEvent::RemoveListener(int id) {
  std::erase_if(listeners_, [&](const Entry& e) { return e.id == id; });
}

void SceneEvent::RemoveAllListeners() { listeners_.clear(); }

void SceneEvent::Invoke() const {
  // A copy, because a listener that adds or removes listeners would otherwise invalidate the
  // loop's iterators.
  const auto snapshot = listeners_;
  for (const auto& e : snapshot) {
    try {
      if (e.fn) e.fn();
    } catch (const std::exception& ex) {
      Debug::LogError(std::string("Exception in an event listener: ") + ex.what());
    } catch (...) {
      Debug::LogError("Exception in an event listener");
    }
  }
}

}  // namespace engine
