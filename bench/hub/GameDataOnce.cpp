// One read of the game-data cache file in a fresh process, for the start-up a user meets (first-touch page
// faults included): `gamedata_once reader FILE` reads the records as the start-up's worker does,
// `gamedata_once floor FILE` reads the file, decodes it and parses it with simdjson's DOM. Prints the wall and
// CPU milliseconds of that work and its minor page faults.
#include <simdjson.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "appstate/GameDataFile.h"
#include "appstate/SharedText.h"
#include "hub/CacheFiles.h"
#include "hub/GameDataTextReader.h"

namespace {

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long MinorFaults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string mode = argv[1];
  const std::filesystem::path file = argv[2];
  const long faults = MinorFaults();
  const double cpu = CpuMs();
  const auto start = std::chrono::steady_clock::now();
  size_t seen = 0;
  if (mode == "reader") {
    std::optional<std::string> read = velmora::ReadGameDataCache(file);
    if (!read) return 1;
    const velmora::SharedText text(std::move(*read));
    velmora::GameDataTextReader reader;
    std::optional<velmora::GameDataDocument> doc = reader.Read(text);
    if (!doc || reader.lastPath() != velmora::GameDataTextReader::Path::Dedicated) return 1;
    seen = doc->animations.size();
  } else if (mode == "floor") {
    std::optional<std::string> bytes = engine::ReadDataFile(file, velmora::kMaxGameDataCacheBytes);
    if (!bytes) return 1;
    std::optional<std::string> text = velmora::DecodeUtf16Le(*bytes);
    if (!text) return 1;
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(*text).get(root) != simdjson::SUCCESS) return 1;
    seen = root.is_object() ? 1 : 0;
  } else {
    return 2;
  }
  const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.4f %.4f %ld %zu\n", wall, CpuMs() - cpu, MinorFaults() - faults, seen);
  // The records and text are left to the process's end, as the menu keeps them.
  std::fflush(stdout);
  std::_Exit(0);
}
