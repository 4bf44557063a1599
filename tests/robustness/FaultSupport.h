#pragma once
// What the fault tests share: the faults, the transport with short time-outs and the live-heap count.
#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/http/CurlTransport.h"
#include "engine/http/HttpTransport.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer runtime's count of live heap bytes (its allocator replaces malloc, so mallinfo2 sees nothing);
// declared here because this compiler ships no sanitizer headers.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace robustness {

inline size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = ::mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

// The real transport with every request bounded to `seconds` (connecting, stalling and in all), so a fault
// that holds a request costs a second, not the operations' own 30.
class ShortTimeouts : public engine::HttpTransport {
 public:
  int seconds = 1;
  engine::TransferId Start(engine::HttpRequest request, Completion done) override {
    request.timeoutSeconds = seconds;
    request.connectTimeoutSeconds = seconds;
    request.stallSeconds = seconds;
    started.push_back(request.url);
    return inner_.Start(std::move(request), std::move(done));
  }
  // Requests started whose address contains `part`.
  int Started(const std::string& part) const {
    return static_cast<int>(std::count_if(started.begin(), started.end(),
                                          [&](const std::string& u) { return u.find(part) != std::string::npos; }));
  }
  std::vector<std::string> started;
  void Cancel(engine::TransferId id) override { inner_.Cancel(id); }
  void Poll() override { inner_.Poll(); }
  size_t inFlight() const override { return inner_.inFlight(); }

 private:
  engine::CurlTransport inner_;
};

// What a fault does to a request, as the backend client's rules see it.
enum class Outcome {
  Answered,         // a 200 with a body (possibly not JSON)
  NoConnection,     // refused, timed out: no status
  TimedOutInBody,   // the head (200) came, the body too slowly: a failure that keeps its status
  TooLarge,         // the head (200) came, the body passed the request's limit: the same
  ClosedNoAnswer,   // "Received no data in response": a fallback trigger without a status
  ServerError500,   // a fallback trigger with a status
  HttpError404,     // an error status that triggers nothing
};

struct FaultCase {
  std::string name;
  std::string fault;  // the fault entry's keys, without "path"; empty: no fault
  Outcome outcome;
  bool refused = false;  // no server at all: every host points at an unused port
  // The time-out of every request: one second where the fault is about time-outs, more where a loaded
  // machine must still move twelve 20 MB bodies or answer at all.
  int timeoutSeconds = 5;
};

inline const std::vector<FaultCase> kFaults = {
    {"none", "", Outcome::Answered},
    {"refused", "", Outcome::NoConnection, true},
    {"time-out", R"("delay": 3)", Outcome::NoConnection, false, 1},
    {"closed", R"("close": true)", Outcome::ClosedNoAnswer},
    {"500", R"("status": 500)", Outcome::ServerError500},
    {"404", R"("status": 404)", Outcome::HttpError404},
    {"not JSON", R"("body": "<html><body>maintenance</body></html>")", Outcome::Answered},
    {"20 MB", R"("bodyBytes": 20971520)", Outcome::Answered, false, 30},
    {"trickle", R"("trickle": 4)", Outcome::TimedOutInBody, false, 1},
};

}  // namespace robustness
