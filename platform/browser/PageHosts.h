#pragma once
// Which addresses a page of the in-app browser may go to: only the hosts of the addresses the app opened.
#include <string>
#include <string_view>

namespace platform {

// The host of an http or https address, lower-cased, without user, port, path or brackets; "" for any
// other address or one that cannot be read.
std::string WebHost(std::string_view address);

}  // namespace platform
