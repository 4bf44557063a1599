/*
 * Writes JSON as plain text, glued together from helpers that return ready fragments, so commas,
 * quotes and escapes are only as right as the helpers make them. Document() builds a whole
 * catalogue from the top down, and Mutate() edits the bytes of whatever text it is given. Every
 * choice comes from one generator, so within one build the seed and the order of calls decide the
 * result.
 */
#pragma once
// Small game-data documents drawn at random, and byte-level mutations of them, for comparing the two
// game-data readers. Most draws are readable catalogues; the rest bend one rule at a time (a missing key, a
// value of another kind, a fraction, an escape, a repeated key), and the mutations break the text itself.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace testing_support {

class GameDataDocuments {
 public:
  explicit GameDataDocuments(uint32_t seed) : rng_(seed) {}

  // Member() ends with a comma, so the last member must be written by hand. With no items and no
  // extras a result is {"campain":"abc","selected_category":0,"animations":[],"categories":[]}.
  std::string Document() {
    std::string d = "{";
    Member(d, "campain", Pick({"\"abc\"", "\"utm=x&y\"", "\"\\u0061b\\\"c\"", "5", "null", "\"\""}));
    // Repeating an option gives it weight: a plain 0 comes up in three draws of nine.
    Member(d, "selected_category", Pick({"0", "0", "0", "12", "-0", "\"0\"", "0.0", "2147483648", "1e2"}));
    d += "\"animations\":[";
    const int items = static_cast<int>(rng_() % 4);
    for (int i = 0; i < items; ++i) {
      if (i) d += ',';
      Item(d);
    }
    d += "],";
    if (Chance(8)) Member(d, "campain", "\"later\"");  // repeated key: the last one counts
    d += "\"categories\":" + Categories();
    if (Chance(10)) d += ",\"extra\":[1.5e300,{\"deep\":[[[]]]},\"\\ud83d\\ude00\"]";
    d += "}";
    return d;
  }

