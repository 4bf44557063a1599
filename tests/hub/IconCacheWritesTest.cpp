// Downloaded icons show as they arrive; their cache files are written once the burst's last download ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DataFiles.h"
#include "engine/http/Http.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/media/Texture.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "hub/IconCacheWrites.h"
#include "hub/ListEntry.h"
#include "tests/support/EngineTest.h"

namespace {

// Runs icon downloads against scripted answers and watches the disk to see when their cache files
// appear. Download gives each icon its own object, whose IconHolder carries the routine, so
// destroying that object stops one download and leaves the others. A shown icon's write waits in
// IconCacheWrites, a queue shared by the downloads, until none is in flight or the queue is full.
class IconHolder : public engine::Component {};

class IconCacheWritesTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    auto scripted = std::make_unique<engine::ScriptedTransport>();
    // Kept as a plain pointer because the next line gives the transport to Http; use it only while
    // that is installed.
    net = scripted.get();
    engine::Http::Install(std::move(scripted));
    // Real PNG bytes, since an icon shows and its cache file is checked only if the picture
    // decodes.
    const std::vector<uint8_t> png = engine::Texture(2, 2).EncodeToPNG();
    picture.assign(png.begin(), png.end());
  }
  void TearDown() override { engine::Http::Uninstall(); }

  static std::string Url(int i) { return "http://hub.test/storage/images/" + std::to_string(i) + ".png"; }
  std::filesystem::path File(int i) { return harness().dataFolder() / ("icon_" + std::to_string(i)); }

  // Starts icon `i`'s download on its own object; returns its image.
  engine::Image* Download(int i, engine::ScriptedAnswer answer) {
    // The answer is set before the routine starts, so the request finds it.
    net->Answer(Url(i), std::move(answer));
    engine::GameObject* object = engine::GameObject::Create("icon" + std::to_string(i));
    objects.push_back(object);
    auto* image = object->AddComponent<engine::Image>();
    object->AddComponent<IconHolder>()->StartRoutine(velmora::DownloadIcon(
        engine::Ref<engine::Image>(image), Url(i), "icon_" + std::to_string(i), velmora::IconFormat::Png));
    return image;
  }

  engine::ScriptedTransport* net = nullptr;
  std::string picture;
  // In the order of the Download calls, not by icon number: objects[1] is the second one started.
  std::vector<engine::GameObject*> objects;
};

// How the last download of a burst ends: shown, failed, or stopped with its object.
enum class LastEnds { Shown, Fails, Stopped };

class BurstEndTest : public IconCacheWritesTest, public testing::WithParamInterface<LastEnds> {};

TEST_P(BurstEndTest, AShownIconIsCachedOnlyOnceTheLastDownloadBesideItEnds) {
  const LastEnds end = GetParam();
  engine::Image* first = Download(1, engine::ScriptedAnswer::Ok(picture).AfterFrames(1));
  engine::Image* last = Download(2, end == LastEnds::Fails     ? engine::ScriptedAnswer::Status(404).AfterFrames(20)
                                    : end == LastEnds::Stopped ? engine::ScriptedAnswer::Never()
                                                               : engine::ScriptedAnswer::Ok(picture).AfterFrames(20));
  ASSERT_TRUE(RunUntil([&] { return first->sprite != nullptr; }, 1.0));
  // The first answer comes after 1 frame and the other after 20 or not at all, so five more frames
  // still fall inside the second download.
  StepFrames(5);
  EXPECT_FALSE(std::filesystem::exists(File(1)));  // the second download is still in flight
  EXPECT_EQ(velmora::IconCacheWrites::Waiting(), 1u);
  // The unanswered download ends only through its object, and that end must release the waiting
  // write just as an answer does.
  if (end == LastEnds::Stopped) engine::Destroy(objects[1]);
  ASSERT_TRUE(RunUntil([&] { return std::filesystem::exists(File(1)); }, 2.0));
  EXPECT_EQ(velmora::IconCacheWrites::Waiting(), 0u);
  const std::optional<std::string> cached = engine::ReadDataFile(File(1), velmora::kMaxIconFileBytes);
  ASSERT_TRUE(cached);
  EXPECT_TRUE(engine::Texture::Decode(*cached));
  if (end == LastEnds::Shown) {
    EXPECT_NE(last->sprite, nullptr);
    EXPECT_TRUE(RunUntil([&] { return std::filesystem::exists(File(2)); }, 1.0));
  } else {
    // The image is looked at only here because in the stopped case it was destroyed with its
    // object.
    if (end == LastEnds::Fails) {
      EXPECT_EQ(last->sprite, nullptr);
    }
    // Leaves time for a file that should not be written to turn up.
    StepFrames(5);
    EXPECT_FALSE(std::filesystem::exists(File(2)));
  }
}

INSTANTIATE_TEST_SUITE_P(LastDownload, BurstEndTest, testing::Values(LastEnds::Shown, LastEnds::Fails, LastEnds::Stopped),
                         [](const testing::TestParamInfo<LastEnds>& p) {
                           return std::string(p.param == LastEnds::Shown   ? "Shown"
                                              : p.param == LastEnds::Fails ? "Fails"
                                                                              : "Stopped");
                         });

TEST_F(IconCacheWritesTest, WritesStartWhenTheirQueueIsFullThoughADownloadIsStillInFlight) {
  // This download never ends, so the burst never does either, and only a full queue can start the
  // writes.
  Download(0, engine::ScriptedAnswer::Never());
  const int n = static_cast<int>(velmora::IconCacheWrites::kMaxWaiting);
  // Answers arrive over frames 1 to 3, for example i = 4 after 2 frames, so the queue fills in
  // steps.
  for (int i = 1; i <= n; ++i) Download(i, engine::ScriptedAnswer::Ok(picture).AfterFrames(1 + i % 3));
  ASSERT_TRUE(RunUntil([&] { return std::filesystem::exists(File(n)) && std::filesystem::exists(File(1)); }, 2.0));
  EXPECT_EQ(velmora::IconCacheWrites::Waiting(), 0u);
}

}  // namespace
