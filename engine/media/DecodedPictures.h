#pragma once
// One bound on the decoded bytes of the pictures decoded from outside data (downloads and the caches
// kept of them) held at once, whatever holds them: each decoded picture's pixel memory counts from its
// decoding until the last copy goes. A decoding that would pass the bound is refused with a log line;
// the app's own pictures (assets) are not counted. Safe from any thread.
#include <cstddef>

namespace engine::decoded_pictures {

inline constexpr std::size_t kDefaultMaxBytes = std::size_t{256} << 20;

void SetMaxBytes(std::size_t bytes);
std::size_t MaxBytes();
std::size_t HeldBytes();

// Counts `bytes` when they fit under the bound; false, and nothing counted, when not.
bool TryReserve(std::size_t bytes);
// Counts `bytes` whether they fit or not (a copy of a counted picture).
void Add(std::size_t bytes);
void Release(std::size_t bytes);

}  // namespace engine::decoded_pictures
