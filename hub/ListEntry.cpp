/*
 * Builds and clears the menu's list entries and gets their pictures from the cache file or the hub
 * host. An icon name becomes an address in IconUrl, while the same kind of name becomes a file
 * path through CacheFilePath, which may refuse it. ShowCachedIcon returns false for a missing or
 * unreadable copy, so a caller can then start DownloadIcon, whose queued write supplies the file
 * for a later read. Reading and downloading share one size limit. SaveTextureToDataFolder is the
 * direct route: it encodes and writes before it returns.
 */
#include "hub/ListEntry.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/http/Http.h"
#include "engine/http/UrlEncode.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hub/CacheFiles.h"
#include "hub/IconCacheWrites.h"

namespace velmora {

void PopIn(engine::GameObject& entry, int i) {
  entry.transform().SetLocalScale(engine::Vector3::zero());
  // Entry 0 starts after 0.05 s; entry 9 starts after 0.95 s and reaches full size at 1.25 s.
  engine::Tweens::Scale(entry, engine::Vector3::one(), 0.3f).SetDelay((static_cast<float>(i) + 0.5f) * 0.1f);
}

float WorldX(const engine::Component& entry) {
  if (const auto* rt = entry.GetComponent<engine::RectTransform>(); rt && rt->canvas()) {
    const engine::Rect r = rt->GetScreenRect();
    // The rectangle's x is its left edge: x 100, width 200 and pivot 0.5 give 200.
    return r.x + r.width * rt->pivot.x;
  }
  return entry.transform()->position().x;
}

void RemoveEntries(engine::Transform* container) {
  if (!container) return;
  // Works on a copy, because destroying a child changes the container's own list during the loop.
  const std::vector<engine::Transform*> children = container->children();
  for (engine::Transform* child : children) engine::DestroyImmediate(child->gameObject());
}

std::string IconUrl(std::string_view hostUrl, std::string_view icon) {
  std::string url = std::string(hostUrl) + "/storage/images/";
  // Folders keep their separators, each name encoded on its own. A name with an empty, "." or ".." part
  // could step out of the folder: it stays one encoded segment.
  std::vector<std::string_view> parts;
  // Empty parts are kept: "a/" gives "a" and "", and an empty name gives one empty part, so the
  // list is never empty.
  for (size_t start = 0;;) {
    const size_t slash = icon.find('/', start);
    parts.push_back(icon.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  const bool plain = std::none_of(parts.begin(), parts.end(), [](std::string_view part) {
    return part.empty() || part == "." || part == "..";
  });
  if (parts.size() == 1 || !plain) return url + engine::EncodePathSegment(icon);
  for (size_t i = 0; i < parts.size(); ++i) url += (i ? "/" : "") + engine::EncodePathSegment(parts[i]);
  return url;
}

bool ShowCachedIcon(engine::Image* image, std::string_view fileName) {
  const std::optional<std::filesystem::path> file = CacheFilePath(fileName);
  if (!file) return false;
  std::optional<std::string> bytes = engine::ReadDataFile(*file, kMaxIconFileBytes);
  if (!bytes) return false;
  std::optional<engine::Texture> texture = engine::Texture::Decode(*bytes);
  if (!texture) {
    engine::Debug::LogWarning("The cached picture " + file->string() + " cannot be read; it is fetched again");
    return false;
  }
  // Without an image the result is still true: it tells that the cached copy is readable, not that
  // it was drawn.
  if (image) image->sprite = engine::Sprite::Create(std::make_shared<engine::Texture>(std::move(*texture)));
  return true;
}

bool SaveTextureToDataFolder(const engine::Texture& texture, std::string_view fileName, IconFormat format) {
  const std::optional<std::filesystem::path> file = CacheFilePath(fileName);
  if (!file) {
    engine::Debug::LogWarning("A picture named \"" + std::string(fileName) + "\" cannot be cached");
    return false;
  }
  const std::vector<uint8_t> bytes = format == IconFormat::Png ? texture.EncodeToPNG() : texture.EncodeToJPG();
  // A failed encoding ends before the write, so a file already stored under this name stays.
  if (bytes.empty()) return false;
  return WriteFileAtomically(*file, bytes);
}

// The texts are taken by value because the routine outlives the call that starts it; the Ref lets
// the image be destroyed meanwhile.
engine::Routine DownloadIcon(engine::Ref<engine::Image> image, std::string url, std::string fileName,
                             IconFormat format) {
  // Held until this download ends, so the cache writes of a burst wait for its last icon.
  const IconCacheWrites::Hold hold;
  engine::HttpOptions options;
  options.timeoutSeconds = kIconTimeoutSeconds;
  options.download = engine::HttpDownload::Texture;
  options.maxBodyBytes = kMaxIconFileBytes;  // as large as a cached icon may be
  options.logFailure = false;  // the failure rule below writes its own line
  engine::HttpResult r = co_await engine::Http::Get(url, std::move(options));
  if (r.kind == engine::HttpResultKind::ConnectionError) {
    engine::Debug::Log(r.error);
    co_return;
  }
  // A successful answer can still lack a texture, when its body is no picture.
  if (!r.ok() || !r.texture) {
    engine::Debug::LogWarning("Icon " + url + " not shown: " + r.error);
    co_return;
  }
  // If the entry has gone, only the showing is skipped; the picture is still cached for the next
  // list.
  if (engine::Image* target = image.get()) target->sprite = engine::Sprite::Create(r.texture);
  // Encoding and the flushed file write take a millisecond or more per icon: on workers, after the burst.
  const std::optional<std::filesystem::path> file = CacheFilePath(fileName);
  if (!file) {
    engine::Debug::LogWarning("A picture named \"" + fileName + "\" cannot be cached");
    co_return;
  }
  IconCacheWrites::Add(r.texture, *file, format);
}

}  // namespace velmora
