#include "engine/http/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/http/DownloadDecode.h"
#include "engine/http/Redirect.h"

namespace engine {
namespace {

// Global set-up is process-wide, so several transports share this one call.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

using Clock = std::chrono::steady_clock;

// Lives on the network thread from hand-over until freed; owns everything curl reads during the transfer.
struct Transfer {
  TransferId id = 0;
  HttpRequest request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string url;  // of the hop in progress
  int redirects = 0;
  std::optional<Clock::time_point> deadline;  // of the whole request, redirects included
  std::string body;
  bool bodyTooLarge = false;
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
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Counted as the decompressed bytes arrive: a short count makes curl abort the transfer.
  if (n > t->request.maxBodyBytes - t->body.size()) {
    t->bodyTooLarge = true;
    return 0;
  }
  t->body.append(data, n);
  return n;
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

// Points the handle at the next hop with what is left of the request's time; false when none is.
bool StartHop(Transfer& t, std::string url) {
  t.url = std::move(url);
  t.body.clear();
  t.bodyTooLarge = false;
  t.statusLine.clear();
  t.errorBuffer[0] = '\0';
  curl_easy_setopt(t.easy, CURLOPT_URL, t.url.c_str());
  long timeoutMs = 0;
  if (t.deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*t.deadline - Clock::now()).count();
    if (left <= 0) return false;
    timeoutMs = static_cast<long>(left);
  }
  curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, timeoutMs);
  return true;
}

bool Configure(Transfer& t) {
  t.easy = curl_easy_init();
  if (!t.easy) return false;
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // we run on a worker thread; no SIGALRM for resolver time-outs
  // Addresses come from servers and scene data: never let one read a local file or speak another protocol.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // curl would send our headers (access tokens) to any host a redirect names, and turn a POST into a GET:
  // Finish follows redirects itself, within the origin only.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  // Refuses at once when the announced length is already too long; OnBody bounds the rest.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(
                                                     std::min<size_t>(t.request.maxBodyBytes, INT64_MAX)));
  if (t.request.connectTimeoutSeconds > 0)
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, static_cast<long>(t.request.connectTimeoutSeconds));
  if (t.request.stallSeconds > 0) {
    // A server that accepts and then says nothing would otherwise hold the transfer for ever.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(t.request.stallSeconds));
  }
  if (t.request.timeoutSeconds > 0) t.deadline = Clock::now() + std::chrono::seconds(t.request.timeoutSeconds);
  if (!StartHop(t, t.request.url)) return false;
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  for (const auto& h : t.request.headers) {
    // "Name;" is curl's way of sending a header with an empty value.
    const std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
    t.headers = curl_slist_append(t.headers, line.c_str());
  }
  if (t.request.method == HttpMethod::Post) {
    // t.request.body stays alive with the transfer, so curl may read it in place.
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.c_str());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size()));
    t.headers = curl_slist_append(t.headers, "Expect:");  // no 100-continue round trip
  }
  if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
  return true;
}

