// Unescaping of response text, the UTF-16 cache text and log redaction.
#include <gtest/gtest.h>

#include <boost/json/value.hpp>
#include <cstdio>

#include "appstate/Unescape.h"
#include "backend/LogRedaction.h"

namespace {

using velmora::DecodeEncodedNonAsciiCharacters;
using velmora::DecodeEncodedNonAsciiCharactersForJson;

// The plain column is what DecodeEncodedNonAsciiCharacters must return and the forJson column what
// the JSON variant must return for the same input. They part only where a decoded character would
// spoil a JSON string: a quotation mark, a backslash, a control character below 0x20, or a
// character that lands behind a lone backslash.
struct DecodeCase {
  const char* name;
  std::string in;
  std::string plain;
  std::string forJson;
};

TEST(Unescape, MatchesTheEscapePatternLeftToRight) {
  const std::vector<DecodeCase> cases = {
      {"Persian word", R"(\u06a9\u062a\u0627\u0628)", "\u06a9\u062a\u0627\u0628", "\u06a9\u062a\u0627\u0628"},
      {"either case of digits", R"(\u06A9\u06a9)", "\u06a9\u06a9", "\u06a9\u06a9"},
      {"no escapes", "plain text {\"a\":1}", "plain text {\"a\":1}", "plain text {\"a\":1}"},
      {"fewer than four digits", R"(\u06a)", R"(\u06a)", R"(\u06a)"},
      {"fewer digits at the end", R"(x\u12)", R"(x\u12)", R"(x\u12)"},
      {"non-hex digit", R"(\u06g9)", R"(\u06g9)", R"(\u06g9)"},
      {"upper-case U is not an escape", R"(\U0041)", R"(\U0041)", R"(\U0041)"},
      {"five digits take four", R"(\u00411)", "A1", "A1"},
      // After a lone backslash the JSON reader takes the next character as escaped.
      {"letter after an escaped backslash", R"(\\u0041)", R"(\A)", R"(\\A)"},
      {"quotation mark after an escaped backslash", R"(\\u0022)", R"(\")", R"(\")"},
      {"backslash after an escaped backslash", R"(\\u005c)", R"(\\)", R"(\\)"},
      {"escape letter after an escaped backslash", R"(\\u002f\\u006e)", R"(\/\n)", R"(\/\n)"},
      // Found by fuzzing: "u" forms a JSON escape only with four hexadecimal digits after it.
      {"u and four digits after an escaped backslash", R"(\\u00750041)", R"(\u0041)", R"(\u0041)"},
      {"u and no digits after an escaped backslash", R"(\\u0075q064)", R"(\uq064)", R"(\\uq064)"},
      {"u at the end after an escaped backslash", R"(\\u0075)", R"(\u)", R"(\\u)"},
      // Found by fuzzing: nor with four digits that are half of a surrogate pair.
      {"u and a low half after an escaped backslash", R"(\\u0075DDDD)", R"(\uDDDD)", R"(\\uDDDD)"},
      {"u and a high half then a low escape after an escaped backslash", R"(\\u0075D83D\ude00)",
       "\\uD83D\uFFFD", "\\\\uD83D\uFFFD"},
      {"control character after an escaped backslash", R"(\\u000a)", "\\\n", R"(\\u000a)"},
      {"Persian letter after an escaped backslash", R"(\\u06a9)", "\\\u06a9", "\\\\\u06a9"},
      {"three escaped backslashes' worth before an escape", R"(\\\\u0041)", R"(\\\A)", R"(\\\\A)"},
      {"backslash right before an escape", R"(\\\u0041)", R"(\\A)", R"(\\A)"},
      {"quotation mark", R"(\u0022)", "\"", R"(\u0022)"},
      {"backslash", R"(\u005c)", "\\", R"(\u005c)"},
      {"control character", R"(\u000a)", "\n", R"(\u000a)"},
      {"space and DEL are not kept", R"(\u0020\u007f)", " \x7f", " \x7f"},
      {"surrogate pair", R"(\ud83d\ude00)", "\U0001F600", "\U0001F600"},
      {"lone high half", R"(\ud83dx)", "\uFFFDx", "\uFFFDx"},
      {"lone low half", R"(\ude00)", "\uFFFD", "\uFFFD"},
      {"high half then a non-surrogate", R"(\ud83d\u0041)", "\uFFFDA", "\uFFFDA"},
      {"two high halves then a low", R"(\ud83d\ud83d\ude00)", "\uFFFD\U0001F600", "\uFFFD\U0001F600"},
      {"no overlap", R"(\u005cu0041)", R"(\u0041)", R"(\u005cu0041)"},
      {"lone backslash at the end", "a\\", "a\\", "a\\"},
      {"UTF-8 passes through", "\u06a9\\u0041", "\u06a9A", "\u06a9A"},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeEncodedNonAsciiCharacters(c.in), c.plain);
    EXPECT_EQ(DecodeEncodedNonAsciiCharactersForJson(c.in), c.forJson);
  }
}

