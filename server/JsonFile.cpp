#include "server/JsonFile.h"

#include <boost/json/parse.hpp>
#include <system_error>

#include "server/ContentFiles.h"

namespace content_server {

std::optional<boost::json::value> ReadJsonFile(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (std::filesystem::file_size(file, ec) > kMaxConfigFileBytes && !ec) {
    error = file.string() + ": larger than 1 MiB";
    return std::nullopt;
  }
  const auto text = ReadWholeFile(file);
  if (!text) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  boost::json::parse_options options;
  options.max_depth = 64;
  boost::system::error_code jec;
  auto value = boost::json::parse(*text, jec, {}, options);
  if (jec) {
    error = file.string() + ": not valid JSON (" + jec.message() + ")";
    return std::nullopt;
  }
  return value;
}

bool OnlyKeys(const boost::json::object& object, std::initializer_list<std::string_view> allowed,
              std::string_view where, std::string& error) {
  for (const auto& item : object) {
    bool ok = false;
    for (const auto key : allowed) ok = ok || item.key() == key;
    if (!ok) {
      error = std::string(where) + ": unknown key \"" + std::string(item.key()) + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace content_server
