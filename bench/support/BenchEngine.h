#pragma once
// The engine every benchmark runs on: the virtual clock (a fixed 1/60 s frame), a fixed seed, and a data
// folder of its own under the system's temporary folder.
#include <filesystem>
#include <string>

#include "engine/Engine.h"

namespace bench_support {

inline engine::EngineOptions BenchEngineOptions(const std::string& folderName) {
  engine::EngineOptions o;
  o.clock = engine::EngineOptions::ClockKind::Virtual;
  o.dataFolder = std::filesystem::temp_directory_path() / folderName;
  o.seed = 1;
  return o;
}

}  // namespace bench_support
