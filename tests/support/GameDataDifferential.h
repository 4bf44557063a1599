#pragma once
// Feeds one text to both game-data readers (the general one through its JSON tree, the dedicated one) and
// says how their outcomes differ: the records, or the log lines of a failure. Shared by the differential
// test and the fuzz target, so it needs nothing but the readers and the engine's log.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "appstate/SharedText.h"
#include "engine/core/Log.h"
#include "hub/GameDataReader.h"
#include "hub/GameDataTextReader.h"

namespace testing_support {

struct GameDataOutcome {
  std::optional<velmora::GameDataDocument> document;
  std::vector<std::string> log;
};

inline GameDataOutcome ReadWithGeneralReader(std::string_view text) {
  engine::LogCapture capture;
  GameDataOutcome out;
  out.document = velmora::ReadGameDataText(text);
  for (const engine::LogEntry& e : capture.entries()) out.log.push_back(e.text);
  return out;
}

// As the start-up reads the cache: the records view a text they share. `copies` reads as the download does
// instead, the records copying their strings.
inline GameDataOutcome ReadWithDedicatedReader(velmora::GameDataTextReader& reader, std::string_view text,
                                               bool copies = false) {
  const velmora::SharedText shared{std::string(text)};
  engine::LogCapture capture;
  GameDataOutcome out;
  out.document = copies ? reader.Read(text) : reader.Read(shared);
  for (const engine::LogEntry& e : capture.entries()) out.log.push_back(e.text);
  return out;
}

// Empty when both readers give the same records and the same log lines.
inline std::string GameDataReadersDiffer(velmora::GameDataTextReader& reader, std::string_view text) {
  std::ostringstream why;
  const GameDataOutcome copied = ReadWithDedicatedReader(reader, text, true);
  // Last, so that the reader's lastPath() is that of the start-up's reading.
  const GameDataOutcome general = ReadWithGeneralReader(text);
  const GameDataOutcome dedicated = ReadWithDedicatedReader(reader, text);
  if (copied.document != dedicated.document || copied.log != dedicated.log)
    why << "the dedicated reader's records differ between viewing the text and copying its strings; ";
  if (general.document.has_value() != dedicated.document.has_value()) {
    why << "general reader " << (general.document ? "read" : "refused") << " the document, dedicated reader "
        << (dedicated.document ? "read" : "refused") << " it; ";
  } else if (general.document && !(*general.document == *dedicated.document)) {
    const auto& a = *general.document;
    const auto& b = *dedicated.document;
    why << "records differ";
    if (a.campain != b.campain) why << " in campain";
    if (a.selected_category != b.selected_category) why << " in selected_category";
    if (a.categories != b.categories) why << " in categories";
    if (a.animations.size() != b.animations.size()) why << " in item count";
    for (size_t i = 0; i < std::min(a.animations.size(), b.animations.size()); ++i)
      if (!(a.animations[i] == b.animations[i])) {
        why << " at item " << i;
        break;
      }
    why << "; ";
  }
  if (general.log != dedicated.log) {
    why << "log lines differ: general [";
    for (const auto& l : general.log) why << l << " | ";
    why << "] dedicated [";
    for (const auto& l : dedicated.log) why << l << " | ";
    why << "]";
  }
  return why.str();
}

}  // namespace testing_support
