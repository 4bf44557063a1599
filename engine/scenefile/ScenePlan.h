#pragma once
// A scene file after reading: placed pieces expanded into one object tree, every value checked.
#include <boost/json/object.hpp>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/scenefile/Registry.h"
#include "engine/scenefile/SceneFile.h"

namespace engine::scenefile {

struct PlanNode {
  std::string name;
  std::string path;  // from the scene root
  std::string base;  // what "./" means here: the innermost placed piece's path ("" in the scene itself)
  std::string file;  // where it is written, for messages
  boost::json::object desc;  // its description, overrides merged, children taken out
  std::vector<PlanNode> children;
};

class ScenePlan {
 public:
  std::string name;
  std::string file;
  std::vector<PlanNode> roots;
  std::set<std::pair<AssetKind, std::string>> assets;  // loaded before the first object is made
  size_t objectCount = 0;
  std::shared_ptr<const Registry> registry;
  Limits limits;
  std::filesystem::path folder;  // the scenes folder, which holds prefabs/
  // Pieces that fields instantiate at run time, checked with this plan, by prefab name.
  std::map<std::string, std::shared_ptr<const ScenePlan>> pieces;
  // The pieces whose check led here, outermost first: a piece may not instantiate itself.
  std::vector<std::string> pieceChain;
};

// "./x" relative to `base`, anything else from the scene root.
std::string ResolvePath(const std::string& path, const std::string& base);

}  // namespace engine::scenefile
