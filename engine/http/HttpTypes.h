#pragma once
// Plain data of an HTTP request and its result, shared by the request API and the transports.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class AudioClip;
class Texture;

enum class HttpMethod { Get, Post };

// What the caller wants back. Text and Bytes both deliver the raw body; Texture (PNG or JPEG) and AudioClip
// (MPEG audio) also decode a successful body into `texture` or `audioClip`.
enum class HttpDownload { Text, Bytes, Texture, AudioClip };

// DataProcessingError: the transfer succeeded but its body is not the picture or sound that was asked for.
enum class HttpResultKind { Success, ConnectionError, HttpError, DataProcessingError };

struct HttpHeader {
  std::string name;
  std::string value;
  friend bool operator==(const HttpHeader&, const HttpHeader&) = default;
};

// One field of a form POST; integers are sent as decimal text.
struct FormField {
  std::string name;
  std::string value;

  FormField(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  FormField(std::string n, const char* v) : name(std::move(n)), value(v) {}
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  FormField(std::string n, T v) : name(std::move(n)), value(std::to_string(v)) {}
  friend bool operator==(const FormField&, const FormField&) = default;
};

// Large enough for the catalogue document (several MB), pictures and sounds; a body inflating past it
// (gzip) or simply longer fails the request.
inline constexpr size_t kDefaultMaxBodyBytes = size_t{32} << 20;

struct HttpOptions {
  std::vector<HttpHeader> headers;  // sent in this order
  int timeoutSeconds = 0;           // for the whole request, in whole seconds; 0: none
  HttpDownload download = HttpDownload::Text;
  // A failed request writes a warning with its method and address; callers with their own log rules
  // (and their own switch) turn this off.
  bool logFailure = true;
  // Longest body accepted, counted after decompression.
  size_t maxBodyBytes = kDefaultMaxBodyBytes;
  // With or without a time-out, a connection not made within connectTimeoutSeconds, or a transfer that
  // moves no data for stallSeconds, ends as a "Request timeout"; 0 switches either off.
  int connectTimeoutSeconds = 15;
  int stallSeconds = 30;
};

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::vector<HttpHeader> headers;
  std::vector<FormField> form;  // POST only, in the order given
  std::string body;             // the form, URL-encoded
  int timeoutSeconds = 0;
  HttpDownload download = HttpDownload::Text;
  bool logFailure = true;
  size_t maxBodyBytes = kDefaultMaxBodyBytes;
  int connectTimeoutSeconds = 15;
  int stallSeconds = 30;
};

// Error texts of a ConnectionError (the real transport):
//   server closed the connection without any response  "Received no data in response"
//   time-out (whole request, connecting, or no data)   "Request timeout"
//   body longer than maxBodyBytes                      "Response body exceeds <maxBodyBytes> bytes"
//   redirect to another origin (scheme, host, port)    "Redirect to another origin refused"
//   redirect from https to http                        "Redirect to a weaker scheme refused"
//   more than kMaxRedirects redirects                  "Too many redirects"
//   connection refused                                 "Cannot connect to destination host"
//   unknown host                                       "Cannot resolve destination host"
//   no transport installed                             "no transport"
//   anything else                                      libcurl's own error text
// A DataProcessingError keeps status and body; its text is "Cannot decode the downloaded picture" or
// "Cannot decode the downloaded sound".
// An HttpError (status >= 400) keeps status and body; its text is the status line ("HTTP/1.1 404 Not Found"),
// or "HTTP error <status>" when the server sent no reason.
struct HttpResult {
  HttpResultKind kind = HttpResultKind::ConnectionError;
  int status = 0;  // 0 when no response head arrived (a refused redirect keeps its 3xx)
  std::string error;
  std::string body;
  std::shared_ptr<Texture> texture;      // for HttpDownload::Texture
  std::shared_ptr<AudioClip> audioClip;  // for HttpDownload::AudioClip

  bool ok() const { return kind == HttpResultKind::Success; }
  static HttpResult Failure(HttpResultKind kind, int status, std::string error, std::string body = {}) {
    HttpResult r;
    r.kind = kind;
    r.status = status;
    r.error = std::move(error);
    r.body = std::move(body);
    return r;
  }
  static HttpResult ConnectionFailure(std::string error) {
    return Failure(HttpResultKind::ConnectionError, 0, std::move(error));
  }
};

const char* ToString(HttpMethod method);

}  // namespace engine
