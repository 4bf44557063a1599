/*
 * Loads textures, sprites and audio clips by path from a temporary resources folder. The fixture
 * fills that folder with encoded pictures and a copied sound, points the shared root at it, and
 * puts the earlier root back afterwards. A failed load is checked from two sides: the loader gives
 * nothing, and a LogCapture opened before the call holds the matching line. Besides plain loads,
 * the cases cover lookup without an extension, damaged files, paths that leave the root, and
 * ordered picture sets.
 */
#include "engine/media/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "tests/support/EngineTest.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Resources;

namespace {

// Creates the parent folders first, so a test can write into a subfolder that does not exist yet.
// The stream is a temporary and closes at the end of its statement, so the file can be read
// straight after the call.
void WriteFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

// A resources folder inside a temporary folder, with a secret file beside it that no path may reach.
class ResourcesTest : public ::testing::Test {
 protected:
  // The old root is saved before SetRoot replaces it, because the root is static and outlives the
  // fixture object.
  void SetUp() override {
    root = temp.path() / "assets";
    previousRoot = Resources::root();
    Resources::SetRoot(root);
    engine::Texture picture(3, 2);
    // Colours just the last pixel of a 3 x 2 picture, so a flipped or mirrored decode would not
    // show the colour at (2, 1).
    picture.SetPixel(2, 1, {10, 20, 30, 255});
    png = picture.EncodeToPNG();
    WriteFile(root / "Pictures" / "cat.png", png);
    WriteFile(root / "Pictures" / "photo.jpg", picture.EncodeToJPG());
    // Starts like a PNG and then breaks off, so the file is found by name but cannot be decoded.
    WriteFile(root / "Pictures" / "broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    // Holds the same valid bytes as cat.png, so a refusal to load it must come from its path and
    // not its content.
    WriteFile(temp.path() / "secret.png", png);
    std::filesystem::create_directories(root / "Sounds");
    std::filesystem::copy_file(MEDIA_FIXTURES "/tone_tagged.mp3", root / "Sounds" / "tone.mp3");
  }
  // Without this, later tests in the same process would look in a temporary folder, and the check
  // of the default root would depend on test order.
  void TearDown() override { Resources::SetRoot(previousRoot); }

  testing_support::TempFolder temp;
  std::filesystem::path root;
  std::filesystem::path previousRoot;
  std::vector<std::uint8_t> png;
};

}  // namespace

// Uses no fixture, since the fixture's SetUp would replace the very root that is checked here.
TEST(ResourcesRootTest, DefaultsToTheAssetsFolder) { EXPECT_EQ(Resources::root(), std::filesystem::path("assets")); }

TEST_F(ResourcesTest, LoadsEachKindByPathUnderTheRoot) {
  const auto texture = Resources::LoadTexture("Pictures/cat.png");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->GetPixel(2, 1), (engine::Rgba32{10, 20, 30, 255}));
  EXPECT_TRUE(Resources::LoadTexture("Pictures/photo.jpg"));

  const auto sprite = Resources::LoadSprite("Pictures/cat.png");
  ASSERT_TRUE(sprite);
  // A sprite shows 100 pixels per unit, so a width of 3 pixels gives 0.03 units.
  EXPECT_FLOAT_EQ(sprite->size().x, 0.03f);

  const auto clip = Resources::LoadAudioClip("Sounds/tone.mp3");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "tone");
  EXPECT_EQ(clip->sampleFrames(), 11025);
}

TEST_F(ResourcesTest, PathWithoutExtensionFindsTheFileOfThatKind) {
  EXPECT_TRUE(Resources::LoadTexture("Pictures/cat"));
  // The photo exists just as a .jpg and the cat just as a .png, so the lookup has to try more than
  // one picture extension.
  EXPECT_TRUE(Resources::LoadSprite("Pictures/photo"));
  EXPECT_TRUE(Resources::LoadAudioClip("Sounds/tone"));
  LogCapture log;
  // A picture is not a sound.
  EXPECT_FALSE(Resources::LoadAudioClip("Pictures/cat"));
}

