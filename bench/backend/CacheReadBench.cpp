// The game-data cache read (UTF-16LE file to parsed JSON) and the unescape passes, on a generated catalogue
// with Persian titles written as backslash-u escapes.
#include <benchmark/benchmark.h>

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "appstate/GameDataFile.h"
#include "appstate/Unescape.h"

namespace {

// ASCII goes through as it is, quotes and backslashes included, so the text passed in must hold
// none that would break the JSON string around it.
std::string Escaped(std::u16string_view text) {
  std::string out;
  char buf[8];
  for (char16_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      // A char16_t is at most ffff, so an escape is six characters and its terminator still fits
      // in buf. U+06A9 becomes a backslash followed by u06a9.
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out;
}

// A game-data document of `items` items in a few categories, as the hub host serves it.
std::string Document(int items) {
  const std::u16string titles[] = {u"\u06a9\u062a\u0627\u0628 \u0642\u0635\u0647", u"\u0634\u0646\u06af\u0648\u0644 \u0648 \u0645\u0646\u06af\u0648\u0644",
                                   u"\u0631\u0646\u06af \u0622\u0645\u06cc\u0632\u06cc \u062d\u06cc\u0648\u0627\u0646\u0627\u062a"};
  std::string doc = R"({"version":12,"campain":"?utm=app","categories":[)";
  for (int c = 0; c < 20; ++c) {
    if (c) doc += ',';
    doc += R"({"id":)" + std::to_string(c) + R"(,"title":")" + Escaped(titles[c % 3]) + R"(","img":"cat)" +
           std::to_string(c) + R"(.png"})";
  }
  doc += R"(],"items":[)";
  for (int i = 0; i < items; ++i) {
    if (i) doc += ',';
    // The title and the two description parts rotate through the three titles: item 1 takes title
    // 1 for its name, then titles 2 and 0 for its description.
    doc += R"({"id":)" + std::to_string(i) + R"(,"title":")" + Escaped(titles[i % 3]) + " " + std::to_string(i) +
           R"(","description":")" + Escaped(titles[(i + 1) % 3]) + " " + Escaped(titles[(i + 2) % 3]) +
           R"(","url":"https://games.velmora.example/play/)" + std::to_string(i) +
           R"(/index.html?lang=fa","img":"item)" + std::to_string(i) + R"(.png","category":[)" +
           std::to_string(i % 20) + "," + std::to_string((i + 7) % 20) + R"(],"order":)" + std::to_string(i % 97) +
           R"(,"have_chapter":)" + (i % 5 == 0 ? "1" : "0") + R"(,"isLandscape":false})";
  }
  doc += "]}";
  return doc;
}

std::string Utf16Le(const std::string& ascii) {  // the document is ASCII: its escapes keep it so
  std::string bytes;
  bytes.reserve(ascii.size() * 2);
  for (char c : ascii) {
    bytes.push_back(c);
    // An ASCII character's high byte is zero and little-endian puts it second, so A becomes 41 00.
    // No byte order mark is written.
    bytes.push_back('\0');
  }
  return bytes;
}

struct CacheFile {
  explicit CacheFile(int items) : text(Document(items)) {
    // The process id keeps parallel runs apart, and the item count keeps this process's two files
    // apart.
    path = (std::filesystem::temp_directory_path() / ("backend_bench_" + std::to_string(::getpid()) + "_" +
                                                      std::to_string(items)))
               .string();
    const std::string bytes = Utf16Le(text);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Closing flushes the buffered bytes, so the file is complete before a benchmark reads it.
    std::fclose(f);
  }
  ~CacheFile() { std::filesystem::remove(path); }
  std::string text;
  std::string path;
};

// The first call builds both catalogues, whichever size it asks for. Callers fetch theirs before
// the timed loop, so generation is not measured. Any count other than 1000 gets the large one, and
// the files are removed when the statics are destroyed at exit.
CacheFile& Cache(int items) {
  static CacheFile small(1000);
  static CacheFile large(10000);
  return items == 1000 ? small : large;
}

void BM_DecodeEncodedNonAsciiCharacters(benchmark::State& state) {
  const std::string& text = Cache(10000).text;
  for (auto _ : state) benchmark::DoNotOptimize(velmora::DecodeEncodedNonAsciiCharacters(text));
  // Throughput is counted on the escaped input, not on the shorter result.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeEncodedNonAsciiCharacters)->Unit(benchmark::kMillisecond);

void BM_DecodeForJsonReader(benchmark::State& state) {
  const std::string& text = Cache(10000).text;
  for (auto _ : state) benchmark::DoNotOptimize(velmora::DecodeEncodedNonAsciiCharactersForJson(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeForJsonReader)->Unit(benchmark::kMillisecond);

void BM_DecodeTextWithoutEscapes(benchmark::State& state) {
  // Decoded once outside the loop, so the timed pass runs over text whose escapes are already
  // gone. The bytes reported below are this text's own size.
  const std::string text = velmora::DecodeEncodedNonAsciiCharacters(Cache(10000).text);
  for (auto _ : state) benchmark::DoNotOptimize(velmora::DecodeEncodedNonAsciiCharacters(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeTextWithoutEscapes)->Unit(benchmark::kMillisecond);

void BM_ReadUtf16File(benchmark::State& state) {
  const CacheFile& cache = Cache(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(velmora::ReadGameDataCache(cache.path));
  // The file holds two bytes for each character of text, hence the doubling.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * cache.text.size() * 2));
}
BENCHMARK(BM_ReadUtf16File)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The whole cache read: file, UTF-16 to UTF-8, the JSON-safe unescape and the parse.
void BM_CacheReadToParsedJson(benchmark::State& state) {
  const CacheFile& cache = Cache(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const auto text = velmora::ReadGameDataCache(cache.path);
    auto parsed = velmora::ParseResponseText(*text);
    if (!parsed) state.SkipWithError("the document did not parse");
    benchmark::DoNotOptimize(parsed);
  }
  // Counted in characters of the document rather than file bytes, so the rate compares directly
  // with the parse-alone benchmark, not with BM_ReadUtf16File.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * cache.text.size()));
}
BENCHMARK(BM_CacheReadToParsedJson)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The yardstick: Boost.JSON's parse of the same text alone.
void BM_BoostJsonParseAlone(benchmark::State& state) {
  const std::string& text = Cache(static_cast<int>(state.range(0))).text;
  for (auto _ : state) {
    boost::system::error_code ec;
    // The error_code overload reports bad input through ec instead of throwing. The value is
    // destroyed at the end of each pass, so freeing the tree is part of the time.
    boost::json::value v = boost::json::parse(text, ec);
    if (ec) state.SkipWithError("the document did not parse");
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BoostJsonParseAlone)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
