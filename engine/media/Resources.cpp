/*
 * Turns a path relative to one process-wide root folder into a decoded texture, sprite or audio
 * clip. A load first checks the path as text, then looks for the file on disk, reads it whole into
 * memory and hands the bytes to the decoder. Each step that fails logs its reason and ends the
 * load with null. Sprites are built on the texture load, and a picture set on the sprite load.
 * Nothing is cached here, so loading the same path twice reads and decodes it twice.
 */
#include "engine/media/Resources.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"

namespace engine {
namespace {

// Guards the path in RootStorage(). It is not recursive, so code holding it must not call root().
std::mutex rootMutex;
std::filesystem::path& RootStorage() {
  static std::filesystem::path root = "assets";
  return root;
}

// Lexical check: the path names something inside the root, never the root itself or above it.
bool StaysInside(const std::filesystem::path& relative) {
  // Joining a path that has a root directory would replace the base folder instead of extending
  // it.
  if (relative.empty() || relative.has_root_name() || relative.has_root_directory()) return false;
  bool named = false;
  for (const auto& part : relative) {
    // Refused wherever it stands, so even "a/../b.png" fails although it would end inside.
    if (part == "..") return false;
    // "." and the empty part after a trailing slash name nothing, so "./" leaves this false.
    if (!part.empty() && part != ".") named = true;
  }
  return named;
}

// Tried in this order: with both cat.png and cat.jpg present, "cat" finds cat.png.
constexpr std::initializer_list<const char*> kTextureExtensions = {".png", ".jpg", ".jpeg"};
constexpr std::initializer_list<const char*> kClipExtensions = {".mp3"};

std::optional<std::filesystem::path> Locate(std::string_view kind, std::string_view relativePath,
                                            std::initializer_list<const char*> extensions, bool quiet = false) {
  const std::filesystem::path relative{std::string(relativePath)};
  if (!StaysInside(relative)) {
    if (!quiet) Debug::LogError("Resources: refusing " + std::string(kind) + " path \"" + std::string(relativePath) +
                    "\" outside the resources folder");
    return std::nullopt;
  }
  const std::filesystem::path base = Resources::root() / relative;
  std::error_code ec;
  // The exact name wins over any added extension. With the error code, a failed lookup counts as
  // not found instead of throwing.
  if (std::filesystem::is_regular_file(base, ec)) return base;
  // "cat.v2" already has an extension, ".v2", so "cat.v2.png" is not tried for it.
  if (!relative.has_extension()) {
    for (const char* extension : extensions) {
      std::filesystem::path candidate = base;
      // Appends without a separator: "Pictures/cat" becomes "Pictures/cat.png", where /= would
      // give "Pictures/cat/.png".
      candidate += extension;
      if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
  }
  if (!quiet)
    Debug::LogError("Resources: no " + std::string(kind) + " at \"" + std::string(relativePath) + "\" in " +
                    Resources::root().string());
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Debug::LogError("Resources: cannot open " + file.string());
    return std::nullopt;
  }
  // Stream buffer iterators keep whitespace bytes. An empty file gives an empty vector, not
  // nullopt, and is left to the decoder.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
  std::lock_guard lock(rootMutex);
  RootStorage() = std::move(root);
}

std::filesystem::path Resources::root() {
  std::lock_guard lock(rootMutex);
  // Returns a copy made under the lock, so a later SetRoot cannot change it under the caller.
  return RootStorage();
}

std::shared_ptr<Texture> Resources::LoadTexture(std::string_view relativePath) {
  const auto file = Locate("texture", relativePath, kTextureExtensions);
  if (!file) return nullptr;
  const auto bytes = ReadAll(*file);
  if (!bytes) return nullptr;
  // The app's own pictures: outside the bound on pictures from outside data.
  auto texture = Texture::DecodeAppPicture(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
  // The decoder has already logged why; this line adds which file.
  if (!texture) {
    Debug::LogError("Resources: cannot decode texture " + file->string());
    return nullptr;
  }
  return std::make_shared<Texture>(std::move(*texture));
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view relativePath) {
  auto texture = LoadTexture(relativePath);
  // Stops at null because the failure is already logged, and Create would log again.
  return texture ? Sprite::Create(std::move(texture)) : nullptr;
}

std::vector<std::shared_ptr<Sprite>> Resources::LoadSprites(std::string_view relativeFolder) {
  std::vector<std::shared_ptr<Sprite>> sprites;
  const std::filesystem::path relative{std::string(relativeFolder)};
  if (!StaysInside(relative)) {
    Debug::LogError("Resources: refusing picture set path \"" + std::string(relativeFolder) +
                    "\" outside the resources folder");
    return sprites;
  }
  const std::filesystem::path folder = root() / relative;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const auto ext = entry.path().extension();
    if (entry.is_regular_file(ec) && (ext == ".png" || ext == ".jpg" || ext == ".jpeg")) files.push_back(entry.path());
  }
  // Directory order is unspecified. Names sort as text, so "walk_10.png" comes before "walk_2.png"
  // unless numbers are zero-padded.
  std::sort(files.begin(), files.end());
  // Rebuilds the path relative to the root, since LoadSprite joins the root itself.
  for (const auto& file : files)
    if (auto sprite = LoadSprite((relative / file.filename()).string())) sprites.push_back(std::move(sprite));
  // Also reached when pictures were found but none of them loaded.
  if (sprites.empty())
    Debug::LogError("Resources: no pictures in \"" + std::string(relativeFolder) + "\" under " + root().string());
  return sprites;
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(std::string_view relativePath) {
  const auto file = Locate("audio clip", relativePath, kClipExtensions);
  if (!file) return nullptr;
  const auto bytes = ReadAll(*file);
  if (!bytes) return nullptr;
  // The stem of "Sounds/click.mp3" is "click".
  auto clip = AudioClip::FromMpeg(*bytes, file->stem().string());
  if (!clip) Debug::LogError("Resources: cannot decode audio clip " + file->string());
  return clip;
}

bool Resources::HasTexture(std::string_view relativePath) {
  // True means only that a file exists; decoding it can still fail.
  return Locate("texture", relativePath, kTextureExtensions, true).has_value();
}

bool Resources::HasAudioClip(std::string_view relativePath) {
  return Locate("audio clip", relativePath, kClipExtensions, true).has_value();
}

}  // namespace engine
