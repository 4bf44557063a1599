#pragma once
// Which server message to show, and which one-time messages were shown before.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cartoons/UserMessage.h"

namespace message_rules {

// The app's version text as a plain decimal number ("1.5", "2", "10.25"): digits, at most one point with
// digits on both sides. Anything else ("1.0.0", "v2", "", " 1") gives std::nullopt.
std::optional<float> ParseAppVersion(std::string_view text);

// The first message, in list order, under the first of the eight rules that any message meets: forced
// before not forced, and within each, version rule 0, then 1 (equal), 2 (app <= message), 3 (app >=
// message). The app's version is compared with the message's integer version as numbers; a NaN version
// meets only rule 0, which compares nothing. A one-time message whose id `shownIds` holds was shown in an
// earlier run and takes no part, so it never hides another message that matches.
std::optional<size_t> Choose(const std::vector<UserMessage>& messages, float appVersion,
                             std::string_view shownIds = {});

// Whether one of the "#"-separated parts of `ids` is exactly `id` in decimal ("3#12" holds 12, "3#120"
// does not).
bool HoldsId(std::string_view ids, int id);
// `ids` with `id` added at its end.
std::string WithId(const std::string& ids, int id);

}  // namespace message_rules
