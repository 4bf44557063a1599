// Differential fuzz target: the dedicated game-data reader and the general one must give the same records
// and the same log lines for every input; any difference aborts with both outcomes described.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "tests/support/GameDataDifferential.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The documents that matter are small; larger inputs only slow the search down.
  if (size > 256 * 1024) return 0;
  static const bool logging = [] {
    engine::Debug::SetEnabled(true);
    return true;
  }();
  (void)logging;
  static velmora::GameDataTextReader reader;  // reused, as a parser's buffers are across documents
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string why = testing_support::GameDataReadersDiffer(reader, text);
  if (!why.empty()) {
    std::fprintf(stderr, "game-data readers differ: %s\n", why.c_str());
    std::abort();
  }
  return 0;
}
