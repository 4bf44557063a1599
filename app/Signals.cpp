#include "app/Signals.h"

#include <csignal>

namespace storybook {
namespace {
volatile std::sig_atomic_t g_stop = 0;

extern "C" void OnStopSignal(int signal) { g_stop = signal; }
}  // namespace

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a sleeping frame wakes up at once
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int StopSignalReceived() { return g_stop; }

}  // namespace storybook
