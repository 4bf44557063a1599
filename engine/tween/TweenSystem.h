#pragma once
// Runs the tweens of the current engine once a frame, after the routines and before LateUpdate.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/object/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

struct TimeState;

// What a tween animates: Begin reads the start value, Apply sets the value at eased progress p.
class TweenProperty {
 public:
  virtual ~TweenProperty() = default;
  virtual void Begin() {}
  virtual void Apply(float p) = 0;
};

class TweenSystem {
 public:
  explicit TweenSystem(const TimeState& time) : time_(time) {}

  TweenHandle Add(ObjectId target, std::unique_ptr<TweenProperty> property, float seconds);
  void KillTarget(ObjectId target);
  bool HasTweens(ObjectId target) const;
  void Step();
  size_t activeCount() const;

  struct Tween;
  Tween* Find(uint64_t id);

  struct Tween {
    uint64_t id;
    ObjectId target;
    std::unique_ptr<TweenProperty> property;
    int64_t createdNs;   // clock reading at creation (game or unscaled time)
    int64_t delayNs = 0;
    int64_t durationNs;
    int64_t frame;       // creation frame
    Ease ease = kDefaultEase;
    int loops = 1;       // -1: forever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool begun = false;
    bool dead = false;
    std::function<void()> onComplete;
  };

 private:
  int64_t Now(const Tween& t) const;
  bool Advance(Tween& t);  // false once it has ended

  const TimeState& time_;
  std::vector<Tween> tweens_;
  // Ids of the tweens added per target (by the target's serial), for KillTarget.
  std::unordered_map<uint64_t, std::vector<uint64_t>> byTarget_;
  uint64_t nextId_ = 1;
};

}  // namespace engine
