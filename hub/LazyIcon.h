#pragma once
// A list entry's icon, shown from the cache or downloaded from the hub host. A routine cannot run on an
// inactive object, so a request made while the entry is hidden waits for the entry's OnEnable. Long lists
// load the first few icons at once and the rest once an entry is ready and scrolled near the screen.
#include <cstdint>
#include <string>

#include "engine/object/Ref.h"
#include "hub/ListEntry.h"

namespace engine {
class Component;
class Image;
}  // namespace engine

namespace velmora {

class LazyIcon {
 public:
  // Entries after this many wait to be reached before their icons load.
  static constexpr int32_t kIconsAtOnce = 5;
  // An entry counts as ready this long after it is made.
  static constexpr float kReadySeconds = 0.7f;
  // World-space horizontal position below which a waiting entry counts as reached.
  static constexpr float kReachX = 2500.0f;

  // Whether entry `index` (1-based) loads its icon now rather than waiting to be reached.
  static bool LoadsNow(int32_t index, bool reach) { return index <= kIconsAtOnce || reach; }
  // Whether a waiting entry is reached in this frame: it is ready and left of kReachX.
  static bool Reached(const engine::Component& entry, int32_t index, bool reach, bool ready);

  // Shows `icon` on `image` from the cache file `fileName`, or downloads it on `entry`; while `entry`'s object
  // is inactive, the request waits for OnEnable.
  void Request(engine::Component& entry, engine::Ref<engine::Image> image, std::string icon, std::string fileName,
               IconFormat format);
  // Call from the entry's OnEnable: sends a request that waited.
  void OnEnable(engine::Component& entry);

 private:
  void Send(engine::Component& entry);

  bool pending_ = false;
  engine::Ref<engine::Image> image_;
  std::string icon_;
  std::string fileName_;
  IconFormat format_ = IconFormat::Png;
};

}  // namespace velmora
