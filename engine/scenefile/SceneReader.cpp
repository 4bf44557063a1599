// Reading scene files and expanding the pieces they place into one object tree.
#include <algorithm>
#include <cerrno>
#include <iterator>
#include <map>
#include <system_error>

#include "engine/core/FileRead.h"
#include "engine/json/Json.h"
#include "engine/scenefile/SceneStages.h"

namespace engine::scenefile {

namespace fs = std::filesystem;

// Turns a scene file into a checked plan: the text is read under a size limit, parsed, expanded
// into a tree of nodes and handed to CheckScene. Expansion is a recursion in which a list sends
// each entry on as a plain object, a placed piece or an include, and these call back into the list
// for what they hold. Path, "./" base, file and depth travel down as arguments, while the stack of
// open pieces, the object count and the failure flag are shared by the whole expansion. The first
// structural fault ends it, and the value check then does not run. Parsed files stay in a map,
// which several reads can share.
std::optional<std::string> ReadLimited(const fs::path& file, std::uintmax_t limit, std::string& error) {
  FileReadResult r = ReadBoundedFile(file, static_cast<size_t>(limit));
  switch (r.failure) {
    case FileReadFailure::None: break;
    case FileReadFailure::Missing:
    case FileReadFailure::Folder:
    case FileReadFailure::NotRegular: error = "no such file"; break;
    case FileReadFailure::TooLarge: error = "larger than " + std::to_string(limit) + " bytes"; break;
    case FileReadFailure::CannotOpen:
      error = r.error == ENOTDIR ? "no such file" : "cannot be read";  // a path part that is a file
      break;
    case FileReadFailure::ReadFailed: error = "cannot be read"; break;
  }
  // Load treats an empty result as the failure, and only then uses `error`.
  return std::move(r.bytes);
}

// Works on the path text alone, so the file need not exist. For the folder "data/scenes", the file
// "data/scenes/prefabs/Next.json" becomes "scenes/prefabs/Next.json"; a file outside the folder
// keeps its full path. The result is also the key for parsed files and for finding pieces that
// place themselves, so one file must give one name.
std::string DisplayName(const fs::path& file, const fs::path& scenesFolder) {
  const fs::path folder = scenesFolder.lexically_normal();
  const fs::path relative = file.lexically_normal().lexically_relative(folder);
  if (relative.empty() || *relative.begin() == "..") return file.string();
  // A folder written with a trailing slash has no last name part, so "data/scenes/" takes "scenes"
  // from its parent path.
  const fs::path shown = folder.has_filename() ? folder.filename() : folder.parent_path().filename();
  return (shown / relative).string();
}

bool SafeName(const std::string& name, bool nested) {
  if (name.empty() || name.size() > 128) return false;
  // Starting as if a slash had just been read refuses a leading one by the same test that refuses
  // "a//b"; the last line refuses "a/". Dots are not in the accepted set, so a name cannot contain
  // "..".
  char previous = '/';
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (c == '/' && (!nested || previous == '/')) return false;
    if (!plain && c != '/') return false;
    previous = c;
  }
  return previous != '/';
}

std::string ResolvePath(const std::string& path, const std::string& base) {
  if (path == ".") return base;
  // Only a leading "./" counts. With base "Wolf", "./Head" gives "Wolf/Head" and "./" gives
  // "Wolf"; with an empty base, "./Head" gives "Head".
  if (path.rfind("./", 0) != 0) return path;
  const std::string rest = path.substr(2);
  if (rest.empty()) return base;
  return base.empty() ? rest : base + "/" + rest;
}

