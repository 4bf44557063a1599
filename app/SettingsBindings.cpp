/*
 * Turns settings into values for component fields in two steps. MakePlan looks each setting up in
 * the registry, runs the field's own check and collects either a row to apply or a problem line;
 * Apply then writes the rows into matching components without further checks. Problems uses only
 * the first step, ApplyTo runs both at once, and Wrap makes one plan and applies it after each
 * scene build. A setting that does not fit never stops the others.
 */
#include "app/SettingsBindings.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "app/PlayerRegistry.h"
#include "app/Result.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/Registry.h"

namespace storybook {

using engine::scenefile::ComponentInfo;
using engine::scenefile::FieldInfo;

// The checked outcome of matching one set of settings with the registry. It holds copies of the
// values, so it does not depend on the Settings object and can outlive it inside the wrapped build
// functions.
struct SettingsBindings::Plan {
  struct Row {
    const FieldInfo* field;
    // For an enumeration this is the registered name, even where the setting gave a number or
    // other letter case.
    boost::json::value value;  // already checked by the field
  };
  // Rows are grouped by type so that Apply tests a component's type once per group, not once per
  // field.
  struct TypeRows {
    const ComponentInfo* type;
    std::vector<Row> rows;
  };
  // Rows hold raw pointers into the registry, so dropping this member would leave them dangling
  // once other owners let go.
  std::shared_ptr<const engine::scenefile::Registry> registry;  // owns what the rows point to
  std::vector<TypeRows> types;
  std::vector<std::string> problems;
};

namespace {

// Prefixes of the settings the app reads itself; every other "Type.field" names a component field.
constexpr std::array<std::string_view, 8> kAppPrefixes{"adnetworks", "analytics", "app",          "browser",
                                                       "hosts",      "media",     "parentalGate", "player"};

// Settings that together give one list field, in the list's order.
struct ListSetting {
  std::string_view type;
  std::string_view field;
  std::array<std::string_view, 2> keys;
};
constexpr std::array<ListSetting, 1> kListSettings{
    {{"VelmoraAdsController", "banner_urls", {"VelmoraAdsController.bannerUrlA", "VelmoraAdsController.bannerUrlB"}}}};

// Such keys are kept out of the one-setting-one-field path, where bannerUrlA would be looked up as
// a field of its own.
bool InList(std::string_view key) {
  return std::any_of(kListSettings.begin(), kListSettings.end(), [&](const ListSetting& l) {
    return std::find(l.keys.begin(), l.keys.end(), key) != l.keys.end();
  });
}

// A field's check for a setting: a value, never a reference into a scene or an asset.
class SettingCheck : public engine::scenefile::CheckContext {
 public:
  void Fail(std::string message) override {
    // Keeps the first message, so a field that raises several complaints still gives one problem
    // line.
    if (error.empty()) error = std::move(message);
  }
  void RequireObject(const std::string&, std::optional<std::type_index>) override { Unsupported(); }
  void RequireAsset(engine::scenefile::AssetKind, const std::string&) override { Unsupported(); }
  void CheckListeners(const boost::json::value&) override { Unsupported(); }
  void RequirePiece(const std::string&) override { Unsupported(); }
  std::string error;

