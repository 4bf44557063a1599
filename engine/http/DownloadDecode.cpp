/*
 * Adds a decoded object to a successful result, chosen by the request's download kind. The result
 * is edited in place: success fills texture or audioClip, failure rewrites kind and error. The
 * observer is atomic, so setting and reading it on different threads is no data race.
 */
#include "engine/http/DownloadDecode.h"

#include <atomic>
#include <string_view>

#include "engine/media/AudioClip.h"
#include "engine/media/Texture.h"

namespace engine {
namespace {
std::atomic<detail::DecodeObserver> g_observer{nullptr};
}  // namespace

void detail::SetDecodeObserver(DecodeObserver observer) { g_observer.store(observer); }

void DecodeDownload(const HttpRequest& request, HttpResult& r) {
  if (!r.ok()) return;
  if (request.download != HttpDownload::Texture && request.download != HttpDownload::AudioClip) return;
  if (auto observe = g_observer.load()) observe();
  if (request.download == HttpDownload::Texture) {
    if (auto t = Texture::Decode(r.body)) {
      r.texture = std::make_shared<Texture>(std::move(*t));
      return;
    }
    r.kind = HttpResultKind::DataProcessingError;
    r.error = "Cannot decode the downloaded picture";
  } else {
    // Named after the last path segment of its address, as a file would be.
    std::string_view name = request.url;
    name = name.substr(0, name.find_first_of("?#"));
    name = name.substr(name.find_last_of('/') + 1);
    if ((r.audioClip = AudioClip::FromMpeg(std::string_view(r.body), std::string(name)))) return;
    r.kind = HttpResultKind::DataProcessingError;
    r.error = "Cannot decode the downloaded sound";
  }
}

}  // namespace engine