namespace {

// The object's members but "children" (those become nodes of their own), in the order erasing that key from
// a copy leaves them (the last member takes its place), without copying the children on the way.
boost::json::object WithoutChildren(const boost::json::object& obj) {
  const auto children = obj.find("children");
  if (children == obj.end()) return obj;
  boost::json::object desc;
  desc.reserve(obj.size() - 1);
  const auto last = std::prev(obj.end());
  // For the members a, children, b, c the loop writes a, then c in the place of children, then b,
  // and stops before the last. When "children" is itself last, it is simply not reached.
  for (auto it = obj.begin(); it != last; ++it) {
    const auto& member = it == children ? *last : *it;
    desc.emplace(member.key(), member.value());
  }
  return desc;
}

// Serves one expansion of one plan: the failure flag is never cleared, and the object count grows
// in the plan itself.
class Expander {
 public:
  Expander(const fs::path& scenesFolder, ScenePlan& plan, std::vector<std::string>& errors, ReadShared* shared)
      : folder_(scenesFolder), plan_(plan), limits_(plan.limits), errors_(errors),
        files_(shared ? shared->files : ownFiles_) {}

  bool Scene(const fs::path& file) {
    const std::string shown = DisplayName(file, folder_);
    const boost::json::array* objects = Load(file, shown, true);
    if (!objects) return false;
    // The scene stays at the bottom of the stack for the whole expansion, so it counts as one
    // entry when the nesting of pieces is measured.
    stack_.push_back(shown);
    List(*objects, "", "", shown, 1, plan_.roots);
    return !failed_;
  }

  // Wraps the name in a one-entry list, so the piece passes through the same placement code as one
  // written in a scene. The stack starts empty here, and the plan's file name must already be set
  // for messages.
  bool Standalone(const std::string& name) {
    boost::json::array list;
    list.push_back(boost::json::object{{"prefab", name}});
    List(list, "", "", plan_.file, 1, plan_.roots);
    return !failed_;
  }

 private:
  void Fail(const std::string& file, const std::string& path, const std::string& message) {
    if (failed_) return;  // the first structural fault is the one worth reading
    failed_ = true;
    errors_.push_back(file + ": " + (path.empty() ? "" : path + ": ") + message);
  }

  // The file's "objects" list; parsed once per read, as pieces are placed many times.
  const boost::json::array* Load(const fs::path& file, const std::string& shown, bool isScene) {
    // The contents are checked again on a cache hit, because a file without faults as a scene may
    // still be refused as a piece: only a scene may have a "name" beside its "objects".
    auto cached = files_.find(shown);
    if (cached == files_.end()) {
      std::string error;
      const auto text = ReadLimited(file, limits_.maxFileBytes, error);
      if (!text) {
        Fail(shown, "", error);
        return nullptr;
      }
      json::ParseFailure failure;
      // Deep enough for every object level the limits allow, with room for components and listeners.
      auto value = json::Parse(*text, failure, limits_.maxDepth * 2 + 16);
      if (!value) {
        Fail(shown, "", "invalid JSON at line " + std::to_string(failure.line) + ", column " +
                            std::to_string(failure.column) + ": " + failure.reason);
        return nullptr;
      }
      // Callers hold pointers into this value while nested pieces add more files. That works
      // because inserting into a std::map does not move its existing entries; a container that
      // relocates them would leave those pointers dangling.
      cached = files_.emplace(shown, std::move(*value)).first;
    }
    const boost::json::value& root = cached->second;
    if (!root.is_object()) {
      Fail(shown, "", "expected an object with an \"objects\" list");
      return nullptr;
    }
    for (const auto& member : root.get_object()) {
      const bool known = member.key() == "objects" || (isScene && member.key() == "name");
      if (!known) {
        Fail(shown, "", "unknown key '" + std::string(member.key()) + "'");
        return nullptr;
      }
    }
    if (const auto* name = root.get_object().if_contains("name")) {
      // Only a scene gets this far with a "name", so the comparison is with the stem of the
      // scene's own file.
      if (!name->is_string() || name->get_string() != plan_.name) {
        Fail(shown, "", "its \"name\" must be its file name, '" + plan_.name + "'");
        return nullptr;
      }
    }
    const auto* objects = root.get_object().if_contains("objects");
    if (!objects || !objects->is_array()) {
      Fail(shown, "", "expected an \"objects\" list");
      return nullptr;
    }
    return &objects->get_array();
  }