 private:
  // Shared refusal for the requests that need a scene or assets. SettingBuild relies on it: a kind
  // of field let through here would get a null or empty result there.
  void Unsupported() { Fail("a setting cannot set an object, asset, event or piece field"); }
};

// Building with values only: the check refused every field that would ask for more.
class SettingBuild : public engine::scenefile::BuildContext {
 public:
  engine::GameObject* Object(const std::string&) override { return nullptr; }
  std::shared_ptr<engine::Sprite> SpriteAsset(const std::string&) override { return nullptr; }
  std::shared_ptr<engine::AudioClip> ClipAsset(const std::string&) override { return nullptr; }
  std::shared_ptr<engine::Texture> TextureAsset(const std::string&) override { return nullptr; }
  void Wire(engine::Event<>&, const boost::json::value&) override {}
  engine::scenefile::PieceFactory Piece(const std::string&) override { return {}; }
};

// An enumeration setting is one of the field's names in any letter case, or the number of one; it is
// handed to the field by its registered name.
Result<boost::json::value> EnumValue(const FieldInfo& field, const std::string& key, const boost::json::value& v) {
  using Value = Result<boost::json::value>;
  // Must not be empty, since the range message below dereferences the smallest and largest entry;
  // AddRow calls this only for fields that have names.
  const auto& names = field.enumNames;
  if (v.is_string()) {
    if (const auto* e = engine::scenefile::FindEnumName(names, v.get_string(), true))
      return boost::json::value(e->name);
    return Value::Failure("Settings: " + key + " has no value named '" + std::string(v.get_string()).substr(0, 40) + "'");
  }
  if (v.is_int64()) {
    // The number is matched against the listed values, not used as a position: with names valued
    // 10 and 20, 20 gives the second name and 1 is refused.
    for (const auto& e : names)
      if (e.value == v.get_int64()) return boost::json::value(e.name);
    const auto [low, high] = std::minmax_element(names.begin(), names.end(),
                                                 [](const auto& a, const auto& b) { return a.value < b.value; });
    return Value::Failure("Settings: " + key + " is out of range (" + std::to_string(low->value) + " to " +
                          std::to_string(high->value) + ")");
  }
  return v;  // the field's check names the kind it wants
}

// `key` serves only as the label in messages, which lets a list setting pass both of its keys
// joined by "and". Either one row or one problem is added, never both.
void AddRow(SettingsBindings::Plan& plan, const ComponentInfo& type, const FieldInfo& field, const std::string& key,
            const boost::json::value& given) {
  Result<boost::json::value> value = field.enumNames.empty() ? given : EnumValue(field, key, given);
  std::string problem = value.error();
  if (value) {
    SettingCheck check;
    // The check sees the converted value, the same one that is later applied, so a row in the plan
    // has passed for exactly what the setter receives.
    field.check(*value, check);
    if (!check.error.empty()) problem = "Settings: " + key + ": " + check.error;
  }
  if (!problem.empty()) {
    plan.problems.push_back(problem + "; the component keeps its own value");
    return;
  }
  // Types are compared by address, which works because the pointers come from the one registry the
  // plan holds.
  auto group = std::find_if(plan.types.begin(), plan.types.end(), [&](const auto& t) { return t.type == &type; });
  if (group == plan.types.end()) group = plan.types.insert(plan.types.end(), {&type, {}});
  group->rows.push_back({&field, std::move(*value)});
}

std::shared_ptr<const SettingsBindings::Plan> MakePlan(std::shared_ptr<const engine::scenefile::Registry> registry,
                                                       const Settings& settings) {
  auto plan = std::make_shared<SettingsBindings::Plan>();
  // The reference is taken before the pointer is moved; it stays valid because the plan now owns
  // the registry.
  const engine::scenefile::Registry& r = *registry;
  plan->registry = std::move(registry);
  for (const auto& [k, v] : settings.values()) {
    const std::string key(k);
    // Splits at the first dot, so "A.b.c" means field "b.c" of type "A". A key without a dot
    // cannot name a field and is passed over without a problem line.
    const std::size_t dot = key.find('.');
    if (dot == std::string::npos || InList(key)) continue;
    const std::string typeName = key.substr(0, dot);
    if (std::find(kAppPrefixes.begin(), kAppPrefixes.end(), typeName) != kAppPrefixes.end()) continue;
    const ComponentInfo* type = r.Find(typeName);
    const FieldInfo* field = type ? type->FindField(std::string_view(key).substr(dot + 1)) : nullptr;
    if (!type) plan->problems.push_back("Settings: " + key + " names no component type of the scene files; it is not used");
    else if (!field) plan->problems.push_back("Settings: " + key + ": " + typeName + " has no such field; it is not used");
    else AddRow(*plan, *type, *field, key, v);
  }
  // List fields are built after the single ones, from keys skipped above. Elements follow the
  // order of list.keys, not that of the settings.
  for (const ListSetting& list : kListSettings) {
    boost::json::array elements;
    std::string missing;
    for (std::string_view key : list.keys) {
      if (const boost::json::value* v = settings.Find(key)) elements.push_back(*v);
      else if (missing.empty()) missing = key;
    }
    // With no key set, the list is simply unused and nothing is reported. With one of the two set,
    // the gap is reported and the field left alone, as a shorter list would shift the elements.
    if (elements.empty()) continue;
    const ComponentInfo* type = r.Find(list.type);
    const FieldInfo* field = type ? type->FindField(list.field) : nullptr;
    if (!missing.empty()) plan->problems.push_back("Settings: no value for " + missing + "; the component keeps its own");
    else if (!field)
      plan->problems.push_back("Settings: " + std::string(list.type) + " has no field " + std::string(list.field));
    else AddRow(*plan, *type, *field, std::string(list.keys[0]) + " and " + std::string(list.keys[1]), elements);
  }
  return plan;
}

// Each row is applied to every component its type accepts, so several components of one type get
// the same value.
void Apply(const SettingsBindings::Plan& plan, const std::vector<engine::Component*>& components) {
  SettingBuild build;
  for (engine::Component* c : components)
    for (const auto& group : plan.types)
      if (group.type->is(*c))
        for (const auto& row : group.rows) row.field->apply(*c, row.value, build);
}

}  // namespace

SettingsBindings::SettingsBindings(std::shared_ptr<const engine::scenefile::Registry> registry)
    : registry_(std::move(registry)) {}

SettingsBindings SettingsBindings::Standard() { return SettingsBindings(PlayerRegistry()); }

// The plan is built just for its messages and dropped; no component is touched.
std::vector<std::string> SettingsBindings::Problems(const Settings& settings) const {
  return MakePlan(registry_, settings)->problems;
}

void SettingsBindings::ApplyTo(const Settings& settings, const std::vector<engine::Component*>& components) const {
  Apply(*MakePlan(registry_, settings), components);
}

std::vector<engine::SceneDefinition> SettingsBindings::Wrap(std::vector<engine::SceneDefinition> buildList,
                                                            const Settings& settings) const {
  const std::shared_ptr<const Plan> plan = MakePlan(registry_, settings);
  for (engine::SceneDefinition& def : buildList) {
    // The original build moves into the new function, and the plan is captured by shared pointer:
    // all scenes share one plan, which lives as long as any of these functions. Settings changed
    // after Wrap have no effect on them.
    def.build = [build = std::move(def.build), plan] {
      // The original build may be empty; the settings step still runs then.
      if (build) build();
      const engine::Scene scene = engine::SceneManager::GetActiveScene();
      std::vector<engine::Component*> built;
      // The world's list can hold dead components and those of other scenes. The filter keeps
      // values that were changed during play in other scenes from being reset when this one is
      // built.
      for (engine::Component* c : engine::Engine::Current().world().components())
        if (c->alive() && c->gameObject()->scene() == scene) built.push_back(c);
      Apply(*plan, built);
    };
  }
  return buildList;
}

}  // namespace storybook
