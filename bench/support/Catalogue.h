#pragma once
// A generated game-data document as the hub host serves it: Persian titles, realistic addresses and icon
// names, every item in two or three categories with its order in each, one item in seven a series with
// chapters. The same seed gives the same document, so benchmarks can be compared run to run.
#include <cstdint>
#include <string>

namespace bench_support {

struct CatalogueShape {
  int items = 1000;
  int categories = 24;
  // Every item also belongs to this category, so opening it lists the whole catalogue.
  int everythingCategory = 1;
  uint32_t seed = 7;
};

// The document's JSON text (UTF-8, Persian written as characters, not escapes).
std::string GameDataDocumentText(const CatalogueShape& shape);

}  // namespace bench_support

namespace bench_support {

// The same document as the content server serves it (server/tools/make_content.py): indented one space a
// level, a space after each colon, every non-ASCII character written as a backslash-u escape.
std::string ServedBodyText(const std::string& compactJson);

}  // namespace bench_support
