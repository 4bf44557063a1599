/*
 * Checks parsing into Boost.JSON values and printing them back. Parse gives an empty optional for
 * invalid text, and Serialize, which writes numbers in the forms NumberText is tested for, gives
 * compact output. Several tests run the full circle, from text to value to text to value, and
 * compare the two values. Others pin down the edges: nesting depth, huge exponents, invalid UTF-8,
 * and agreement with Boost's own printer byte for byte.
 */
#include "engine/json/Json.h"

#include "engine/json/TreeParser.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace json = engine::json;

// The rows include empty and blank text, values cut short, and complete values with something
// behind them, such as "1 2".
TEST(JsonTest, InvalidTextIsAbsent) {
  for (const char* text : {"", "   ", "{", "{\"a\":1", "[1,2", "\"open", "{\"a\":1}}", "[1] x", "1 2", "tru",
                           "{'a':1}", "{\"a\":}", "[1,]", "nul", "01"}) {
    EXPECT_FALSE(json::Parse(text)) << '"' << text << '"';
  }
}

TEST(JsonTest, CompleteValuesParseWithSurroundingSpace) {
  const auto v = json::Parse("  {\"title\":\"\xD8\xA8\xD8\xB1\",\"items\":[]} \n");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->at("title").as_string(), "\xD8\xA8\xD8\xB1");
  EXPECT_TRUE(v->at("items").as_array().empty());
  ASSERT_TRUE(json::Parse("null"));
  // JSON null is a value: the optional is filled and holds null, which differs from the empty
  // optional for invalid text.
  EXPECT_TRUE(json::Parse("null")->is_null());
}

TEST(JsonTest, InvalidUtf8InsideStringsIsKept) {
  // The literal is split because b is a hex digit: written together, \xFFb would be read as one
  // escape.
  const auto v = json::Parse("[\"a\xFF" "b\"]");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->at(0).as_string(), "a\xFF" "b");
}

TEST(JsonTest, IntegersStayApartFromFractions) {
  const auto v = json::Parse(R"({"count":3,"big":9007199254740993,"price":2.5,"whole":1.0,"neg":-7})");
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->at("count").is_int64());
  EXPECT_EQ(v->at("count").as_int64(), 3);
  // Past 2^53: a double would round it to ...992.
  EXPECT_TRUE(v->at("big").is_int64());
  // The number is 2^53 + 1, the first whole number a double cannot hold.
  EXPECT_EQ(v->at("big").as_int64(), 9007199254740993);
  EXPECT_TRUE(v->at("price").is_double());
  // The way a number is written decides its kind: 1.0 becomes a double although its value is
  // whole.
  EXPECT_TRUE(v->at("whole").is_double());
  EXPECT_DOUBLE_EQ(v->at("whole").as_double(), 1.0);
  EXPECT_EQ(v->at("neg").as_int64(), -7);
}

TEST(JsonTest, NumberTextIsShortestDecimal) {
  const struct {
    double value;
    const char* text;
  } doubles[] = {
      {2.5, "2.5"}, {1.0, "1"}, {-0.25, "-0.25"}, {0.1, "0.1"}, {0.1 + 0.2, "0.30000000000000004"},
      {123456.0, "123456"}, {1e21, "1e+21"}, {1.5e300, "1.5e+300"},
  };
  for (const auto& c : doubles) {
    EXPECT_EQ(json::NumberText(c.value), c.text) << c.text;
    // Reads back as the same number.
    EXPECT_EQ(std::stod(json::NumberText(c.value)), c.value) << c.text;
  }
  // Floats need digits chosen for float precision. Widened to double, 0.1f would print as
  // 0.10000000149011612.
  EXPECT_EQ(json::NumberText(2.5f), "2.5");
  EXPECT_EQ(json::NumberText(0.1f), "0.1");
  EXPECT_EQ(json::NumberText(std::int64_t{0}), "0");
  EXPECT_EQ(json::NumberText(std::int64_t{-42}), "-42");
  EXPECT_EQ(json::NumberText(INT64_MAX), "9223372036854775807");
  // The smallest value has no positive counterpart in 64 bits, so printing it by negating first
  // would overflow.
  EXPECT_EQ(json::NumberText(INT64_MIN), "-9223372036854775808");
}