  void List(const boost::json::array& list, const std::string& parentPath, const std::string& base,
            const std::string& file, size_t depth, std::vector<PlanNode>& out) {
    for (const auto& entry : list) {
      // The calls below return nothing, so the flag is what stops the remaining entries once one
      // has failed.
      if (failed_) return;
      if (!entry.is_object()) return Fail(file, parentPath, "expected an object in the list");
      const auto& obj = entry.get_object();
      // An entry with both "prefab" and "include" goes to Place, which refuses the second key as
      // unknown.
      if (obj.contains("prefab")) Place(obj, parentPath, base, file, depth, out);
      else if (obj.contains("include")) Include(obj, parentPath, file, depth, out);
      else Object(obj, parentPath, base, file, depth, false, out);
    }
  }

  // `children`, when given, stands for the object's own "children" (a placed piece's, left in its file).
  void Object(const boost::json::object& obj, const std::string& parentPath, const std::string& base,
              const std::string& file, size_t depth, bool pieceRoot, std::vector<PlanNode>& out,
              const boost::json::value* children = nullptr) {
    const auto* name = obj.if_contains("name");
    if (!name || !name->is_string()) return Fail(file, parentPath, "an object without a \"name\" text");
    const std::string n(name->get_string());
    // "." would read as the "./" of piece-relative paths.
    if (n.empty() || n.size() > 128 || n.find('/') != std::string::npos || n == "." || n == "..")
      return Fail(file, parentPath, "object name '" + n + "' must be 1 to 128 characters without '/', not . or ..");
    const std::string path = parentPath.empty() ? n : parentPath + "/" + n;
    if (depth > limits_.maxDepth)
      return Fail(file, path, "objects nested deeper than " + std::to_string(limits_.maxDepth) + " levels");
    // Counts over the whole plan, so a piece of 10 objects placed three times adds 30.
    if (++plan_.objectCount > limits_.maxObjects)
      return Fail(file, path, "more than " + std::to_string(limits_.maxObjects) + " objects in the scene");

    PlanNode node;
    node.name = n;
    node.path = path;
    // A piece's root is its own base, and its children inherit it, so "./" paths inside the piece
    // keep working wherever it is placed and whatever name it is given.
    node.base = pieceRoot ? path : base;
    node.file = file;
    node.desc = WithoutChildren(obj);
    // A piece's root arrives with a null in place of its children. The pointer given by Place must
    // win, or that null would be refused as not being a list.
    if (!children) children = obj.if_contains("children");
    if (children) {
      if (!children->is_array()) return Fail(file, path, "\"children\" must be a list");
      List(children->get_array(), path, node.base, file, depth + 1, node.children);
    }
    // Added only after its children are complete. Place relies on the new node being the last one
    // in `out`.
    out.push_back(std::move(node));
  }

