#pragma once
// The real transport: a libcurl multi handle driven by its own network thread, so connection set-up and
// transfers never cost frame time. The main thread only hands requests over and, once a frame (Poll),
// takes the finished ones and runs their completions (for at most half a millisecond a frame: a burst that
// finished together is delivered over the next frames, in the order it finished).
#include <memory>

#include "engine/http/HttpTransport.h"

namespace engine {

class CurlTransport : public HttpTransport {
 public:
  CurlTransport();
  // Stops the network thread; transfers still running are dropped and their completions never run.
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  TransferId Start(HttpRequest request, Completion done) override;
  void Cancel(TransferId id) override;
  void Poll() override;
  size_t inFlight() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
