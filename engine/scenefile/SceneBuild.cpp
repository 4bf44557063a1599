// Building a checked scene: assets first (a scene whose asset fails to load is refused before any object
// exists), then every object and component, then field values and listeners once every object exists. The
// scene build holds every lifecycle hook back until it ends, so all values are in place before Awake.
// Pieces that fields instantiate at run time are loaded with the scene and built the same way, under a
// hold of their own.
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/media/Resources.h"
#include "engine/object/World.h"
#include "engine/scenefile/SceneStages.h"

namespace engine::scenefile {

namespace {

// A plan with its assets decoded and its pieces loaded: ready to be built, a piece any number of times.
struct Loaded {
  // Shared ownership matters here: a Builder keeps pointers to the plan's nodes while it works.
  std::shared_ptr<const ScenePlan> plan;
  std::map<std::string, std::shared_ptr<Sprite>> sprites;
  std::map<std::string, std::shared_ptr<Texture>> textures;
  std::map<std::string, std::shared_ptr<AudioClip>> clips;
  // Keyed by the name a field uses. Factories share these entries, so a piece can still be
  // instantiated after the scene's own Loaded is gone.
  std::map<std::string, std::shared_ptr<const Loaded>> pieces;
};

// What AssetsAhead decoded, by plan (a scene's or a piece's) and path; only the one scene aimed at.
struct Ahead {
  // Owning the plan keeps the raw plan pointers in the queue and in the map keys valid.
  std::shared_ptr<const ScenePlan> scene;
  std::vector<std::tuple<const ScenePlan*, AssetKind, std::string>> todo;  // the scene's, then its pieces'
  size_t next = 0;
  std::map<std::pair<const ScenePlan*, std::string>, std::shared_ptr<Sprite>> sprites;
  std::map<std::pair<const ScenePlan*, std::string>, std::shared_ptr<Texture>> textures;
  std::map<std::pair<const ScenePlan*, std::string>, std::shared_ptr<AudioClip>> clips;
};

// The one state shared by Aim, Step and Load, created on first use.
Ahead& AheadState() {
  static Ahead ahead;
  return ahead;
}

// Depth first: a plan's own assets, then those of its pieces and their pieces. Each entry keeps a
// pointer to its plan, so the plan must outlive the queue.
void Collect(const ScenePlan& plan, std::vector<std::tuple<const ScenePlan*, AssetKind, std::string>>& todo) {
  for (const auto& [kind, path] : plan.assets) todo.emplace_back(&plan, kind, path);
  for (const auto& [name, piece] : plan.pieces) Collect(*piece, todo);
}

// The decoded asset, taken out of what was decoded ahead, or null.
template <class A>
std::shared_ptr<A> TakeAhead(std::map<std::pair<const ScenePlan*, std::string>, std::shared_ptr<A>>& decoded,
                             const ScenePlan* plan, const std::string& path) {
  auto it = decoded.find({plan, path});
  if (it == decoded.end()) return nullptr;
  std::shared_ptr<A> asset = std::move(it->second);
  // An asset can be taken once; a later request for the same plan and path gets null and the
  // caller loads it afresh.
  decoded.erase(it);
  return asset;
}

// Gathers the assets of a plan and, recursively, of its pieces. The first failure sets error and
// returns null, which each outer call passes on, so one bad asset in a nested piece refuses the
// whole scene.
std::shared_ptr<const Loaded> Load(std::shared_ptr<const ScenePlan> plan, const std::string& scene, std::string& error) {
  auto loaded = std::make_shared<Loaded>();
  Ahead& ahead = AheadState();
  // Decoded assets are looked up by plan as well as path, so a path used by both a scene and its
  // piece has two separate entries.
  const ScenePlan* key = plan.get();
  for (const auto& [kind, path] : plan->assets) {
    bool ok = false;
    switch (kind) {
      case AssetKind::Sprite: {
        auto sprite = TakeAhead(ahead.sprites, key, path);
        // Uses the sprite decoded ahead if there is one and otherwise loads it now; the
        // assignment's result is then tested, so ok is false only if the stored pointer is null.
        ok = (loaded->sprites[path] = sprite ? std::move(sprite) : Resources::LoadSprite(path)) != nullptr;
        break;
      }
      case AssetKind::Texture: {
        auto texture = TakeAhead(ahead.textures, key, path);
        ok = (loaded->textures[path] = texture ? std::move(texture) : Resources::LoadTexture(path)) != nullptr;
        break;
      }
      case AssetKind::AudioClip: {
        auto clip = TakeAhead(ahead.clips, key, path);
        ok = (loaded->clips[path] = clip ? std::move(clip) : Resources::LoadAudioClip(path)) != nullptr;
        break;
      }
    }
    if (!ok) {
      error = plan->file + ": scene '" + scene + "' refused: asset '" + path + "' cannot be loaded";
      return nullptr;
    }
  }
  for (const auto& [name, piece] : plan->pieces) {
    auto p = Load(piece, scene, error);
    if (!p) return nullptr;
    loaded->pieces.emplace(name, std::move(p));
  }
  // Moved last because both loops above still read through plan.
  loaded->plan = std::move(plan);
  return loaded;
}

// Declared early because Builder::Piece returns a factory that calls it, while its body in turn
// needs the complete Builder.
GameObject* Instantiate(const std::shared_ptr<const Loaded>& piece, Transform& parent);

// Turns one Loaded into live objects. Create must run before Apply, since field values and
// listeners may refer to objects anywhere in the plan. It only borrows the Loaded, which has to
// outlive it.
class Builder final : public BuildContext {
 public:
  explicit Builder(const Loaded& loaded) : loaded_(loaded), plan_(*loaded.plan) {}

