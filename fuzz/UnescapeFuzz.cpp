// DecodeEncodedNonAsciiCharacters and its JSON-safe form, which every answer of the backend, the message and
// cartoon hosts and the cross-promotion host goes through. The JSON-safe form of a valid JSON text is valid
// JSON again.
#include <boost/json/parse.hpp>
#include <cstdlib>

#include "appstate/Unescape.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string_view text = fuzz::AsText(data, size);
  (void)velmora::DecodeEncodedNonAsciiCharacters(text);
  const std::string safe = velmora::DecodeEncodedNonAsciiCharactersForJson(text);
  boost::json::error_code ec;
  boost::json::parse(text, ec);
  if (!ec) {
    boost::json::error_code again;
    boost::json::parse(safe, again);
    if (again) std::abort();
  }
  (void)velmora::ParseResponseText(text);
  return 0;
}