TEST_F(ResourcesTest, MissingOrUndecodableFilesGiveNothingWithALogLine) {
  const struct {
    const char* what;
    // Wraps each loader as a yes or no, because the loaders return pointers to different types and
    // could not share a table otherwise.
    std::function<bool()> load;
    // The part of the path that the error line must contain, so that a reader of the log can tell
    // which file failed.
    const char* logged;
  } cases[] = {
      {"missing texture", [] { return Resources::LoadTexture("Pictures/dog.png") != nullptr; }, "Pictures/dog.png"},
      {"missing sprite", [] { return Resources::LoadSprite("Pictures/dog") != nullptr; }, "Pictures/dog"},
      {"missing clip", [] { return Resources::LoadAudioClip("Sounds/none.mp3") != nullptr; }, "Sounds/none.mp3"},
      {"folder, not file", [] { return Resources::LoadTexture("Pictures") != nullptr; }, "Pictures"},
      {"broken picture", [] { return Resources::LoadTexture("Pictures/broken.png") != nullptr; }, "broken.png"},
      {"broken sprite", [] { return Resources::LoadSprite("Pictures/broken.png") != nullptr; }, "broken.png"},
      {"picture as clip", [] { return Resources::LoadAudioClip("Pictures/cat.png") != nullptr; }, "cat.png"},
  };
  for (const auto& c : cases) {
    // A fresh capture for each case keeps an earlier line from satisfying a later check: two cases
    // look for the same "broken.png".
    LogCapture log;
    EXPECT_FALSE(c.load()) << c.what;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.what;
  }
}

TEST_F(ResourcesTest, PathsLeavingTheRootAreRefused) {
  const std::string absoluteSecret = (temp.path() / "secret.png").string();
  // "../assets/Pictures/cat.png" names a real picture inside the root but steps outside on the
  // way, and it is still refused. "Pictures/.." and "." end at the root folder itself and are
  // refused like the empty path.
  for (const std::string& path : {std::string("../secret.png"), std::string("Pictures/../../secret.png"),
                                  std::string("../assets/Pictures/cat.png"), std::string("Pictures/.."),
                                  absoluteSecret, std::string("/etc/passwd"), std::string(""), std::string("."),
                                  std::string("./"), std::string("..")}) {
    LogCapture log;
    EXPECT_FALSE(Resources::LoadTexture(path)) << path;
    EXPECT_FALSE(Resources::LoadSprite(path)) << path;
    EXPECT_FALSE(Resources::LoadAudioClip(path)) << path;
    // One line from each of the three loaders. The wording shows that the path check turned them
    // away, not a failed search for a file.
    EXPECT_EQ(log.Count("outside the resources folder"), 3) << path;
  }
  // A dot segment that stays inside is fine.
  EXPECT_TRUE(Resources::LoadTexture("./Pictures/cat.png"));
}

TEST_F(ResourcesTest, PictureSetsComeInFileNameOrderWithoutTheBrokenOnes) {
  engine::Texture wide(5, 1);
  // walk_01 is written before walk_00, and their widths are 5 and 3. Getting 3 and then 5 below
  // therefore shows sorting by file name and not by order of creation.
  WriteFile(root / "Walk" / "walk_01.png", wide.EncodeToPNG());
  WriteFile(root / "Walk" / "walk_00.png", png);
  WriteFile(root / "Walk" / "walk_02.png", {1, 2, 3});
  WriteFile(root / "Walk" / "notes.txt", {'x'});
  LogCapture log;
  const auto frames = Resources::LoadSprites("Walk");
  // Of the four files, walk_02.png cannot be decoded and notes.txt is not a picture, which leaves
  // two. The assertion also guards the indexing that follows.
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0]->texture()->width(), 3);
  EXPECT_EQ(frames[1]->texture()->width(), 5);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "walk_02"));
  EXPECT_TRUE(Resources::LoadSprites("Nowhere").empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no pictures"));
  EXPECT_TRUE(Resources::LoadSprites("../assets").empty());
}
