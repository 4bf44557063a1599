#include "platform/devtools/DevToolsClient.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "platform/devtools/MessageFraming.h"
#include "platform/devtools/RunFolders.h"

extern char** environ;

namespace platform::devtools {
namespace {

using Clock = std::chrono::steady_clock;

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Pipe ends are moved above the fds the child needs, so placing them on 3 and 4 never clobbers one another.
int MoveHigh(int fd) {
  const int high = fcntl(fd, F_DUPFD_CLOEXEC, 10);
  close(fd);
  return high;
}

bool Executable(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec) && access(p.c_str(), X_OK) == 0;
}

// Debian's launcher is a shell script; its first bytes say so.
bool IsScript(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  char head[2] = {};
  in.read(head, 2);
  return in.gcount() == 2 && head[0] == '#' && head[1] == '!';
}

// The browser's processes that still run, its helpers outside its process group included (its crash handlers
// detach themselves): each has the run folder on its command line or as its home. Told by the run folder, not
// the group id, which a new process may take once the group is empty.
std::vector<pid_t> Leftovers(const std::filesystem::path& runFolder) { return ProcessesUsing(runFolder); }

// Waits a little for the leftovers to go by themselves, then ends them, and waits for that.
void EndLeftovers(const std::filesystem::path& runFolder) {
  if (runFolder.empty()) return;
  const auto start = Clock::now();
  bool killed = false;
  for (;;) {
    const std::vector<pid_t> left = Leftovers(runFolder);
    if (left.empty()) return;
    const auto waited = Clock::now() - start;
    if (!killed && waited > std::chrono::milliseconds(1000)) {
      for (pid_t p : left) kill(p, SIGKILL);
      killed = true;
    }
    if (waited > std::chrono::milliseconds(3000)) {
      engine::Debug::LogWarning("Browser: " + std::to_string(left.size()) + " of its processes outlived it");
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::string ExitText(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

}  // namespace

struct DevToolsClient::Shared {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<boost::json::object> incoming;
  std::string outgoing;
  bool ended = false;  // no more messages will come
  std::string endWhy;
  bool exited = false;  // the child is reaped
  bool stop = false;
  bool closeInput = false;
  long badMessages = 0;
  std::size_t backlog = 0;      // messages the main thread holds, not yet handed out
  long droppedEvents = 0;       // in the flood under way
  bool flooding = false;
  Clock::time_point spawnedAt = Clock::now();
  Clock::time_point firstMessageAt{};
  bool gotFirst = false;

  void End(const std::string& why) {
    if (ended) return;
    ended = true;
    endWhy = why;
  }
};

std::filesystem::path DevToolsClient::Find(const std::string& setting) {
  if (!setting.empty()) return setting;  // given: used as it is, and a wrong one fails loudly
  const std::filesystem::path debianBinary = "/usr/lib/chromium/chromium";
  if (const char* path = std::getenv("PATH")) {
    std::string_view rest(path);
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      const std::string_view dir = rest.substr(0, colon);
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
      if (dir.empty()) continue;
      for (const char* name : {"chromium", "chromium-browser"}) {
        const std::filesystem::path candidate = std::filesystem::path(dir) / name;
        if (!Executable(candidate)) continue;
        if (IsScript(candidate) && Executable(debianBinary)) return debianBinary;
        return candidate;
      }
    }
  }
  if (Executable(debianBinary)) return debianBinary;
  return {};
}

DevToolsClient::DevToolsClient(LaunchOptions options)
    : options_(std::move(options)), shared_(std::make_shared<Shared>()) {
  Spawn();
  if (pid_ <= 0) return;
  try {
    io_ = std::thread([this] { IoLoop(); });
  } catch (const std::system_error& e) {
    // No thread to be had (a loaded machine): the browser goes at once, and the start shows as failed.
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    std::lock_guard lock(shared_->mutex);
    shared_->exited = true;
    shared_->End(std::string("the browser did not start: no thread for its pipe: ") + e.what());
  }
}

void DevToolsClient::Spawn() {
  auto fail = [this](const std::string& why) {
    std::lock_guard lock(shared_->mutex);
    shared_->End("the browser did not start: " + why);
  };
  if (options_.executable.empty()) return fail("no browser was found (set browser.path)");
  if (!Executable(options_.executable)) return fail(options_.executable.string() + " is not an executable file");

  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) return fail("no temporary folder: " + ec.message());
  static std::once_flag cleaned;
  std::call_once(cleaned, [&] { RemoveStaleRunFolders(temp); });
  std::string folderError;
  runFolder_ = MakeRunFolder(temp, &folderError);
  if (runFolder_.empty()) return fail(folderError);
  const std::filesystem::path home = runFolder_ / "home", profile = runFolder_ / "profile";
  std::filesystem::create_directories(home, ec);
  std::filesystem::create_directories(profile, ec);

  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return fail(Errno("pipe"));
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return fail(Errno("pipe"));
  }
  for (int* fd : {&in[0], &in[1], &out[0], &out[1]}) *fd = MoveHigh(*fd);

  std::vector<std::string> args = {options_.executable.string(),
                                   "--remote-debugging-pipe",
                                   "--user-data-dir=" + profile.string(),
                                   "--disable-dev-shm-usage",
                                   "--no-first-run",
                                   "--no-default-browser-check",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--disable-default-apps",
                                   "--disable-extensions",
                                   "--disable-breakpad",
                                   "--disable-domain-reliability",
                                   "--disable-client-side-phishing-detection",
                                   "--metrics-recording-only",
                                   "--password-store=basic",
                                   "--autoplay-policy=no-user-gesture-required"};
  if (options_.headless) {
    args.push_back("--headless");
    if (options_.muted) args.push_back("--mute-audio");
  } else {
    // On a display the browser's one window is locked: full screen, no tabs, address bar or menus, and F11
    // cannot leave it. The bar that warns of testing flags (--no-sandbox) is not shown either.
    args.push_back("--kiosk");
    args.push_back("--test-type");
  }
  // The sandbox needs an unprivileged user; as root Chromium refuses to start with it.
  if (geteuid() == 0) args.push_back("--no-sandbox");
  for (const std::string& a : options_.extraArguments) args.push_back(a);
  args.push_back("about:blank");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The environment, with its home, config, cache and temporary folders inside the run folder.
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    const std::string_view entry(*e);
    bool replaced = false;
    for (const char* key : {"HOME=", "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=", "TMPDIR="})
      if (entry.starts_with(key)) replaced = true;
    if (!replaced) env.emplace_back(entry);
  }
  env.push_back("HOME=" + home.string());
  env.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
  env.push_back("XDG_CACHE_HOME=" + (home / ".cache").string());
  env.push_back("TMPDIR=" + home.string());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  const std::string log = (runFolder_ / "browser.log").string();
  const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  // Everything the child needs is made before fork: after it, only async-signal-safe calls.
  const pid_t parent = getpid();
  const pid_t pid = (logFd >= 0 && nullFd >= 0) ? fork() : -1;
  const int forkErrno = errno;
  if (pid == 0) {
    // Its own process group, so shutdown reaches the helpers it leaves behind; and it dies with the thread
    // that started it, so a player that crashes or is killed takes it along.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD}) signal(sig, SIG_DFL);
    dup2(nullFd, 0);
    dup2(logFd, 1);
    dup2(logFd, 2);
    dup2(in[0], 3);
    dup2(out[1], 4);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (pid > 0) setpgid(pid, pid);
  for (int fd : {logFd, nullFd})
    if (fd >= 0) close(fd);
  close(in[0]);
  close(out[1]);
  if (pid < 0) {
    close(in[1]);
    close(out[0]);
    std::filesystem::remove_all(runFolder_, ec);
    runFolder_.clear();
    errno = forkErrno;
    return fail(Errno(("starting " + options_.executable.string()).c_str()));
  }
  pid_ = pid;
  toChild_ = in[1];
  fromChild_ = out[0];
  fcntl(toChild_, F_SETFL, fcntl(toChild_, F_GETFL) | O_NONBLOCK);
  fcntl(fromChild_, F_SETFL, fcntl(fromChild_, F_GETFL) | O_NONBLOCK);
  wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  std::lock_guard lock(shared_->mutex);
  shared_->spawnedAt = Clock::now();
}

void DevToolsClient::IoLoop() {
  // A write to a pipe the browser closed must fail with EPIPE, not end the app.
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);