// Whole numbers below 1e21 print as plain digits, as the header promises; the shortest-form conversion in use
// switches to an exponent as soon as it is shorter ("1e+05"). Enable with the fix in Json.cpp.
TEST(JsonTest, WholeNumbersBelowOneE21PrintAsPlainDigits) {
  EXPECT_EQ(json::NumberText(100000.0), "100000");
  EXPECT_EQ(json::NumberText(1e20), "100000000000000000000");
  EXPECT_EQ(json::NumberText(3e6f), "3000000");
}

// JSON has no notation for infinity or NaN, so null stands in and the value is lost when read
// back.
TEST(JsonTest, NonFiniteNumbersPrintAsNull) {
  EXPECT_EQ(json::NumberText(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(json::NumberText(std::numeric_limits<double>::quiet_NaN()), "null");
  EXPECT_EQ(json::NumberText(-std::numeric_limits<float>::infinity()), "null");
}

TEST(JsonTest, SerializeIsCompactInInsertionOrder) {
  boost::json::object o;
  o["zeta"] = 1;
  o["alpha"] = 2.5;
  // The inner 2.0 is printed as 2 by default, so it would read back as an integer. The quote in
  // the string checks escaping inside nested values.
  o["nested"] = boost::json::array{1, boost::json::array{2.0, boost::json::object{{"k", "v\"q"}}}, nullptr};
  o["flag"] = true;
  EXPECT_EQ(json::Serialize(o), R"({"zeta":1,"alpha":2.5,"nested":[1,[2,{"k":"v\"q"}],null],"flag":true})");
}

TEST(JsonTest, KeepingFractionsWritesWholeFractionsWithAFractionPart) {
  // Doubles and integers are mixed, with 7.0 and 7 side by side. KeepFractions adds ".0" to
  // doubles whose text would look like an integer. 1e+300 needs none, because its exponent already
  // makes it read as a double.
  const boost::json::array a{7.0, -0.0, 12000.0, 2.5, 1e300, 7, int64_t{-3}};
  EXPECT_EQ(json::Serialize(a), "[7,-0,12000,2.5,1e+300,7,-3]");
  const std::string kept = json::Serialize(a, json::Numbers::KeepFractions);
  EXPECT_EQ(kept, "[7.0,-0.0,12000.0,2.5,1e+300,7,-3]");
  const auto back = json::Parse(kept);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, boost::json::value(a)) << "each number reads back as the same kind and value";
}

// RFC 8259 bounds no exponent: every valid number reads as the value it stands for, where Boost alone gives
// NaN for a zero past a double's range and refuses an exponent past its int counter.
TEST(JsonTest, EveryValidNumberReadsWhateverItsExponent) {
  const double inf = std::numeric_limits<double>::infinity();
  // The sign has a field of its own because -0.0 and 0.0 compare as equal, so the value alone
  // would not show a lost minus.
  const struct {
    const char* text;
    double value;
    bool negative;
  } numbers[] = {
      {"0e400", 0.0, false},
      {"-0e9021474", 0.0, true},
      {"0e4211474836483", 0.0, false},
      {"-0e90214748360", 0.0, true},
      {"0.000E+99999999999999999999", 0.0, false},
      {"1e4211474836483", inf, false},
      {"-1e4211474836483", -inf, true},
      {"1e-4211474836483", 0.0, false},
      {"-25.5e-0000000000000000000000000000012345678901", 0.0, true},
      {"0.0000001e-2147483647", 0.0, false},
      {"1e2147483648", inf, false},
      {"1e400", inf, false},
      {"12.5e0000000000000000000000001", 125.0, false},
  };
  for (const auto& c : numbers) {
    // Each number is read alone and as a member of an object. The object also holds a string that
    // looks like a number with a long exponent, to show that strings are not touched.
    for (const std::string& text : {std::string(c.text), "{\"junk\":" + std::string(c.text) + ",\"s\":\"1e99999999999\"}"}) {
      const auto v = json::Parse(text);
      ASSERT_TRUE(v) << text;
      const boost::json::value& n = v->is_object() ? v->at("junk") : *v;
      ASSERT_TRUE(n.is_double()) << text;
      EXPECT_EQ(n.get_double(), c.value) << text;
      EXPECT_EQ(std::signbit(n.get_double()), c.negative) << text;
      if (v->is_object()) EXPECT_EQ(v->at("s").as_string(), "1e99999999999") << "a string is left as it is";
    }
  }
  // The mended text keeps every position: a fault after a long exponent is reported where it lies.
  json::ParseFailure failure;
  EXPECT_FALSE(json::Parse("[1e4211474836483,\n 2, x]", failure));
  // The second line is " 2, x]": a space, the 2, the comma and another space fill columns 1 to 4,
  // so the unexpected x is in column 5.
  EXPECT_EQ(failure.line, 2u);
  EXPECT_EQ(failure.column, 5u);
  // Rewriting an exponent must not make bad text valid: a missing comma and an open string are
  // still refused.
  EXPECT_FALSE(json::Parse("[1e4211474836483 2]"));
  EXPECT_FALSE(json::Parse("\"1e4211474836483"));
}

