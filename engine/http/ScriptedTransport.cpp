/*
 * Answers HTTP requests from a table of scripted results keyed by URL, with no network involved.
 * Start looks up the answer, fixes its due frame or game time and queues it; Poll, run once the
 * engine has moved on, hands each due result to its completion. Both read the current engine's
 * clock: with no engine, Start counts from zero and Poll completes nothing.
 */
#include "engine/http/ScriptedTransport.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/Duration.h"
#include "engine/time/TimeState.h"

namespace engine {
namespace {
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

// Clears the other two timings, because Start prefers afterSeconds, then atFrame, and would
// otherwise ignore this one.
ScriptedAnswer& ScriptedAnswer::AfterFrames(int frames) {
  afterFrames = frames;
  atFrame.reset();
  afterSeconds.reset();
  return *this;
}

// afterFrames can keep its value, since Start reads it only when atFrame is empty.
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

TransferId ScriptedTransport::Start(HttpRequest request, Completion done) {
  const TimeState* now = Now();
  const int64_t frame = now ? now->frameCount : 0;
  const int64_t timeNs = now ? now->timeNs : 0;

  // Exactly one of the two due fields is filled in below, so Poll can test them independently.
  Pending p{nextId_++, {}, false, {}, {}, std::move(done)};
  if (auto it = answers_.find(request.url); it != answers_.end()) {
    const ScriptedAnswer& a = it->second;
    // Copied, not moved, so the entry can serve later requests. Replacing the answer afterwards
    // leaves this pending result as it is.
    p.result = a.result;
    p.never = a.never;
    // A request made in frame 10 with AfterFrames(3) is due in frame 13.
    if (a.afterSeconds) p.dueTimeNs = timeNs + SecondsToNs(*a.afterSeconds);
    else p.dueFrame = a.atFrame ? *a.atFrame : frame + a.afterFrames;
  } else {
    Debug::LogWarning("ScriptedTransport: no answer for " + request.url);
    p.result = HttpResult::ConnectionFailure("no scripted answer for " + request.url);
    p.dueFrame = frame + 1;
  }
  // The request is moved only here, after the last use of its URL above.
  requests_.push_back({std::move(request), frame});
  pending_.push_back(std::move(p));
  return pending_.back().id;
}

// Drops the request together with its completion, which is then not called. An id that is not
// pending has no effect.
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
    // A due frame already in the past, such as AtFrame(5) requested in frame 8, completes at the
    // next poll.
    if ((p.dueFrame && now->frameCount >= *p.dueFrame) || (p.dueTimeNs && now->timeNs >= *p.dueTimeNs))
      due.push_back(p.id);
  }
  for (const TransferId id : due) {
    // Looked up again: an earlier completion may have cancelled it.
    auto it = std::find_if(pending_.begin(), pending_.end(), [id](const Pending& p) { return p.id == id; });
    if (it == pending_.end()) continue;
    // Taken out and erased before the call, because the completion may call Start or Cancel, which
    // change pending_ and would invalidate the iterator.
    Completion done = std::move(it->done);
    HttpResult result = std::move(it->result);
    pending_.erase(it);
    done(std::move(result));
  }
}

}  // namespace engine
