#include "server/Options.h"

#include <charconv>
#include <string_view>

#include "server/Roles.h"

#ifndef CONTENT_SERVER_DEFAULT_CONTENT
#define CONTENT_SERVER_DEFAULT_CONTENT "server/content"
#endif

namespace content_server {
namespace {

// An installed server: its content lies beside its own program (bin/../share/content-server).
std::filesystem::path DefaultContent() {
#ifdef CONTENT_SERVER_INSTALLED_CONTENT
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path installed = (self.parent_path() / CONTENT_SERVER_INSTALLED_CONTENT).lexically_normal();
    if (std::filesystem::is_directory(installed, ec)) return installed;
  }
#endif
  return CONTENT_SERVER_DEFAULT_CONTENT;
}

bool ParsePort(std::string_view text, int& out) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  const int roles = static_cast<int>(AllRoles().size());
  if (ec != std::errc{} || end != text.data() + text.size()) return false;
  if (value != 0 && (value < 1024 || value > 65536 - roles)) return false;
  out = value;
  return true;
}

}  // namespace

ParseOutcome ParseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
  options.content = DefaultContent();
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view value;
    bool hasValue = false;
    if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasValue = true;
    }
    auto takeValue = [&]() -> bool {
      if (hasValue) return true;
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      value = argv[++i];
      return true;
    };
    auto path = [&](std::filesystem::path& out) {
      if (!takeValue()) return false;
      if (value.empty()) {
        error = std::string(arg) + " needs a non-empty value";
        return false;
      }
      out = std::string(value);
      return true;
    };
    if (arg == "--help" || arg == "-h") return ParseOutcome::Help;
    if (arg == "--record-secrets" && !hasValue) {
      options.recordSecrets = true;
    } else if (arg == "--content") {
      if (!path(options.content)) return ParseOutcome::Error;
    } else if (arg == "--roles-out") {
      if (!path(options.rolesOut)) return ParseOutcome::Error;
    } else if (arg == "--requests") {
      if (!path(options.requests)) return ParseOutcome::Error;
    } else if (arg == "--faults") {
      if (!path(options.faults)) return ParseOutcome::Error;
    } else if (arg == "--export") {
      if (!path(options.exportDir)) return ParseOutcome::Error;
    } else if (arg == "--upstream") {
      if (!path(options.upstream)) return ParseOutcome::Error;
    } else if (arg == "--bases") {
      if (!path(options.bases)) return ParseOutcome::Error;
    } else if (arg == "--port-base") {
      if (!takeValue()) return ParseOutcome::Error;
      if (!ParsePort(value, options.portBase)) {
        error = "--port-base wants 0 or a port from 1024 to " + std::to_string(65536 - AllRoles().size()) +
                ", not \"" + std::string(value) + "\"";
        return ParseOutcome::Error;
      }
    } else {
      error = "unknown option \"" + std::string(argv[i]) + "\"";
      return ParseOutcome::Error;
    }
  }
  if (options.exportDir.empty() && !(options.upstream.empty() && options.bases.empty())) {
    error = "--upstream and --bases belong to --export";
    return ParseOutcome::Error;
  }
  if (!options.exportDir.empty()) {
    if (options.portBase == 0 || options.upstream.empty()) {
      error = "--export needs --port-base N (the web server's ports) and --upstream FILE (the running content-server's roles file)";
      return ParseOutcome::Error;
    }
    return ParseOutcome::Export;
  }
  return ParseOutcome::Run;
}

std::string HelpText() {
  std::string text =
      "Usage: content-server [options]\n"
      "Plays the app's servers on 127.0.0.1, one port per host role, from sample content.\n"
      "\n"
      "Options:\n"
      "  --content DIR      content root, one folder per role (default: ../share/content-server beside\n"
      "                     the program when installed, else the source tree's server/content)\n"
      "  --port-base N      role i listens on port N + i, in the order below; 0 (default) picks free ports\n"
      "  --roles-out FILE   once every role listens, write {\"role\": \"http://127.0.0.1:PORT\", ...} there\n"
      "                     (written whole: a temporary file renamed into place)\n"
      "  --requests FILE    one JSON line per request: seq, time_ms, role, method, path, query, headers,\n"
      "                     form, status, fault; the file is emptied at start\n"
      "  --record-secrets   keep x-access-token and fields named like pass/token in --requests as sent\n"
      "                     (masked as \"***\" by default)\n"
      "  --faults FILE      faults per role and path (delay, status, body, close, reset, trickle); read\n"
      "                     again whenever the file changes, or on SIGHUP\n"
      "  --export DIR       write every role's static content as files under DIR/static/ROLE, an nginx\n"
      "                     configuration DIR/nginx.conf (one server per role on 127.0.0.1, ports from\n"
      "                     --port-base) and DIR/roles.json, then exit; the dynamic routes are proxied\n"
      "  --upstream FILE    with --export: the roles file of the running content-server that answers the\n"
      "                     dynamic routes (forms, events, tokens)\n"
      "  --bases FILE       with --export: role -> public base address written into the files (default:\n"
      "                     the web server's own addresses), for publishing behind a CDN\n"
      "  --help             this text\n"
      "\n"
      "Roles, in port order:\n";
  for (const auto& r : AllRoles())
    text += "  " + std::string(r.name) + std::string(18 - r.name.size(), ' ') + std::string(r.what) + "\n";
  text +=
      "\n"
      "Bad options: a message and exit status 2. A port that cannot be bound: exit status 1.\n"
      "SIGINT or SIGTERM: stop serving and exit 0. See server/README.md for the content and faults formats.\n";
  return text;
}

}  // namespace content_server
