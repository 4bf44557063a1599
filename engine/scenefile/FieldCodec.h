#pragma once
// How a field's value is written in a scene file, checked before anything is built, and applied while the
// scene is built. One codec per field type; a subsystem with a type of its own adds a specialisation.
//
//   bool: true | int32: 3 (a JSON integer) | float: 0.5 | text: "a" | Vector2: [x, y] | Vector3: [x, y, z]
//   (or [x, y]) | Color: [r, g, b, a] in 0..1 (a optional) or "#rrggbb" / "#rrggbbaa"
//   object, transform or component reference: the object's path from the scene root ("Panel/Button");
//   "./Child" is relative to the prefab the path is written in | sprite, texture, audio clip: the asset's
//   path under the resources folder without extension | list or fixed array: a JSON array of its elements
//   | event: a list of listeners (see SceneFile.h) | piece (PieceFactory): the name of a file under prefabs/,
//   checked with the scene and instantiated at run time
#include <array>
#include <boost/json/value.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/event/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class AudioClip;
class Sprite;
class Texture;
}  // namespace engine

namespace engine::scenefile {

enum class AssetKind { Sprite, AudioClip, Texture };

// A field that makes copies of a piece at run time (list entries, say): each call builds the piece's object
// under `parent`, its fields applied and its lifecycle started, and returns it.
using PieceFactory = std::function<GameObject*(Transform& parent)>;

// Seen by a field's check: what is wrong with the value, and what can only be checked once the whole
// scene is known (an object's existence, the assets on disk).
class CheckContext {
 public:
  virtual ~CheckContext() = default;
  virtual void Fail(std::string message) = 0;
  // The object at `path` must exist and, with `required`, carry a component of that type.
  virtual void RequireObject(const std::string& path, std::optional<std::type_index> required) = 0;
  virtual void RequireAsset(AssetKind kind, const std::string& path) = 0;
  virtual void CheckListeners(const boost::json::value& listeners) = 0;
  // The piece scenes/prefabs/<name>.json is read and checked on its own, with the scene.
  virtual void RequirePiece(const std::string& name) = 0;
};

// Seen while building: everything the check asked for exists.
class BuildContext {
 public:
  virtual ~BuildContext() = default;
  virtual GameObject* Object(const std::string& path) = 0;
  virtual std::shared_ptr<Sprite> SpriteAsset(const std::string& path) = 0;
  virtual std::shared_ptr<AudioClip> ClipAsset(const std::string& path) = 0;
  virtual std::shared_ptr<Texture> TextureAsset(const std::string& path) = 0;
  virtual void Wire(Event<>& event, const boost::json::value& listeners) = 0;
  virtual PieceFactory Piece(const std::string& name) = 0;
};

// Shared checks, also for codecs outside the engine.
bool CheckNumber(const boost::json::value& v, CheckContext& ctx);
bool CheckInt32(const boost::json::value& v, CheckContext& ctx);
bool CheckText(const boost::json::value& v, CheckContext& ctx);
bool CheckNumbers(const boost::json::value& v, size_t minCount, size_t maxCount, CheckContext& ctx);
void CheckEnumName(const boost::json::value& v, const std::vector<std::string>& names, CheckContext& ctx);
float ReadFloat(const boost::json::value& v);
// The largest list a field may hold.
inline constexpr size_t kMaxListLength = 1024;

template <class T, class Enable = void>
struct FieldCodec {
  static_assert(sizeof(T) == 0, "no scene-file codec for this field type");
};

template <>
struct FieldCodec<bool> {
  static void Check(const boost::json::value& v, CheckContext& ctx) {
    if (!v.is_bool()) ctx.Fail("expected true or false");
  }
  static void Apply(bool& out, const boost::json::value& v, BuildContext&) { out = v.get_bool(); }
};

template <>
struct FieldCodec<std::int32_t> {
  static void Check(const boost::json::value& v, CheckContext& ctx) { CheckInt32(v, ctx); }
  static void Apply(std::int32_t& out, const boost::json::value& v, BuildContext&) {
    out = static_cast<std::int32_t>(v.is_int64() ? v.get_int64() : static_cast<std::int64_t>(v.get_uint64()));
  }
};

template <>
struct FieldCodec<float> {
  static void Check(const boost::json::value& v, CheckContext& ctx) { CheckNumber(v, ctx); }
  static void Apply(float& out, const boost::json::value& v, BuildContext&) { out = ReadFloat(v); }
};

template <>
struct FieldCodec<std::string> {
  static void Check(const boost::json::value& v, CheckContext& ctx) { CheckText(v, ctx); }
  static void Apply(std::string& out, const boost::json::value& v, BuildContext&) {
    out = std::string(v.get_string());
  }
};

template <>
struct FieldCodec<Vector2> {
  static void Check(const boost::json::value& v, CheckContext& ctx) { CheckNumbers(v, 2, 2, ctx); }
  static void Apply(Vector2& out, const boost::json::value& v, BuildContext&) {
    const auto& a = v.get_array();
    out = {ReadFloat(a[0]), ReadFloat(a[1])};
  }
};

template <>
struct FieldCodec<Vector3> {
  static void Check(const boost::json::value& v, CheckContext& ctx) { CheckNumbers(v, 2, 3, ctx); }
  static void Apply(Vector3& out, const boost::json::value& v, BuildContext&) {
    const auto& a = v.get_array();
    out = {ReadFloat(a[0]), ReadFloat(a[1]), a.size() > 2 ? ReadFloat(a[2]) : 0.0f};
  }
};

template <>
struct FieldCodec<Color> {
  static void Check(const boost::json::value& v, CheckContext& ctx);
  static void Apply(Color& out, const boost::json::value& v, BuildContext&);
};

// References by path: GameObject, Transform, or a component the object must carry.
template <class C>
struct FieldCodec<Ref<C>> {
  static void Check(const boost::json::value& v, CheckContext& ctx) {
    if (!CheckText(v, ctx)) return;
    std::optional<std::type_index> required;
    if constexpr (!std::is_same_v<C, GameObject> && !std::is_same_v<C, Transform>) {
      static_assert(std::is_base_of_v<engine::Component, C>);
      required = std::type_index(typeid(C));
    }
    ctx.RequireObject(std::string(v.get_string()), required);
  }
  static void Apply(Ref<C>& out, const boost::json::value& v, BuildContext& ctx) {
    GameObject* go = ctx.Object(std::string(v.get_string()));
    if (!go) return;
    if constexpr (std::is_same_v<C, GameObject>) out = Ref<C>(go);
    else if constexpr (std::is_same_v<C, Transform>) out = Ref<C>(&go->transform());
    else out = Ref<C>(go->GetComponent<C>());
  }
};

template <class A, AssetKind kKind>
struct AssetCodec {
  static void Check(const boost::json::value& v, CheckContext& ctx) {
    if (CheckText(v, ctx)) ctx.RequireAsset(kKind, std::string(v.get_string()));
  }
  static void Apply(std::shared_ptr<A>& out, const boost::json::value& v, BuildContext& ctx) {
    const std::string path(v.get_string());
    if constexpr (kKind == AssetKind::Sprite) out = ctx.SpriteAsset(path);
    else if constexpr (kKind == AssetKind::AudioClip) out = ctx.ClipAsset(path);
    else out = ctx.TextureAsset(path);
  }
};
template <>
struct FieldCodec<std::shared_ptr<Sprite>> : AssetCodec<Sprite, AssetKind::Sprite> {};
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> : AssetCodec<AudioClip, AssetKind::AudioClip> {};
template <>
struct FieldCodec<std::shared_ptr<Texture>> : AssetCodec<Texture, AssetKind::Texture> {};

template <class E>
struct FieldCodec<std::vector<E>> {
  static void Check(const boost::json::value& v, CheckContext& ctx) {
    if (!v.is_array()) return ctx.Fail("expected a list");
    if (v.get_array().size() > kMaxListLength)
      return ctx.Fail("a list of more than " + std::to_string(kMaxListLength) + " entries");
    for (const auto& e : v.get_array()) FieldCodec<E>::Check(e, ctx);
  }
  static void Apply(std::vector<E>& out, const boost::json::value& v, BuildContext& ctx) {
    out.clear();
    for (const auto& e : v.get_array()) FieldCodec<E>::Apply(out.emplace_back(), e, ctx);
  }
};

template <class E, size_t N>
struct FieldCodec<std::array<E, N>> {
  static void Check(const boost::json::value& v, CheckContext& ctx) {
    if (!v.is_array()) return ctx.Fail("expected a list");
    if (v.get_array().size() > N) return ctx.Fail("a list of at most " + std::to_string(N) + " entries");
    for (const auto& e : v.get_array()) FieldCodec<E>::Check(e, ctx);
  }
  static void Apply(std::array<E, N>& out, const boost::json::value& v, BuildContext& ctx) {
    size_t i = 0;
    for (const auto& e : v.get_array()) FieldCodec<E>::Apply(out[i++], e, ctx);
  }
};

template <>
struct FieldCodec<PieceFactory> {
  static void Check(const boost::json::value& v, CheckContext& ctx) {
    if (CheckText(v, ctx)) ctx.RequirePiece(std::string(v.get_string()));
  }
  static void Apply(PieceFactory& out, const boost::json::value& v, BuildContext& ctx) {
    out = ctx.Piece(std::string(v.get_string()));
  }
};

// Argument-less events (SceneEvent and the named event types derived from it).
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_base_of_v<Event<>, E>>> {
  static void Check(const boost::json::value& v, CheckContext& ctx) { ctx.CheckListeners(v); }
  static void Apply(E& out, const boost::json::value& v, BuildContext& ctx) { ctx.Wire(out, v); }
};

}  // namespace engine::scenefile
