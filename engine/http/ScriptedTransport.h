#pragma once
// A transport for tests: answers chosen per URL, completing at a chosen frame or after a chosen game time,
// and a record of every request. Picture and sound downloads are decoded on the main thread when they
// complete. A URL without an answer completes in the next frame with a
// ConnectionError, so a forgotten answer fails a test instead of hanging it.
//
//   auto scripted = std::make_unique<ScriptedTransport>();
//   ScriptedTransport& net = *scripted;
//   Http::Install(std::move(scripted));
//   net.Answer("http://h/list", ScriptedAnswer::Ok("[]").AfterFrames(3));
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/http/HttpTransport.h"

namespace engine {

struct ScriptedAnswer {
  HttpResult result = HttpResult::Failure(HttpResultKind::Success, 200, {});  // a plain 200 unless told otherwise
  bool never = false;              // the request stays in flight until cancelled
  int afterFrames = 1;             // frames after the one it was made in
  std::optional<int64_t> atFrame;  // an absolute frame count instead
  std::optional<double> afterSeconds;  // seconds of game time instead
  std::optional<std::string> location;  // a redirect to here (absolute, or relative to the request)

  static ScriptedAnswer Ok(std::string body);
  // Success below 400, HttpError ("HTTP error <status>") from 400 on; the body is kept either way.
  static ScriptedAnswer Status(int status, std::string body = {});
  static ScriptedAnswer ConnectionError(std::string errorText);
  static ScriptedAnswer Never();
  // Followed as the real transport does: within the request's origin, repeated as it was (a 303 as a GET),
  // each hop recorded as a request of its own and answered by its own URL's answer. The timing is the first
  // answer's.
  static ScriptedAnswer Redirect(int status, std::string location);

  ScriptedAnswer& AfterFrames(int frames);
  ScriptedAnswer& AtFrame(int64_t frame);
  ScriptedAnswer& AfterSeconds(double gameSeconds);
};

struct RecordedRequest {
  HttpRequest request;
  int64_t frame = 0;  // frame count when it was made
};

class ScriptedTransport : public HttpTransport {
 public:
  // Every later request to exactly this URL gets this answer (replacing an earlier one).
  void Answer(std::string url, ScriptedAnswer answer);

  const std::vector<RecordedRequest>& requests() const { return requests_; }

  TransferId Start(HttpRequest request, Completion done) override;
  void Cancel(TransferId id) override;
  void Poll() override;
  size_t inFlight() const override { return pending_.size(); }

 private:
  struct Pending {
    TransferId id;
    HttpRequest request;  // the last hop, without its form
    HttpResult result;
    bool never;
    std::optional<int64_t> dueFrame;
    std::optional<int64_t> dueTimeNs;
    Completion done;
  };

  std::unordered_map<std::string, ScriptedAnswer> answers_;
  std::vector<RecordedRequest> requests_;
  std::vector<Pending> pending_;  // in start order, so same-frame completions keep it
  TransferId nextId_ = 1;

  // The answer for this request after following its scripted redirects; records every hop after the first.
  HttpResult Resolve(const ScriptedAnswer& first, HttpRequest& hop, int64_t frame);
};

}  // namespace engine
