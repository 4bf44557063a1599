// Checking an expanded scene against the registry: every key, value, reference, listener and asset.
#include <algorithm>
#include <unordered_map>

#include "engine/media/Resources.h"
#include "engine/scenefile/SceneStages.h"

namespace engine::scenefile {

namespace {

// Walks an expanded plan, checks each member of each object by its key, and collects messages
// rather than stopping at the first fault. Paths are indexed before the walk, so a reference may
// name an object that comes later in the file. Field checks receive the checker as their
// CheckContext and ask it for objects, assets, pieces and listeners; node_ and field_ say where
// the walk stands and must be set before a check runs. The plan is also filled here: assets and
// pieces that pass are recorded in it. A piece named by a field gets a plan of its own, expanded
// and checked by the same code.
constexpr size_t kMaxReported = 20;

class Checker final : public CheckContext {
 public:
  Checker(ScenePlan& plan, std::vector<std::string>& errors, ReadShared* shared)
      : plan_(plan), registry_(*plan.registry), errors_(errors), shared_(shared) {}

  bool Run() {
    for (const auto& root : plan_.roots) Index(root);
    for (const auto& root : plan_.roots) Node(root);
    return errors_.size() == before_;
  }

  // Needs node_ set, so it can be called only during the node walk. Messages 1 to 20 are stored as
  // they come, the 21st call stores the notice instead, and later calls find 21 entries and store
  // nothing. Run() still returns false, since it only compares the count with before_.
  void Fail(std::string message) override {
    const size_t reported = errors_.size() - before_;
    if (reported > kMaxReported) return;
    if (reported == kMaxReported) {
      errors_.push_back(plan_.file + ": more faults follow");
      return;
    }
    std::string where = plan_.file + ": " + node_->path;
    if (node_->file != plan_.file) where += " (placed from " + node_->file + ")";
    errors_.push_back(where + ": " + (field_.empty() ? "" : field_ + ": ") + message);
  }

  // The path is resolved against the object being checked, so "./" follows that object's piece.
  // Without a required type, the object only has to exist.
  void RequireObject(const std::string& path, std::optional<std::type_index> required) override {
    const PlanNode* target = Find(path);
    if (!target) return Fail("no object '" + path + "' in the scene");
    if (required && !Carries(*target, *required)) {
      const std::string type = registry_.NameOf(*required);
      Fail("'" + path + "' has no " + (type.empty() ? "component of the type needed" : type));
    }
  }

  void RequireAsset(AssetKind kind, const std::string& path) override {
    const bool found = Present(kind == AssetKind::AudioClip, path);
    if (!found) {
      const char* what = kind == AssetKind::AudioClip ? "audio clip" : "picture";
      return Fail("no " + std::string(what) + " '" + path + "' under " + Resources::root().string());
    }
    // Reached only when the asset was found. The set keeps one entry however many fields name the
    // same asset.
    plan_.assets.emplace(kind, path);
  }

  void RequirePiece(const std::string& name) override {
    if (!SafeName(name, true)) return Fail("a piece names a file under prefabs/ (letters, digits, _ and -)");
    if (plan_.pieces.contains(name)) return;
    const auto& chain = plan_.pieceChain;
    if (std::find(chain.begin(), chain.end(), name) != chain.end())
      return Fail("piece '" + name + "' instantiates itself");
    // The chain holds the pieces already being checked: empty for a scene, [A] inside A, [A, B]
    // inside B. With the default limit of 8, a chain of eight pieces may not start a ninth.
    if (chain.size() >= plan_.limits.maxPrefabNesting)
      return Fail("pieces instantiated by pieces deeper than " + std::to_string(plan_.limits.maxPrefabNesting) +
                  " levels");
    // The same piece under the same chain checks the same way in every scene of the list.
    std::string key;
    for (const std::string& outer : chain) key += outer + "/";
    key += name;
    if (shared_) {
      if (auto known = shared_->pieces.find(key); known != shared_->pieces.end()) {
        plan_.pieces.emplace(name, known->second);
        return;
      }
    }
    // The piece's plan must carry its file, folder, registry, limits and chain before it is
    // expanded, because both stages read them from the plan. The chain includes the piece itself,
    // which is how a later request for it is recognised as a loop.
    auto piece = std::make_shared<ScenePlan>();
    piece->name = name;
    piece->folder = plan_.folder;
    piece->file = DisplayName(plan_.folder / "prefabs" / (name + ".json"), plan_.folder);
    piece->registry = plan_.registry;
    piece->limits = plan_.limits;
    piece->pieceChain = chain;
    piece->pieceChain.push_back(name);
    // A separate list gives the piece its own count of messages. They are then passed through
    // Fail, which adds the object and field that named the piece and applies this plan's own cap.
    std::vector<std::string> errors;
    if (ExpandPiece(name, *piece, errors, shared_) && CheckScene(*piece, errors, shared_)) {
      // The pointer is copied into the shared map before the next line moves it away. Only pieces
      // that pass are kept, so a faulty one is checked and reported again wherever it is named.
      if (shared_) shared_->pieces.emplace(key, piece);
      plan_.pieces.emplace(name, std::move(piece));
    }
    for (const std::string& e : errors) Fail("piece '" + name + "': " + e);
  }

