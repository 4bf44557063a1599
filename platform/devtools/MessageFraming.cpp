/*
 * Turns message text into typed values in two steps: Parse, run through Append on the I/O thread,
 * keeps only JSON objects, and ReadMessage, run from Pump(), sorts them into replies and events.
 */
#include "platform/devtools/MessageFraming.h"

#include <limits>

#include "engine/json/Json.h"

namespace platform::devtools {

std::optional<boost::json::object> MessageFraming::Parse(std::string_view text) {
  std::optional<boost::json::value> v = engine::json::Parse(text);
  if (!v || !v->is_object()) return std::nullopt;
  return std::move(v->as_object());
}

std::variant<std::monostate, IncomingReply, IncomingEvent> ReadMessage(boost::json::object m) {
  // The id is tested first, so a message with both an id and a method is never an event.
  if (const boost::json::value* id = m.if_contains("id")) {
    // Ids are ours, small and positive: anything else answers no call.
    if (!id->is_int64() || id->as_int64() <= 0 || id->as_int64() > std::numeric_limits<int>::max()) return {};
    IncomingReply r;
    r.id = static_cast<int>(id->as_int64());
    if (const boost::json::value* error = m.if_contains("error")) {
      const boost::json::value* text = error->is_object() ? error->as_object().if_contains("message") : nullptr;
      r.error = text && text->is_string() ? std::string(text->as_string()) : "error";
    } else {
      // A reply whose result is missing or not an object still counts as ok, with an empty result.
      r.ok = true;
      if (boost::json::value* result = m.if_contains("result"); result && result->is_object())
        r.result = std::move(result->as_object());
    }
    return r;
  }
  const boost::json::value* method = m.if_contains("method");
  // Pump() skips the empty variant, so such a message reaches no callback.
  if (!method || !method->is_string()) return {};
  IncomingEvent e;
  e.method = std::string(method->as_string());
  if (const boost::json::value* session = m.if_contains("sessionId"); session && session->is_string())
    e.sessionId = std::string(session->as_string());
  if (boost::json::value* params = m.if_contains("params"); params && params->is_object())
    e.params = std::move(params->as_object());
  return e;
}

}  // namespace platform::devtools