  void Create() {
    for (const auto& root : plan_.roots) Create(root, nullptr);
  }
  // Create records a parent before its children, so the first entry is always the first root.
  GameObject* FirstRoot() const { return made_.empty() ? nullptr : made_.front().go; }

  void Apply() {
    for (auto& made : made_) {
      // Object resolves relative paths against this node, so it has to be set before any field is
      // applied.
      current_ = made.node;
      const auto* comps = made.node->desc.if_contains("components");
      if (!comps) continue;
      size_t i = 0;
      for (const auto& c : comps->get_array()) {
        // Pairs by position: Create recorded one component per array element in the same order.
        // Two components of the same type therefore each get their own values, element 1 going to
        // components[1].
        auto [info, component] = made.components[i++];
        for (const auto& [key, value] : c.get_object()) {
          // Create has already used these two keys.
          if (key == "type" || key == "enabled") continue;
          if (const FieldInfo* f = info->FindField(key)) f->apply(*component, value, *this);
        }
      }
    }
  }

  // Needs current_, so it works only while Apply is running. A path that names no object gives
  // null.
  GameObject* Object(const std::string& path) override {
    auto it = objects_.find(ResolvePath(path, current_->base));
    return it == objects_.end() ? nullptr : it->second;
  }
  std::shared_ptr<Sprite> SpriteAsset(const std::string& path) override { return Find(loaded_.sprites, path); }
  std::shared_ptr<AudioClip> ClipAsset(const std::string& path) override { return Find(loaded_.clips, path); }
  std::shared_ptr<Texture> TextureAsset(const std::string& path) override { return Find(loaded_.textures, path); }
  PieceFactory Piece(const std::string& name) override {
    auto it = loaded_.pieces.find(name);
    if (it == loaded_.pieces.end()) return {};
    // The factory captures the shared piece and not this Builder, because it may be called long
    // after the build has ended.
    return [piece = it->second](Transform& parent) { return Instantiate(piece, parent); };
  }

  // Adds one listener per array entry, resolving names to pointers now so that raising the event
  // needs no lookup. Entries whose target, component or method is not found are skipped.
  void Wire(Event<>& event, const boost::json::value& listeners) override {
    for (const auto& l : listeners.get_array()) {
      const auto& obj = l.get_object();
      GameObject* target = Object(std::string(obj.at("target").get_string()));
      const std::string component(obj.at("component").get_string());
      const std::string method(obj.at("method").get_string());
      const boost::json::value* arg = obj.if_contains("arg");
      if (!target) continue;
      // The object itself is not among its recorded components, so this name is handled apart. It
      // always means SetActive, and arg must be present and a bool.
      if (component == "GameObject") {
        Ref<GameObject> ref(target);
        const bool active = arg->get_bool();
        event.AddListener([ref, active] {
          if (GameObject* go = ref.get()) go->SetActive(active);
        });
        continue;
      }
      Component* receiver = nullptr;
      const MethodInfo* m = nullptr;
      // With several components of the same name on the target, the first in file order receives
      // the call.
      for (auto [info, c] : made_[made_index_.at(target)].components)
        if (info->name == component) {
          receiver = c;
          m = info->FindMethod(method);
          break;
        }
      if (!receiver || !m) continue;
      // The listener holds copies of the invoker and the finished argument, so it depends on
      // neither the Builder nor the JSON. The Ref makes it do nothing once the receiver is gone.
      event.AddListener([ref = Ref<Component>(receiver), invoke = m->invoke, argument = MakeArgument(*m, arg)] {
        if (Component* c = ref.get()) invoke(*c, argument);
      });
    }
  }

