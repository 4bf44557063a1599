/*
 * Pins down the JSON wrapper from both ends: which texts Parse accepts and which kind of number it
 * yields, and the exact characters that NumberText and Serialize produce. Parse gives a result
 * that may be absent, so tests that read a value assert its presence before they dereference it.
 * The last test joins both ends by parsing, serializing and parsing again. The tests share no
 * state and can run in any order.
 */
#include "engine/json/Json.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cstdint>
#include <string>

namespace json = engine::json;

// The list mixes cut-off input, extra text after a complete value, and near-JSON such as single
// quotes, a trailing comma or a leading zero. Whitespace alone holds no value, so it is absent
// too.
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
  // A parsed null is a present value that holds null, which keeps it apart from the absent result
  // of invalid text.
  ASSERT_TRUE(json::Parse("null"));
  EXPECT_TRUE(json::Parse("null")->is_null());
}

TEST(JsonTest, InvalidUtf8InsideStringsIsKept) {
  // The literal is split after \xFF because a hex escape swallows every hex digit that follows,
  // and b is one.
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
  EXPECT_EQ(v->at("big").as_int64(), 9007199254740993);
  EXPECT_TRUE(v->at("price").is_double());
  // The kind follows how the number is written and not its value, so 1.0 stays a double although
  // it is whole.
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
  EXPECT_EQ(json::NumberText(2.5f), "2.5");
  // The float has to be converted as a float: widened to double first, 0.1f would print as
  // 0.10000000149011612.
  EXPECT_EQ(json::NumberText(0.1f), "0.1");
  EXPECT_EQ(json::NumberText(std::int64_t{0}), "0");
  EXPECT_EQ(json::NumberText(std::int64_t{-42}), "-42");
  EXPECT_EQ(json::NumberText(INT64_MAX), "9223372036854775807");
  EXPECT_EQ(json::NumberText(INT64_MIN), "-9223372036854775808");
}

// Whole numbers below 1e21 print as plain digits, as the header promises; the shortest-form conversion in use
// switches to an exponent as soon as it is shorter ("1e+05"). Enable with the fix in Json.cpp.
TEST(JsonTest, WholeNumbersBelowOneE21PrintAsPlainDigits) {
  EXPECT_EQ(json::NumberText(100000.0), "100000");
  EXPECT_EQ(json::NumberText(1e20), "100000000000000000000");
  EXPECT_EQ(json::NumberText(3e6f), "3000000");
}

TEST(JsonTest, NonFiniteNumbersPrintAsNull) {
  // JSON has no spelling for infinity or NaN, so null keeps the output valid.
  EXPECT_EQ(json::NumberText(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(json::NumberText(std::numeric_limits<double>::quiet_NaN()), "null");
  EXPECT_EQ(json::NumberText(-std::numeric_limits<float>::infinity()), "null");
}

TEST(JsonTest, SerializeIsCompactInInsertionOrder) {
  boost::json::object o;
  // The keys go in out of alphabetical order, so sorted output would fail. The 2.0 further down
  // prints as 2, which means a whole double reads back as an integer.
  o["zeta"] = 1;
  o["alpha"] = 2.5;
  o["nested"] = boost::json::array{1, boost::json::array{2.0, boost::json::object{{"k", "v\"q"}}}, nullptr};
  o["flag"] = true;
  EXPECT_EQ(json::Serialize(o), R"({"zeta":1,"alpha":2.5,"nested":[1,[2,{"k":"v\"q"}],null],"flag":true})");
}

TEST(JsonTest, SerializedTextParsesBackToTheSameValue) {
  // The numbers avoid whole doubles such as 1.0, which would print as 1 and change kind on the way
  // back. The escaped letter returns as raw UTF-8, so the texts differ while the values match.
  const std::string text = R"({"b":[1.25,-3,{"c":"\u00e9"}],"a":{},"e":[]})";
  const auto v = json::Parse(text);
  ASSERT_TRUE(v);
  const std::string again = json::Serialize(*v);
  EXPECT_EQ(again, "{\"b\":[1.25,-3,{\"c\":\"\xC3\xA9\"}],\"a\":{},\"e\":[]}");
  const auto back = json::Parse(again);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, *v);
}
