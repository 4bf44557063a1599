#pragma once
// The unqualified name of a type, as log lines show it ("AudioManager", not "game::AudioManager").
#include <string>
#include <typeinfo>

namespace shell::detail {

std::string UnqualifiedTypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
  return UnqualifiedTypeName(typeid(T));
}

}  // namespace shell::detail
