#pragma once
// Parts of the program built as modules, loaded on first use so that a run that never needs them never maps
// their libraries (a headless run draws nothing and plays no clip). A module is looked for next to the
// program, then in the installed module folder beside it, then, for a program inside the build tree, in the
// build tree's.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Where a module of `fileName` is looked for, in order.
std::vector<std::filesystem::path> ModuleCandidates(const std::string& fileName);

// The address of `symbol` in the module `fileName`, loaded once per process and kept; null, with what went
// wrong in `error` (every place tried), when it cannot be loaded or lacks the symbol. Safe from any thread.
void* ModuleSymbol(const std::string& fileName, const char* symbol, std::string* error);

}  // namespace engine
