/*
 * Checks percent-encoding for path segments, single form values and whole forms, comparing each
 * input with its exact output. Escapes work byte by byte with uppercase hex digits, so a two-byte
 * UTF-8 letter becomes two escapes.
 */
#include "engine/http/UrlEncode.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct EncodeCase {
  std::string in;
  std::string out;
};

TEST(UrlEncode, PathSegmentKeepsFileNameCharactersAndEscapesTheRest) {
  const std::vector<EncodeCase> cases = {
      {"a.png", "a.png"},
      {"AZaz09-._~", "AZaz09-._~"},
      {"!$&'()*+,;=@:", "!$&'()*+,;=@:"},
      {"my file.png", "my%20file.png"},
      {"a/b?c#d%e", "a%2Fb%3Fc%23d%25e"},
      {"\xD8\xA8.png", "%D8%A8.png"},  // a Persian letter in UTF-8
      {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
      {std::string("a\0b", 3), "a%00b"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodePathSegment(c.in), c.out) << c.in;
}

// Since a space becomes "+", a literal plus must be escaped as %2B or the two could not be told
// apart.
TEST(UrlEncode, FormComponentUsesPlusForSpaceAndEscapesAllButUnreserved) {
  const std::vector<EncodeCase> cases = {
      {"Ali Reza", "Ali+Reza"},
      {"AZaz09-._~", "AZaz09-._~"},
      {"a+b&c=d", "a%2Bb%26c%3Dd"},
      {"*!'()/:", "%2A%21%27%28%29%2F%3A"},
      {"\xC3\xBC", "%C3%BC"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeFormComponent(c.in), c.out) << c.in;
}

// An empty value keeps its "=", while an empty list gives an empty string.
TEST(UrlEncode, FormKeepsFieldOrderAndWritesIntegersAsDecimal) {
  const std::vector<FormField> fields = {{"z", "last one"}, {"a", 42}, {"neg", -7}, {"empty", ""}};
  EXPECT_EQ(EncodeForm(fields), "z=last+one&a=42&neg=-7&empty=");
  EXPECT_EQ(EncodeForm({}), "");
}

}  // namespace
