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
  // --export: write the static content and a web server's configuration there, then exit.
  std::filesystem::path exportDir;
  std::filesystem::path upstream;  // --upstream: the roles file of the content-server the dynamic routes go to
  std::filesystem::path bases;     // --bases: role -> public base address written into the exported files
};

enum class ParseOutcome { Run, Export, Help, Error };

ParseOutcome ParseOptions(int argc, const char* const* argv, Options& options, std::string& error);

std::string HelpText();

}  // namespace content_server
