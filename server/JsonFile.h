#pragma once
// Reading the server's own small JSON files (routes, faults) with clear messages.
#include <boost/json/value.hpp>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace content_server {

inline constexpr std::uintmax_t kMaxConfigFileBytes = 1024 * 1024;

std::optional<boost::json::value> ReadJsonFile(const std::filesystem::path& file, std::string& error);

// Refuses keys outside `allowed`, so a typo in a test's fault or route is reported, not ignored.
bool OnlyKeys(const boost::json::object& object, std::initializer_list<std::string_view> allowed,
              std::string_view where, std::string& error);

}  // namespace content_server
