#pragma once
// One Page.screencastFrame event's picture: the JPEG bytes from its base64 "data", bounded in size.
#include <boost/json.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// A screencast frame bigger than this is dropped (a full-HD JPEG is well under a megabyte).
inline constexpr std::size_t kMaxScreencastPictureBytes = 8u << 20;

// None when "data" is missing, not base64 text, or over the limit.
std::optional<std::vector<uint8_t>> ScreencastJpeg(const boost::json::object& params);

}  // namespace platform