  // 1 to 3 random edits of `text`.
  std::string Mutate(std::string text) {
    // The stated size must match the list: with fewer entries the rest would be empty tokens that
    // insert nothing.
    static constexpr std::array<std::string_view, 22> kTokens = {
        "\"id\":", "1.0", "-0", "\"5\"", "\\u0041", "\\ud83d\\ude00", "\\\\u0022", "null", "true", "1e400",
        "99999999999", "{}", "[]", ",", ":", "\"", "\\", "18446744073709551615", "\"have_chapter\":1", "0.5",
        "\xff", "\xd8\xa8"};
    const int edits = 1 + static_cast<int>(rng_() % 3);
    // An erase can empty the text, and the modulo below would then divide by zero. Empty input
    // comes back unchanged.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const size_t at = rng_() % text.size();
      switch (rng_() % 4) {
        case 0: text.erase(at, 1 + rng_() % 8); break;
        case 1: text.insert(at, kTokens[rng_() % kTokens.size()]); break;
        // The literal holds 16 characters, among them a backslash followed by the digit 0, so the
        // modulo never reaches the terminator.
        case 2: text[at] = "\"{}[],:\\0-1.eE u"[rng_() % 16]; break;
        default: {
          const size_t from = rng_() % text.size();
          // substr makes a copy first, so inserting the text into itself is well defined. Both it
          // and erase stop at the end of the text.
          text.insert(at, text.substr(from, 1 + rng_() % 16));
        }
      }
    }
    return text;
  }

 private:
  // True once in oneIn draws on average; oneIn must not be 0.
  bool Chance(uint32_t oneIn) { return rng_() % oneIn == 0; }
  // Options are raw JSON, quotes included, and the list must not be empty.
  std::string Pick(std::initializer_list<const char*> options) {
    return *(options.begin() + rng_() % options.size());
  }
  static void Member(std::string& d, std::string_view key, const std::string& value) {
    d += '"';
    d += key;
    d += "\":";
    d += value;
    d += ',';
  }
  std::string Text() {
    return Pick({"\"\"", "\"a.jpg\"", "\"\xda\xa9\xd8\xaa\xd8\xa7\xd8\xa8 \xd9\x82\xd8\xb5\xd9\x87\"",
                 "\"\\u06a9\\u062a\"", "\"tab\\there\"", "\"q\\\"uote\"", "\"\\\\u0041\"", "\"\\\\\\u0041\"",
                 "\"\\u0000\"", "\"\\ud83d\\ude00\"", "7", "null", "[\"x\"]"});
  }
  // Includes both ends of the signed 32-bit range, the first value above it, and the first above
  // the signed 64-bit range.
  std::string Int() {
    return Pick({"1", "42", "0", "-7", "2147483647", "-2147483648", "2147483648", "\"3\"", "3.0", "1e1",
                 "9223372036854775808", "true", "null"});
  }
  std::string IntList() {
    std::string l = "[";
    const int n = static_cast<int>(rng_() % 4);
    for (int i = 0; i < n; ++i) {
      if (i) l += ',';
      l += Chance(6) ? Int() : std::to_string(rng_() % 500);
    }
    return l + "]";
  }
  std::string CategoryId() {
    return Pick({"3", "\"5\"", "\" 5 \"", "\"+5\"", "\"5x\"", "\"\\u0035\"", "5.0", "5.5", "\"-\"", "[5]",
                 "true", "2147483648", "\"\\\"5\\\"\""});
  }
  void Item(std::string& d) {
    // Keys in a shuffled order, now and then one left out or given twice.
    std::array<std::string, 9> members = {
        "\"id\":" + (Chance(5) ? Int() : std::to_string(rng_() % 10000)),
        "\"img\":" + Text(),
        "\"url\":" + Text(),
        "\"title\":" + Text(),
        "\"orders\":" + (Chance(12) ? Text() : IntList()),
        "\"cats\":" + IntList(),
        "\"categories\":[{\"id\":" + CategoryId() + "}" + (Chance(3) ? ",{\"id\":3}" : "") +
            (Chance(15) ? ",7" : "") + "]",
        "\"have_chapter\":" + Pick({"0", "1", "1", "2", "1.0", "true", "\"1\"", "0.9999999999999999999"}),
        "\"AnimationChapter\":" + Chapters()};
    if (Chance(3)) std::shuffle(members.begin(), members.end(), rng_);
    d += '{';
    // The comma cannot depend on the position, because the first member may be the one left out.
    // If all are left out, the item is {}.
    bool first = true;
    for (const std::string& m : members) {
      if (Chance(25)) continue;
      if (!first) d += ',';
      first = false;
      d += m;
      // The repeat has the same value. Only the second campain in Document() shows which of two
      // different values counts.
      if (Chance(30)) d += "," + m;
    }
    d += '}';
  }
  // Up to two chapters, with all keys present and in fixed order; only the values vary.
  std::string Chapters() {
    std::string c = "[";
    const int n = static_cast<int>(rng_() % 3);
    for (int i = 0; i < n; ++i) {
      if (i) c += ',';
      c += "{\"id\":" + Int() + ",\"title\":" + Text() + ",\"img\":" + Text() + ",\"url\":" + Text() +
           ",\"number\":" +
           Pick({"1", "2", "-3", "18446744073709551615", "2.5", "\"3\"", "true", "null", "[1]", "1e2"}) + "}";
    }
    return c + "]";
  }
  std::string Categories() {
    std::string c = "[";
    const int n = static_cast<int>(rng_() % 3);
    for (int i = 0; i < n; ++i) {
      if (i) c += ',';
      if (Chance(10)) {
        // An entry that is not an object. Its comma is already written, so the list stays well
        // formed.
        c += Pick({"5", "null", "[]"});
        continue;
      }
      c += "{\"id\":" + Int() + ",\"title\":" + Text() + (Chance(8) ? "" : ",\"img\":" + Text()) + "}";
    }
    return c + "]";
  }

  // Adding or removing a single draw changes everything a given seed produces after it.
  std::mt19937 rng_;
};

}  // namespace testing_support
