/*
 * Queues scene loads and unloads, which PerformDue carries out once their frame has come. A load
 * destroys the active scene's objects, drops its record, builds the next scene from its definition
 * and then tells the listeners; an unload puts an empty scene in its place. Surviving objects sit
 * in a record of their own outside loaded_, so neither step touches them. The static functions at
 * the end forward to the current engine's system.
 */
#include "engine/scene/SceneSystem.h"

#include <algorithm>
#include <exception>

#include "engine/Engine.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/object/Component.h"
#include "engine/object/World.h"
#include "engine/time/TimeState.h"

namespace engine {

SceneSystem::SceneSystem(Engine& engine) : engine_(engine) {
  survivors_.handle = nextHandle_++;
  survivors_.name = "DontDestroyOnLoad";
  active_ = &NewScene("", -1);  // until the first load: objects made by hand live here
}

// The returned reference stays valid while other scenes are added or removed, because loaded_ is a
// linked list; active_ relies on that.
SceneData& SceneSystem::NewScene(std::string name, int buildIndex) {
  SceneData& s = loaded_.emplace_back();
  s.handle = nextHandle_++;
  s.name = std::move(name);
  s.buildIndex = buildIndex;
  return s;
}

bool SceneSystem::IsLoaded(int handle) const { return Get(handle) != nullptr; }

// Also finds the survivors' record, which is not part of loaded_. The handle of an unloaded scene
// gives null.
const SceneData* SceneSystem::Get(int handle) const {
  if (survivors_.handle == handle) return &survivors_;
  for (const auto& s : loaded_)
    if (s.handle == handle) return &s;
  return nullptr;
}

// With duplicate names the first entry in the build list wins.
std::optional<int> SceneSystem::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i].name == name) return static_cast<int>(i);
  return std::nullopt;
}

// A bad index returns an operation that is already done and leaves a pending load in place,
// because the check comes before the queue is touched.
AsyncOperation SceneSystem::RequestLoad(int buildIndex, Timing timing) {
  AsyncOperation op;
  if (buildIndex < 0 || buildIndex >= buildCount()) {
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                    " couldn't be loaded: the build list has " + std::to_string(buildCount()) + " scenes");
    op.state_->done = true;
    return op;
  }
  // A newer load wins over one not yet performed.
  std::erase_if(requests_, [](Request& r) {
    // Unloads stay queued. A replaced load is marked done although it never ran, so code waiting
    // on its operation does not wait forever.
    if (r.unload) return false;
    r.op.state_->done = true;
    return true;
  });
  const int64_t frame = engine_.time().frameCount;
  // Asked for in frame 10, a normal load is ready in frame 11 and a background load in frame 12.
  requests_.push_back({false, buildIndex, frame + (timing == Timing::Background ? 2 : 1), op});
  return op;
}

AsyncOperation SceneSystem::RequestLoad(std::string_view name, Timing timing) {
  if (auto index = IndexOf(name)) return RequestLoad(*index, timing);
  Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded: it is not in the build list");
  AsyncOperation op;
  op.state_->done = true;
  return op;
}

// The index is not checked here; Unload compares it with the active scene when the request falls
// due.
AsyncOperation SceneSystem::RequestUnload(int buildIndex) {
  AsyncOperation op;
  requests_.push_back({true, buildIndex, engine_.time().frameCount + 1, op});
  return op;
}

AsyncOperation SceneSystem::RequestUnload(std::string_view name) {
  if (auto index = IndexOf(name)) return RequestUnload(*index);
  Debug::LogError("Scene '" + std::string(name) + "' couldn't be unloaded: it is not in the build list");
  AsyncOperation op;
  op.state_->done = true;
  return op;
}

// Runs due requests in queue order. Each one is copied out and erased first, and the search starts
// afresh every time, because scene code run by Load may add requests and so invalidate iterators.
// Those new requests are due in a later frame at the earliest, so they are not picked up by this
// call.
void SceneSystem::PerformDue() {
  const int64_t frame = engine_.time().frameCount;
  while (true) {
    auto it = std::find_if(requests_.begin(), requests_.end(), [&](const Request& r) { return r.readyFrame <= frame; });
    if (it == requests_.end()) return;
    Request r = *it;
    requests_.erase(it);
    if (r.unload) Unload(r.buildIndex);
    else Load(r.buildIndex);
    // The caller's copy shares this state. It is set last, so activeSceneChanged listeners still
    // see the operation as not done.
    r.op.state_->done = true;
  }
}