TEST(Unescape, TheNulCharacterIsKeptInThePlainForm) {
  // The length 3 is needed because building the string from a plain literal would stop at the NUL
  // and expect just "a".
  EXPECT_EQ(DecodeEncodedNonAsciiCharacters(R"(a\u0000b)"), std::string("a\0b", 3));
}

TEST(Unescape, ParsedTextKeepsTheCharactersThatJsonRequiresEscaped) {
  // The quotation marks must still be escaped when the JSON reader sees them. Decoded earlier, the
  // first one would close the string right after it opened, and a raw tab is not allowed inside a
  // JSON string either.
  const auto parsed = velmora::ParseResponseText(R"({"t":"\u0022q\u0022 \u005c \u0009 \u0633"})");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->at("t").as_string(), "\"q\" \\ \t \u0633");
  // Text cut off after the colon gives an empty result, not an exception.
  EXPECT_FALSE(velmora::ParseResponseText("{\"t\":"));
}

TEST(Unescape, TheJsonSafeFormOfAnEscapedUWithoutDigitsStaysReadable) {
  // The fuzzed answer that made the whole document unreadable.
  const auto parsed = velmora::ParseResponseText(R"({"":"\\u0074\\u0075q0647"})");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->at("").as_string(), "\t\\uq0647");
}

TEST(Unescape, TheJsonSafeFormOfAnEscapedUBeforeHalfASurrogatePairStaysReadable) {
  // The fuzzed answer: the plain form would make it "\uDDDD", which no JSON reader takes.
  const auto parsed = velmora::ParseResponseText(R"({"":"\\u0075DDDDDDD\\u0075q075q"})");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->at("").as_string(), "\\uDDDDDDD\\uq075q");
}

TEST(Unescape, ParsedTextAfterAnEscapedBackslashReadsAsThePlainFormOrStaysReadable) {
  // The first two read as the plain form reads them; the other two the plain form cannot read at all.
  const auto parsed = velmora::ParseResponseText(R"({"q":"\\u0022","b":"\\u005c","p":"\\u06a9","c":"\\u000a"})");
  ASSERT_TRUE(parsed);
  // The text handed to the JSON reader holds \" here, which it reads as one quotation mark.
  EXPECT_EQ(parsed->at("q").as_string(), "\"");
  EXPECT_EQ(parsed->at("b").as_string(), "\\");
  // The JSON form puts two backslashes before the letter, and the reader turns them back into one.
  EXPECT_EQ(parsed->at("p").as_string(), "\\\u06a9");
  EXPECT_EQ(parsed->at("c").as_string(), "\\u000a");
}

TEST(LogRedaction, HidesTheTokenAndSecretValues) {
  EXPECT_EQ(velmora::RedactForLog(R"({"access_token":"abc","name":"n","Password" : "p\"w"})", {""}),
            R"({"access_token":"***","name":"n","Password" : "***"})");
  EXPECT_EQ(velmora::RedactForLog("x tok123 y tok123", {"tok123"}), "x *** y ***");
  EXPECT_EQ(velmora::RedactForLog(R"({"token":5,"pass)", {}), R"({"token":5,"pass)");
}

TEST(LogRedaction, HidesEverySecretAndALongerOneWhole) {
  // "ab" is part of "abcd": masking the short one first would leave "cd" of the long one in the line.
  EXPECT_EQ(velmora::RedactForLog("jwt=abcd other=ab x=zz", {"ab", "", "abcd", "zz"}), "jwt=*** other=*** x=***");
}

}  // namespace
