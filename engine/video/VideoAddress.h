#pragma once
// What a video may be played from. Addresses come from scene data and servers, and FFmpeg would open any
// protocol it knows (file:, concat:, subfile:, data:...): only http and https addresses, and files inside
// the app's assets folder, are let through, each with the protocols it needs and no others.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct VideoSource {
  bool allowed = false;
  std::string url;        // what to open: the address, or "file:" and the resolved path
  std::string protocols;  // FFmpeg's protocol_whitelist for it, nested opens included
  std::string refusal;    // why not, when not allowed
};

// A path (absolute, or relative to the working folder) or a "file:" address must name something inside
// `assetsRoot` once links and ".." are resolved.
VideoSource ResolveVideoAddress(std::string_view address, const std::filesystem::path& assetsRoot);

}  // namespace engine
