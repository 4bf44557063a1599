// The UTF-16 decoding of the game-data cache file and the cache file read from disk. What the reader accepts
// encodes back to the same bytes. Every vector kernel decodes and encodes exactly as the scalar kernel does (the input taken as UTF-16
// and as UTF-8 alike), and the piecewise decoder, split where the input's first byte says, gives the same.
#include <cstdlib>

#include "appstate/GameDataFile.h"
#include "appstate/Utf16Le.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string_view bytes = fuzz::AsText(data, size);
  if (std::optional<std::string> text = velmora::DecodeUtf16Le(bytes))
    if (velmora::EncodeUtf16Le(*text) != bytes) std::abort();

  using velmora::Utf16Kernel;
  const std::optional<std::string> scalarText = velmora::DecodeUtf16LeWith(Utf16Kernel::Scalar, bytes);
  const std::string scalarUnits = velmora::EncodeUtf16LeWith(Utf16Kernel::Scalar, bytes);
  for (Utf16Kernel kernel : {Utf16Kernel::Portable, Utf16Kernel::Avx2}) {
    if (!velmora::Utf16KernelRuns(kernel)) continue;
    if (velmora::DecodeUtf16LeWith(kernel, bytes) != scalarText) std::abort();
    if (velmora::EncodeUtf16LeWith(kernel, bytes) != scalarUnits) std::abort();
  }
  const size_t split = size > 0 ? data[0] % (size + 1) : 0;
  std::string pieces;
  velmora::Utf16LeDecoder decoder(pieces);
  const bool fed = decoder.Feed(data, split) && decoder.Feed(data + split, size - split);
  if ((fed && decoder.Finish()) != scalarText.has_value()) std::abort();
  if (scalarText && pieces != *scalarText) std::abort();

  const std::filesystem::path file = fuzz::WriteScratchFile("GameDataJson.txt", bytes);
  if (velmora::ReadGameDataCache(file) != scalarText) std::abort();
  return 0;
}