 private:
  struct Made {
    const PlanNode* node;
    GameObject* go;
    std::vector<std::pair<const ComponentInfo*, Component*>> components;
  };

  // Creates one object with its components, then its children, recursively. Field values are left
  // to Apply.
  void Create(const PlanNode& node, GameObject* parent) {
    GameObject* go = GameObject::Create(node.name);
    if (parent) go->transform().SetParent(&parent->transform(), false);
    // emplace leaves an existing entry alone, which is what makes the first of several same-named
    // siblings win.
    objects_.emplace(node.path, go);
    // Must come before the push_back: the current size is the index the new entry is about to get,
    // 0 for the first object. An index, unlike a pointer, stays valid when made_ grows.
    made_index_.emplace(go, made_.size());
    made_.push_back({&node, go, {}});
    const boost::json::object& d = node.desc;
    if (const auto* tag = d.if_contains("tag")) go->SetTag(std::string(tag->get_string()));
    Transform& t = go->transform();
    if (const auto* p = d.if_contains("position")) {
      Vector3 v;
      FieldCodec<Vector3>::Apply(v, *p, *this);
      t.SetLocalPosition(v);
    }
    if (const auto* r = d.if_contains("rotation")) {
      Vector3 euler;
      // A lone number is a turn about z only, so 90 sets euler.z to 90.
      if (r->is_number()) euler.z = ReadFloat(*r);
      else FieldCodec<Vector3>::Apply(euler, *r, *this);
      t.SetLocalEulerAngles(euler);
    }
    if (const auto* s = d.if_contains("scale")) {
      Vector3 v;
      // A lone number scales all axes alike, so 2 means 2 times one().
      if (s->is_number()) v = Vector3::one() * ReadFloat(*s);
      else FieldCodec<Vector3>::Apply(v, *s, *this);
      t.SetLocalScale(v);
    }
    if (const auto* comps = d.if_contains("components")) {
      for (const auto& c : comps->get_array()) {
        // The type must be registered in the plan's registry, as info is used straight away.
        const ComponentInfo* info = plan_.registry->Find(c.get_object().at("type").get_string());
        Component* component = info->add(*go);
        if (const auto* enabled = c.get_object().if_contains("enabled"); enabled && !enabled->get_bool())
          component->SetEnabled(false);
        made_[made_index_.at(go)].components.emplace_back(info, component);
      }
    }
    for (const auto& child : node.children) Create(child, go);
    // Switched off only after its components and the whole subtree have been created.
    if (const auto* active = d.if_contains("active"); active && !active->get_bool()) go->SetActive(false);
  }

  // Converts the JSON argument to the kind the method takes. Without one, the defaults stay:
  // false, zero, empty text and empty references.
  Argument MakeArgument(const MethodInfo& m, const boost::json::value* arg) {
    Argument a;
    if (!arg) return a;
    switch (m.arg) {
      case ArgKind::None: break;
      case ArgKind::Bool: a.boolean = arg->get_bool(); break;
      case ArgKind::Int: FieldCodec<std::int32_t>::Apply(a.integer, *arg, *this); break;
      case ArgKind::Float: a.number = ReadFloat(*arg); break;
      case ArgKind::Text: a.text = std::string(arg->get_string()); break;
      case ArgKind::Object:
      case ArgKind::Transform:
      case ArgKind::Component: {
        GameObject* go = Object(std::string(arg->get_string()));
        if (!go) break;
        // Object and transform are both filled whichever kind was asked for; the method's
        // ArgTraits reads just the one it needs.
        a.object = go;
        a.transform = &go->transform();
        if (m.argType)
          for (auto [info, c] : made_[made_index_.at(go)].components)
            if (info->IsA(*m.argType)) {
              // The first component that is the wanted type or declares it as a base; if there is
              // none, the reference stays empty.
              a.component = c;
              break;
            }
        break;
      }
    }
    return a;
  }