  Shared& s = *shared_;
  MessageFraming framing(options_.maxMessageBytes);
  std::string writing;
  std::array<char, 64 * 1024> chunk{};
  bool reading = true;
  auto endWith = [&](const std::string& why) {
    std::lock_guard lock(s.mutex);
    s.End(why);
  };
  for (;;) {
    {
      std::lock_guard lock(s.mutex);
      if (s.stop) break;
      if (s.closeInput && toChild_ >= 0) {
        close(toChild_);
        toChild_ = -1;
      }
      if (toChild_ >= 0) writing += s.outgoing;
      s.outgoing.clear();
    }
    pollfd fds[3];
    nfds_t n = 0;
    fds[n++] = {wake_, POLLIN, 0};
    const nfds_t readIndex = n;
    if (reading) fds[n++] = {fromChild_, POLLIN, 0};
    const nfds_t writeIndex = n;
    const bool wantWrite = toChild_ >= 0 && !writing.empty();
    if (wantWrite) fds[n++] = {toChild_, POLLOUT, 0};
    const int ready = poll(fds, n, 100);
    if (ready < 0 && errno != EINTR) {
      endWith(Errno("poll"));
      break;
    }
    if (ready > 0 && (fds[0].revents & POLLIN)) {
      uint64_t count;
      [[maybe_unused]] ssize_t r = read(wake_, &count, sizeof count);
    }
    if (ready > 0 && reading && fds[readIndex].revents) {
      // Each chunk is split into messages at once, so what is buffered never passes one message's limit.
      for (int chunks = 0; reading && chunks < 64; ++chunks) {
        const ssize_t got = read(fromChild_, chunk.data(), chunk.size());
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) break;
        if (got <= 0) {
          reading = false;
          endWith(got == 0 ? "the browser closed its pipe" : Errno("reading the browser's pipe"));
          break;
        }
        std::vector<boost::json::object> parsed;
        const bool fits = framing.Append(std::string_view(chunk.data(), static_cast<size_t>(got)),
                                         [&](boost::json::object m, size_t) { parsed.push_back(std::move(m)); });
        bool overflow = false;
        {
          std::lock_guard lock(s.mutex);
          if (!parsed.empty() && !s.gotFirst) {
            s.gotFirst = true;
            s.firstMessageAt = Clock::now();
          }
          for (auto& m : parsed) {
            const size_t queued = s.incoming.size() + s.backlog;
            const bool reply = m.contains("id");
            if (queued >= options_.maxQueuedMessages && !reply) {
              ++s.droppedEvents;
              s.flooding = true;
              continue;
            }
            if (queued >= 4 * options_.maxQueuedMessages) {
              overflow = true;
              break;
            }
            s.incoming.push_back(std::move(m));
          }
          s.badMessages += framing.TakeBad();
          if (!fits) s.End("a message from the browser is over " + std::to_string(options_.maxMessageBytes) + " bytes");
          else if (overflow) s.End("the browser sends more than " + std::to_string(4 * options_.maxQueuedMessages) + " unread replies");
        }
        if (!fits || overflow) {
          // Closing its input makes the browser quit; nothing more is read from it.
          reading = false;
          std::lock_guard lock(s.mutex);
          s.closeInput = true;
        }
      }
    }
    if (ready > 0 && wantWrite && fds[writeIndex].revents) {
      const ssize_t put = write(toChild_, writing.data(), writing.size());
      if (put > 0) {
        writing.erase(0, static_cast<size_t>(put));
      } else if (put < 0 && errno != EAGAIN && errno != EINTR) {
        writing.clear();
        endWith(Errno("writing the browser's pipe"));
        std::lock_guard lock(s.mutex);
        s.closeInput = true;
      }
    }
    // The child gone: end its process group while its id is still held, then reap it.
    siginfo_t info{};
    bool exited;
    {
      std::lock_guard lock(s.mutex);
      exited = s.exited;
    }
    if (!exited && waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid_) {
      kill(-pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
      std::lock_guard lock(s.mutex);
      s.exited = true;
      s.End("the browser exited (" + ExitText(status) + ")");
      s.changed.notify_all();
    }
  }
}

