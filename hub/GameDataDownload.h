#pragma once
// The downloaded game-data body on its way to the menu and the cache: unescaped once into a padded text the
// dedicated reader parses in place, its records read at once, and the cache text (the printed document)
// encoded and written afterwards, off the path to the records.
#include <boost/json/fwd.hpp>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "hub/GameDataReader.h"

namespace velmora {

// The body in the form the JSON reader takes (DecodeEncodedNonAsciiCharactersForJson), with the dedicated
// reader's padding spare past its end.
std::string UnescapeDownloadedBody(std::string_view body);

// `text` without the whitespace between its tokens, when that is byte for byte what the printer
// (engine::json::Serialize with Numbers::KeepFractions) would write for it; nothing when in any doubt: a
// fraction or exponent, an integer beyond 64 bits, a duplicate key, an escape the printer does not write
// (such as "\/"), ill-formed UTF-8, deep nesting, or text that is not one JSON value.
std::optional<std::string> CompactWhenPrinterForm(std::string_view text);

// The cache text for a downloaded (unescaped) text: the compact copy above, else the text parsed and
// printed; nothing when it is not JSON.
std::optional<std::string> PrintedGameDataText(std::string_view text);

// The body's records, read on the calling thread; `text` keeps the unescaped text for the cache's write.
// `json` is false when the body is not one JSON value (as the backend client's parse would find): no
// document then, and no log line of the records' readers.
struct DownloadedRecords {
  std::string text;
  std::optional<GameDataDocument> document;
  bool json = true;
};
DownloadedRecords ReadDownloadedBody(std::string_view body);

// The write that follows: the printed text, and whether the cache file now holds it (written and flushed).
// Blocks: for a background job. Nothing is written when the text is not JSON.
struct CacheWriteResult {
  std::string printed;
  bool cached = false;
};
CacheWriteResult CacheDownloadedText(std::string_view text, const std::filesystem::path& cacheFile);
// The same for a download already parsed into a tree (the backend client's answer): printed, then written.
CacheWriteResult CacheDownloadedTree(const boost::json::value& document, const std::filesystem::path& cacheFile);

}  // namespace velmora
