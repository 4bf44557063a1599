#pragma once
// The game-data document read straight from its JSON text, for the start-up and download paths: one forward
// pass over the text into the records, with no tree and no index of the document, the records' strings
// viewing the text itself. It gives exactly what ReadGameDataText gives, the records and the log lines of a
// failure alike: a document it cannot vouch for (any failure, a fraction where a record needs a number, text
// the forward reader does not take) is handed to ReadGameDataText whole, so the two can never differ.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "appstate/SharedText.h"
#include "hub/GameDataReader.h"

namespace velmora {

class GameDataTextReader {
 public:
  enum class Path { Dedicated, General };

  // The records view `text`, which their store then holds as long as any of them lives.
  std::optional<GameDataDocument> Read(const SharedText& text);
  // The records copy their strings into their store, so `text` need not outlive them.
  std::optional<GameDataDocument> Read(std::string_view text);
  // The same, but only what this reader vouches for: nothing, and no log line, where Read would hand the text
  // to ReadGameDataText.
  std::optional<GameDataDocument> ReadVouched(std::string_view text);

  // Which reader the last Read used.
  Path lastPath() const { return lastPath_; }

 private:
  std::optional<GameDataDocument> Read(std::string_view text, std::shared_ptr<const std::string> holder);
  std::optional<GameDataDocument> Vouched(std::string_view text, std::shared_ptr<const std::string> holder);

  // Kept across readings, so a reader reused for many documents allocates them once.
  std::string scratch_;
  std::vector<int32_t> ints_;
  Path lastPath_ = Path::Dedicated;
};

}  // namespace velmora
