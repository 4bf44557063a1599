// A screencast frame event as the web view takes it: the event's parameters, the JPEG from its base64 data,
// and the picture decoded as the window decodes it. A picture is never over the limit.
#include <cstdlib>
#include <span>

#include "engine/json/Json.h"
#include "engine/media/Texture.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/webview/ScreencastFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  std::optional<boost::json::value> v = engine::json::Parse(fuzz::AsText(data, size));
  if (!v || !v->is_object()) return 0;
  std::optional<std::vector<uint8_t>> jpeg = platform::ScreencastJpeg(v->as_object());
  if (!jpeg) return 0;
  if (jpeg->size() > platform::kMaxScreencastPictureBytes) std::abort();
  (void)engine::Texture::Decode(std::span<const uint8_t>(*jpeg));
  return 0;
}
