// The hub's cache files stay in the data folder, and the strict UTF-16LE conversions of the cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "appstate/GameDataFile.h"
#include "engine/core/Application.h"
#include "hub/CacheFiles.h"
#include "tests/support/EngineTest.h"

namespace {

class CacheFiles : public testing_support::EngineTest {};

TEST_F(CacheFiles, AHostileNameStaysInsideTheDataFolder) {
  for (const char* name : {"../../outside.png", "..", "sub/dir/x.mp3", "/etc/x"}) {
    const std::optional<std::filesystem::path> path = velmora::CacheFilePath(name);
    ASSERT_TRUE(path) << name;
    EXPECT_EQ(path->parent_path(), engine::Application::persistentDataPath()) << name;
    ASSERT_TRUE(velmora::WriteFileAtomically(*path, std::string_view("x"))) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(engine::Application::persistentDataPath().parent_path() / "outside.png"));
}

TEST(Utf16, PersianTextAndSurrogatePairsRoundTripWithoutAByteOrderMark) {
  const std::string text = "{\"t\":\"\xda\xa9\xd8\xaa\xd8\xa7\xd8\xa8 \xf0\x9f\x98\x80\"}";
  const std::string bytes = velmora::EncodeUtf16Le(text);
  EXPECT_EQ(bytes.substr(0, 2), std::string("{\0", 2));
  EXPECT_EQ(bytes.size(), 2u * 13 + 4);  // 13 single units and one pair
  EXPECT_EQ(velmora::DecodeUtf16Le(bytes), text);
}

TEST(Utf16, DamagedBytesGiveNoText) {
  EXPECT_FALSE(velmora::DecodeUtf16Le(std::string("a\0b", 3)));                // odd length
  EXPECT_FALSE(velmora::DecodeUtf16Le(std::string("\x00\xDC" "a\0", 4)));      // lone low half
  EXPECT_FALSE(velmora::DecodeUtf16Le(std::string("a\0\x00\xD8", 4)));          // high half at the end
  EXPECT_FALSE(velmora::DecodeUtf16Le(std::string("\x00\xD8" "a\0", 4)));      // high half, no low half
  EXPECT_EQ(velmora::DecodeUtf16Le(""), "");
}

// The decoder takes four ASCII units at a time: every other character must be seen wherever it falls
// against those groups, and a damaged unit must be caught there too.
TEST(Utf16, EveryPositionAgainstTheAsciiRunsIsDecoded) {
  struct Piece {
    const char* name;
    std::string utf16;         // the piece's bytes
    std::optional<std::string> utf8;  // none: damaged
  };
  const std::vector<Piece> pieces = {
      {"two-byte", std::string("\xA9\x06", 2), "\xda\xa9"},
      {"three-byte", std::string("\xAC\x20", 2), "\xe2\x82\xac"},
      {"pair", std::string("\x3D\xD8\x00\xDE", 4), "\xf0\x9f\x98\x80"},
      {"ascii-with-high-byte", std::string("a\x01", 2), "\xc5\xa1"},
      {"lone-high", std::string("\x3D\xD8", 2), std::nullopt},
      {"lone-low", std::string("\x00\xDE", 2), std::nullopt},
  };
  for (const Piece& piece : pieces)
    for (size_t before = 0; before <= 9; ++before)
      for (size_t after = 0; after <= 5; ++after) {
        const std::string head(before, 'x'), tail(after, 'y');
        const std::string bytes = velmora::EncodeUtf16Le(head) + piece.utf16 + velmora::EncodeUtf16Le(tail);
        const std::optional<std::string> expected =
            piece.utf8 ? std::optional<std::string>(head + *piece.utf8 + tail) : std::nullopt;
        EXPECT_EQ(velmora::DecodeUtf16Le(bytes), expected) << piece.name << " after " << before << ", before " << after;
      }
}

TEST(Utf16, InvalidUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(velmora::DecodeUtf16Le(velmora::EncodeUtf16Le("a\xff" "b\xc0\xaf")),
            "a\xef\xbf\xbd" "b\xef\xbf\xbd");
}

}  // namespace
