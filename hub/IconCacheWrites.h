#pragma once
// Downloaded icons are encoded and written to their cache files once every icon download in flight beside
// them has shown: a list's icons arrive in a burst, and encoding each as it comes takes the core the rest
// are being decoded on. Main thread only.
//
// A download holds a Hold while it runs and queues its write with Add; the queued writes start on workers
// when the last Hold goes (the download shown, failed or stopped), or at once when kMaxWaiting are queued,
// which bounds the pictures kept for them. A download that hangs delays the burst's writes until its
// time-out; the pictures show regardless.
#include <cstddef>
#include <filesystem>
#include <memory>

#include "hub/ListEntry.h"

namespace engine {
class Texture;
}  // namespace engine

namespace velmora {

class IconCacheWrites {
 public:
  static constexpr size_t kMaxWaiting = 256;

  class Hold {
   public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
  };

  // Encodes `texture` in `format` and writes it atomically to `file`, once no Hold is left.
  static void Add(std::shared_ptr<const engine::Texture> texture, std::filesystem::path file, IconFormat format);
  // Writes queued and not yet started.
  static size_t Waiting();
};

}  // namespace velmora
