#pragma once
// The start's next scene decoded ahead: the assets of the scene after the start scene (in build order;
// for the app, the start menu after the splash), in the time before the next frame that the player would
// otherwise sleep, one asset at a time and only while the longest decoding so far still fits, so no frame
// starts late for it. That scene then builds without decoding its pictures and sounds in its own frame.
// Once a scene after the start is built, nothing more is decoded ahead (an idle menu stays idle).
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace engine::scenefile {
class ScenePlan;
}

namespace storybook {

class IdlePrefetch {
 public:
  using Plans = std::vector<std::shared_ptr<const engine::scenefile::ScenePlan>>;
  explicit IdlePrefetch(Plans plans);
  ~IdlePrefetch();  // what was decoded and not used is dropped
  IdlePrefetch(const IdlePrefetch&) = delete;
  IdlePrefetch& operator=(const IdlePrefetch&) = delete;

  // Spends the time until `deadline` (the next frame's start) less a decoding's length.
  void Use(std::chrono::steady_clock::time_point deadline);

 private:
  Plans plans_;
  bool aimed_ = false;
  std::optional<std::chrono::steady_clock::duration> longest_;
};

}  // namespace storybook
