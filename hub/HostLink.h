#pragma once
// The host-link file: fields separated by '#'. Fields 0 and 1 are the two base addresses of the hub host,
// field 2 the share of starts that use the first one, in percent, or "50", which means "the address of the
// link host that answered first".
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Larger link files are refused: the real one is a few dozen bytes.
inline constexpr size_t kMaxHostLinkBytes = 4096;

// The fields of a valid file: a '#' first appears after position 0, there are at least three fields, and
// field 2, trimmed of surrounding white space (as it is kept), is "50" or a decimal integer.
std::optional<std::vector<std::string>> ParseHostLink(std::string_view text);

// The hub host that link fetch `fetch` (0 or 1) takes from valid fields. `draw` gives a whole number from 0
// to 99 and is asked only when field 2 is not "50".
std::string ChooseHubHost(const std::vector<std::string>& fields, int fetch, const std::function<int()>& draw);

}  // namespace velmora
