/*
 * Builds a made-up catalogue as JSON text and can rewrite it in an indented, ASCII-only form.
 * GameDataDocumentText joins the text piece by piece, with one seeded generator behind its titles,
 * orders, image numbers and categories, so an added or removed draw changes what follows it.
 * ServedBodyText goes over such compact text once, tracking only the nesting depth and whether it
 * is inside a string. It does not check its input, which must be well-formed JSON.
 */
#include "bench/support/Catalogue.h"

#include <array>
#include <random>
#include <string_view>

namespace bench_support {
namespace {

constexpr std::array<std::string_view, 12> kWords = {
    "\xda\xa9\xd8\xaa\xd8\xa7\xd8\xa8",                          // book
    "\xd9\x82\xd8\xb5\xd9\x87",                                  // story
    "\xd8\xb4\xd9\x86\xda\xaf\xd9\x88\xd9\x84",                  // Shangool
    "\xd9\x85\xd9\x86\xda\xaf\xd9\x88\xd9\x84",                  // Mangool
    "\xd8\xad\xdb\x8c\xd9\x88\xd8\xa7\xd9\x86\xd8\xa7\xd8\xaa",  // animals
    "\xd8\xb1\xd9\x86\xda\xaf",                                  // colour
    "\xd8\xa8\xd8\xa7\xd8\xb2\xdb\x8c",                          // game
    "\xd8\xac\xd9\x86\xda\xaf\xd9\x84",                          // forest
    "\xd8\xae\xd8\xb1\xda\xaf\xd9\x88\xd8\xb4",                  // rabbit
    "\xd8\xb1\xd9\x88\xd8\xa8\xd8\xa7\xd9\x87",                  // fox
    "\xd9\x85\xd8\xa7\xd8\xac\xd8\xb1\xd8\xa7",                  // adventure
    "\xd9\x82\xd8\xb3\xd9\x85\xd8\xaa",                          // episode
};

std::string Title(std::mt19937& rng, int words) {
  std::string t;
  for (int w = 0; w < words; ++w) {
    if (w) t += ' ';
    t += kWords[rng() % kWords.size()];
  }
  return t;
}

}  // namespace

std::string GameDataDocumentText(const CatalogueShape& shape) {
  std::mt19937 rng(shape.seed);
  std::string doc;
  // Only an estimate to save regrowing: 1000 items reserve 424,096 bytes, and a longer text still
  // fits.
  doc.reserve(static_cast<size_t>(shape.items) * 420 + 4096);
  doc += R"({"campain":"utm_source=hub&utm_campaign=velmora","selected_category":0,"animations":[)";
  for (int i = 0; i < shape.items; ++i) {
    const int id = 1000 + i;
    // With 24 categories the remainder is 0 to 22, giving 2 to 24. There must be at least two
    // categories, or this divides by zero; extra and third may come out equal.
    const int extra = 2 + static_cast<int>(rng() % static_cast<uint32_t>(shape.categories - 1));
    const int third = 2 + static_cast<int>(rng() % static_cast<uint32_t>(shape.categories - 1));
    const std::string cats = std::to_string(shape.everythingCategory) + "," + std::to_string(extra) + "," +
                             std::to_string(third);
    const std::string orders = std::to_string(rng() % 500) + "," + std::to_string(rng() % 500) + "," +
                               std::to_string(rng() % 500);
    if (i) doc += ',';
    // The second category id is written in quotes and the other two as bare numbers, so a reader
    // of the document meets both forms. The item's brace stays open for the chapter fields below.
    doc += R"({"id":)" + std::to_string(id) + R"(,"img":"anim_)" + std::to_string(id) + "_" +
           std::to_string(rng() % 100000) + R"(.jpg","url":"https://toons.velmora.example/player/index.html?id=)" +
           std::to_string(id) + R"(&lang=fa","title":")" + Title(rng, 2 + static_cast<int>(rng() % 3)) +
           R"(","orders":[)" + orders + R"(],"cats":[)" + cats + R"(],"categories":[{"id":)" +
           std::to_string(shape.everythingCategory) + R"(},{"id":")" + std::to_string(extra) + R"("},{"id":)" +
           std::to_string(third) + "}]";
    // Items 0, 7, 14 and so on get four chapters, numbered from the item's id: 1007 has 10071 to
    // 10074.
    if (i % 7 == 0) {
      doc += R"(,"have_chapter":1,"AnimationChapter":[)";
      for (int c = 1; c <= 4; ++c) {
        if (c > 1) doc += ',';
        doc += R"({"id":)" + std::to_string(id * 10 + c) + R"(,"title":")" + Title(rng, 2) + R"(","img":"ch_)" +
               std::to_string(id * 10 + c) + R"(.jpg","url":"https://toons.velmora.example/player/index.html?id=)" +
               std::to_string(id * 10 + c) + R"(","number":)" + std::to_string(c) + "}";
      }
      doc += "]}";
    } else {
      doc += R"(,"have_chapter":0})";
    }
  }
  doc += R"(],"categories":[)";
  for (int c = 1; c <= shape.categories; ++c) {
    if (c > 1) doc += ',';
    doc += R"({"id":)" + std::to_string(c) + R"(,"title":")" + Title(rng, 1) + R"(","img":"category_)" +
           std::to_string(c) + R"(.png"})";
  }
  doc += "]}";
  return doc;
}

}  // namespace bench_support

