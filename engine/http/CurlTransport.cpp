/*
 * Runs HTTP transfers on one network thread for callers on the main thread. Start queues a
 * Transfer and keeps its completion behind; Run picks the transfer up through TakeRequests and
 * lets libcurl drive it, Finish queues the outcome in done, and Poll passes it to the completion.
 * The two sides share the hand-over lists and the quit flag under one mutex and know a transfer by
 * its id. curl_multi_wakeup cuts the network thread's sleep short when there is something new.
 */
#include "engine/http/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Global set-up is process-wide, so several transports share this one call.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Lives on the network thread from hand-over until freed; owns everything curl reads during the transfer.
struct Transfer {
  TransferId id = 0;
  HttpRequest request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  std::string statusLine;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    // The easy handle goes first because it still refers to the header list, which curl does not
    // copy.
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  static_cast<Transfer*>(user)->body.append(data, size * count);
  // Returning anything but the full size would make curl abort the transfer.
  return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  const std::string_view line(data, size * count);
  // After redirects and 100-continue the last status line is the one that counts.
  if (line.starts_with("HTTP/")) static_cast<Transfer*>(user)->statusLine = line;
  return size * count;
}

// Strips the line ending that curl leaves on a header line, and trailing spaces, which would upset
// the count of spaces in MakeResult.
std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// Runs on the network thread. Pointers into t are given to curl, so t must stay at its address
// until the handle is removed; holding it by unique_ptr ensures that while it moves between lists.
bool Configure(Transfer& t) {
  t.easy = curl_easy_init();
  if (!t.easy) return false;
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // we run on a worker thread; no SIGALRM for resolver time-outs
  // Addresses come from servers and scene data: never let one read a local file or speak another protocol.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  // 0 means no limit to curl; a negative value is treated the same way.
  curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(t.request.timeoutSeconds > 0 ? t.request.timeoutSeconds : 0));
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  // Lets Finish get back from the curl handle to its Transfer.
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  for (const auto& h : t.request.headers) {
    // "Name;" is curl's way of sending a header with an empty value.
    const std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
    // curl_slist_append copies the text, so the local string may go away.
    t.headers = curl_slist_append(t.headers, line.c_str());
  }
  if (t.request.method == HttpMethod::Post) {
    // t.request.body stays alive with the transfer, so curl may read it in place.
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.c_str());
    // With an explicit size the body is not cut at a zero byte.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size()));
    t.headers = curl_slist_append(t.headers, "Expect:");  // no 100-continue round trip
  }
  // Set last, once the list is complete, including the line added for a POST.
  if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
  return true;
}

// Moves the body out of t, so it can be called once per transfer. On a curl error the partial body
// is left out, but status may be nonzero if a response had begun.
HttpResult MakeResult(Transfer& t, CURLcode code) {
  HttpResult r;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = static_cast<int>(status);
  if (code != CURLE_OK) {
    r.kind = HttpResultKind::ConnectionError;
    switch (code) {
      case CURLE_GOT_NOTHING: r.error = "Received no data in response"; break;
      case CURLE_OPERATION_TIMEDOUT: r.error = "Request timeout"; break;
      case CURLE_COULDNT_CONNECT: r.error = "Cannot connect to destination host"; break;
      case CURLE_COULDNT_RESOLVE_HOST: r.error = "Cannot resolve destination host"; break;
      // curl's detailed message if it wrote one, otherwise the general text for the code.
      default: r.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code); break;
    }
    return r;
  }
  r.body = std::move(t.body);
  if (status >= 400) {
    r.kind = HttpResultKind::HttpError;
    const std::string line = Trim(t.statusLine);
    // A bare "HTTP/2 404" carries no reason worth showing.
    const bool hasReason = std::count(line.begin(), line.end(), ' ') >= 2;
    // "HTTP/1.1 404 Not Found" has three spaces and is shown whole; "HTTP/2 404" has one and
    // becomes "HTTP error 404".
    r.error = hasReason ? line : "HTTP error " + std::to_string(status);
  } else {
    r.kind = HttpResultKind::Success;
  }
  return r;
}

}  // namespace

struct CurlTransport::Impl {
  struct Done {
    TransferId id;
    HttpResult result;
  };

  CURLM* multi = nullptr;
  std::thread thread;
  // Raised in Start and lowered once per transfer: in TakeRequests when a running one is
  // cancelled, otherwise in Poll. Atomic because both threads change it.
  std::atomic<size_t> live{0};

  // Main thread only.
  std::unordered_map<TransferId, Completion> completions;
  TransferId nextId = 1;

  // Hand-over between the threads.
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> toAdd;
  std::vector<TransferId> toCancel;
  std::vector<Done> done;
  bool quit = false;

  // Network thread only.
  std::unordered_map<TransferId, std::unique_ptr<Transfer>> active;

  void Run();
  void TakeRequests();
  void Finish(CURLMsg* msg);
};

