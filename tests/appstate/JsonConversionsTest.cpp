/*
 * Checks the conversions from JSON values to the types the application state uses. They come in
 * two manners: Trunc, Flag and TextList always give a value and put a neutral one in place of a
 * wrong kind, while Parse, ParseBool and Text return nothing for it. The tables run the same kinds
 * of input through both manners, with most cases at the edges of the 32-bit range.
 */
#include <gtest/gtest.h>

#include <boost/json/value.hpp>
#include <cmath>
#include <limits>
#include <string>

#include "appstate/JsonConversions.h"
#include "engine/json/Json.h"
#include "tests/support/CaseName.h"
#include "tests/support/JsonText.h"

namespace {

using namespace velmora;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();


struct TruncCase {
  const char* json;
  int32_t expected;
  friend void PrintTo(const TruncCase& c, std::ostream* os) { *os << hub_tests::CaseName(c.json); }
};

class TruncConversion : public ::testing::TestWithParam<TruncCase> {};

TEST_P(TruncConversion, TruncatesTowardZeroAndSaturatesOutsideInt32) {
  EXPECT_EQ(conv::Trunc(hub_tests::Json(GetParam().json)), GetParam().expected) << GetParam().json;
}

// Numbers beyond the range stop at its nearest end: 2147483648 gives 2147483647. The fraction is
// dropped toward zero, so -7.9 gives -7 and not -8. Anything that is not a number gives 0, even
// the text "7".
INSTANTIATE_TEST_SUITE_P(Cases, TruncConversion,
                         ::testing::Values(TruncCase{"7.9", 7}, TruncCase{"-7.9", -7}, TruncCase{"42", 42},
                                           TruncCase{"-0.5", 0}, TruncCase{"2147483647", kMax},
                                           TruncCase{"2147483648", kMax}, TruncCase{"3e9", kMax},
                                           TruncCase{"-2147483648", kMin}, TruncCase{"-2147483649", kMin},
                                           TruncCase{"-1e300", kMin}, TruncCase{"18446744073709551615", kMax},
                                           TruncCase{"\"7\"", 0}, TruncCase{"true", 0}, TruncCase{"null", 0},
                                           TruncCase{"[1]", 0}));

// Converting an infinite, NaN or out-of-range double to an integer is undefined in C++, so these
// must be caught first. JSON text cannot express them, which is why the values are built directly.
TEST(TruncConversionSpecial, NonFiniteNumbersNeverReachTheIntegerCast) {
  EXPECT_EQ(conv::Trunc(boost::json::value(std::numeric_limits<double>::infinity())), kMax);
  EXPECT_EQ(conv::Trunc(boost::json::value(-std::numeric_limits<double>::infinity())), kMin);
  EXPECT_EQ(conv::Trunc(boost::json::value(std::nan(""))), 0);
}

struct ParseCase {
  const char* json;
  std::optional<int32_t> expected;
  friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << hub_tests::CaseName(c.json); }
};

class ParseConversion : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseConversion, AcceptsOnlyJsonIntegersWithinInt32) {
  EXPECT_EQ(conv::Parse(hub_tests::Json(GetParam().json)), GetParam().expected) << GetParam().json;
}

// Where Trunc would stop at the limit, Parse fails: 2147483648 has no result. 7.0 fails too,
// because it is written as a decimal even though its value is whole. 9223372036854775808 is one
// above the signed 64-bit range, so the unsigned form of a JSON integer has to be checked as well.
INSTANTIATE_TEST_SUITE_P(Cases, ParseConversion,
                         ::testing::Values(ParseCase{"7", 7}, ParseCase{"-12", -12}, ParseCase{"7.0", std::nullopt},
                                           ParseCase{"2147483647", kMax}, ParseCase{"-2147483648", kMin},
                                           ParseCase{"2147483648", std::nullopt},
                                           ParseCase{"-2147483649", std::nullopt},
                                           ParseCase{"9223372036854775808", std::nullopt},
                                           ParseCase{"\"7\"", std::nullopt}, ParseCase{"7.5", std::nullopt},
                                           ParseCase{"1e300", std::nullopt}, ParseCase{"true", std::nullopt},
                                           ParseCase{"null", std::nullopt}, ParseCase{"{}", std::nullopt}));

TEST(ParseConversionSpecial, NonFiniteNumbersFail) {
  EXPECT_EQ(conv::Parse(boost::json::value(std::numeric_limits<double>::infinity())), std::nullopt);
  EXPECT_EQ(conv::Parse(boost::json::value(std::nan(""))), std::nullopt);
}

TEST(OtherConversions, TextFlagAndParseBoolTakeOnlyTheirOwnKind) {
  // The escape becomes the two UTF-8 bytes C3 A9.
  EXPECT_EQ(conv::Text(hub_tests::Json(R"("caf\u00e9")")), std::optional<std::string>("caf\xC3\xA9"));
  // An empty text is still a text and must not be confused with a missing one.
  EXPECT_EQ(conv::Text(hub_tests::Json(R"("")")), std::optional<std::string>(""));
  EXPECT_EQ(conv::Text(hub_tests::Json("5")), std::nullopt);
  EXPECT_EQ(conv::Text(hub_tests::Json("null")), std::nullopt);

  EXPECT_TRUE(conv::Flag(hub_tests::Json("true")));
  EXPECT_FALSE(conv::Flag(hub_tests::Json("false")));
  // Flag answers false both for a real false and for a wrong kind. Callers that need to tell them
  // apart use ParseBool.
  EXPECT_FALSE(conv::Flag(hub_tests::Json("1")));
  EXPECT_FALSE(conv::Flag(hub_tests::Json(R"("true")")));

  EXPECT_EQ(conv::ParseBool(hub_tests::Json("true")), std::optional<bool>(true));
  EXPECT_EQ(conv::ParseBool(hub_tests::Json("false")), std::optional<bool>(false));
  EXPECT_EQ(conv::ParseBool(hub_tests::Json(R"("true")")), std::nullopt);
  EXPECT_EQ(conv::ParseBool(hub_tests::Json("1")), std::nullopt);
}

TEST(OtherConversions, TextListKeepsOrderAndPositions) {
  // The number 3 becomes an empty text and is not left out, so "c" stays at index 3 and still
  // lines up with any list read beside it.
  EXPECT_EQ(conv::TextList(hub_tests::Json(R"(["b","a",3,"c"])")), (std::vector<std::string>{"b", "a", "", "c"}));
  // A lone text is not taken as a list of one.
  EXPECT_TRUE(conv::TextList(hub_tests::Json(R"("a")")).empty());
  EXPECT_TRUE(conv::TextList(hub_tests::Json("[]")).empty());
}

}  // namespace
