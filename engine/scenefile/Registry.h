#pragma once
// What scene files may name: component types with their fields, and the methods that scene events may call.
// Each component registers itself once, in its own source file, through the typed builder below:
//
//   void RegisterGameManager(Registry& r) {
//     r.Register<GameManager>("GameManager")
//         .Field("instantEpisodeUrlA", &GameManager::instantEpisodeUrlA)
//         .Method("GotoLevel", &GameManager::GotoLevel);
//   }
//
// and each subsystem has one function that calls those of its components (RegisterStoryComponents), which
// the program calls. No self-registering statics: those run in no fixed order and a static library drops
// the ones nothing refers to.
#include <boost/json/value.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/scenefile/FieldCodec.h"

namespace engine::scenefile {

// What a bindable method takes.
enum class ArgKind { None, Bool, Int, Float, Text, Object, Transform, Component };
std::string_view ArgKindName(ArgKind kind);

// A listener's argument as the scene built it; references read empty once their object is gone.
struct Argument {
  bool boolean = false;
  std::int32_t integer = 0;
  float number = 0;
  std::string text;
  Ref<GameObject> object;
  Ref<Transform> transform;
  Ref<engine::Component> component;
};

// One name of an enumeration field and the value it stands for.
struct EnumName {
  std::string name;
  std::int64_t value = 0;
};
// The entry of `names` spelt `text`; with `anyCase`, letters match in either case (settings files).
const EnumName* FindEnumName(const std::vector<EnumName>& names, std::string_view text, bool anyCase = false);

struct FieldInfo {
  std::string name;
  std::function<void(const boost::json::value&, CheckContext&)> check;
  std::function<void(engine::Component&, const boost::json::value&, BuildContext&)> apply;
  // An enumeration field's names, in the order registered; empty for every other field.
  std::vector<EnumName> enumNames;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  // For ArgKind::Component: the type the argument's object must carry.
  std::optional<std::type_index> argType;
  std::function<void(engine::Component&, const Argument&)> invoke;
};

struct ComponentInfo {
  std::string name;
  std::type_index type = typeid(void);
  // Declared with Base<B>(name), so references to B accept this type; the name is for messages.
  std::vector<std::pair<std::type_index, std::string>> bases;
  std::function<engine::Component*(GameObject&)> add;
  // Whether a component is of this type (or derived from it), so its fields may be applied to it.
  std::function<bool(const engine::Component&)> is;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* FindField(std::string_view field) const;
  const MethodInfo* FindMethod(std::string_view method) const;
  bool IsA(std::type_index t) const;
};

namespace detail {

template <class P>
struct ArgTraits;
template <>
struct ArgTraits<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
  static bool Get(const Argument& a) { return a.boolean; }
};
template <>
struct ArgTraits<std::int32_t> {
  static constexpr ArgKind kind = ArgKind::Int;
  static std::int32_t Get(const Argument& a) { return a.integer; }
};
template <>
struct ArgTraits<float> {
  static constexpr ArgKind kind = ArgKind::Float;
  static float Get(const Argument& a) { return a.number; }
};
template <>
struct ArgTraits<std::string> {
  static constexpr ArgKind kind = ArgKind::Text;
  static const std::string& Get(const Argument& a) { return a.text; }
};
template <>
struct ArgTraits<GameObject*> {
  static constexpr ArgKind kind = ArgKind::Object;
  static GameObject* Get(const Argument& a) { return a.object.get(); }
};
template <>
struct ArgTraits<Transform*> {
  static constexpr ArgKind kind = ArgKind::Transform;
  static Transform* Get(const Argument& a) { return a.transform.get(); }
};
template <class C>
struct ArgTraits<C*> {
  static_assert(std::is_base_of_v<engine::Component, C>, "a bindable pointer argument names a component type");
  static constexpr ArgKind kind = ArgKind::Component;
  static C* Get(const Argument& a) { return dynamic_cast<C*>(a.component.get()); }
};

}  // namespace detail

template <class T>
class ComponentRegistration {
 public:
  explicit ComponentRegistration(ComponentInfo* info) : info_(info) {}

