/*
 * Keeps the table of component types and answers lookups into it. Entries are searched linearly in
 * registration order, so where several match the first one wins. Add creates an entry holding just
 * a name and a type, and the typed builder in the header then fills in its fields, methods and
 * bases through the returned pointer. Lookups report a miss with null or an empty string.
 */
#include "engine/scenefile/Registry.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace engine::scenefile {

std::string_view ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Bool: return "a bool";
    case ArgKind::Int: return "an int";
    case ArgKind::Float: return "a float";
    case ArgKind::Text: return "a text";
    case ArgKind::Object: return "an object";
    case ArgKind::Transform: return "a transform";
    case ArgKind::Component: return "a component";
  }
  return "?";
}

const EnumName* FindEnumName(const std::vector<EnumName>& names, std::string_view text, bool anyCase) {
  const auto same = [&](std::string_view name) {
    if (!anyCase) return name == text;
    // The four-iterator form also compares lengths, so a text that is only a prefix of a name does
    // not match.
    return std::equal(name.begin(), name.end(), text.begin(), text.end(), [](char a, char b) {
      // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
      // hence the casts.
      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
  };
  for (const EnumName& e : names)
    if (same(e.name)) return &e;
  return nullptr;
}

const FieldInfo* ComponentInfo::FindField(std::string_view field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const MethodInfo* ComponentInfo::FindMethod(std::string_view method) const {
  for (const auto& m : methods)
    if (m.name == method) return &m;
  return nullptr;
}

// Only bases declared through Base<B> count; a C++ base that was not declared is not seen here.
bool ComponentInfo::IsA(std::type_index t) const {
  return type == t || std::any_of(bases.begin(), bases.end(), [&](const auto& b) { return b.first == t; });
}

Registry::Registry() = default;
Registry::~Registry() = default;

ComponentInfo* Registry::Add(std::string name, std::type_index type) {
  if (Find(name)) {
    Debug::LogError("Scene files: component '" + name + "' registered twice; the first registration stays");
    // Null turns the rest of the builder chain into no-ops, so the duplicate cannot alter the
    // first entry.
    return nullptr;
  }
  auto info = std::make_unique<ComponentInfo>();
  info->name = std::move(name);
  info->type = type;
  // Each entry has its own allocation, so pointers handed out earlier stay valid when the vector
  // grows.
  components_.push_back(std::move(info));
  return components_.back().get();
}

const ComponentInfo* Registry::Find(std::string_view name) const {
  for (const auto& c : components_)
    if (c->name == name) return c.get();
  return nullptr;
}

std::string Registry::NameOf(std::type_index type) const {
  for (const auto& c : components_)
    if (c->type == type) return c->name;
  // Runs only after the search of registered types, so a type's own name wins over one that a
  // derived type declared for it.
  for (const auto& c : components_)
    for (const auto& [base, name] : c->bases)
      if (base == type) return name;
  return {};
}

std::vector<std::string> Registry::Names() const {
  std::vector<std::string> names;
  for (const auto& c : components_) names.push_back(c->name);
  return names;
}

}  // namespace engine::scenefile
