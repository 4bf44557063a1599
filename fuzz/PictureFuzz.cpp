// Picture decoding of downloaded and cached bytes (icons, category and promotion pictures), through the
// download decoder the transport runs and the texture decoder the caches call.
#include <cstdlib>

#include "engine/http/DownloadDecode.h"
#include "engine/http/HttpTypes.h"
#include "engine/media/Texture.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  if (std::optional<engine::Texture> t = engine::Texture::Decode(std::span<const uint8_t>(data, size))) {
    if (t->empty() || t->width() > engine::Texture::kMaxSide || t->height() > engine::Texture::kMaxSide ||
        t->pixels().size() != static_cast<size_t>(t->width()) * static_cast<size_t>(t->height()) * 4)
      std::abort();
  }
  engine::HttpRequest request;
  request.url = "http://pictures.test/icon.png";
  request.download = engine::HttpDownload::Texture;
  engine::HttpResult result = engine::HttpResult::Failure(engine::HttpResultKind::Success, 200, {});
  result.body.assign(reinterpret_cast<const char*>(data), size);
  engine::DecodeDownload(request, result);
  return 0;
}
