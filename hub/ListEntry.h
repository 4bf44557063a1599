#pragma once
// What the menu's list entries share: the template they are made from, their pop-in, their position on the
// screen, and their cached icons.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Component;
class GameObject;
class Image;
class Texture;
class Transform;
}  // namespace engine

namespace velmora {

// A scene's entry template: makes one entry object (with its entry component) under `parent`.
using EntryTemplate = std::function<engine::GameObject*(engine::Transform& parent)>;

// Every icon request of the hub has this time-out, in seconds.
inline constexpr int kIconTimeoutSeconds = 30;
// Cached pictures larger than this are not read.
inline constexpr size_t kMaxIconFileBytes = 16u * 1024 * 1024;

enum class IconFormat { Png, Jpeg };

// Scale 0 at once, then to 1 in 0.3 s after (i + 0.5) x 0.1 s, so entries appear one after another.
void PopIn(engine::GameObject& entry, int i);

// The entry's horizontal position in world space: on a screen-overlay canvas that is its pivot in screen
// pixels, elsewhere its transform's position.
float WorldX(const engine::Component& entry);

// Destroys every child of `container` at once, so the rebuilt list starts empty in this very frame.
void RemoveEntries(engine::Transform* container);

// The hub host's address of a catalogue picture. A name in folders ("2023/05/a.png") keeps its separators
// with each part encoded; one with an empty, "." or ".." part is encoded whole, as one path segment.
std::string IconUrl(std::string_view hostUrl, std::string_view icon);

// Shows the picture cached under `fileName`; false when there is none (or it cannot be read as a picture).
bool ShowCachedIcon(engine::Image* image, std::string_view fileName);

// Encodes the picture and writes it to the data folder under the safe form of `fileName`.
bool SaveTextureToDataFolder(const engine::Texture& texture, std::string_view fileName, IconFormat format);

// Downloads the picture at `url`, shows it on `image` and caches it under `fileName` once the icon downloads
// in flight beside it have ended (hub/IconCacheWrites.h). A transport failure writes its error text to the
// log and leaves the picture as it was; an error answer or a body that is no picture is logged and changes
// nothing either.
engine::Routine DownloadIcon(engine::Ref<engine::Image> image, std::string url, std::string fileName,
                             IconFormat format);

}  // namespace velmora
