#pragma once
// The envelope every backend operation hands to its callback. Callers read Success first, then Message,
// then DataJson.
#include <boost/json/fwd.hpp>
#include <functional>
#include <memory>
#include <string>

namespace velmora {

struct ServerResponse {
  bool Success = false;
  std::string Message;
  // The parsed result (or a part of it); null when absent. Shared, so a callback may keep it cheaply.
  std::shared_ptr<const boost::json::value> DataJson;
  // The body as received (not unescaped, not parsed), in DataJson's place, for a caller that asked for the
  // text to read it itself (ServerConnectionController::GetJsonDataText); null otherwise.
  std::shared_ptr<const std::string> DataText;
};

using ResponseCallback = std::function<void(const ServerResponse&)>;
using TextCallback = std::function<void(const std::string&)>;

}  // namespace velmora
