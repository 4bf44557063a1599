// The forward JSON scanner against the tree parser: whatever it takes, Parse takes too, and the strings and
// numbers it reads are the ones the tree holds.
#include "engine/json/Scanner.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <optional>
#include <random>
#include <string>

#include "engine/json/Json.h"

namespace {

using engine::json::Scanner;

// Both halves are needed: Skip passes over one value, and AtEnd refuses text with something other
// than space behind it, such as the x in "[1] x".
bool ScannerTakes(const std::string& text) {
  Scanner s(text);
  return s.Skip() && s.AtEnd();
}

// Nested(2) gives "[[]]", which is two levels deep.
std::string Nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(JsonScanner, TakesOnlyWhatTheParserTakes) {
  struct Case {
    std::string text;
    bool takes;
  };
  // The promise runs one way. What the scanner takes must parse, but a refusal says nothing about
  // the parser: the row with 201 levels is valid there. A caller has to treat a refusal as a
  // reason to try Parse, not as proof of bad text.
  const Case cases[] = {
      {R"({"a":[1,-0.5e+3,true,false,null,"x\u00e9\ud83d\ude00\n\/"],"b":{}})", true},
      {" \t\r\n[] ", true},
      {"0e4211474836483", true},
      {"-1e-400", true},
      {"123456789012345678901234567890", true},
      {"\"\xff\xfe\"", true},  // bytes that are not UTF-8, which Parse keeps
      {Nested(200), true},
      {Nested(201), false},  // Parse takes it; the scanner goes no deeper
      {R"("\ud800")", false},  // a lone surrogate: left to Parse
      {R"("\udc00\ud800")", false},
      {"", false},
      {"[1,]", false},
      {"{\"a\":1,}", false},
      {"01", false},
      {"1.", false},
      {".5", false},
      {"-", false},
      {"1e", false},
      {"+1", false},
      {"tru", false},
      {"nulll", false},
      {"[1] x", false},
      {"\"a\x01\"", false},
      {"\"a\\x\"", false},
      {"\"\\u12\"", false},
      {"\"open", false},
      {"{'a':1}", false},
      {"\xEF\xBB\xBF{}", false},
      {"{\"a\" 1}", false},
      {"[1 2]", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScannerTakes(c.text), c.takes) << c.text;
    if (ScannerTakes(c.text)) EXPECT_TRUE(engine::json::Parse(c.text)) << c.text;
  }
}

TEST(JsonScanner, StringsAndIntegersReadAsTheTreeHoldsThem) {
  for (const std::string text : {R"("plain")", R"("")", R"("a\"b\\c\/d\b\f\n\r\t")", R"("\u0041\u00e9\u06a9\uFFFF")",
                                 R"("\ud83d\ude00 and \u0000")", "\"\xd9\x85\xd9\x86\""}) {
    Scanner s(text);
    // This is only a view, so text and scratch stay in scope until it has been compared.
    std::string_view read;
    std::string scratch;
    bool escaped = false;
    ASSERT_TRUE(s.String(read, scratch, escaped)) << text;
    EXPECT_EQ(escaped, text.find('\\') != std::string::npos) << text;
    const std::optional<boost::json::value> tree = engine::json::Parse(text);
    ASSERT_TRUE(tree) << text;
    EXPECT_EQ(read, std::string_view(tree->as_string())) << text;
  }
  struct Number {
    const char* text;
    bool integer;
  };
  // An integer has at most 18 digits here: eighteen nines qualify, while 1 followed by 18 zeros
  // does not, although it would fit 64 bits. "-0" is no integer because an integer cannot keep its
  // sign.
  for (const Number n : {Number{"0", true}, {"7", true}, {"-42", true}, {"999999999999999999", true},
                         {"1000000000000000000", false}, {"-0", false}, {"1.0", false}, {"2e3", false}}) {
    Scanner s(n.text);
    Scanner::NumberToken token;
    ASSERT_TRUE(s.Number(token)) << n.text;
    EXPECT_EQ(token.text, n.text);
    EXPECT_EQ(token.integer, n.integer) << n.text;
    if (token.integer) EXPECT_EQ(token.value, engine::json::Parse(n.text)->as_int64()) << n.text;
  }
}

// Mutated documents: every one the scanner takes, Parse takes; many of each kind occur.
TEST(JsonScanner, MutatedDocumentsTheScannerTakesTheParserTakes) {
  const std::string base =
      R"({"campain":"c\u00e9","n":[1,-2,3.5e2,true,null],"o":{"k":"v\"w","e":{}},"s":"\ud83d\ude00"})";
  const std::string alphabet = "{}[]\",:\\u0123456789eE+-.tfnrl aZ\x01\xff";
  // The standard fixes this generator's output for a given seed, so the same documents are tried
  // on each platform and a failure can be repeated.
  std::mt19937 rng(20270103);
  int taken = 0, refused = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text = base;
    // One to three edits keep the text close to valid, so that a fair share is still taken.
    for (int m = 1 + static_cast<int>(rng() % 3); m > 0; --m) {
      // The position may be the very end of the text. Inserting there is valid, while erasing and
      // replacing have no character to work on and skip the edit.
      const size_t at = rng() % (text.size() + 1);
      switch (rng() % 3) {
        case 0: text.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
        case 1: if (at < text.size()) text.erase(at, 1); break;
        default: if (at < text.size()) text[at] = alphabet[rng() % alphabet.size()];
      }
    }
    if (ScannerTakes(text)) {
      ++taken;
      ASSERT_TRUE(engine::json::Parse(text)) << text;
    } else {
      ++refused;
    }
  }
  // Without these counts the test could pass with nothing proven, for instance if the scanner
  // refused everything.
  EXPECT_GT(taken, 1000);
  EXPECT_GT(refused, 1000);
}

}  // namespace