void CurlTransport::Impl::TakeRequests() {
  std::vector<std::unique_ptr<Transfer>> adds;
  std::vector<TransferId> cancels;
  {
    std::lock_guard lock(mutex);
    // Swapping keeps the lock short, so the main thread does not wait while curl sets up handles.
    adds.swap(toAdd);
    cancels.swap(toCancel);
  }
  // Adds first: a transfer cancelled right after it was started arrives in the same batch.
  for (auto& t : adds) {
    const TransferId id = t->id;
    // A transfer that cannot start still reports through done, so its completion runs from Poll
    // like the others. The Transfer itself stays in adds and is freed on return.
    if (!Configure(*t) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
      HttpResult r = HttpResult::ConnectionFailure("Cannot start the transfer");
      std::lock_guard lock(mutex);
      done.push_back({id, std::move(r)});
      continue;
    }
    active.emplace(id, std::move(t));
  }
  for (const TransferId id : cancels) {
    auto it = active.find(id);
    if (it == active.end()) continue;  // finished already; Poll drops its result
    // The handle must leave the multi handle before erasing the Transfer cleans it up.
    curl_multi_remove_handle(multi, it->second->easy);
    active.erase(it);
    live.fetch_sub(1);
  }
}

void CurlTransport::Impl::Finish(CURLMsg* msg) {
  Transfer* raw = nullptr;
  curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
  // Copied now, because msg is no longer valid once the handle is removed below.
  const CURLcode code = msg->data.result;
  auto it = active.find(raw->id);
  HttpResult result = MakeResult(*raw, code);
  curl_multi_remove_handle(multi, raw->easy);
  // Kept because erasing the entry destroys raw.
  const TransferId id = raw->id;
  active.erase(it);
  std::lock_guard lock(mutex);
  done.push_back({id, std::move(result)});
}

// Loops until quit: take over new work, let curl progress, collect what finished, then sleep until
// there is activity.
void CurlTransport::Impl::Run() {
  while (true) {
    {
      std::lock_guard lock(mutex);
      if (quit) break;
    }
    TakeRequests();
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left))
      if (msg->msg == CURLMSG_DONE) Finish(msg);
    // Sleeps for at most a second, less on socket activity or a wakeup. A wakeup sent before this
    // call is remembered, so a request queued since TakeRequests does not wait out the second.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // Detached here so that the destructor can clean up the multi handle after the join.
  for (auto& [id, t] : active) curl_multi_remove_handle(multi, t->easy);
  active.clear();
}

CurlTransport::CurlTransport() : impl_(std::make_unique<Impl>()) {
  InitCurlOnce();
  impl_->multi = curl_multi_init();
  // Started last, as Run uses multi at once. The raw pointer holds because the destructor joins
  // the thread before impl_ is freed.
  impl_->thread = std::thread([impl = impl_.get()] { impl->Run(); });
}

CurlTransport::~CurlTransport() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->quit = true;
  }
  // Without this the join could wait for the rest of the poll's second.
  curl_multi_wakeup(impl_->multi);
  impl_->thread.join();
  impl_->toAdd.clear();
  curl_multi_cleanup(impl_->multi);
}

TransferId CurlTransport::Start(HttpRequest request, Completion done) {
  auto t = std::make_unique<Transfer>();
  t->id = impl_->nextId++;
  t->request = std::move(request);
  const TransferId id = t->id;
  // Completions stay on the main thread; just the Transfer is handed over.
  impl_->completions.emplace(id, std::move(done));
  impl_->live.fetch_add(1);
  {
    std::lock_guard lock(impl_->mutex);
    impl_->toAdd.push_back(std::move(t));
  }
  curl_multi_wakeup(impl_->multi);
  return id;
}

void CurlTransport::Cancel(TransferId id) {
  // Dropping the completion is what guarantees it never runs, even if the result is already
  // waiting in done. An id that is unknown, delivered or already cancelled ends here.
  if (impl_->completions.erase(id) == 0) return;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->toCancel.push_back(id);
  }
  curl_multi_wakeup(impl_->multi);
}

void CurlTransport::Poll() {
  std::vector<Impl::Done> finished;
  {
    std::lock_guard lock(impl_->mutex);
    if (impl_->done.empty()) return;
    // Completions run without the lock, so they may call Start and Cancel, which take it.
    finished.swap(impl_->done);
  }
  for (auto& d : finished) {
    // Counted down even for a cancelled transfer, since TakeRequests did not find it among the
    // active ones.
    impl_->live.fetch_sub(1);
    // Looked up one at a time: an earlier completion may have cancelled this one.
    auto it = impl_->completions.find(d.id);
    if (it == impl_->completions.end()) continue;
    Completion fn = std::move(it->second);
    // Erased before the call, so the completion can cancel its own id harmlessly and changes to
    // the map cannot disturb it.
    impl_->completions.erase(it);
    fn(std::move(d.result));
  }
}

size_t CurlTransport::inFlight() const { return impl_->live.load(); }

}  // namespace engine
