#pragma once
// The game-data document (and the category endpoint's answer) read into catalogue records. Reading is all
// or nothing: a required key that is missing, or a value that cannot be read, gives no document and a log
// line naming the key.
#include <boost/json/fwd.hpp>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "appstate/AnimationData.h"
#include "appstate/CategoryData.h"

namespace velmora {

struct GameDataDocument {
  std::string campain;
  int32_t selected_category = 0;
  std::vector<AnimationData> animations;
  // Read only when selected_category is 0.
  std::vector<CategoryData> categories;

  friend bool operator==(const GameDataDocument&, const GameDataDocument&) = default;
};

// "campain", "selected_category", "animations" and (when no category is selected) "categories". No caller in
// the player (it reads the text or the download); the reader tests, the fuzz target and the benchmarks use it.
std::optional<GameDataDocument> ReadGameDataDocument(const boost::json::value& document);
// The document from its JSON text; no document when the text is not JSON or the reading fails.
std::optional<GameDataDocument> ReadGameDataText(std::string_view text);
// The same without "animations": the category endpoint's answer.
std::optional<GameDataDocument> ReadCategoryPage(const boost::json::value& document);

// A downloaded document's three results: its printed text, whether the cache file now holds it, its records.
struct DownloadedGameData {
  std::string printed;
  bool cached = false;
  std::optional<GameDataDocument> document;
};
// Prints the downloaded tree, reads its records (as ReadGameDataDocument) and, when they read, writes the
// text to the cache file; a document that cannot be read leaves the file as it was. Blocks: for a worker.
// The records are read on a second thread while the text is printed.
DownloadedGameData CacheAndReadDownloadedGameData(const boost::json::value& document,
                                                  const std::filesystem::path& cacheFile);

// The text the campaign becomes: the document's campaign, "_1000" and the app's version name.
std::string CampaignSuffix(const std::string& campain, const std::string& versionName);

}  // namespace velmora