  void CheckListeners(const boost::json::value& listeners) override {
    if (!listeners.is_array()) return Fail("expected a list of listeners");
    if (listeners.get_array().size() > plan_.limits.maxListeners)
      return Fail("more than " + std::to_string(plan_.limits.maxListeners) + " listeners");
    for (const auto& l : listeners.get_array()) Listener(l);
  }

 private:
  bool Present(bool clip, const std::string& path) {
    if (!shared_) return clip ? Resources::HasAudioClip(path) : Resources::HasTexture(path);
    // The kind is part of the key, since the same path may be asked for as a clip and as a
    // picture. The false is a placeholder that is overwritten at once when the entry is new, so
    // Resources is asked once per kind and path.
    auto [known, fresh] = shared_->assets.try_emplace({clip, path}, false);
    if (fresh) known->second = clip ? Resources::HasAudioClip(path) : Resources::HasTexture(path);
    return known->second;
  }

  void Index(const PlanNode& node) {
    index_.emplace(node.path, &node);  // the first of two same-named siblings is the one paths reach
    for (const auto& child : node.children) Index(child);
  }

  const PlanNode* Find(const std::string& path) const {
    // The result depends on the current node: with base "Wolf", "./Head" looks up "Wolf/Head",
    // while "Head" looks for an object at the scene root.
    auto it = index_.find(ResolvePath(path, node_->base));
    return it == index_.end() ? nullptr : it->second;
  }

  // Works on the raw description, and the target may not have been checked yet, so malformed
  // components are passed over here and reported when the walk reaches them. IsA also accepts a
  // component derived from the wanted type.
  bool Carries(const PlanNode& node, std::type_index type) const {
    const auto* comps = node.desc.if_contains("components");
    if (!comps || !comps->is_array()) return false;
    for (const auto& c : comps->get_array()) {
      const auto* t = c.is_object() ? c.get_object().if_contains("type") : nullptr;
      const ComponentInfo* info = t && t->is_string() ? registry_.Find(t->get_string()) : nullptr;
      if (info && info->IsA(type)) return true;
    }
    return false;
  }

  void Node(const PlanNode& node) {
    node_ = &node;
    field_.clear();
    for (const auto& [key, value] : node.desc) {
      field_ = std::string(key);
      // The expander has already checked the name, as it builds the paths from it.
      if (key == "name") continue;
      if (key == "tag") CheckText(value, *this);
      else if (key == "active") FieldCodec<bool>::Check(value, *this);
      else if (key == "position") FieldCodec<Vector3>::Check(value, *this);
      else if (key == "rotation") {
        if (!value.is_number()) CheckNumbers(value, 3, 3, *this);
        else CheckNumber(value, *this);
      } else if (key == "scale") {
        if (!value.is_number()) CheckNumbers(value, 2, 3, *this);
        else CheckNumber(value, *this);
      } else if (key == "components") {
        Components(value);
      } else {
        // The message names the key itself, so the field prefix is dropped to avoid saying it
        // twice.
        field_.clear();
        Fail("unknown key '" + std::string(key) + "'");
      }
    }
    field_.clear();
    for (const auto& child : node.children) Node(child);
    // The recursion left node_ at the last child, so it is put back to the object whose walk is
    // ending.
    node_ = &node;
  }

  void Components(const boost::json::value& value) {
    if (!value.is_array()) return Fail("expected a list of components");
    if (value.get_array().size() > plan_.limits.maxComponents)
      return Fail("more than " + std::to_string(plan_.limits.maxComponents) + " components");
    for (const auto& c : value.get_array()) {
      // The previous component left field_ at its own last key, so it is reset for faults that
      // come before the type is known.
      field_ = "components";
      if (!c.is_object()) {
        Fail("expected a component object");
        continue;
      }
      const auto* type = c.get_object().if_contains("type");
      if (!type || !type->is_string()) {
        Fail("a component without a \"type\" text");
        continue;
      }
      const std::string typeName(type->get_string());
      const ComponentInfo* info = registry_.Find(typeName);
      if (!info) {
        Fail("unknown component '" + typeName + "'");
        continue;
      }
      for (const auto& [key, v] : c.get_object()) {
        if (key == "type") continue;
        field_ = typeName + "." + std::string(key);
        // "enabled" is accepted on every registered component and is tested before the component's
        // own fields.
        if (key == "enabled") {
          FieldCodec<bool>::Check(v, *this);
        } else if (const FieldInfo* f = info->FindField(key)) {
          f->check(v, *this);
        } else {
          field_ = typeName;
          Fail("unknown field '" + std::string(key) + "'");
        }
      }
    }
    field_.clear();
  }

