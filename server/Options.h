#pragma once
// The command line of content-server. Public interface: tests and scripts rely on it.
#include <filesystem>
#include <string>

namespace content_server {

struct Options {
  std::filesystem::path content;  // default: the repository's server/content
  int portBase = 0;               // 0: free ports; else role i listens on portBase + i
  std::filesystem::path rolesOut;
  std::filesystem::path requests;
  std::filesystem::path faults;
  bool recordSecrets = false;
};

enum class ParseOutcome { Run, Help, Error };

ParseOutcome ParseOptions(int argc, const char* const* argv, Options& options, std::string& error);

std::string HelpText();

}  // namespace content_server
