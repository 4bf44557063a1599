#include "fuzz/support/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace fuzz {
namespace fs = std::filesystem;

namespace {

// In memory where the machine has it: the readers that take files flush them to disk, which would bound the
// executions per second by the disk.
fs::path TempBase() {
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}

fs::path MakeTempFolder(const char* what) {
  std::string pattern = (TempBase() / (std::string("storybook-fuzz-") + what + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// Folders removed at exit; the engine itself is kept reachable and never destroyed, so nothing it holds
// runs after the statics it uses are gone.
struct Folders {
  fs::path data;
  fs::path scratch;
  ~Folders() {
    std::error_code ec;
    if (!data.empty()) fs::remove_all(data, ec);
    if (!scratch.empty()) fs::remove_all(scratch, ec);
  }
};
Folders folders;
engine::Engine* theEngine = nullptr;

}  // namespace

void QuietLog() {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  engine::Debug::SetEnabled(true);
  engine::Debug::SetOutput(sink);
}

engine::Engine& FuzzEngine() {
  if (!theEngine) {
    folders.data = MakeTempFolder("data");
    engine::EngineOptions options;
    options.clock = engine::EngineOptions::ClockKind::Virtual;
    options.dataFolder = folders.data;
    options.seed = 12345;
    theEngine = new engine::Engine(std::move(options));
  }
  return *theEngine;
}

void StepFrames(int frames) {
  engine::Engine& e = FuzzEngine();
  for (int i = 0; i < frames; ++i) e.Step();
}

const fs::path& ScratchFolder() {
  if (folders.scratch.empty()) folders.scratch = MakeTempFolder("scratch");
  return folders.scratch;
}

void ClearScratchFolder() {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(ScratchFolder(), ec)) fs::remove_all(entry.path(), ec);
}

fs::path WriteScratchFile(std::string_view name, std::string_view bytes) {
  fs::path file = ScratchFolder() / name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write the scratch file " + file.string());
  return file;
}

}  // namespace fuzz
