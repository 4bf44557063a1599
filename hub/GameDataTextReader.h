#pragma once
// The game-data document read straight from its JSON text, for the start-up path: simdjson's DOM instead of
// a general JSON tree, records built from it in one walk. It gives exactly what ReadGameDataText gives, the
// records and the log lines of a failure alike. A document it cannot vouch for (one simdjson refuses, or a
// fraction where the general reader's own number reading decides a record) is handed to ReadGameDataText
// whole, so the two can never differ.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "appstate/GameDataFile.h"
#include "hub/GameDataReader.h"

namespace velmora {

class GameDataTextReader {
 public:
  enum class Path { Dedicated, General };

  GameDataTextReader();
  ~GameDataTextReader();
  GameDataTextReader(const GameDataTextReader&) = delete;
  GameDataTextReader& operator=(const GameDataTextReader&) = delete;

  // The text is read in place when its capacity holds kGameDataTextPadding bytes past its end.
  std::optional<GameDataDocument> Read(const std::string& text);
  std::optional<GameDataDocument> Read(std::string_view text);  // for tests and benchmarks on unpadded text

  // Which reader the last Read used.
  Path lastPath() const { return lastPath_; }

 private:
  std::optional<GameDataDocument> Read(const char* data, size_t size, bool padded);

  struct Parser;
  std::unique_ptr<Parser> parser_;
  Path lastPath_ = Path::Dedicated;
};

}  // namespace velmora
