// The DevTools pipe as the browser client reads it: bytes in chunks of any size, split at NUL bytes into
// messages, each read as a reply or an event. Nothing buffered passes one message's limit, and a reply's id
// is one the client could have used.
#include <cstdlib>

#include "fuzz/support/FuzzSupport.h"
#include "platform/devtools/MessageFraming.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  if (size == 0) return 0;
  // The first byte sets the read size, as the pipe hands over whatever it holds.
  const size_t chunk = 1 + data[0] % 97;
  const std::string_view bytes = fuzz::AsText(data + 1, size - 1);
  constexpr size_t kLimit = 4096;
  platform::devtools::MessageFraming framing(kLimit);
  for (size_t at = 0; at < bytes.size(); at += chunk) {
    const bool more = framing.Append(bytes.substr(at, chunk), [](boost::json::object m, size_t length) {
      if (length > kLimit + 97) std::abort();
      auto read = platform::devtools::ReadMessage(std::move(m));
      if (auto* reply = std::get_if<platform::devtools::IncomingReply>(&read)) {
        if (reply->id <= 0) std::abort();
        if (reply->ok && !reply->error.empty()) std::abort();
      } else if (auto* event = std::get_if<platform::devtools::IncomingEvent>(&read)) {
        (void)event->params.size();
      }
    });
    if (framing.buffered() > kLimit) std::abort();
    if (!more) break;
  }
  (void)framing.TakeBad();
  return 0;
}