DevToolsClient::~DevToolsClient() {
  Shared& s = *shared_;
  auto wake = [this] {
    const uint64_t one = 1;
    if (wake_ >= 0) [[maybe_unused]] ssize_t r = write(wake_, &one, sizeof one);
  };
  if (pid_ > 0) {
    std::unique_lock lock(s.mutex);
    auto waitExit = [&](int ms) {
      return s.changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return s.exited; });
    };
    if (!s.exited) {
      boost::json::object close{{"id", nextId_++}, {"method", "Browser.close"}};
      s.outgoing += engine::json::Serialize(close);
      s.outgoing.push_back('\0');
      wake();
    }
    if (!waitExit(options_.closeWaitMs)) {
      engine::Debug::LogWarning("Browser: no exit after Browser.close; closing its pipe");
      s.closeInput = true;
      wake();
      if (!waitExit(options_.pipeWaitMs)) {
        engine::Debug::LogWarning("Browser: still running; killing it");
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        waitExit(10000);
      }
    }
    s.stop = true;
    wake();
    const bool reaped = s.exited;
    lock.unlock();
    if (io_.joinable()) io_.join();
    if (!reaped) {
      kill(-pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }
  for (int fd : {toChild_, fromChild_, wake_})
    if (fd >= 0) close(fd);
  if (pid_ > 0) EndLeftovers(runFolder_);
  if (!runFolder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(runFolder_, ec);
  }
  closed_ = true;
  FailAll("the browser was shut down");
}

