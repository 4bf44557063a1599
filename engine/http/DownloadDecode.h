#pragma once
// Turns a successful body into the picture or sound a request asked for. Safe on any thread: the real
// transport runs it on its decoding thread, so a large picture never stalls a frame.
#include "engine/http/HttpTypes.h"

namespace engine {

// Leaves failures and Text/Bytes downloads alone; an undecodable body becomes a DataProcessingError that
// keeps status and body.
void DecodeDownload(const HttpRequest& request, HttpResult& result);

namespace detail {
// For tests: called on the decoding thread just before each body is decoded. Set it while no transfer runs.
using DecodeObserver = void (*)();
void SetDecodeObserver(DecodeObserver observer);
}  // namespace detail

}  // namespace engine
