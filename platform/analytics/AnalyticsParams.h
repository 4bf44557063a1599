#pragma once
// An event's parameters as the JSON object the analytics log and the events file write: name to number or
// string, one entry a name (a repeated name keeps its last value).
#include <boost/json/object.hpp>
#include <vector>

#include "platform/analytics/EventAnalytics.h"

namespace platform {

boost::json::object ParamsOf(const std::vector<AnalyticsParameter>& parameters);

}  // namespace platform
