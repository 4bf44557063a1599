#pragma once
// Which redirects a request follows. Requests carry secrets in headers (access tokens) and forms, so a
// redirect is followed only to the same origin (scheme, host and port), where it is repeated as it was:
// same method, headers and form. Only 303 ("see other") turns a POST into a GET of the new address.
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kMaxRedirects = 5;

struct RedirectDecision {
  bool follow = false;
  std::string url;      // absolute; the address to ask next when followed
  std::string refusal;  // the error text when not
};

// `location` may be relative to `from`.
RedirectDecision DecideRedirect(std::string_view from, std::string_view location);

bool IsRedirectStatus(int status);
// False for 303: the next request is a GET without a body.
bool RedirectKeepsMethod(int status);

}  // namespace engine