TEST(JsonTest, BoundingExponentsTouchesOnlyLongExponentsOutsideStrings) {
  // An empty optional means that nothing had to change. Nine digits are left alone, and leading
  // zeros do not count, so 0000000000012 stays as the value 12. The letter e in true and false
  // must not be taken for an exponent.
  EXPECT_EQ(json::BoundExponents(R"([1e999999999,"2e99999999999",true,false,1E0000000000012])"), std::nullopt);
  // The escaped quote does not end the string, so the digits behind it stay. Outside strings the
  // exponent is replaced by 999999999, padded with zeros to its old width: 12345678901 has 11
  // digits and becomes 00999999999.
  EXPECT_EQ(json::BoundExponents(R"(["a\"1e99999999999",3E-12345678901,0e+00099999999999])"),
            R"(["a\"1e99999999999",3E-00999999999,0e+00000999999999])");
}

TEST(JsonTest, KeepingFractionsWritesAnInfinityThatReadsBack) {
  const auto v = json::Parse("[1e400,-1e4211474836483]");
  ASSERT_TRUE(v);
  const std::string kept = json::Serialize(*v, json::Numbers::KeepFractions);
  // A double ends near 1.8e308, so 1e999999 reads back as infinity. The default form writes null
  // for the same value, as the last check shows.
  EXPECT_EQ(kept, "[1e999999,-1e999999]");
  const auto back = json::Parse(kept);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, *v);
  EXPECT_EQ(json::Serialize(*v), "[null,null]");
}

TEST(JsonTest, SerializedTextParsesBackToTheSameValue) {
  const std::string text = R"({"b":[1.25,-3,{"c":"\u00e9"}],"a":{},"e":[]})";
  const auto v = json::Parse(text);
  ASSERT_TRUE(v);
  const std::string again = json::Serialize(*v);
  EXPECT_EQ(again, "{\"b\":[1.25,-3,{\"c\":\"\xC3\xA9\"}],\"a\":{},\"e\":[]}");
  const auto back = json::Parse(again);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, *v);
}

namespace {
// Repeats the opening and closing pieces around the inner text: depth 2 with brackets and "1"
// gives "[[1]]". The pieces may be longer than one character, as for objects.
std::string Nested(size_t depth, const char* open, const char* close, const char* inner) {
  std::string s;
  for (size_t i = 0; i < depth; ++i) s += open;
  s += inner;
  for (size_t i = 0; i < depth; ++i) s += close;
  return s;
}
}  // namespace

TEST(JsonTest, NestingUpToTheLimitParsesDeeperIsRefused) {
  struct Case {
    size_t depth;
    bool parses;
  };
  // The limit itself still parses and one level more does not. Arrays and objects are both tried,
  // since each must count towards the depth.
  for (const Case c : {Case{40, true}, Case{json::kMaxDepth, true}, Case{json::kMaxDepth + 1, false}}) {
    EXPECT_EQ(json::Parse(Nested(c.depth, "[", "]", "1")).has_value(), c.parses) << c.depth;
    EXPECT_EQ(json::Parse(Nested(c.depth, "{\"k\":", "}", "1")).has_value(), c.parses) << c.depth;
  }
  // A hostile megabyte of openings is refused (and quickly: see the JSON benchmark).
  EXPECT_FALSE(json::Parse(std::string(1 << 20, '[')));
  // Openings and closings together make a megabyte of balanced, valid JSON, so nothing but its
  // depth can be the reason to refuse it.
  EXPECT_FALSE(json::Parse(Nested(1 << 19, "[", "]", "")));
}