  // One object from scenes/prefabs/, with the placement's overrides.
  void Place(const boost::json::object& placement, const std::string& parentPath, const std::string& base,
             const std::string& file, size_t depth, std::vector<PlanNode>& out) {
    // "components" is not accepted here; a placement changes component fields through "set".
    static constexpr const char* kKeys[] = {"prefab",   "name",  "tag", "active", "position",
                                            "rotation", "scale", "set", "children"};
    for (const auto& member : placement)
      if (std::find(std::begin(kKeys), std::end(kKeys), member.key()) == std::end(kKeys))
        return Fail(file, parentPath, "unknown key '" + std::string(member.key()) + "' in a prefab placement");
    std::string shown;
    // Must come before the file is loaded: it makes sure the value is a string, which the
    // get_string() below needs, and that the piece is not already open.
    if (!Piece(placement.at("prefab"), "prefab", parentPath, file, &shown)) return;
    const boost::json::array* objects =
        Load(folder_ / "prefabs" / (std::string(placement.at("prefab").get_string()) + ".json"), shown, false);
    if (!objects) return;
    if (objects->size() != 1 || !(*objects)[0].is_object())
      return Fail(shown, "", "a prefab holds exactly one object (use \"include\" for several)");
    // The piece's root with its overrides; its children stay in the parsed file (a null stands in their
    // place, so the members keep the order they have when "children" is taken out).
    const boost::json::object& piece = (*objects)[0].get_object();
    const boost::json::value* pieceChildren = piece.if_contains("children");
    // Overrides go into this copy, never into the parsed file, which other placements of the same
    // piece read again.
    boost::json::object root;
    root.reserve(piece.size());
    for (const auto& member : piece)
      root.emplace(member.key(), member.key() == "children" ? boost::json::value() : member.value());
    // Each override replaces the whole value, so a new "position" does not keep single coordinates
    // of the old one. A key the placement leaves out keeps the piece's value.
    for (const char* key : {"name", "tag", "active", "position", "rotation", "scale"})
      if (const auto* v = placement.if_contains(key)) root[key] = *v;
    if (const auto* set = placement.if_contains("set")) {
      if (!set->is_object()) return Fail(file, parentPath, "\"set\" must map component types to fields");
      for (const auto& [type, fields] : set->get_object()) {
        if (!fields.is_object()) return Fail(file, parentPath, "\"set\" of " + std::string(type) + " must be an object");
        boost::json::object* target = nullptr;
        if (auto* comps = root.if_contains("components"); comps && comps->is_array())
          for (auto& c : comps->get_array())
            if (const auto* t = c.is_object() ? c.get_object().if_contains("type") : nullptr;
                t && t->is_string() && t->get_string() == type) {
              target = &c.get_object();
              break;
            }
        if (!target)
          return Fail(file, parentPath, "prefab '" + shown + "' has no " + std::string(type) + " to set");
        // A field the piece does not mention is added. Whether the component knows it is decided
        // later by the value check.
        for (const auto& [key, value] : fields.get_object()) (*target)[key] = value;
      }
    }
    // The piece is on the stack only while its own content is expanded, so siblings may place it
    // again and only true nesting counts. Depth is passed on unchanged, as the piece's root takes
    // the place of the placement.
    stack_.push_back(shown);
    Object(root, parentPath, "", shown, depth, true, out, pieceChildren);
    stack_.pop_back();
    // Children added by the placement are written in the placing file and read as such.
    if (const auto* more = placement.if_contains("children"); more && !failed_) {
      if (!more->is_array()) return Fail(file, parentPath, "\"children\" must be a list");
      // Valid because Object has succeeded and appended its node last. The list below adds to this
      // node's children, not to `out`, so the reference holds. The base is the placing file's, so
      // "./" in these children does not mean the placed piece.
      PlanNode& placed = out.back();
      List(more->get_array(), placed.path, base, file, depth + 1, placed.children);
    }
  }

  void Include(const boost::json::object& inclusion, const std::string& parentPath, const std::string& file,
               size_t depth, std::vector<PlanNode>& out) {
    if (inclusion.size() != 1) return Fail(file, parentPath, "an include takes only the \"include\" key");
    std::string shown;
    if (!Piece(inclusion.at("include"), "include", parentPath, file, &shown)) return;
    const boost::json::array* objects =
        Load(folder_ / "prefabs" / (std::string(inclusion.at("include").get_string()) + ".json"), shown, false);
    if (!objects) return;
    stack_.push_back(shown);
    // The parent's path becomes the base, so "./" in an included file means the object it is
    // inserted under, or the scene root when there is none. The depth stays the same, since an
    // include adds no object of its own.
    List(*objects, parentPath, parentPath, shown, depth, out);
    stack_.pop_back();
  }

