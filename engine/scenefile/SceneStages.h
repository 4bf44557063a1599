#pragma once
// The loader's stages, one file each: reading and expanding files, checking, building.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/scenefile/ScenePlan.h"

namespace engine::scenefile {

// The file's text, or nothing with `error` set (missing, unreadable, larger than `limit` bytes).
std::optional<std::string> ReadLimited(const std::filesystem::path& file, std::uintmax_t limit, std::string& error);
// A file's name as messages show it: under the scenes folder's own name ("scenes/prefabs/NextButton.json").
std::string DisplayName(const std::filesystem::path& file, const std::filesystem::path& scenesFolder);
// Letters, digits, '_' and '-' (and '/' between such parts when `nested`).
bool SafeName(const std::string& name, bool nested);

// Fills plan.roots from the file, prefabs and includes expanded; false with errors on structural faults.
bool ExpandScene(const std::filesystem::path& file, const std::filesystem::path& scenesFolder, ScenePlan& plan,
                 std::vector<std::string>& errors);
// Fills plan.roots with the one object of scenes/prefabs/<name>.json, as if placed at the root.
bool ExpandPiece(const std::string& name, ScenePlan& plan, std::vector<std::string>& errors);
// Checks every object, component, field, listener, reference and asset; records the assets to load.
bool CheckScene(ScenePlan& plan, std::vector<std::string>& errors);

}  // namespace engine::scenefile
