/*
 * Plays back scripted answers by working out the whole outcome when a request starts and holding
 * it until it is due. Start records the request, lets Resolve walk the redirects, and queues the
 * final result with a due frame or a due game time. Poll compares those with the running engine's
 * clock and hands over what is due. Answers must therefore be set before the request that uses
 * them: a later Answer does not change one already pending.
 */
#include "engine/http/ScriptedTransport.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/http/DownloadDecode.h"
#include "engine/http/Redirect.h"
#include "engine/time/Duration.h"
#include "engine/time/TimeState.h"

namespace engine {
namespace {
// Null without a running engine. Start then counts from frame 0 and time 0, and Poll delivers
// nothing.
const TimeState* Now() {
  Engine* e = Engine::TryCurrent();
  return e ? &e->time() : nullptr;
}
}  // namespace

ScriptedAnswer ScriptedAnswer::Ok(std::string body) { return Status(200, std::move(body)); }

ScriptedAnswer ScriptedAnswer::Status(int status, std::string body) {
  ScriptedAnswer a;
  a.result.status = status;
  a.result.body = std::move(body);
  if (status >= 400) {
    a.result.kind = HttpResultKind::HttpError;
    a.result.error = "HTTP error " + std::to_string(status);
  }
  return a;
}

ScriptedAnswer ScriptedAnswer::ConnectionError(std::string errorText) {
  ScriptedAnswer a;
  a.result = HttpResult::ConnectionFailure(std::move(errorText));
  return a;
}

ScriptedAnswer ScriptedAnswer::Never() {
  ScriptedAnswer a;
  a.never = true;
  return a;
}

ScriptedAnswer ScriptedAnswer::Redirect(int status, std::string location) {
  ScriptedAnswer a = Status(status, "moved");
  a.location = std::move(location);
  return a;
}

// The last timing call wins. Start looks at afterSeconds first, then atFrame, then afterFrames, so
// each setter has to clear whatever would be preferred to its own value.
ScriptedAnswer& ScriptedAnswer::AfterFrames(int frames) {
  afterFrames = frames;
  atFrame.reset();
  afterSeconds.reset();
  return *this;
}

ScriptedAnswer& ScriptedAnswer::AtFrame(int64_t frame) {
  atFrame = frame;
  afterSeconds.reset();
  return *this;
}

ScriptedAnswer& ScriptedAnswer::AfterSeconds(double gameSeconds) {
  afterSeconds = gameSeconds;
  atFrame.reset();
  return *this;
}

void ScriptedTransport::Answer(std::string url, ScriptedAnswer answer) { answers_[std::move(url)] = std::move(answer); }

// `hop` is rewritten in place and ends as the last request asked, which Start then keeps. `a`
// points into answers_, so that map must not change while the loop runs.
HttpResult ScriptedTransport::Resolve(const ScriptedAnswer& first, HttpRequest& hop, int64_t frame) {
  const ScriptedAnswer* a = &first;
  for (int redirects = 0; a->location; ++redirects) {
    // With kMaxRedirects at 5, five hops are followed and a sixth Location fails, keeping the
    // status of the answer that carried it.
    if (redirects >= kMaxRedirects)
      return HttpResult::Failure(HttpResultKind::ConnectionError, a->result.status, "Too many redirects");
    RedirectDecision next = DecideRedirect(hop.url, *a->location);
    if (!next.follow) return HttpResult::Failure(HttpResultKind::ConnectionError, a->result.status, next.refusal);
    hop.url = std::move(next.url);
    if (hop.method == HttpMethod::Post && !RedirectKeepsMethod(a->result.status)) {
      hop.method = HttpMethod::Get;
      hop.form.clear();
      hop.body.clear();
    }
    requests_.push_back({hop, frame});
    auto it = answers_.find(hop.url);
    if (it == answers_.end()) {
      Debug::LogWarning("ScriptedTransport: no answer for " + hop.url);
      return HttpResult::ConnectionFailure("no scripted answer for " + hop.url);
    }
    a = &it->second;
  }
  return a->result;
}

TransferId ScriptedTransport::Start(HttpRequest request, Completion done) {
  const TimeState* now = Now();
  const int64_t frame = now ? now->frameCount : 0;
  const int64_t timeNs = now ? now->timeNs : 0;

  // Ids count up from 1 because 0 means no transfer.
  Pending p{nextId_++, {}, {}, false, {}, {}, std::move(done)};
  HttpRequest hop = request;
  requests_.push_back({std::move(request), frame});
  if (auto it = answers_.find(hop.url); it != answers_.end()) {
    const ScriptedAnswer a = it->second;  // a copy: following redirects may look up other answers
    p.result = Resolve(a, hop, frame);
    p.never = a.never;
    // Only one of the two due fields is set here. A request made in frame 10 with AfterFrames(3)
    // is due in frame 13.
    if (a.afterSeconds) p.dueTimeNs = timeNs + SecondsToNs(*a.afterSeconds);
    else p.dueFrame = a.atFrame ? *a.atFrame : frame + a.afterFrames;
  } else {
    Debug::LogWarning("ScriptedTransport: no answer for " + hop.url);
    p.result = HttpResult::ConnectionFailure("no scripted answer for " + hop.url);
    p.dueFrame = frame + 1;
  }
  // requests_ already holds the form and body of each hop, so the pending copy drops them and
  // keeps the rest for DecodeDownload.
  hop.form.clear();
  hop.body.clear();
  p.request = std::move(hop);
  pending_.push_back(std::move(p));
  return pending_.back().id;
}

void ScriptedTransport::Cancel(TransferId id) {
  std::erase_if(pending_, [id](const Pending& p) { return p.id == id; });
}

void ScriptedTransport::Poll() {
  const TimeState* now = Now();
  if (!now) return;
  // Only requests made before this poll are considered: one made by a completion waits for the next frame.
  std::vector<TransferId> due;
  for (const auto& p : pending_) {
    if (p.never) continue;
    // Reached or passed both count, so an AtFrame that already lies in the past completes at the
    // next Poll.
    if ((p.dueFrame && now->frameCount >= *p.dueFrame) || (p.dueTimeNs && now->timeNs >= *p.dueTimeNs))
      due.push_back(p.id);
  }
  for (const TransferId id : due) {
    // Looked up again: an earlier completion may have cancelled it.
    auto it = std::find_if(pending_.begin(), pending_.end(), [id](const Pending& p) { return p.id == id; });
    if (it == pending_.end()) continue;
    // Everything needed is moved out and the entry erased before `done` runs. The completion may
    // start or cancel transfers, which changes pending_ and would leave `it` dangling.
    Completion done = std::move(it->done);
    HttpResult result = std::move(it->result);
    const HttpRequest request = std::move(it->request);
    pending_.erase(it);
    DecodeDownload(request, result);
    done(std::move(result));
  }
}

}  // namespace engine
