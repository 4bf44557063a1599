// content-server: the app's servers on loopback, for the player and the integration tests.
#include <pthread.h>
#include <signal.h>

#include <cstdio>

#include "server/ContentServer.h"
#include "server/Export.h"
#include "server/Options.h"

int main(int argc, char** argv) {
  using namespace content_server;
  Options options;
  std::string error;
  switch (ParseOptions(argc, argv, options, error)) {
    case ParseOutcome::Help:
      std::fputs(HelpText().c_str(), stdout);
      return 0;
    case ParseOutcome::Error:
      std::fprintf(stderr, "content-server: %s\nTry content-server --help.\n", error.c_str());
      return 2;
    case ParseOutcome::Export: {
      ExportSummary summary;
      if (!ExportContent(options, summary, error)) {
        std::fprintf(stderr, "content-server: --export: %s\n", error.c_str());
        return 2;
      }
      std::fprintf(stderr, "content-server: exported %d files to %s (%d left to the upstream)\n", summary.files,
                   options.exportDir.c_str(), summary.dynamicFiles);
      return 0;
    }
    case ParseOutcome::Run:
      break;
  }

  // Signals are taken by sigwait below only; every server thread inherits the blocked mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  ContentServer server(options);
  if (!server.Prepare(error)) {
    std::fprintf(stderr, "content-server: %s\n", error.c_str());
    return 2;
  }
  if (!server.Start(error)) {
    std::fprintf(stderr, "content-server: %s\n", error.c_str());
    server.Stop();
    return 1;
  }
  for (const auto& [role, base] : server.bases()) std::fprintf(stderr, "content-server: %s %s\n", role.c_str(), base.c_str());
  std::fflush(stderr);

  for (;;) {
    int sig = 0;
    if (sigwait(&signals, &sig) != 0) continue;
    if (sig == SIGHUP) {
      server.ReloadFaults();
      continue;
    }
    break;
  }
  server.Stop();
  std::fprintf(stderr, "content-server: stopped\n");
  return 0;
}
