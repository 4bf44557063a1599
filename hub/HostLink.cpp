#include "hub/HostLink.h"

#include <cstdint>

#include "appstate/JsonConversions.h"

namespace velmora {
namespace {

std::vector<std::string> Split(std::string_view text) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t hash = text.find('#', start);
    fields.emplace_back(text.substr(start, hash == std::string_view::npos ? std::string_view::npos : hash - start));
    if (hash == std::string_view::npos) break;
    start = hash + 1;
  }
  return fields;
}

std::string Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kSpace) - first + 1));
}

}  // namespace

std::optional<std::vector<std::string>> ParseHostLink(std::string_view text) {
  if (text.size() > kMaxHostLinkBytes) return std::nullopt;
  const size_t hash = text.find('#');
  if (hash == std::string_view::npos || hash == 0) return std::nullopt;
  std::vector<std::string> fields = Split(text);
  if (fields.size() < 3) return std::nullopt;
  // The file often ends with a line break: the share is read from its trimmed text, once.
  fields[2] = Trim(fields[2]);
  if (fields[2] != "50" && !conv::ParseIntText(fields[2])) return std::nullopt;
  return fields;
}

std::string ChooseHubHost(const std::vector<std::string>& fields, int fetch, const std::function<int()>& draw) {
  if (fields[2] == "50") return fields[fetch == 0 ? 0 : 1];
  const int32_t share = *conv::ParseIntText(fields[2]);
  return draw() <= share ? fields[0] : fields[1];
}

}  // namespace velmora
