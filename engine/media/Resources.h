#pragma once
// Loads media by path relative to one resources folder ("assets" unless set). A path may leave out its
// extension ("Pictures/cat" finds "Pictures/cat.png"). Missing, unreadable or undecodable files, and paths
// that would leave the folder (absolute, or through ".."), give null and a log line.
#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {

class AudioClip;
class Sprite;
class Texture;

class Resources {
 public:
  // A setting of the process (the player sets it once), not of one engine run.
  static void SetRoot(std::filesystem::path root);
  static std::filesystem::path root();

  // PNG or JPEG.
  static std::shared_ptr<Texture> LoadTexture(std::string_view relativePath);
  // A sprite of the whole picture.
  static std::shared_ptr<Sprite> LoadSprite(std::string_view relativePath);
  // MPEG audio.
  static std::shared_ptr<AudioClip> LoadAudioClip(std::string_view relativePath);
};

}  // namespace engine
