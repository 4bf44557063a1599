/*
 * Checks that the decoder accepts only canonical Base64 and returns nothing for any other text. A
 * table of cases feeds one parameterized test, which compares the decoded bytes or their absence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appstate/Base64.h"
#include "tests/support/CaseName.h"

namespace {

// Turns the bytes into a string for easy comparison. Building it from iterators keeps zero bytes,
// and a refusal stays distinct from an empty result.
std::optional<std::string> Decoded(std::string_view text) {
  auto bytes = velmora::DecodeBase64(text);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

struct Case {
  const char* base64;
  std::optional<std::string> bytes;
  // googletest finds this function by the type of its argument and uses it to print the parameter.
  friend void PrintTo(const Case& c, std::ostream* os) { *os << hub_tests::CaseName(c.base64); }
};

class Base64Decode : public ::testing::TestWithParam<Case> {};

TEST_P(Base64Decode, DecodesCanonicalTextAndRefusesTheRest) {
  EXPECT_EQ(Decoded(GetParam().base64), GetParam().bytes) << GetParam().base64;
}

// In "Zh==" the two letters carry 12 bits, 011001 100001. The first eight make "f" and the
// remaining 0001 is not zero, so the text is refused; "Zg==" leaves 0000 and passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, Base64Decode,
    ::testing::Values(Case{"", std::string()}, Case{"Zg==", std::string("f")}, Case{"Zm8=", std::string("fo")},
                      Case{"Zm9v", std::string("foo")}, Case{"Zm9vYg==", std::string("foob")},
                      Case{"Zm9vYmE=", std::string("fooba")}, Case{"Zm9vYmFy", std::string("foobar")},
                      Case{"+/+/", std::string("\xFB\xFF\xBF")}, Case{"AAAA", std::string(3, '\0')},
                      // Not Base64 at all, or damaged.
                      Case{"not base64!", std::nullopt}, Case{"Zg", std::nullopt}, Case{"Zg=", std::nullopt},
                      Case{"Z===", std::nullopt}, Case{"====", std::nullopt}, Case{"Zg==Zg==", std::nullopt},
                      Case{"Zm9v\n", std::nullopt}, Case{"Zm 9", std::nullopt}, Case{"Zm-_", std::nullopt},
                      // Stray bits in the final group.
                      Case{"Zh==", std::nullopt}, Case{"Zm9=", std::nullopt}));

}  // namespace
