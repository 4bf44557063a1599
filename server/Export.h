#pragma once
// content-server --export: the static part of every role's content as plain files, with an nginx
// configuration that serves them (one server per role on loopback) and proxies everything else (routes,
// forms, events, text that depends on the request) to a running content-server.
#include <string>

#include "server/Options.h"

namespace content_server {

struct ExportSummary {
  int files = 0;           // written as static files
  int dynamicFiles = 0;    // left to the upstream: their text depends on the request
};

// False with the reason in `error` for a bad upstream or bases file, or a folder that cannot be written.
bool ExportContent(const Options& options, ExportSummary& summary, std::string& error);

}  // namespace content_server