  // Checks a piece's name, its nesting and that it does not place itself.
  bool Piece(const boost::json::value& name, const char* key, const std::string& parentPath, const std::string& file,
             std::string* shown) {
    if (!name.is_string() || !SafeName(std::string(name.get_string()), true)) {
      Fail(file, parentPath, std::string("\"") + key + "\" names a file under prefabs/ (letters, digits, _ and -)");
      return false;
    }
    *shown = DisplayName(folder_ / "prefabs" / (std::string(name.get_string()) + ".json"), folder_);
    // Tested before the file is expanded, so a loop is reported by name instead of running on
    // until the nesting limit.
    if (std::find(stack_.begin(), stack_.end(), *shown) != stack_.end()) {
      Fail(file, parentPath, "'" + *shown + "' places itself");
      return false;
    }
    // The stack holds the scene and the open pieces. With the default limit of 8, a scene and
    // eight pieces make nine entries, and the next piece is refused.
    if (stack_.size() > limits_.maxPrefabNesting) {
      Fail(file, parentPath, "pieces nested deeper than " + std::to_string(limits_.maxPrefabNesting) + " levels");
      return false;
    }
    return true;
  }

  fs::path folder_;
  ScenePlan& plan_;
  const Limits& limits_;
  std::vector<std::string>& errors_;
  std::map<std::string, boost::json::value> ownFiles_;
  std::map<std::string, boost::json::value>& files_;  // parsed once per reading (one scene, or a build list)
  std::vector<std::string> stack_;  // the scene and the pieces being expanded
  bool failed_ = false;
};

}  // namespace

bool ExpandScene(const fs::path& file, const fs::path& scenesFolder, ScenePlan& plan, std::vector<std::string>& errors,
                 ReadShared* shared) {
  return Expander(scenesFolder, plan, errors, shared).Scene(file);
}

// The plan must already hold its folder, file and limits, as RequirePiece sets them; nothing is
// derived from the name here.
bool ExpandPiece(const std::string& name, ScenePlan& plan, std::vector<std::string>& errors, ReadShared* shared) {
  return Expander(plan.folder, plan, errors, shared).Standalone(name);
}

namespace {

// The plan is handed over only after both stages succeed, so on any failure the result has
// messages and a null plan, and ok() is false.
SceneFileResult Read(const fs::path& file, const fs::path& scenesFolder, std::shared_ptr<const Registry> registry,
                     const Limits& limits, ReadShared* shared) {
  SceneFileResult result;
  auto plan = std::make_shared<ScenePlan>();
  plan->name = file.stem().string();
  plan->file = DisplayName(file, scenesFolder);
  plan->registry = std::move(registry);
  plan->limits = limits;
  plan->folder = scenesFolder;
  // Tests the plan's pointer, because the parameter has been moved from. It has to come before the
  // check, which dereferences the registry.
  if (!plan->registry) {
    result.errors.push_back(plan->file + ": no component registry");
    return result;
  }
  if (!ExpandScene(file, scenesFolder, *plan, result.errors, shared)) return result;
  if (!CheckScene(*plan, result.errors, shared)) return result;
  result.plan = std::move(plan);
  return result;
}

}  // namespace

// With no shared state, parsed files last for this call only, and each asset reference asks
// Resources anew.
SceneFileResult ReadSceneFile(const fs::path& file, const fs::path& scenesFolder, std::shared_ptr<const Registry> registry,
                              const Limits& limits) {
  return Read(file, scenesFolder, std::move(registry), limits, nullptr);
}

// Scenes read with the same `shared` reuse parsed files, asset answers and checked pieces. Its
// keys do not include the registry, limits or folder, so those must be the same in every call that
// shares it.
SceneFileResult ReadSceneFile(const fs::path& file, const fs::path& scenesFolder, std::shared_ptr<const Registry> registry,
                              const Limits& limits, ReadShared& shared) {
  return Read(file, scenesFolder, std::move(registry), limits, &shared);
}

}  // namespace engine::scenefile
