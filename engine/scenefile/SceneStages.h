#pragma once
// The loader's stages, one file each: reading and expanding files, checking, building.
#include <boost/json/value.hpp>
#include <filesystem>
#include <map>
#include <memory>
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

// What the scenes of one build list have in common, worked out once for all of them: the parsed files
// (the shared page parts are placed by nearly every scene), the checked pieces and whether an asset is
// there. Only what read or checked cleanly is kept, so a fault is found and reported as it would be
// without it. One reading of one folder with one registry and one set of limits.
struct ReadShared {
  std::map<std::string, boost::json::value> files;                      // by display name
  std::map<std::string, std::shared_ptr<const ScenePlan>> pieces;       // by piece chain and name
  std::map<std::pair<bool, std::string>, bool> assets;                  // (audio clip?, path) -> found
};

// Fills plan.roots from the file, prefabs and includes expanded; false with errors on structural faults.
bool ExpandScene(const std::filesystem::path& file, const std::filesystem::path& scenesFolder, ScenePlan& plan,
                 std::vector<std::string>& errors, ReadShared* shared = nullptr);
// Fills plan.roots with the one object of scenes/prefabs/<name>.json, as if placed at the root.
bool ExpandPiece(const std::string& name, ScenePlan& plan, std::vector<std::string>& errors,
                 ReadShared* shared = nullptr);
// Checks every object, component, field, listener, reference and asset; records the assets to load.
bool CheckScene(ScenePlan& plan, std::vector<std::string>& errors, ReadShared* shared = nullptr);
// ReadSceneFile, with what the build list's scenes share.
SceneFileResult ReadSceneFile(const std::filesystem::path& file, const std::filesystem::path& scenesFolder,
                              std::shared_ptr<const Registry> registry, const Limits& limits, ReadShared& shared);

}  // namespace engine::scenefile
