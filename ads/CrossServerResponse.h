#pragma once
// The envelope every call of the cross-promotion client hands to its callback. Callers read Success first,
// then Message, then DataJson.
#include <boost/json/fwd.hpp>
#include <functional>
#include <memory>
#include <string>

namespace CrossAd {

struct ServerResponse {
  bool Success = false;
  std::string Message;
  // The parsed answer; null when absent.
  std::shared_ptr<const boost::json::value> DataJson;
};

using ResponseCallback = std::function<void(const ServerResponse&)>;

}  // namespace CrossAd
