#include "server/Roles.h"

#include <array>

namespace content_server {
namespace {

// Both hub hosts serve the same folder: the link race only decides which address the app talks to.
constexpr std::array kRoles{
    Role{"toons", "toons", "link file, cartoon and TV lists, player pages, clips, web games, promotion sounds"},
    Role{"messages", "messages", "link file, server messages and their voices"},
    Role{"hub_a", "hub", "hub host A: game data and version, categories, chapters, catalogue pictures"},
    Role{"hub_b", "hub", "hub host B: the same content as hub host A"},
    Role{"backend", "backend", "fixed backend host: account, activity, level, star and fallback routes"},
    Role{"legacy", "legacy", "legacy host: first target of user creation and the gender update"},
    Role{"mobile", "mobile", "mobile-number service: authenticate, log in, register, details, backup"},
    Role{"ads", "ads", "ads host: menu ads list, its pictures, show and click events"},
    Role{"cross_promotion", "cross_promotion", "cross-promotion host: list, pictures, show and click events"},
    Role{"own_ads", "own_ads", "own-ads host: own promotion lists and pictures, network weights"},
};

}  // namespace

std::span<const Role> AllRoles() { return kRoles; }

const Role* FindRole(std::string_view name) {
  for (const auto& r : kRoles)
    if (r.name == name) return &r;
  return nullptr;
}

}  // namespace content_server
