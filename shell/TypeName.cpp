/*
 * Turns a runtime type into a short readable name by demangling it and cutting off the outer
 * qualifiers.
 */
#include "shell/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace shell::detail {

std::string UnqualifiedTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc buffer, hence std::free as the deleter.
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                        &std::free);
  // If demangling fails, the raw type name is used.
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Drop namespaces and enclosing classes, but not inside template arguments.
  int depth = 0;
  // Start of the last part outside angle brackets: "game::Box<a::B>" gives 6, so "Box<a::B>" is
  // returned.
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    else if (name[i] == '>') --depth;
    else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
  }
  return name.substr(start);
}

}  // namespace shell::detail
