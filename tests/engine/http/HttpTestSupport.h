#pragma once
// Components and helpers shared by the HTTP tests.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/http/Http.h"
#include "engine/object/Component.h"
#include "engine/time/TimeState.h"
#include "tests/support/Counting.h"

namespace http_test {

// Counts live routine frames, so a test can prove a frame was destroyed.
struct FrameGuard : testing_support::LiveCount<FrameGuard> {};

inline engine::HttpOptions Options(std::vector<engine::HttpHeader> headers = {}, int timeoutSeconds = 0,
                                   engine::HttpDownload download = engine::HttpDownload::Text) {
  engine::HttpOptions o;
  o.headers = std::move(headers);
  o.timeoutSeconds = timeoutSeconds;
  o.download = download;
  return o;
}

inline int64_t FrameCount() { return engine::Engine::Current().time().frameCount; }

class Client : public engine::Component {
 public:
  static inline int resumes = 0;  // across all clients, including destroyed ones
  std::vector<engine::HttpResult> results;
  std::vector<int64_t> resumedFrames;
  std::vector<std::string> events;  // "resume N" / "update N", to pin the frame point

  engine::Routine Get(std::string url, engine::HttpOptions options) {
    FrameGuard guard;
    engine::HttpResult r = co_await engine::Http::Get(url, options);
    Record(std::move(r));
  }
  engine::Routine Post(std::string url, std::vector<engine::FormField> fields, engine::HttpOptions options) {
    FrameGuard guard;
    engine::HttpResult r = co_await engine::Http::Post(url, fields, options);
    Record(std::move(r));
  }

 protected:
  void Update() override { events.push_back("update " + std::to_string(FrameCount())); }

 private:
  void Record(engine::HttpResult r) {
    ++resumes;
    resumedFrames.push_back(FrameCount());
    events.push_back("resume " + std::to_string(FrameCount()));
    results.push_back(std::move(r));
  }
};

}  // namespace http_test