HttpResult MakeResult(Transfer& t, CURLcode code) {
  HttpResult r;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = static_cast<int>(status);
  if (code != CURLE_OK) {
    r.kind = HttpResultKind::ConnectionError;
    if (t.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      r.error = "Response body exceeds " + std::to_string(t.request.maxBodyBytes) + " bytes";
      return r;
    }
    switch (code) {
      case CURLE_GOT_NOTHING: r.error = "Received no data in response"; break;
      case CURLE_OPERATION_TIMEDOUT: r.error = "Request timeout"; break;
      case CURLE_COULDNT_CONNECT: r.error = "Cannot connect to destination host"; break;
      case CURLE_COULDNT_RESOLVE_HOST: r.error = "Cannot resolve destination host"; break;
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
  std::deque<Done> ready;  // finished, taken from `done`, not yet delivered
  TransferId nextId = 1;

  // Hand-over between the threads.
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> toAdd;
  std::vector<TransferId> toCancel;
  std::vector<Done> done;
  bool quit = false;

  // Network thread only.
  std::unordered_map<TransferId, std::unique_ptr<Transfer>> active;

  // Decoding thread: pictures and sounds are decoded here, after their transfer, so neither the frame nor
  // the other transfers wait for them.
  struct DecodeJob {
    TransferId id;
    HttpRequest request;
    HttpResult result;
  };
  std::thread decodeThread;
  std::mutex decodeMutex;
  std::condition_variable decodeWake;
  std::deque<DecodeJob> decodeQueue;
  bool decodeQuit = false;

  void Run();
  void RunDecoding();
  void TakeRequests();
  void Finish(CURLMsg* msg);
  // True when the transfer went on to the redirect's address; otherwise `result` says why it did not.
  bool FollowRedirect(Transfer& t, HttpResult& result);
  void Deliver(TransferId id, HttpRequest& request, HttpResult result);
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

bool CurlTransport::Impl::FollowRedirect(Transfer& t, HttpResult& result) {
  if (!IsRedirectStatus(result.status)) return false;
  char* location = nullptr;
  curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
  if (!location) return false;  // a 3xx without a Location is an answer like any other
  const auto fail = [&](std::string text) {
    result.kind = HttpResultKind::ConnectionError;
    result.error = std::move(text);
    result.body.clear();
    return false;
  };
  if (t.redirects >= kMaxRedirects) return fail("Too many redirects");
  RedirectDecision next = DecideRedirect(t.url, location);
  if (!next.follow) return fail(std::move(next.refusal));
  ++t.redirects;
  curl_multi_remove_handle(multi, t.easy);
  if (t.request.method == HttpMethod::Post && !RedirectKeepsMethod(result.status))
    curl_easy_setopt(t.easy, CURLOPT_HTTPGET, 1L);
  if (!StartHop(t, std::move(next.url))) return fail("Request timeout");
  if (curl_multi_add_handle(multi, t.easy) != CURLM_OK) return fail("Cannot start the transfer");
  return true;
}

void CurlTransport::Impl::Finish(CURLMsg* msg) {
  Transfer* raw = nullptr;
  curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
  const CURLcode code = msg->data.result;
  auto it = active.find(raw->id);
  HttpResult result = MakeResult(*raw, code);
  if (code == CURLE_OK && FollowRedirect(*raw, result)) return;
  curl_multi_remove_handle(multi, raw->easy);
  const TransferId id = raw->id;
  HttpRequest request = std::move(raw->request);
  active.erase(it);
  Deliver(id, request, std::move(result));
}

void CurlTransport::Impl::Deliver(TransferId id, HttpRequest& request, HttpResult result) {
  const bool decode = result.ok() && (request.download == HttpDownload::Texture ||
                                      request.download == HttpDownload::AudioClip);
  if (decode) {
    {
      std::lock_guard lock(decodeMutex);
      decodeQueue.push_back({id, std::move(request), std::move(result)});
    }
    decodeWake.notify_one();
    return;
  }
  std::lock_guard lock(mutex);
  done.push_back({id, std::move(result)});
}

void CurlTransport::Impl::RunDecoding() {
  std::unique_lock lock(decodeMutex);
  while (true) {
    decodeWake.wait(lock, [&] { return decodeQuit || !decodeQueue.empty(); });
    if (decodeQuit) return;
    DecodeJob job = std::move(decodeQueue.front());
    decodeQueue.pop_front();
    lock.unlock();
    DecodeDownload(job.request, job.result);
    {
      std::lock_guard doneLock(mutex);
      done.push_back({job.id, std::move(job.result)});
    }
    lock.lock();
  }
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
  impl_->thread = std::thread([impl = impl_.get()] { impl->Run(); });
  try {
    impl_->decodeThread = std::thread([impl = impl_.get()] { impl->RunDecoding(); });
  } catch (...) {
    // A thread that cannot start (a loaded machine) must not leave the first one joinable: that would end
    // the program with std::terminate while the error unwinds.
    {
      std::lock_guard lock(impl_->mutex);
      impl_->quit = true;
    }
    curl_multi_wakeup(impl_->multi);
    impl_->thread.join();
    curl_multi_cleanup(impl_->multi);
    throw;
  }
}

CurlTransport::~CurlTransport() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->quit = true;
  }
  curl_multi_wakeup(impl_->multi);
  impl_->thread.join();
  {
    std::lock_guard lock(impl_->decodeMutex);
    impl_->decodeQuit = true;
  }
  impl_->decodeWake.notify_all();
  impl_->decodeThread.join();  // a decode in progress finishes first; queued ones are dropped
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
  if (impl_->completions.erase(id) == 0) return;
  {
    // Not decoded for nothing. One being decoded now still arrives, and Poll drops it.
    std::lock_guard lock(impl_->decodeMutex);
    if (std::erase_if(impl_->decodeQueue, [id](const Impl::DecodeJob& j) { return j.id == id; }) > 0) {
      impl_->live.fetch_sub(1);
      return;
    }
  }
  {
    std::lock_guard lock(impl_->mutex);
    impl_->toCancel.push_back(id);
  }
  curl_multi_wakeup(impl_->multi);
}

// A completion resumes a routine that may do real work (show a picture, start writing its cache file): a
// burst of hundreds finishing together is spread over frames, each frame delivering for at most this long
// (and at least one). They stay in the order they finished.
constexpr auto kDeliveryBudget = std::chrono::microseconds(500);

void CurlTransport::Poll() {
  {
    std::lock_guard lock(impl_->mutex);
    for (auto& d : impl_->done) impl_->ready.push_back(std::move(d));
    impl_->done.clear();
  }
  const auto start = Clock::now();
  while (!impl_->ready.empty()) {
    Impl::Done d = std::move(impl_->ready.front());
    impl_->ready.pop_front();
    impl_->live.fetch_sub(1);
    // Looked up one at a time: an earlier completion may have cancelled this one.
    auto it = impl_->completions.find(d.id);
    if (it == impl_->completions.end()) continue;
    Completion fn = std::move(it->second);
    impl_->completions.erase(it);
    fn(std::move(d.result));
    if (Clock::now() - start >= kDeliveryBudget) break;
  }
}

size_t CurlTransport::inFlight() const { return impl_->live.load(); }

}  // namespace engine