  // Stops at the listener's first fault, because each later step needs the earlier ones: the
  // method is looked up only on a known component that the target carries. Other listeners in the
  // list are still checked.
  void Listener(const boost::json::value& l) {
    if (!l.is_object()) return Fail("expected a listener object");
    const auto& obj = l.get_object();
    for (const auto& [key, v] : obj)
      if (key != "target" && key != "component" && key != "method" && key != "arg")
        return Fail("unknown listener key '" + std::string(key) + "'");
    const auto* target = obj.if_contains("target");
    const auto* component = obj.if_contains("component");
    const auto* method = obj.if_contains("method");
    if (!target || !target->is_string() || !component || !component->is_string() || !method || !method->is_string())
      return Fail("a listener needs \"target\", \"component\" and \"method\" texts");
    const std::string targetPath(target->get_string());
    const std::string componentName(component->get_string());
    const std::string methodName(method->get_string());
    const PlanNode* targetNode = Find(targetPath);
    if (!targetNode) return Fail("no object '" + targetPath + "' for the listener");

    ArgKind kind = ArgKind::None;
    std::optional<std::type_index> argType;
    if (componentName == "GameObject") {
      if (methodName != "SetActive") return Fail("unknown method 'GameObject." + methodName + "'");
      kind = ArgKind::Bool;
    } else {
      const ComponentInfo* info = registry_.Find(componentName);
      if (!info) return Fail("unknown component '" + componentName + "' in the listener");
      if (!Carries(*targetNode, info->type)) return Fail("'" + targetPath + "' has no " + componentName);
      const MethodInfo* m = info->FindMethod(methodName);
      if (!m) return Fail("unknown method '" + componentName + "." + methodName + "'");
      kind = m->arg;
      argType = m->argType;
    }
    const std::string call = componentName + "." + methodName;
    const auto* arg = obj.if_contains("arg");
    if (kind == ArgKind::None) {
      if (arg) Fail(call + " takes no argument");
      return;
    }
    if (!arg) return Fail(call + " needs " + std::string(ArgKindName(kind)) + " argument");
    // The caller's field is kept, as the next listener in the list reports under it. While the
    // argument is checked, the location reads like "ObjectBehaviourScript.myOwnEvent ->
    // GameManager.Scene06_MoveWolf".
    const std::string saved = field_;
    field_ += " -> " + call;
    switch (kind) {
      case ArgKind::None: break;
      case ArgKind::Bool: FieldCodec<bool>::Check(*arg, *this); break;
      case ArgKind::Int: CheckInt32(*arg, *this); break;
      case ArgKind::Float: CheckNumber(*arg, *this); break;
      case ArgKind::Text: CheckText(*arg, *this); break;
      case ArgKind::Object:
      case ArgKind::Transform:
        // get_string() needs a string value, so the object is looked up only once CheckText has
        // accepted the argument.
        if (CheckText(*arg, *this)) RequireObject(std::string(arg->get_string()), std::nullopt);
        break;
      case ArgKind::Component:
        if (CheckText(*arg, *this)) RequireObject(std::string(arg->get_string()), argType);
        break;
    }
    field_ = saved;
  }

  ScenePlan& plan_;
  const Registry& registry_;
  std::vector<std::string>& errors_;
  ReadShared* shared_;
  // Taken from errors_, so it must stay declared after it: members are initialised in declaration
  // order. Messages already in the list are not counted as this plan's faults.
  const size_t before_ = errors_.size();
  // Points into the plan's own tree, so the nodes must not be moved or added to while the checker
  // runs.
  std::unordered_map<std::string, const PlanNode*> index_;
  const PlanNode* node_ = nullptr;
  std::string field_;
};

}  // namespace

// The plan must have a registry, because the checker dereferences it on construction.
bool CheckScene(ScenePlan& plan, std::vector<std::string>& errors, ReadShared* shared) {
  return Checker(plan, errors, shared).Run();
}

}  // namespace engine::scenefile