void SceneSystem::Load(int buildIndex) {
  World& world = engine_.world();
  // Taken by value, since the record behind it is removed before the listeners are told.
  const Scene previous = ToScene(*active_);
  world.DestroyAll(*active_);
  loaded_.remove_if([&](const SceneData& s) { return &s == active_; });

  const SceneDefinition& def = buildList_[static_cast<size_t>(buildIndex)];
  SceneData& next = NewScene(def.name, buildIndex);
  active_ = &next;
  world.BeginBuild(next);
  // After a failure logged here the new scene still stays active and the listeners are still
  // called.
  try {
    if (def.build) def.build();
  } catch (const std::exception& e) {
    Debug::LogError("Building scene '" + def.name + "' failed: " + e.what());
  }
  world.EndBuild();
  changed_.Invoke(previous, ToScene(next));
}

void SceneSystem::Unload(int buildIndex) {
  if (active_->buildIndex != buildIndex) {
    Debug::LogWarning("Scene with build index " + std::to_string(buildIndex) + " is not loaded; nothing to unload");
    return;
  }
  const Scene previous = ToScene(*active_);
  engine_.world().DestroyAll(*active_);
  loaded_.remove_if([&](const SceneData& s) { return &s == active_; });
  // Index -1 marks a scene that is not from the build list; it gives active_ a valid record again.
  active_ = &NewScene("", -1);
  changed_.Invoke(previous, ToScene(*active_));
}

void SceneSystem::DestroyEverything() {
  // Again while any is left: the survivors' OnDestroy may create objects in the active scene.
  auto anyLeft = [&] {
    return !survivors_.roots.empty() ||
           std::any_of(loaded_.begin(), loaded_.end(), [](const SceneData& s) { return !s.roots.empty(); });
  };
  do {
    // Only the objects go; the records stay, so active_ remains valid for objects created by an
    // OnDestroy during the round.
    for (auto& s : loaded_) engine_.world().DestroyAll(s);
    engine_.world().DestroyAll(survivors_);
  } while (anyLeft());
}

// --- Event --------------------------------------------------------------------------------------------------

int SceneChangedEvent::Add(Listener listener) {
  // The empty owner id stands for no owner: Invoke reads serial 0 that way and keeps the entry
  // until Remove.
  listeners_.push_back({nextId_, {}, std::move(listener)});
  return nextId_++;
}

int SceneChangedEvent::Add(const Component& owner, Listener listener) {
  listeners_.push_back({nextId_, owner.id(), std::move(listener)});
  return nextId_++;
}

// Numbers count upwards and are not handed out again, so removing an old one twice cannot hit a
// newer listener.
void SceneChangedEvent::Remove(int subscription) {
  std::erase_if(listeners_, [&](const Entry& e) { return e.id == subscription; });
}

void SceneChangedEvent::Invoke(const Scene& previous, const Scene& next) {
  std::erase_if(listeners_, [](const Entry& e) { return e.owner.serial != 0 && !Object::IsAlive(e.owner); });
  // A listener added during the calls is first called at the next change, and one removed during
  // them still gets this call.
  const auto snapshot = listeners_;  // listeners may subscribe or unsubscribe while being called
  for (const auto& e : snapshot) {
    // Checked again because an earlier listener in this round may have destroyed the owner.
    if (e.owner.serial != 0 && !Object::IsAlive(e.owner)) continue;
    RunGuarded("an activeSceneChanged listener", [&] { e.fn(previous, next); });
  }
}

// --- Facade -------------------------------------------------------------------------------------------------

namespace {
SceneSystem& Scenes() { return Engine::Current().scenes(); }
}  // namespace

void SceneManager::LoadScene(int buildIndex) { Scenes().RequestLoad(buildIndex, SceneSystem::Timing::NextFrame); }
void SceneManager::LoadScene(std::string_view name) { Scenes().RequestLoad(name, SceneSystem::Timing::NextFrame); }
AsyncOperation SceneManager::LoadSceneAsync(int buildIndex) {
  return Scenes().RequestLoad(buildIndex, SceneSystem::Timing::Background);
}
AsyncOperation SceneManager::LoadSceneAsync(std::string_view name) {
  return Scenes().RequestLoad(name, SceneSystem::Timing::Background);
}
AsyncOperation SceneManager::UnloadSceneAsync(int buildIndex) { return Scenes().RequestUnload(buildIndex); }
AsyncOperation SceneManager::UnloadSceneAsync(std::string_view name) { return Scenes().RequestUnload(name); }
Scene SceneManager::GetActiveScene() { return SceneSystem::ToScene(Scenes().active()); }
int SceneManager::sceneCountInBuildSettings() { return Scenes().buildCount(); }
SceneChangedEvent& SceneManager::activeSceneChanged() { return Scenes().activeSceneChanged(); }

bool Scene::isLoaded() const { return handle != 0 && Scenes().IsLoaded(handle); }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  // Gives a copy of the list, so the caller may destroy objects while walking it; no scene or an
  // unloaded one gives an empty list.
  const SceneData* s = handle ? Scenes().Get(handle) : nullptr;
  return s ? s->roots : std::vector<GameObject*>{};
}

}  // namespace engine
