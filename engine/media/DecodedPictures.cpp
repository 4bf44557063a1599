/*
 * Counts decoded picture bytes in one atomic total, which TryReserve raises only within the bound.
 */
#include "engine/media/DecodedPictures.h"

#include <atomic>

namespace engine::decoded_pictures {
namespace {
std::atomic<std::size_t> maxBytes{kDefaultMaxBytes};
std::atomic<std::size_t> heldBytes{0};
}  // namespace

void SetMaxBytes(std::size_t bytes) { maxBytes.store(bytes); }
std::size_t MaxBytes() { return maxBytes.load(); }
std::size_t HeldBytes() { return heldBytes.load(); }

bool TryReserve(std::size_t bytes) {
  std::size_t held = heldBytes.load();
  // A failed exchange reloads `held`, so the check runs again on the current total.
  do {
    // With a bound of 100 and 70 held, 40 more is refused because 70 > 60.
    if (bytes > maxBytes.load() || held > maxBytes.load() - bytes) return false;
  } while (!heldBytes.compare_exchange_weak(held, held + bytes));
  return true;
}

void Add(std::size_t bytes) { heldBytes.fetch_add(bytes); }
void Release(std::size_t bytes) { heldBytes.fetch_sub(bytes); }

}  // namespace engine::decoded_pictures
