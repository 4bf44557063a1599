/*
 * Uses libcurl's URL parser to resolve a Location against the address that sent it, then compares
 * both ends before a hop is allowed. DecideRedirect parses, resolves and compares in that order,
 * and a failure at any step comes back as a refusal text with follow left false. The status
 * helpers are plain lookups that share nothing with it.
 */
#include "engine/http/Redirect.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

namespace engine {
namespace {

struct UrlFree {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using Url = std::unique_ptr<CURLU, UrlFree>;

// libcurl allocates the text it hands out, so it is copied and then released with curl_free. A
// part the URL lacks gives nullopt.
std::optional<std::string> Part(CURLU* u, CURLUPart part, unsigned flags = 0) {
  char* text = nullptr;
  if (curl_url_get(u, part, &text, flags) != CURLUE_OK || !text) return std::nullopt;
  std::string out(text);
  curl_free(text);
  return out;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

struct Origin {
  std::string scheme, host, port;
  bool operator==(const Origin&) const = default;
};

std::optional<Origin> OriginOf(CURLU* u) {
  auto scheme = Part(u, CURLUPART_SCHEME);
  auto host = Part(u, CURLUPART_HOST);
  auto port = Part(u, CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!scheme || !host || !port) return std::nullopt;
  return Origin{Lower(*scheme), Lower(*host), *port};
}

RedirectDecision Refuse(std::string text) {
  RedirectDecision d;
  d.refusal = std::move(text);
  return d;
}

}  // namespace

RedirectDecision DecideRedirect(std::string_view from, std::string_view location) {
  Url base(curl_url());
  if (!base || curl_url_set(base.get(), CURLUPART_URL, std::string(from).c_str(), 0) != CURLUE_OK)
    return Refuse("Redirect from an invalid address refused");
  const auto fromOrigin = OriginOf(base.get());
  // Setting a URL on a handle that holds one resolves it against it, as a relative Location needs.
  Url target(curl_url_dup(base.get()));
  if (!target || !fromOrigin || location.empty() ||
      curl_url_set(target.get(), CURLUPART_URL, std::string(location).c_str(), 0) != CURLUE_OK)
    return Refuse("Redirect to an invalid address refused");
  const auto toOrigin = OriginOf(target.get());
  auto url = Part(target.get(), CURLUPART_URL);
  if (!toOrigin || !url) return Refuse("Redirect to an invalid address refused");
  // Going from https to http also changes the origin, so this test has to come first for the
  // refusal to carry its own text.
  if (fromOrigin->scheme == "https" && toOrigin->scheme != "https")
    return Refuse("Redirect to a weaker scheme refused");
  if (*toOrigin != *fromOrigin) return Refuse("Redirect to another origin refused");
  RedirectDecision d;
  d.follow = true;
  d.url = std::move(*url);
  return d;
}

bool IsRedirectStatus(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool RedirectKeepsMethod(int status) { return status != 303; }

}  // namespace engine
