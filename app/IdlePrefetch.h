#pragma once
// The assets of the scene after the active one (in build order) decoded ahead, in the time before the next
// frame that the player would otherwise sleep: one asset at a time, and only while the longest decoding
// so far still fits, so no frame starts late for it. A page turn or the start menu then builds without
// decoding its pictures and sounds in its own frame.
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
  int aimedAfter_ = -2;  // the active scene's build index the aim was taken from
  std::optional<std::chrono::steady_clock::duration> longest_;
};

}  // namespace storybook
