// The build list: assets/scenes/index.json names the scenes in build order.
#include <set>

#include "engine/json/Json.h"
#include "engine/scenefile/SceneStages.h"

namespace engine::scenefile {

namespace fs = std::filesystem;

namespace {

// The scene names in order, or nothing with the faults in `errors`.
std::optional<std::vector<std::string>> ReadIndex(const fs::path& scenesFolder, const Limits& limits,
                                                  std::vector<std::string>& errors) {
  const fs::path file = scenesFolder / "index.json";
  // Each message added below starts with this name, so a fault can be traced to the index file
  // once the scene files have added theirs to the same list.
  const std::string shown = DisplayName(file, scenesFolder);
  std::string error;
  const auto text = ReadLimited(file, limits.maxFileBytes, error);
  if (!text) {
    errors.push_back(shown + ": " + error);
    return std::nullopt;
  }
  json::ParseFailure failure;
  const auto value = json::Parse(*text, failure);
  if (!value) {
    errors.push_back(shown + ": invalid JSON at line " + std::to_string(failure.line) + ", column " +
                     std::to_string(failure.column) + ": " + failure.reason);
    return std::nullopt;
  }
  const auto* scenes = value->is_object() ? value->get_object().if_contains("scenes") : nullptr;
  // The order of these tests matters: a non-null scenes pointer proves that the value is an
  // object, which makes get_object() valid in the last test. Requiring exactly one key turns a
  // stray or misspelled extra key into an error instead of ignoring it.
  if (!scenes || !scenes->is_array() || value->get_object().size() != 1) {
    errors.push_back(shown + ": expected {\"scenes\": [names in build order]}");
    return std::nullopt;
  }
  if (scenes->get_array().size() > limits.maxScenes) {
    errors.push_back(shown + ": more than " + std::to_string(limits.maxScenes) + " scenes");
    return std::nullopt;
  }
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const auto& s : scenes->get_array()) {
    const std::string name = s.is_string() ? std::string(s.get_string()) : std::string();
    if (!SafeName(name, false)) {
      // The number shown is the entry's zero-based position, because the loop adds one name per
      // entry: a bad second entry is reported as scene 1.
      errors.push_back(shown + ": scene " + std::to_string(names.size()) +
                       " must be named with letters, digits, _ and - (its file is <name>.json)");
    } else if (!seen.insert(name).second) {
      errors.push_back(shown + ": scene '" + name + "' is listed twice");
    }
    // Rejected names are added too, to keep that count in step with the file. They never reach the
    // caller, since an error discards the whole list.
    names.push_back(name);
  }
  // Relies on the caller passing an empty error list; a fault already in it would make a good
  // index fail.
  if (!errors.empty()) return std::nullopt;
  return names;
}

}  // namespace

BuildListResult LoadBuildList(const fs::path& scenesFolder, std::shared_ptr<const Registry> registry,
                              LoadOptions options) {
  BuildListResult result;
  const auto names = ReadIndex(scenesFolder, options.limits, result.errors);
  if (!names) return result;
  std::vector<SceneDefinition> scenes;
  std::vector<std::shared_ptr<const ScenePlan>> plans;
  ReadShared shared;  // the page parts most scenes place, read and checked once
  for (const auto& name : *names) {
    SceneFileResult scene = ReadSceneFile(scenesFolder / (name + ".json"), scenesFolder, registry, options.limits, shared);
    // Every scene is read, so one run shows every fault.
    result.errors.insert(result.errors.end(), scene.errors.begin(), scene.errors.end());
    if (scene.ok()) {
      // Must come before the next line, which moves the plan out of the result.
      scenes.push_back(MakeSceneDefinition(scene.plan, options));
      plans.push_back(std::move(scene.plan));
    }
  }
  // All or nothing: a scene that failed to read was skipped above, so later ones have moved up. If
  // the second of three fails, the third sits at position 1 instead of 2, and build indices would
  // name the wrong scene.
  if (result.errors.empty()) {
    result.scenes = std::move(scenes);
    result.plans = std::move(plans);
  }
  return result;
}

}  // namespace engine::scenefile
