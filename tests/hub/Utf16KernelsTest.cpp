// The vector UTF-16 kernels give exactly what the one-unit-at-a-time scalar kernel gives, on random text and
// on the inputs that stop a vector step: surrogates (paired, lone, cut by a piece's end), odd lengths, and
// every kind of character at every offset against the vectors' widths and the pieces' ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "appstate/GameDataFile.h"
#include "appstate/Utf16Le.h"
#include "hub/CacheFiles.h"
#include "tests/support/EngineTest.h"

namespace {

using velmora::Utf16Kernel;

std::vector<Utf16Kernel> VectorKernels() {
  std::vector<Utf16Kernel> kernels = {Utf16Kernel::Portable};
  if (velmora::Utf16KernelRuns(Utf16Kernel::Avx2)) kernels.push_back(Utf16Kernel::Avx2);
  return kernels;
}

std::string Units(std::initializer_list<uint16_t> units) {
  std::string s;
  for (uint16_t u : units) s += {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
  return s;
}

void ExpectSameDecode(const std::string& bytes, const std::string& what) {
  const std::optional<std::string> scalar = velmora::DecodeUtf16LeWith(Utf16Kernel::Scalar, bytes);
  for (Utf16Kernel k : VectorKernels())
    ASSERT_EQ(velmora::DecodeUtf16LeWith(k, bytes), scalar) << velmora::Utf16KernelName(k) << ": " << what;
}

void ExpectSameEncode(const std::string& utf8, const std::string& what) {
  const std::string scalar = velmora::EncodeUtf16LeWith(Utf16Kernel::Scalar, utf8);
  for (Utf16Kernel k : VectorKernels())
    ASSERT_EQ(velmora::EncodeUtf16LeWith(k, utf8), scalar) << velmora::Utf16KernelName(k) << ": " << what;
}

// Units drawn mostly from ASCII and Persian, with three-byte characters and surrogates (paired or not).
std::string RandomUnits(std::mt19937& rng, size_t count) {
  std::string s;
  while (s.size() < 2 * count) {
    const uint32_t kind = rng() % 100;
    uint16_t u = 0;
    if (kind < 45) u = static_cast<uint16_t>(0x20 + rng() % 0x5F);
    else if (kind < 85) u = static_cast<uint16_t>(0x600 + rng() % 0x100);
    else if (kind < 90) u = static_cast<uint16_t>(0x80 + rng() % 0x780);
    else if (kind < 94) u = static_cast<uint16_t>(0x800 + rng() % 0xD000);
    else if (kind < 98) {
      s += Units({static_cast<uint16_t>(0xD800 + rng() % 0x400), static_cast<uint16_t>(0xDC00 + rng() % 0x400)});
      continue;
    } else u = static_cast<uint16_t>(0xD800 + rng() % 0x800);  // a lone half
    s += Units({u});
  }
  return s;
}

// UTF-8 drawn mostly from ASCII and two-byte letters, with longer sequences and damaged ones.
std::string RandomUtf8(std::mt19937& rng, size_t size) {
  static const std::vector<std::string> pieces = {
      "a", "{\"id\":", "\xda\xa9", "\xd8\xaa", "\xc2\x80", "\xdf\xbf", "\xe2\x82\xac", "\xf0\x9f\x98\x80",
      "\xc0\xaf", "\xc1\xbf", "\xff", "\x80", "\xda", "\xe2\x82", "\xf0\x9f\x98", "\xed\xa0\x80", "\xf4\x90\x80\x80",
  };
  std::string s;
  while (s.size() < size) {
    const uint32_t kind = rng() % 100;
    s += kind < 45 ? pieces[0] : kind < 55 ? pieces[1] : kind < 90 ? pieces[2 + rng() % 2] : pieces[4 + rng() % (pieces.size() - 4)];
  }
  return s;
}

TEST(Utf16Kernels, RandomTextDecodesAndEncodesAsTheScalarKernelDoes) {
  std::mt19937 rng(23);
  for (int round = 0; round < 400; ++round) {
    const size_t count = round < 300 ? rng() % 200 : 16 * 1024 + rng() % 20000;
    std::string bytes = RandomUnits(rng, count);
    if (round % 5 == 0) bytes += 'x';  // odd length
    ExpectSameDecode(bytes, "round " + std::to_string(round));
    ExpectSameEncode(RandomUtf8(rng, count), "round " + std::to_string(round));
  }
}

TEST(Utf16Kernels, EveryCharacterAtEveryOffsetDecodesAsTheScalarKernelDoes) {
  struct Piece {
    const char* name;
    std::string utf16;
    std::optional<std::string> utf8;  // none: damaged
  };
  const std::vector<Piece> pieces = {
      {"two-byte", Units({0x06A9}), "\xda\xa9"},
      {"largest two-byte", Units({0x07FF}), "\xdf\xbf"},
      {"three-byte", Units({0x20AC}), "\xe2\x82\xac"},
      {"pair", Units({0xD83D, 0xDE00}), "\xf0\x9f\x98\x80"},
      {"largest pair", Units({0xDBFF, 0xDFFF}), "\xf4\x8f\xbf\xbf"},
      {"ascii-with-high-byte", Units({0x0161}), "\xc5\xa1"},
      {"unit after ascii", Units({0x0080}), "\xc2\x80"},
      {"lone high", Units({0xD83D}), std::nullopt},
      {"lone low", Units({0xDE00}), std::nullopt},
      {"high then high", Units({0xD83D, 0xD83D}), std::nullopt},
  };
  // Runs of ASCII and of Persian around the piece: both kinds of vector step meet it at every offset.
  for (const std::string& fill : {Units({'x'}), Units({0x0634})})
    for (const Piece& piece : pieces)
      for (size_t before = 0; before <= 40; ++before)
        for (size_t after : {0, 1, 2, 15, 16, 17, 33}) {
          std::string head, tail;
          for (size_t k = 0; k < before; ++k) head += fill;
          for (size_t k = 0; k < after; ++k) tail += fill;
          const std::string bytes = head + piece.utf16 + tail;
          const std::string where = std::string(piece.name) + " after " + std::to_string(before);
          ExpectSameDecode(bytes, where);
          ExpectSameDecode(bytes + "y", where + ", odd");
          const std::optional<std::string> scalar = velmora::DecodeUtf16LeWith(Utf16Kernel::Scalar, bytes);
          const std::optional<std::string> h = velmora::DecodeUtf16LeWith(Utf16Kernel::Scalar, head);
          const std::optional<std::string> t = velmora::DecodeUtf16LeWith(Utf16Kernel::Scalar, tail);
          EXPECT_EQ(scalar, piece.utf8 ? std::optional<std::string>(*h + *piece.utf8 + *t) : std::nullopt) << where;
          if (piece.utf8) ExpectSameEncode(*scalar, where);
        }
}

TEST(Utf16Kernels, SequencesAcrossTheEndOfAPieceAreDecodedAndEncodedWhole) {
  // The whole-text forms work in pieces of 16 KiB of input; a pair, a lone half or a UTF-8 sequence (whole
  // or damaged) may fall on the boundary.
  for (size_t shift = 0; shift < 8; ++shift) {
    std::string ascii(16 * 1024 / 2 - 4 + shift, 'a');
    const std::string asciiUnits = velmora::EncodeUtf16LeWith(Utf16Kernel::Scalar, ascii);
    for (const std::string& piece : {Units({0xD83D, 0xDE00}), Units({0xD83D}), Units({0xDE00}), Units({0xD83D, 'b'})}) {
      ExpectSameDecode(asciiUnits + piece + asciiUnits, "shift " + std::to_string(shift));
      ExpectSameDecode(asciiUnits + piece, "at the end, shift " + std::to_string(shift));
    }
    EXPECT_EQ(velmora::DecodeUtf16LeWith(velmora::BestUtf16Kernel(), asciiUnits + Units({0xD83D, 0xDE00})),
              ascii + "\xf0\x9f\x98\x80");
    std::string bytes(16 * 1024 - 4 + shift, 'a');
    for (const char* piece : {"\xf0\x9f\x98\x80", "\xe2\x82\xac", "\xda\xa9", "\xf0\x9f\x98", "\xe2\x82" "b", "\xda"})
      ExpectSameEncode(bytes + piece + bytes, "shift " + std::to_string(shift));
  }
}

TEST(Utf16Kernels, TheDecoderFedInAnyTwoPiecesGivesTheWholeText) {
  const std::string bytes = Units({'{', 0x06A9, 0xD83D, 0xDE00, 0x20AC, 'x', 0xD83D, 0xDE01, '}'});
  const std::optional<std::string> whole = velmora::DecodeUtf16LeWith(Utf16Kernel::Scalar, bytes);
  ASSERT_TRUE(whole);
  for (size_t a = 0; a <= bytes.size(); ++a)
    for (size_t b = a; b <= bytes.size(); ++b) {
      std::string out;
      velmora::Utf16LeDecoder decoder(out);
      const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
      ASSERT_TRUE(decoder.Feed(p, a) && decoder.Feed(p + a, b - a) && decoder.Feed(p + b, bytes.size() - b));
      EXPECT_TRUE(decoder.Finish()) << a << " " << b;
      EXPECT_EQ(out, *whole) << a << " " << b;
    }
  std::string out;
  velmora::Utf16LeDecoder decoder(out);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  ASSERT_TRUE(decoder.Feed(p, 5));  // ends inside the high half's unit
  EXPECT_FALSE(decoder.Finish());
}

class Utf16CacheFile : public testing_support::EngineTest {};

TEST_F(Utf16CacheFile, TheFileIsDecodedAcrossItsReadChunks) {
  // The cache file is read 64 KiB at a time: a pair, or a lone high half, on the boundary.
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("utf16-chunks-" + std::to_string(::getpid()));
  const std::string ascii((64 * 1024 - 2) / 2, 'a');
  const std::string asciiUnits = velmora::EncodeUtf16Le(ascii);
  auto write = [&](const std::string& bytes) {
    ASSERT_TRUE(velmora::WriteFileAtomically(file, std::string_view(bytes)));
  };
  write(asciiUnits + Units({0xD83D, 0xDE00}) + asciiUnits);
  EXPECT_EQ(velmora::ReadGameDataCache(file), ascii + "\xf0\x9f\x98\x80" + ascii);
  write(asciiUnits + Units({0xD83D, 'b'}) + asciiUnits);
  EXPECT_FALSE(velmora::ReadGameDataCache(file));
  write(asciiUnits + Units({0xD83D}));
  EXPECT_FALSE(velmora::ReadGameDataCache(file));
  write(asciiUnits + Units({'b'}) + "c");
  EXPECT_FALSE(velmora::ReadGameDataCache(file));
  std::filesystem::remove(file);
}

}  // namespace
