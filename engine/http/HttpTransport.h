#pragma once
// What carries requests: libcurl for real, a script in tests. All calls are made on the main thread.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/http/HttpTypes.h"

namespace engine {

using TransferId = uint64_t;  // 0: none

class HttpTransport {
 public:
  using Completion = std::function<void(HttpResult)>;

  virtual ~HttpTransport() = default;

  // Starts a transfer. `done` runs later, from Poll, exactly once, unless the transfer is cancelled first.
  // Redirects are followed only within the request's origin (see Redirect.h). Texture and AudioClip
  // downloads arrive decoded (DecodeDownload), off the main thread where the transport has threads.
  virtual TransferId Start(HttpRequest request, Completion done) = 0;
  // After this, `done` never runs; the transfer's resources are released soon (asynchronously for curl).
  virtual void Cancel(TransferId id) = 0;
  // Once a frame, at the Network point: runs the completions of finished transfers. Completions may start
  // and cancel transfers.
  virtual void Poll() = 0;
  // Transfers started and not yet delivered or released.
  virtual size_t inFlight() const = 0;
};

}  // namespace engine