TEST(JsonTest, SerializeWritesIllFormedUtf8AsReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  struct Case {
    const char* name;
    std::string in;
    std::string out;  // the string's content in the JSON text
  };
  // The number of replacements follows how far a sequence could still have been valid. E2 82 is a
  // correct beginning and gives one. C0 can never start a character, and A0 may not follow ED nor
  // 90 follow F4, so in those rows each byte is replaced separately.
  const std::vector<Case> cases = {
      {"valid text is kept", "a\xC3\xA9\xD8\xA8\xF0\x9F\x98\x80z", "a\xC3\xA9\xD8\xA8\xF0\x9F\x98\x80z"},
      {"a stray byte", "a\xFF" "b", "a" + r + "b"},
      {"a lone continuation byte", "\x80", r},
      {"a sequence cut short at the end", "ok\xD8", "ok" + r},
      {"a sequence cut short before text", "\xE2\x82x", r + "x"},
      {"an overlong form", "\xC0\xAF", r + r},
      {"an encoded surrogate", "\xED\xA0\x80", r + r + r},
      {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"quotes and controls are still escaped", "\"\\\n\x01\xFF", "\\\"\\\\\\n\\u0001" + r},
  };
  for (const auto& c : cases) {
    const std::string text = json::Serialize(boost::json::value(c.in));
    EXPECT_EQ(text, "\"" + c.out + "\"") << c.name;
    // Readable by a strict reader, one that refuses invalid UTF-8.
    boost::system::error_code ec;
    // Boost's parser refuses invalid UTF-8 in its default settings, so success here shows that the
    // output is well formed.
    boost::json::parse(text, ec);
    EXPECT_FALSE(ec) << c.name;
  }
  boost::json::object withBadKey;
  // Object keys need the same treatment as string values.
  withBadKey["k\xFE"] = "v";
  EXPECT_EQ(json::Serialize(withBadKey), "{\"k" + r + "\":\"v\"}");
}

// Stored files were printed by boost::json::serialize: for everything but fractions and ill-formed UTF-8
// (both covered above) the printer's bytes must stay those exactly.
TEST(JsonTest, SerializeMatchesBoostJsonByteForByte) {
  std::vector<boost::json::value> values;
  // Covers each ASCII byte as a string of its own. The constructor with a count is used so that
  // byte 0 gives a string of length one.
  for (int b = 0; b < 0x80; ++b) values.emplace_back(std::string(1, static_cast<char>(b)));
  const std::vector<std::string> pieces = {"a",  "\"", "\\", "\n", "\r", "\t", "\b", "\f", std::string(1, '\0'),
                                           "\x1F", "\x7F", "/", "\xC3\xA9", "\xD8\xA8", "\xE2\x82\xAC",
                                           "\xF0\x9F\x98\x80", "\xEF\xBF\xBD", " ", "u00e9", "\\u"};
  uint32_t seed = 20270102;
  // Unsigned arithmetic wraps around, and the fixed seed makes the 2000 strings the same in each
  // run.
  const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int n = 0; n < 2000; ++n) {
    std::string s;
    for (uint32_t k = next() % 24; k > 0; --k) s += pieces[(next() >> 8) % pieces.size()];
    values.emplace_back(s);
  }
  // Every position of a sixteen-byte block, and the tail after the last whole block.
  for (const std::string& special : std::vector<std::string>{"\"", "\\", "\x1F", std::string(1, '\0'), "\x7F", "\xC3\xA9"})
    for (size_t at = 0; at < 48; ++at) values.emplace_back(std::string(at, 'a') + special + std::string(47 - at, 'b'));
  for (const int64_t i : {int64_t{0}, int64_t{-1}, int64_t{7}, INT64_MIN, INT64_MAX}) values.emplace_back(i);
  // The last two are beyond INT64_MAX and must print as unsigned numbers, without a minus sign.
  for (const uint64_t u : {uint64_t{0}, uint64_t{1} << 63, UINT64_MAX}) values.emplace_back(u);
  values.emplace_back(true);
  values.emplace_back(false);
  values.emplace_back(nullptr);
  values.emplace_back(boost::json::array{});
  values.emplace_back(boost::json::object{});
  boost::json::object nested;
  // Every 97th value goes in together with its neighbour, hence k + 1 in the condition. Values
  // that are not strings share the key "n", so a later one replaces an earlier one.
  for (size_t k = 0; k + 1 < values.size(); k += 97)
    nested[values[k].is_string() ? values[k].get_string() : "n"] = boost::json::array{values[k], values[k + 1]};
  values.emplace_back(nested);
  // The list holds no doubles, because their text may differ from Boost's. The expected text is
  // also the failure message, as a raw value could hold unprintable bytes.
  for (const auto& v : values) EXPECT_EQ(json::Serialize(v), boost::json::serialize(v)) << boost::json::serialize(v);
}
