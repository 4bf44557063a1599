/*
 * Answers the app's system requests on a Linux desktop. Classify sorts each address first, and
 * only a Web result reaches Spawn, which starts the open program as a separate process and hands
 * its pid to ReapInBackground. Store links and clipboard text stay in memory, the device id is
 * worked out at the first request and then kept, and reachability is worked out anew at each
 * request unless the options fix it. The members have no lock; the reaping thread works on copies
 * and touches none of them.
 */
#include "platform/system/DesktopSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <thread>

#include "engine/Engine.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "platform/system/DeviceId.h"
#include "platform/system/NetworkReachability.h"

// POSIX leaves this declaration to the program; Spawn passes it on so the child runs with this
// process's environment.
extern char** environ;

namespace platform {
namespace {

// Only Web starts a program. Store takes every scheme other than http and https, and the remaining
// three are refused with an error line.
enum class AddressKind { Empty, OptionLike, Malformed, Web, Store };

// Plain ASCII ranges keep the answer independent of the locale. Digits and + - . are accepted only
// after the first character.
bool IsSchemeChar(char c, bool first) {
  const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (first) return alpha;
  return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

AddressKind Classify(std::string_view address) {
  if (address.empty()) return AddressKind::Empty;
  // xdg-open would read a leading dash as one of its options.
  if (address.front() == '-') return AddressKind::OptionLike;
  for (char c : address) {
    // Where char is signed, UTF-8 bytes would compare as negative and count as control characters
    // without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return AddressKind::Malformed;  // a NUL would also cut the argument short
  }
  const size_t colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0) return AddressKind::Malformed;
  for (size_t i = 0; i < colon; ++i)
    if (!IsSchemeChar(address[i], i == 0)) return AddressKind::Malformed;
  const std::string scheme = Lower(address.substr(0, colon));
  const std::string_view rest = address.substr(colon + 1);
  if (rest.empty()) return AddressKind::Malformed;
  if (scheme != "http" && scheme != "https") return AddressKind::Store;
  // The size test also guarantees that rest[2] exists for the host check below.
  if (rest.size() < 3 || rest.substr(0, 2) != "//") return AddressKind::Malformed;
  const char hostStart = rest[2];
  if (hostStart == '/' || hostStart == '?' || hostStart == '#') return AddressKind::Malformed;
  return AddressKind::Web;
}

// Keeps a refused address from splitting or forging log lines.
std::string Printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) c = '?';
  }
  return out;
}

void ReapInBackground(pid_t pid, std::string program) {
  // Captured by value, because the detached thread outlives this call and its parameters.
  auto reap = [pid, program] {
    int status = 0;
    pid_t r;
    // A signal can interrupt the wait before the child has ended; only that error is retried.
    do r = ::waitpid(pid, &status, 0);
    while (r == -1 && errno == EINTR);
    if (r == -1) return;
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
      engine::Debug::LogWarning(program + " exited with status " + std::to_string(WEXITSTATUS(status)));
    else if (WIFSIGNALED(status))
      engine::Debug::LogWarning(program + " ended by signal " + std::to_string(WTERMSIG(status)));
  };
  try {
    // The thread takes its own copy of the lambda, so the handler below can still call reap if the
    // thread cannot start.
    std::thread(reap).detach();
  } catch (const std::system_error& e) {
    // No thread to spare: wait here rather than leave a zombie; the open program returns quickly.
    engine::Debug::LogWarning(std::string("Waiting for ") + program + " on the main thread: " + e.what());
    reap();
  }
}

}  // namespace

DesktopSystem::DesktopSystem(DesktopSystemOptions options) : options_(std::move(options)) {}

void DesktopSystem::OpenURL(const std::string& address) {
  switch (Classify(address)) {
    case AddressKind::Empty:
      engine::Debug::LogError("OpenURL: empty address refused");
      return;
    case AddressKind::OptionLike:
      engine::Debug::LogError("OpenURL: address starting with '-' refused: " + Printable(address));
      return;
    case AddressKind::Malformed:
      engine::Debug::LogError("OpenURL: malformed address refused: " + Printable(address));
      return;
    case AddressKind::Store:
      storeLinks_.push_back(address);
      engine::Debug::Log("Store link not opened on this desktop: " + address);
      return;
    case AddressKind::Web:
      Spawn(address);
      return;
  }
}

// The posix_spawn family returns its error number instead of setting errno, so messages use rc.
// Each early return first releases whatever was already initialized.
void DesktopSystem::Spawn(const std::string& address) {
  const std::string& program = options_.openProgram;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  if (int rc = posix_spawn_file_actions_init(&actions); rc != 0) {
    engine::Debug::LogError("Cannot start " + program + ": " + std::strerror(rc));
    return;
  }
  if (int rc = posix_spawnattr_init(&attr); rc != 0) {
    posix_spawn_file_actions_destroy(&actions);
    engine::Debug::LogError("Cannot start " + program + ": " + std::strerror(rc));
    return;
  }
  // The browser it starts may outlive us: give it no terminal streams and none of our other descriptors.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // File actions run in the order added, so this closes descriptors from 3 upward after the three
  // standard streams have been replaced.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  // Signals blocked or ignored here must not be so in the child.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  // The mask and the default set are ignored unless these flags name them.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  // The address is one argument of its own, so nothing in it can change what runs.
  std::string programArg = program;
  std::string addressArg = address;
  // By convention the first entry is the program's own name; the null pointer ends the list. The
  // local strings exist because argv needs writable char pointers.
  char* argv[] = {programArg.data(), addressArg.data(), nullptr};
  pid_t pid = 0;
  // The p variant searches PATH when the program name contains no slash.
  const int rc = ::posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    engine::Debug::LogError("Cannot start " + program + ": " + std::strerror(rc));
    return;
  }
  ReapInBackground(pid, program);
}

void DesktopSystem::Quit() {
  if (!engine::Engine::TryCurrent()) {
    engine::Debug::LogWarning("Quit asked with no engine running");
    return;
  }
  engine::Application::Quit();
}

void DesktopSystem::SetClipboardText(const std::string& text) { clipboard_ = text; }
std::string DesktopSystem::GetClipboardText() { return clipboard_; }

// The cached value matters most without any data folder: the fallback id is then random at each
// computation, and only deviceId_ keeps the answer the same for this object's lifetime.
std::string DesktopSystem::DeviceUniqueIdentifier() {
  if (!deviceId_) {
    // The folder from the options wins over the engine's; with neither, it stays empty and no id
    // is kept on disk.
    std::filesystem::path folder = options_.dataFolder;
    if (folder.empty())
      if (engine::Engine* e = engine::Engine::TryCurrent()) folder = e->dataFolder();
    deviceId_ = DeviceIdForThisMachine(options_.machineIdFiles, folder);
  }
  return *deviceId_;
}

NetworkReachability DesktopSystem::InternetReachability() {
  if (options_.reachability) return *options_.reachability;
  return ReachabilityOf(ListInterfaceAddresses());
}

}  // namespace platform
