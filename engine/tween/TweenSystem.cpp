/*
 * Moves values of game objects over time: the functions in Tweens wrap an end value in a property
 * and add it to the current engine's list, and Step turns each live entry's elapsed time into
 * eased progress for that property. Elapsed time is worked out afresh from the creation reading,
 * not summed, so frame lengths add no drift. Handles hold only an id and look the entry up on each
 * call. Killing just marks an entry dead; Step removes it after its loop, so indexes hold while
 * callbacks run.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Guarded.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/time/Duration.h"
#include "engine/time/TimeState.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {

// The start value is not read here but in Begin, at the first step past the delay, so changes made
// to the target before then still count.
TweenHandle TweenSystem::Add(ObjectId target, std::unique_ptr<TweenProperty> property, float seconds) {
  Tween t;
  t.id = nextId_++;
  t.target = target;
  t.property = std::move(property);
  t.createdNs = time_.timeNs;
  t.durationNs = SecondsToNs(seconds);
  t.frame = time_.frameCount;
  byTarget_[target.serial].push_back(t.id);
  tweens_.push_back(std::move(t));
  return TweenHandle(tweens_.back().id);
}

// A dead entry counts as not found even before it is removed. The pointer holds only until the
// list grows or is compacted, so use it at once and keep the id instead.
TweenSystem::Tween* TweenSystem::Find(uint64_t id) {
  // Ids grow with every Add and compaction keeps the order, so the list is sorted by id.
  const auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id, [](const Tween& t, uint64_t v) { return t.id < v; });
  return it != tweens_.end() && it->id == id && !it->dead ? &*it : nullptr;
}

void TweenSystem::KillTarget(ObjectId target) {
  // Destroying many objects kills each one's tweens: look them up by target instead of scanning them all.
  const auto found = byTarget_.find(target.serial);
  if (found == byTarget_.end()) return;
  // The map is keyed by the serial alone, so the whole target id is compared again; ids of tweens
  // already dead come back null.
  for (uint64_t id : found->second)
    if (Tween* t = Find(id); t && t->target == target) t->dead = true;
  byTarget_.erase(found);
}

bool TweenSystem::HasTweens(ObjectId target) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return !t.dead && t.target == target; });
}

size_t TweenSystem::activeCount() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.dead; }));
}

int64_t TweenSystem::Now(const Tween& t) const { return t.unscaled ? time_.unscaledTimeNs : time_.timeNs; }

bool TweenSystem::Advance(Tween& t) {
  const int64_t elapsed = Now(t) - t.createdNs - t.delayNs;
  if (elapsed < 0) return true;  // still in its delay
  // Once begun, the start value is fixed and SetUnscaled no longer has an effect.
  if (!t.begun) {
    t.begun = true;
    t.property->Begin();
  }
  const bool pingPong = t.loopType == LoopType::PingPong;
  // A ping-pong cycle is the way out and back, so it finishes at progress 0, the start value.
  // SecondsToNs caps durations, which keeps the doubling in range.
  const int64_t cycle = pingPong ? 2 * t.durationNs : t.durationNs;
  const float endValue = pingPong ? 0.0f : 1.0f;
  // Must come before the division and remainder below, which cannot take a zero cycle. With
  // endless loops the tween stays alive and sets the end value every step.
  if (cycle == 0) {  // zero duration: straight to the end value
    t.property->Apply(endValue);
    return t.loops < 0;
  }
  // With 3 loops of 400 ms, 1250 ms gives 1250 / 400 = 3 and ends the tween. A loop count of 0
  // ends it on the first step after the delay.
  if (t.loops >= 0 && elapsed / cycle >= t.loops) {  // divided: cycle * loops can overflow
    t.property->Apply(endValue);  // exactly on the end value, whatever the frame time
    return false;
  }
  const int64_t into = elapsed % cycle;
  float p = static_cast<float>(static_cast<double>(into % t.durationNs) / static_cast<double>(t.durationNs));
  // Ping-pong with 400 ms each way, at 500 ms: the remainder 100 gives p = 0.25, turned into 0.75
  // for the way back. At exactly 400 ms p is 1 - 0 = 1, the far end. Easing comes after the flip,
  // so the way back retraces the same curve.
  if (pingPong && into >= t.durationNs) p = 1.0f - p;
  t.property->Apply(Evaluate(t.ease, p));
  return true;
}

void TweenSystem::Step() {
  // Index loop over the tweens present at the start: completions may add or kill tweens.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    if (tweens_[i].dead) continue;
    // Checked before Advance because the scale and move properties hold plain references to the
    // target's transform.
    if (!Object::IsAlive(tweens_[i].target)) {
      tweens_[i].dead = true;
      continue;
    }
    if (Advance(tweens_[i])) continue;
    // Marked dead first, so the tween's own handle is already inactive inside its callback. The
    // callback is moved to a local because it may add tweens and so reallocate the list.
    tweens_[i].dead = true;
    if (auto done = std::move(tweens_[i].onComplete)) RunGuarded("a tween's completion", done);
  }
  // Dead ids leave the index while their entries, which carry the target, still exist. KillTarget
  // may have dropped the whole id list already, hence the skip.
  for (const Tween& t : tweens_) {
    if (!t.dead) continue;
    const auto found = byTarget_.find(t.target.serial);
    if (found == byTarget_.end()) continue;
    std::erase(found->second, t.id);
    if (found->second.empty()) byTarget_.erase(found);
  }
  std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
}

// --- Handles ------------------------------------------------------------------------------------------------

namespace {
// Null for ended or killed tweens and for a default handle, whose id 0 is never issued; the
// setters then do nothing and still chain.
TweenSystem::Tween* Live(uint64_t id) { return Engine::Current().tweens().Find(id); }
}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto* t = Live(id_)) t->ease = ease;
  return *this;
}
TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (auto* t = Live(id_)) {
    t->loops = count < 0 ? -1 : count;
    t->loopType = type;
  }
  return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (auto* t = Live(id_)) t->delayNs = SecondsToNs(seconds);
  return *this;
}
TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  if (auto* t = Live(id_); t && !t->begun) {
    const auto& time = Engine::Current().time();
    t->unscaled = unscaled;
    // The two clocks read differently, so the origin must move with the choice: at game time 2 s
    // and unscaled time 5 s, the old origin would count 3 s as already elapsed. Called during a
    // delay, this starts the delay again.
    t->createdNs = unscaled ? time.unscaledTimeNs : time.timeNs;
  }
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (auto* t = Live(id_)) t->onComplete = std::move(fn);
  return *this;
}
void TweenHandle::Kill() {
  if (auto* t = Live(id_)) t->dead = true;
}
bool TweenHandle::IsActive() const { return Live(id_) != nullptr; }

// --- Properties ---------------------------------------------------------------------------------------------

namespace {

class ScaleProperty final : public TweenProperty {
 public:
  ScaleProperty(Transform& t, Vector3 to) : transform_(t), to_(to) {}
  void Begin() override { from_ = transform_.localScale(); }
  void Apply(float p) override {
    // The end value is set directly, as float interpolation could miss it by a rounding error.
    transform_.SetLocalScale(p == 1.0f ? to_ : Vector3::LerpUnclamped(from_, to_, p));
  }

 private:
  Transform& transform_;
  Vector3 from_{}, to_;
};

class MoveProperty final : public TweenProperty {
 public:
  // mask: which axes move (the others keep whatever they have each frame).
  MoveProperty(Transform& t, Vector3 to, Space space, bool mask[3])
      : transform_(t), to_(to), space_(space), mask_{mask[0], mask[1], mask[2]} {}
  void Begin() override { from_ = Read(); }
  void Apply(float p) override {
    const Vector3 v = p == 1.0f ? to_ : Vector3::LerpUnclamped(from_, to_, p);
    // Read afresh on each step, so another tween or script can drive the unmasked axes meanwhile.
    Vector3 now = Read();
    if (mask_[0]) now.x = v.x;
    if (mask_[1]) now.y = v.y;
    if (mask_[2]) now.z = v.z;
    if (space_ == Space::World) transform_.SetPosition(now);
    else transform_.SetLocalPosition(now);
  }

 private:
  Vector3 Read() const { return space_ == Space::World ? transform_.position() : transform_.localPosition(); }
  Transform& transform_;
  Vector3 from_{}, to_;
  Space space_;
  bool mask_[3];
};

// The tween lives as long as the game object, not the component it fades, so each use first checks
// that the component is still there.
template <class Target, class Get, class Set>
class AlphaProperty final : public TweenProperty {
 public:
  AlphaProperty(Target& target, float to, Get get, Set set) : target_(&target), to_(to), get_(get), set_(set) {}
  void Begin() override {
    if (auto* t = target_.get()) from_ = get_(*t);
  }
  void Apply(float p) override {
    if (auto* t = target_.get()) set_(*t, p == 1.0f ? to_ : from_ + (to_ - from_) * p);
  }

 private:
  Ref<Target> target_;
  float from_ = 0, to_;
  Get get_;
  Set set_;
};

// Animates nothing; it lets DelayedCall use a tween's duration as a timer.
class NoProperty final : public TweenProperty {
 public:
  void Apply(float) override {}
};

TweenHandle AddTween(GameObject& target, std::unique_ptr<TweenProperty> p, float seconds) {
  return Engine::Current().tweens().Add(target.id(), std::move(p), seconds);
}

}  // namespace

namespace Tweens {

TweenHandle Scale(GameObject& target, Vector3 to, float seconds) {
  return AddTween(target, std::make_unique<ScaleProperty>(target.transform(), to), seconds);
}

TweenHandle Move(GameObject& target, Vector3 to, float seconds, Space space) {
  bool all[3] = {true, true, true};
  return AddTween(target, std::make_unique<MoveProperty>(target.transform(), to, space, all), seconds);
}

TweenHandle MoveAxis(GameObject& target, Axis axis, float to, float seconds, Space space) {
  bool mask[3] = {axis == Axis::X, axis == Axis::Y, axis == Axis::Z};
  // The same number goes into all three axes; the mask lets only the chosen one through.
  const Vector3 v{to, to, to};
  return AddTween(target, std::make_unique<MoveProperty>(target.transform(), v, space, mask), seconds);
}

TweenHandle Fade(Image& image, float toAlpha, float seconds) {
  auto get = [](Image& i) { return i.alpha(); };
  auto set = [](Image& i, float a) { i.SetAlpha(a); };
  using P = AlphaProperty<Image, decltype(get), decltype(set)>;
  // Owned by the image's game object, so Tweens::Kill on that object stops the fade too.
  return AddTween(*image.gameObject(), std::make_unique<P>(image, toAlpha, get, set), seconds);
}

TweenHandle Fade(CanvasGroup& group, float toAlpha, float seconds) {
  auto get = [](CanvasGroup& g) { return g.alpha; };
  auto set = [](CanvasGroup& g, float a) { g.alpha = a; };
  using P = AlphaProperty<CanvasGroup, decltype(get), decltype(set)>;
  return AddTween(*group.gameObject(), std::make_unique<P>(group, toAlpha, get, set), seconds);
}

TweenHandle DelayedCall(GameObject& owner, float seconds, std::function<void()> fn) {
  TweenHandle h = AddTween(owner, std::make_unique<NoProperty>(), seconds);
  // With the default single loop, the completion is the delayed call and runs once.
  h.SetEase(Ease::Linear).OnComplete(std::move(fn));
  return h;
}

void Kill(GameObject& target) { Engine::Current().tweens().KillTarget(target.id()); }
bool IsTweening(const GameObject& target) { return Engine::Current().tweens().HasTweens(target.id()); }

}  // namespace Tweens
}  // namespace engine
