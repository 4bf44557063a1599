#pragma once
// ALSA prints its own lines on standard error while SDL probes for a sound card (eight of them on a machine
// without one). They are caught here instead: counted, the last one kept, and told in one line of our log.
#include <cstddef>
#include <string>

namespace window {

class AlsaMessages {
 public:
  // Catches ALSA's messages from now on, for the rest of the process (idempotent).
  static void Catch();
  // What was caught since the last Take: the count and the last message (empty when none), then forgets them.
  struct Caught {
    std::size_t count = 0;
    std::string last;
  };
  static Caught Take();
};

}  // namespace window
