/*
 * Copies event parameters into one JSON object, choosing the conversion by each value's type at
 * compile time.
 */
#include "platform/analytics/AnalyticsParams.h"

#include <string>
#include <type_traits>
#include <variant>

namespace platform {

boost::json::object ParamsOf(const std::vector<AnalyticsParameter>& parameters) {
  boost::json::object params;
  for (const AnalyticsParameter& p : parameters)
    std::visit(
        [&](const auto& v) {
          // Strings are passed with their length, so embedded null characters do not cut them
          // short.
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
            params[p.name] = boost::json::string_view(v.data(), v.size());
          else
            params[p.name] = v;
        },
        p.value);
  return params;
}

}  // namespace platform