namespace bench_support {

std::string ServedBodyText(const std::string& json) {
  std::string out;
  out.reserve(json.size() * 2);
  int depth = 0;
  auto newline = [&] {
    out += '\n';
    out.append(static_cast<size_t>(depth), ' ');
  };
  auto escape = [&](uint32_t unit) {
    static const char* hex = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += hex[(unit >> shift) & 0xF];
  };
  bool inString = false;
  for (size_t i = 0; i < json.size(); ++i) {
    const auto c = static_cast<unsigned char>(json[i]);
    if (inString) {
      // An escape is copied as a pair, so that an escaped quote does not end the string.
      if (c == '\\') {
        out += json[i];
        out += json[++i];
      } else if (c == '"') {
        out += '"';
        inString = false;
      } else if (c < 0x80) {
        out += static_cast<char>(c);
      } else {
        // A well-formed UTF-8 sequence (the generator writes no other) as one or two escapes.
        const int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        // The mask keeps the lead byte's payload bits: for da a9 it is 1f, and 1a shifted left by
        // 6 and joined with 29 gives 06a9.
        uint32_t cp = c & (0x7Fu >> len);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(json[i + static_cast<size_t>(k)]) & 0x3Fu);
        i += static_cast<size_t>(len - 1);
        // Above ffff a character needs a surrogate pair: 1f600 less 10000 is f600, which gives
        // d83d and de00.
        if (cp >= 0x10000) {
          escape(0xD800 + ((cp - 0x10000) >> 10));
          escape(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
          escape(cp);
        }
      }
      continue;
    }
    switch (c) {
      case '"':
        out += '"';
        inString = true;
        break;
      case '{':
      case '[':
        // An empty object or array stays on one line; its closing bracket is taken here, so depth
        // must not change.
        if (i + 1 < json.size() && (json[i + 1] == '}' || json[i + 1] == ']')) {
          out += json[i];
          out += json[++i];
        } else {
          out += json[i];
          ++depth;
          newline();
        }
        break;
      case '}':
      case ']':
        // Lowered before the line break, so the bracket lines up with the line that opened it.
        --depth;
        newline();
        out += json[i];
        break;
      case ',':
        out += ',';
        newline();
        break;
      case ':':
        out += ": ";
        break;
      default:
        out += json[i];
    }
  }
  out += '\n';
  return out;
}

}  // namespace bench_support