double DevToolsClient::firstMessageSeconds() const {
  std::lock_guard lock(shared_->mutex);
  if (!shared_->gotFirst) return 0;
  return std::chrono::duration<double>(shared_->firstMessageAt - shared_->spawnedAt).count();
}

void DevToolsClient::Call(const std::string& method, boost::json::object params, const std::string& sessionId,
                          ReplyFn done) {
  if (closed_) {
    Reply r;
    r.error = "the browser is closed: " + closedWhy_;
    deferred_.emplace_back(std::move(done), std::move(r));
    return;
  }
  const int id = nextId_++;
  boost::json::object message{{"id", id}, {"method", method}, {"params", std::move(params)}};
  if (!sessionId.empty()) message["sessionId"] = sessionId;
  pending_.emplace(id, std::move(done));
  std::string text = engine::json::Serialize(message);
  text.push_back('\0');
  {
    std::lock_guard lock(shared_->mutex);
    shared_->outgoing += text;
  }
  const uint64_t one = 1;
  if (wake_ >= 0) [[maybe_unused]] ssize_t r = write(wake_, &one, sizeof one);
}

int DevToolsClient::Subscribe(EventFn fn) {
  subscribers_.emplace(nextSubscriber_, std::move(fn));
  return nextSubscriber_++;
}

void DevToolsClient::Unsubscribe(int id) {
  subscribers_.erase(id);
  closedListeners_.erase(id);
}

int DevToolsClient::OnClosed(ClosedFn fn) {
  closedListeners_.emplace(nextSubscriber_, std::move(fn));
  return nextSubscriber_++;
}

