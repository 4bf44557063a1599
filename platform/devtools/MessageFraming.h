#pragma once
// The DevTools pipe's framing and message reader: JSON texts ended by NUL bytes, read as replies (an "id")
// or events (a "method"). Outside input: every size is bounded, anything else is counted and dropped.
#include <boost/json.hpp>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform::devtools {

class MessageFraming {
 public:
  explicit MessageFraming(std::size_t maxMessageBytes) : max_(maxMessageBytes) {}
  // Adds bytes read from the pipe and hands each complete message that is a JSON object to `message`;
  // false once a message is over the limit (nothing more is read then).
  template <class Fn>
  bool Append(std::string_view bytes, Fn&& message) {
    if (tooLong_) return false;
    buffer_.append(bytes);
    size_t start = 0;
    for (size_t nul; (nul = buffer_.find('\0', start)) != std::string::npos; start = nul + 1) {
      if (std::optional<boost::json::object> o = Parse(std::string_view(buffer_).substr(start, nul - start)))
        message(std::move(*o), nul - start);
      else
        ++bad_;
    }
    buffer_.erase(0, start);
    if (buffer_.size() > max_) {
      tooLong_ = true;
      buffer_.clear();
      buffer_.shrink_to_fit();
    }
    return !tooLong_;
  }
  // Messages that were not JSON objects since the last call.
  long TakeBad() { return std::exchange(bad_, 0); }
  std::size_t buffered() const { return buffer_.size(); }

 private:
  static std::optional<boost::json::object> Parse(std::string_view text);
  std::size_t max_;
  std::string buffer_;
  long bad_ = 0;
  bool tooLong_ = false;
};

struct IncomingReply {
  int id = 0;
  bool ok = false;
  boost::json::object result;
  std::string error;
};
struct IncomingEvent {
  std::string method;
  std::string sessionId;
  boost::json::object params;
};
// A message as a reply, an event, or neither (monostate: ignored).
std::variant<std::monostate, IncomingReply, IncomingEvent> ReadMessage(boost::json::object message);

}  // namespace platform::devtools