  template <class A>
  static std::shared_ptr<A> Find(const std::map<std::string, std::shared_ptr<A>>& assets, const std::string& path) {
    auto it = assets.find(path);
    return it == assets.end() ? nullptr : it->second;
  }

  const Loaded& loaded_;
  const ScenePlan& plan_;
  const PlanNode* current_ = nullptr;
  std::unordered_map<std::string, GameObject*> objects_;  // by path; the first of same-named siblings
  std::unordered_map<const GameObject*, size_t> made_index_;
  std::vector<Made> made_;
};

GameObject* Instantiate(const std::shared_ptr<const Loaded>& piece, Transform& parent) {
  // Outside a scene build the piece gets a hold of its own, so its values are in place before its Awake.
  World::BuildHold hold(Engine::Current().world());
  // The hold above is declared first and so is released last, after the root has joined its
  // parent.
  Builder builder(*piece);
  builder.Create();
  builder.Apply();
  // Only the first root is parented and returned; a piece without roots yields null.
  GameObject* root = builder.FirstRoot();
  // Joining the parent last lets a layout there see the finished rectangle.
  if (root) root->transform().SetParent(&parent, false);
  return root;
}

}  // namespace

// Nothing is loaded here. The work happens each time def.build runs, and the lambda keeps the plan
// alive until then.
SceneDefinition MakeSceneDefinition(std::shared_ptr<const ScenePlan> plan, LoadOptions options) {
  SceneDefinition def;
  def.name = plan->name;
  def.build = [plan, refused = std::move(options.onRefused)] {
    // Outside a scene load no hold would be in force, and hooks could run before the values are
    // applied.
    if (!Engine::Current().world().building()) {
      Debug::LogError("Scene file '" + plan->file + "' is built only as a scene load");
      return;
    }
    std::string error;
    const std::shared_ptr<const Loaded> loaded = Load(plan, plan->name, error);
    // Placed before the check so that leftovers are dropped on refusal too; whatever Load took has
    // already been moved out.
    AssetsAhead::Aim(nullptr);  // decoded for this build only
    if (!loaded) {
      Debug::LogError(error);
      if (refused) refused(error);
      return;
    }
    Builder builder(*loaded);
    builder.Create();
    builder.Apply();
  };
  return def;
}

// Aiming again at the same plan keeps the progress made; a different plan discards it, and null
// just clears.
void AssetsAhead::Aim(std::shared_ptr<const ScenePlan> plan) {
  Ahead& ahead = AheadState();
  if (plan && plan == ahead.scene) return;
  ahead = {};
  if (!plan) return;
  // Has to precede the move below, which empties plan.
  Collect(*plan, ahead.todo);
  ahead.scene = std::move(plan);
}

// Decodes at most one asset per call and tells whether more remain. With three queued, the calls
// return true, true, false, and further calls do nothing and return false.
bool AssetsAhead::Step() {
  Ahead& ahead = AheadState();
  if (ahead.next >= ahead.todo.size()) return false;
  // next advances before the load, so an asset that fails is passed over instead of being retried
  // on the next step.
  const auto& [plan, kind, path] = ahead.todo[ahead.next++];
  // A failure is not kept: the build tries again and refuses the scene with its own message.
  switch (kind) {
    case AssetKind::Sprite:
      if (auto sprite = Resources::LoadSprite(path)) ahead.sprites[{plan, path}] = std::move(sprite);
      break;
    case AssetKind::Texture:
      if (auto texture = Resources::LoadTexture(path)) ahead.textures[{plan, path}] = std::move(texture);
      break;
    case AssetKind::AudioClip:
      if (auto clip = Resources::LoadAudioClip(path)) ahead.clips[{plan, path}] = std::move(clip);
      break;
  }
  return ahead.next < ahead.todo.size();
}

}  // namespace engine::scenefile
