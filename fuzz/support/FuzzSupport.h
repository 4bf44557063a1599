#pragma once
// What the fuzz targets share: the log written (so its formatting runs) but thrown away, one engine per
// process on a virtual clock with its own data folder, and a scratch folder for readers that take a file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace engine {
class Engine;
}

namespace fuzz {

// Sends log lines to /dev/null; call first in every target.
void QuietLog();

// The process's engine, made on first use (its data folder is removed at exit).
engine::Engine& FuzzEngine();
// Runs engine frames until `done` or `maxFrames` have passed.
template <class Pred>
void StepUntil(Pred done, int maxFrames);
void StepFrames(int frames);

// A folder of this process's own, emptied on request and removed at exit.
const std::filesystem::path& ScratchFolder();
void ClearScratchFolder();
// Writes `bytes` to `name` in the scratch folder (replacing it) and returns its path.
std::filesystem::path WriteScratchFile(std::string_view name, std::string_view bytes);

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

template <class Pred>
void StepUntil(Pred done, int maxFrames) {
  for (int i = 0; i < maxFrames && !done(); ++i) StepFrames(1);
}

}  // namespace fuzz
