// MPEG audio decoding of downloaded sounds and voices, through the download decoder the transport runs and
// the clip decoder the menu's sound cache calls.
#include <cstdlib>

#include "engine/http/DownloadDecode.h"
#include "engine/http/HttpTypes.h"
#include "engine/media/AudioClip.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  if (std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::FromMpeg(std::span<const uint8_t>(data, size), "fuzz")) {
    if (clip->channels() < 1 || clip->frequency() <= 0 ||
        clip->data().size() * sizeof(int16_t) > engine::AudioClip::kDefaultMaxPcmBytes)
      std::abort();
  }
  engine::HttpRequest request;
  request.url = "http://sounds.test/voice.mp3";
  request.download = engine::HttpDownload::AudioClip;
  engine::HttpResult result = engine::HttpResult::Failure(engine::HttpResultKind::Success, 200, {});
  result.body.assign(reinterpret_cast<const char*>(data), size);
  engine::DecodeDownload(request, result);
  return 0;
}
