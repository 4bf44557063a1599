#pragma once
// Scene files: JSON descriptions of a scene's objects, read, expanded and checked in full before anything is
// built, so a faulty file is refused with its file and object path instead of giving half a scene.
//
//   { "objects": [
//       { "name": "Wolf", "tag": "Untagged", "active": true,
//         "position": [1, -0.5, 0], "rotation": 15, "scale": [1, 1, 1],
//         "components": [
//           { "type": "SpriteRenderer", "sprite": "Texture/page06/wolf", "sortingOrder": 4 },
//           { "type": "BoxCollider2D", "size": [2, 3], "enabled": false },
//           { "type": "ObjectBehaviourScript", "isButton": true,
//             "myOwnEvent": [ { "target": "GameManager", "component": "GameManager",
//                               "method": "Scene06_MoveWolf", "arg": "Wolf" } ] } ],
//         "children": [ { "name": "Head", "position": [0.2, 1.1, 0] } ] },
//       { "prefab": "NextButton", "name": "NextButton", "position": [7, -4, 0],
//         "set": { "AudioSource": { "clip": "Sound/story/page06" } } },
//       { "include": "PageCommon" } ] }
//
// rotation: degrees about z, or [x, y, z] Euler degrees; scale: a number (uniform) or a vector.
// "prefab" places the one object of scenes/prefabs/<name>.json, with its name, tag, active flag, transform
// and component fields ("set": component type -> fields) overridden and "children" added after its own;
// "include" inserts every object of that
// file at its place. A listener calls `method` of the first `component` of that type on `target` (the
// pseudo-component "GameObject" offers SetActive), with "arg" when the method takes one. Field value forms:
// FieldCodec.h.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scenefile/Registry.h"

namespace engine::scenefile {

struct Limits {
  std::uintmax_t maxFileBytes = 1u << 20;
  size_t maxObjects = 4000;  // per scene, placed pieces included
  size_t maxDepth = 12;      // object nesting
  size_t maxPrefabNesting = 8;
  size_t maxComponents = 32;  // per object
  size_t maxListeners = 64;   // per event
  size_t maxScenes = 256;     // in the build list
};

struct LoadOptions {
  Limits limits;
  // Told, from the frame that builds it, when a scene that checked out cannot be built because one of its
  // assets no longer loads; that scene then stays empty.
  std::function<void(const std::string& error)> onRefused;
};

class ScenePlan;

struct SceneFileResult {
  std::shared_ptr<const ScenePlan> plan;
  std::vector<std::string> errors;  // each "file: object path: what is wrong"
  bool ok() const { return plan != nullptr; }
};

// Reads and checks one scene file; `scenesFolder` holds the prefabs/ folder. The scene's name is the file's
// stem.
SceneFileResult ReadSceneFile(const std::filesystem::path& file, const std::filesystem::path& scenesFolder,
                              std::shared_ptr<const Registry> registry, const Limits& limits = {});

// A build-list entry that builds a checked scene.
SceneDefinition MakeSceneDefinition(std::shared_ptr<const ScenePlan> plan, LoadOptions options = {});

struct BuildListResult {
  std::vector<SceneDefinition> scenes;
  std::vector<std::shared_ptr<const ScenePlan>> plans;  // the scenes' plans, in the same order
  std::vector<std::string> errors;
  bool ok() const { return errors.empty(); }
};

// A scene's assets decoded ahead of its load, one at a time, in time the caller would otherwise spend
// waiting (the player's idle time before its next frame). When that scene is built, it takes them instead
// of decoding them again; any scene build drops what is left, so an asset is never shared by two builds.
// A failed decoding is left to the build, which refuses the scene as before. Main thread only.
class AssetsAhead {
 public:
  // The scene to decode for; what was decoded for another is dropped. Null stops.
  static void Aim(std::shared_ptr<const ScenePlan> plan);
  // Decodes one more asset; false when none is left.
  static bool Step();
};

// Reads the folder's "index.json" ({"scenes": ["Splash", "00", ...]}, in build order; each name is a file
// <name>.json beside it) and every scene it lists. Any error refuses the whole list: `scenes` stays empty.
BuildListResult LoadBuildList(const std::filesystem::path& scenesFolder, std::shared_ptr<const Registry> registry,
                              LoadOptions options = {});

}  // namespace engine::scenefile
