#include "engine/core/Modules.h"

#include <dlfcn.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path();
}

struct Loaded {
  void* handle = nullptr;
  std::string error;
};

std::mutex& LoadMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

std::vector<std::filesystem::path> ModuleCandidates(const std::string& fileName) {
  std::vector<std::filesystem::path> out;
  const std::filesystem::path program = ProgramFolder();
  if (!program.empty()) {
    out.push_back(program / fileName);
    out.push_back((program / STORYBOOK_INSTALLED_MODULES / fileName).lexically_normal());
  }
  // The build tree's only for a program inside it (tests, benchmarks): an installed or copied program never
  // reaches into a build tree.
  const std::filesystem::path tree = std::filesystem::path(STORYBOOK_BUILD_TREE).lexically_normal();
  const auto [end, rest] = std::mismatch(tree.begin(), tree.end(), program.begin(), program.end());
  if (!program.empty() && end == tree.end()) out.push_back(std::filesystem::path(STORYBOOK_BUILD_MODULES) / fileName);
  return out;
}

void* ModuleSymbol(const std::string& fileName, const char* symbol, std::string* error) {
  // Tried once: a module that failed to load fails the same way every time after.
  static std::map<std::string, Loaded> modules;
  std::lock_guard lock(LoadMutex());
  auto [it, fresh] = modules.try_emplace(fileName);
  Loaded& loaded = it->second;
  if (fresh) {
    for (const std::filesystem::path& candidate : ModuleCandidates(fileName)) {
      std::error_code ec;
      if (!std::filesystem::is_regular_file(candidate, ec)) {
        loaded.error += (loaded.error.empty() ? "" : "; ") + candidate.string() + ": not there";
        continue;
      }
      // Every symbol bound now: a module that does not fit this program fails here, not in the middle of a frame.
      loaded.handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (loaded.handle) break;
      const char* why = dlerror();
      loaded.error += (loaded.error.empty() ? "" : "; ") + std::string(why ? why : candidate.string() + ": cannot load");
    }
  }
  if (!loaded.handle) {
    if (error) *error = "cannot load " + fileName + " (" + loaded.error + ")";
    return nullptr;
  }
  dlerror();
  void* address = dlsym(loaded.handle, symbol);
  if (!address && error) *error = fileName + " has no " + symbol;
  return address;
}

}  // namespace engine