void DevToolsClient::FailAll(const std::string& why) {
  // A failed callback may call again; what it adds is failed in the same loop.
  while (!pending_.empty() || !deferred_.empty()) {
    std::vector<std::pair<ReplyFn, Reply>> batch = std::move(deferred_);
    deferred_.clear();
    std::map<int, ReplyFn> owed = std::move(pending_);
    pending_.clear();
    for (auto& [id, fn] : owed) {
      Reply r;
      r.error = why;
      batch.emplace_back(std::move(fn), std::move(r));
    }
    for (auto& owedReply : batch)
      if (owedReply.first) engine::RunGuarded("a browser reply", [&] { owedReply.first(owedReply.second); });
  }
}

void DevToolsClient::Pump() {
  if (pumping_) return;
  pumping_ = true;
  bool ended;
  std::string why;
  long bad, dropped = 0;
  {
    std::lock_guard lock(shared_->mutex);
    for (auto& m : shared_->incoming) backlog_.push_back(std::move(m));
    shared_->incoming.clear();
    ended = shared_->ended;
    why = shared_->endWhy;
    bad = shared_->badMessages;
    shared_->badMessages = 0;
    // A flood is over once the queue has room again: one line for the whole of it.
    if (shared_->flooding && backlog_.size() < options_.maxQueuedMessages / 2) {
      dropped = shared_->droppedEvents;
      shared_->droppedEvents = 0;
      shared_->flooding = false;
    }
  }
  if (bad > 0) engine::Debug::LogWarning("Browser: " + std::to_string(bad) + " messages that are not JSON objects were dropped");
  if (dropped > 0)
    engine::Debug::LogWarning("Browser: sent events faster than the app reads them; " + std::to_string(dropped) +
                              " were dropped");

  // Only what was owed before this pump: what its callbacks add waits for the next one.
  std::vector<std::pair<ReplyFn, Reply>> deferred = std::move(deferred_);
  deferred_.clear();
  for (auto& owedReply : deferred)
    if (owedReply.first) engine::RunGuarded("a browser reply", [&] { owedReply.first(owedReply.second); });

  const auto deadline = Clock::now() + std::chrono::milliseconds(options_.pumpBudgetMs);
  for (size_t handled = 0; !backlog_.empty() && handled < options_.maxMessagesPerPump; ++handled) {
    if (handled > 0 && handled % 16 == 0 && Clock::now() > deadline) break;
    boost::json::object m = std::move(backlog_.front());
    backlog_.pop_front();
    auto message = ReadMessage(std::move(m));
    if (auto* reply = std::get_if<IncomingReply>(&message)) {
      auto it = pending_.find(reply->id);
      if (it == pending_.end()) continue;
      ReplyFn fn = std::move(it->second);
      pending_.erase(it);
      Reply r;
      r.ok = reply->ok;
      r.result = std::move(reply->result);
      r.error = std::move(reply->error);
      if (fn) engine::RunGuarded("a browser reply", [&] { fn(r); });
      continue;
    }
    auto* event = std::get_if<IncomingEvent>(&message);
    if (!event) continue;
    Event e{std::move(event->method), std::move(event->sessionId), std::move(event->params)};
    std::vector<int> ids;
    for (const auto& [sid, fn] : subscribers_) ids.push_back(sid);
    for (int sid : ids) {
      auto it = subscribers_.find(sid);
      if (it == subscribers_.end()) continue;
      EventFn fn = it->second;  // a copy: the handler may unsubscribe itself
      engine::RunGuarded("a browser event", [&] { fn(e); });
    }
  }
  {
    std::lock_guard lock(shared_->mutex);
    shared_->backlog = backlog_.size();
  }

  // Closed once everything it sent before has been handed out.
  if (ended && !closed_ && backlog_.empty()) {
    closed_ = true;
    closedWhy_ = why;
    engine::Debug::LogWarning("Browser: closed: " + why);
    FailAll(why);
    std::map<int, ClosedFn> listeners = std::move(closedListeners_);
    closedListeners_.clear();
    for (auto& listener : listeners)
      if (listener.second) engine::RunGuarded("a browser closed notice", [&] { listener.second(why); });
  }
  pumping_ = false;
}

}  // namespace platform::devtools
