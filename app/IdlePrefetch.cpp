#include "app/IdlePrefetch.h"

#include <algorithm>
#include <cstddef>

#include "engine/scene/SceneManager.h"
#include "engine/scenefile/SceneFile.h"

namespace storybook {

namespace {
// Before anything was timed: a guess that a small picture fits even in a sanitizer build.
constexpr std::chrono::milliseconds kFirstGuess{8};
// Left over for the wake-up from the sleep that follows.
constexpr std::chrono::microseconds kSlack{500};
}  // namespace

IdlePrefetch::IdlePrefetch(Plans plans) : plans_(std::move(plans)) {}

IdlePrefetch::~IdlePrefetch() { engine::scenefile::AssetsAhead::Aim(nullptr); }

void IdlePrefetch::Use(std::chrono::steady_clock::time_point deadline) {
  using Clock = std::chrono::steady_clock;
  if (!aimed_) {
    // From the frame the start scene is active; the next scene's build then drops whatever is left.
    const int active = engine::SceneManager::GetActiveScene().buildIndex;
    if (active < 0) return;
    aimed_ = true;
    const size_t after = static_cast<size_t>(active) + 1;
    engine::scenefile::AssetsAhead::Aim(after < plans_.size() ? plans_[after] : nullptr);
  }
  while (true) {
    const Clock::time_point start = Clock::now();
    const Clock::duration needed = longest_ ? *longest_ : Clock::duration(kFirstGuess);
    if (start + needed + kSlack > deadline) return;
    const bool more = engine::scenefile::AssetsAhead::Step();
    longest_ = std::max(longest_.value_or(Clock::duration::zero()), Clock::now() - start);
    if (!more) return;
  }
}

}  // namespace storybook