  // A field of T (or of a base of T) set from the scene file before the component's Awake.
  template <class M, class C>
  ComponentRegistration& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field belongs to the registered type or one of its bases");
    if (!info_) return *this;
    info_->fields.push_back({std::move(name),
                             [](const boost::json::value& v, CheckContext& ctx) { FieldCodec<M>::Check(v, ctx); },
                             [member](engine::Component& c, const boost::json::value& v, BuildContext& ctx) {
                               FieldCodec<M>::Apply(static_cast<T&>(c).*member, v, ctx);
                             }});
    return *this;
  }

  // An enumeration field, written in the file as one of the given names.
  template <class E, class C>
  ComponentRegistration& EnumField(std::string name, E C::*member, std::vector<std::pair<std::string, E>> names) {
    static_assert(std::is_enum_v<E> && std::is_base_of_v<C, T>);
    if (!info_) return *this;
    std::vector<EnumName> table;
    for (auto& [n, e] : names) table.push_back({std::move(n), static_cast<std::int64_t>(e)});
    std::vector<std::string> allowed;
    for (const EnumName& e : table) allowed.push_back(e.name);
    info_->fields.push_back(
        {std::move(name),
         [allowed = std::move(allowed)](const boost::json::value& v, CheckContext& ctx) {
           CheckEnumName(v, allowed, ctx);
         },
         [member, table](engine::Component& c, const boost::json::value& v, BuildContext&) {
           if (!v.is_string()) return;
           if (const EnumName* e = FindEnumName(table, v.get_string())) static_cast<T&>(c).*member = static_cast<E>(e->value);
         },
         table});
    return *this;
  }

  // A method that scene events may call: no argument, or one of bool, int32, float, text, an object, a
  // transform or a component.
  template <class C, class R>
  ComponentRegistration& Method(std::string name, R (C::*method)()) {
    static_assert(std::is_base_of_v<C, T>, "the method belongs to the registered type or one of its bases");
    static_assert(std::is_void_v<R>, "a bindable method returns nothing");
    if (!info_) return *this;
    MethodInfo m;
    m.name = std::move(name);
    m.invoke = [method](engine::Component& c, const Argument&) { (static_cast<T&>(c).*method)(); };
    info_->methods.push_back(std::move(m));
    return *this;
  }
  template <class C, class R, class P>
  ComponentRegistration& Method(std::string name, R (C::*method)(P)) {
    static_assert(std::is_base_of_v<C, T>, "the method belongs to the registered type or one of its bases");
    static_assert(std::is_void_v<R>, "a bindable method returns nothing");
    using Arg = std::remove_cvref_t<P>;
    using Traits = detail::ArgTraits<Arg>;
    if (!info_) return *this;
    MethodInfo m;
    m.name = std::move(name);
    m.arg = Traits::kind;
    if constexpr (Traits::kind == ArgKind::Component) m.argType = std::type_index(typeid(std::remove_pointer_t<Arg>));
    m.invoke = [method](engine::Component& c, const Argument& a) { (static_cast<T&>(c).*method)(Traits::Get(a)); };
    info_->methods.push_back(std::move(m));
    return *this;
  }

  // References to B (fields and arguments) accept this type too.
  template <class B>
  ComponentRegistration& Base(std::string name) {
    static_assert(std::is_base_of_v<B, T>);
    if (info_) info_->bases.emplace_back(typeid(B), std::move(name));
    return *this;
  }

 private:
  ComponentInfo* info_;
};

class Registry {
 public:
  Registry();
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // A second registration of a name is a program fault: it is logged and the first one stays.
  template <class T>
  ComponentRegistration<T> Register(std::string name) {
    static_assert(std::is_base_of_v<engine::Component, T> && std::is_default_constructible_v<T>);
    ComponentInfo* info = Add(std::move(name), typeid(T));
    if (info) {
      info->add = [](GameObject& go) -> engine::Component* { return go.AddComponent<T>(); };
      info->is = [](const engine::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    }
    return ComponentRegistration<T>(info);
  }

  const ComponentInfo* Find(std::string_view name) const;
  // The registered name of a type (or the name a base was declared with), or empty.
  std::string NameOf(std::type_index type) const;
  std::vector<std::string> Names() const;

 private:
  ComponentInfo* Add(std::string name, std::type_index type);

  std::vector<std::unique_ptr<ComponentInfo>> components_;
};

}  // namespace engine::scenefile
