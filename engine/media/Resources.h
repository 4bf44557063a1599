#pragma once
// Loads media by path relative to one resources folder ("assets" unless set). A path may leave out its
// extension ("Pictures/cat" finds "Pictures/cat.png"). Missing, unreadable or undecodable files, and paths
// that would leave the folder (absolute, or through ".."), give null and a log line.
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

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
  // Whether the matching Load would find a file (nothing is read or logged), for checks made ahead of loading.
  static bool HasTexture(std::string_view relativePath);
  static bool HasAudioClip(std::string_view relativePath);
  // A picture set: every PNG and JPEG directly in the folder, in file-name order (frames of a flip-book are
  // named so that they sort: "walk_00.png", "walk_01.png", ...). Pictures that fail to load are left out
  // with a log line; an empty or missing folder gives an empty set and a log line.
  static std::vector<std::shared_ptr<Sprite>> LoadSprites(std::string_view relativeFolder);
};

}  // namespace engine
