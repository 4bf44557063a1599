// Building a checked scene: assets first (a scene whose asset fails to load is refused before any object
// exists), then every object and component, then field values and listeners once every object exists. The
// scene build holds every lifecycle hook back until it ends, so all values are in place before Awake.
#include <map>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/media/Resources.h"
#include "engine/object/World.h"
#include "engine/scenefile/SceneStages.h"

namespace engine::scenefile {

namespace {

class Builder final : public BuildContext {
 public:
  explicit Builder(const ScenePlan& plan) : plan_(plan) {}

  bool LoadAssets(std::string& error) {
    for (const auto& [kind, path] : plan_.assets) {
      bool ok = false;
      switch (kind) {
        case AssetKind::Sprite: ok = (sprites_[path] = Resources::LoadSprite(path)) != nullptr; break;
        case AssetKind::Texture: ok = (textures_[path] = Resources::LoadTexture(path)) != nullptr; break;
        case AssetKind::AudioClip: ok = (clips_[path] = Resources::LoadAudioClip(path)) != nullptr; break;
      }
      if (!ok) {
        error = plan_.file + ": scene '" + plan_.name + "' refused: asset '" + path + "' cannot be loaded";
        return false;
      }
    }
    return true;
  }

  void Create() {
    for (const auto& root : plan_.roots) Create(root, nullptr);
  }

  void Apply() {
    for (auto& made : made_) {
      current_ = made.node;
      const auto* comps = made.node->desc.if_contains("components");
      if (!comps) continue;
      size_t i = 0;
      for (const auto& c : comps->get_array()) {
        auto [info, component] = made.components[i++];
        for (const auto& [key, value] : c.get_object()) {
          if (key == "type" || key == "enabled") continue;
          if (const FieldInfo* f = info->FindField(key)) f->apply(*component, value, *this);
        }
      }
    }
  }

  GameObject* Object(const std::string& path) override {
    auto it = objects_.find(ResolvePath(path, current_->base));
    return it == objects_.end() ? nullptr : it->second;
  }
  std::shared_ptr<Sprite> SpriteAsset(const std::string& path) override { return sprites_[path]; }
  std::shared_ptr<AudioClip> ClipAsset(const std::string& path) override { return clips_[path]; }
  std::shared_ptr<Texture> TextureAsset(const std::string& path) override { return textures_[path]; }

  void Wire(Event<>& event, const boost::json::value& listeners) override {
    for (const auto& l : listeners.get_array()) {
      const auto& obj = l.get_object();
      GameObject* target = Object(std::string(obj.at("target").get_string()));
      const std::string component(obj.at("component").get_string());
      const std::string method(obj.at("method").get_string());
      const boost::json::value* arg = obj.if_contains("arg");
      if (!target) continue;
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
      for (auto [info, c] : made_[made_index_.at(target)].components)
        if (info->name == component) {
          receiver = c;
          m = info->FindMethod(method);
          break;
        }
      if (!receiver || !m) continue;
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

  void Create(const PlanNode& node, GameObject* parent) {
    GameObject* go = GameObject::Create(node.name);
    if (parent) go->transform().SetParent(&parent->transform(), false);
    objects_.emplace(node.path, go);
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
      if (r->is_number()) euler.z = ReadFloat(*r);
      else FieldCodec<Vector3>::Apply(euler, *r, *this);
      t.SetLocalEulerAngles(euler);
    }
    if (const auto* s = d.if_contains("scale")) {
      Vector3 v;
      if (s->is_number()) v = Vector3::one() * ReadFloat(*s);
      else FieldCodec<Vector3>::Apply(v, *s, *this);
      t.SetLocalScale(v);
    }
    if (const auto* comps = d.if_contains("components")) {
      for (const auto& c : comps->get_array()) {
        const ComponentInfo* info = plan_.registry->Find(c.get_object().at("type").get_string());
        Component* component = info->add(*go);
        if (const auto* enabled = c.get_object().if_contains("enabled"); enabled && !enabled->get_bool())
          component->SetEnabled(false);
        made_[made_index_.at(go)].components.emplace_back(info, component);
      }
    }
    for (const auto& child : node.children) Create(child, go);
    if (const auto* active = d.if_contains("active"); active && !active->get_bool()) go->SetActive(false);
  }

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
        a.object = go;
        a.transform = &go->transform();
        if (m.argType)
          for (auto [info, c] : made_[made_index_.at(go)].components)
            if (info->IsA(*m.argType)) {
              a.component = c;
              break;
            }
        break;
      }
    }
    return a;
  }

  const ScenePlan& plan_;
  const PlanNode* current_ = nullptr;
  std::map<std::string, std::shared_ptr<Sprite>> sprites_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::map<std::string, std::shared_ptr<AudioClip>> clips_;
  std::unordered_map<std::string, GameObject*> objects_;  // by path; the first of same-named siblings
  std::unordered_map<const GameObject*, size_t> made_index_;
  std::vector<Made> made_;
};

}  // namespace

SceneDefinition MakeSceneDefinition(std::shared_ptr<const ScenePlan> plan, LoadOptions options) {
  SceneDefinition def;
  def.name = plan->name;
  def.build = [plan, refused = std::move(options.onRefused)] {
    if (!Engine::Current().world().building()) {
      Debug::LogError("Scene file '" + plan->file + "' is built only as a scene load");
      return;
    }
    Builder builder(*plan);
    std::string error;
    if (!builder.LoadAssets(error)) {
      Debug::LogError(error);
      if (refused) refused(error);
      return;
    }
    builder.Create();
    builder.Apply();
  };
  return def;
}

}  // namespace engine::scenefile
