#pragma once
// The host roles the server plays, in port order, and the content folder each one serves.
#include <span>
#include <string_view>

namespace content_server {

struct Role {
  std::string_view name;    // key in the roles-out file and the request log
  std::string_view folder;  // folder under the content root
  std::string_view what;    // one line for --help
};

// Fixed order: with --port-base N the role at index i listens on N + i.
std::span<const Role> AllRoles();

const Role* FindRole(std::string_view name);

}  // namespace content_server
