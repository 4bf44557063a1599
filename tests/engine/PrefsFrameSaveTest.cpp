// The store is saved at the end of every frame that changed it: once, whatever the number of writes, and
// after every point of the frame where app code can write.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/object/Component.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/routine/Routine.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineHarness;
using testing_support::EngineTest;
using testing_support::HarnessOptions;
using testing_support::TempFolder;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a missing save shows as a failed
// comparison and not as an exception.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts the times a file in a folder is replaced by a rename, as the kernel reports them.
class ReplaceCounter {
 public:
  // The watch is on the folder, not the file: the file need not exist yet, and a rename puts a new
  // inode under the name, which a watch on the old one would not follow. The folder must already
  // exist.
  ReplaceCounter(const fs::path& folder, std::string name) : name_(std::move(name)) {
    // With IN_NONBLOCK, read() returns -1 once the queue is empty, which ends the loop in Take();
    // without it the test would hang there.
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(fd_, 0);
    EXPECT_GE(::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO), 0);
  }
  ~ReplaceCounter() { ::close(fd_); }
  // Replacements since the last call.
  int Take() {
    int count = 0;
    alignas(inotify_event) char buf[4096];
    ssize_t n;
    while ((n = ::read(fd_, buf, sizeof buf)) > 0) {
      for (char* p = buf; p < buf + n;) {
        auto* e = reinterpret_cast<inotify_event*>(p);
        if ((e->mask & IN_MOVED_TO) && e->len && name_ == e->name) ++count;
        // Records vary in length: len is the size of the name with its null padding, so the next
        // header starts that far past this one.
        p += sizeof(inotify_event) + e->len;
      }
    }
    return count;
  }

 private:
  int fd_ = -1;
  std::string name_;
};

enum class WritePoint { Update, LateUpdate, EndOfFrame, OnDestroy };

class Writer : public Component {
 public:
  WritePoint point = WritePoint::Update;
  int writes = 1;
  bool armed = false;

  // Each pass stores a different value, so with writes = 200 the store changes 200 times and ends
  // with count at 200.
  void Write() {
    for (int i = 0; i < writes; ++i) Prefs::SetInt("count", i + 1);
    Prefs::SetString("token", "t-" + std::to_string(writes));
  }

 protected:
  void Update() override {
    if (!armed) return;
    if (point == WritePoint::Update) Write();
    if (point == WritePoint::EndOfFrame) StartRoutine(AtEnd());
    if (point == WritePoint::OnDestroy) Destroy(gameObject());
    // LateUpdate alone stays armed past here, to write later in the same frame; the other points
    // are disarmed so that they act once.
    armed = point == WritePoint::LateUpdate;
  }
  void LateUpdate() override {
    if (!armed) return;
    Write();
    armed = false;
  }
  // The check keeps any destruction of the object from writing in the cases that write elsewhere.
  void OnDestroy() override {
    if (point == WritePoint::OnDestroy) Write();
  }

 private:
  Routine AtEnd() {
    co_await EndOfFrame{};
    Write();
  }
};

class PrefsFrameSave : public EngineTest, public ::testing::WithParamInterface<WritePoint> {};

TEST_P(PrefsFrameSave, ManyWritesInAFrameAreOneFileWriteDoneWhenTheFrameEnds) {
  const fs::path file = harness().dataFolder() / "prefs.json";
  auto* w = GameObject::Create("writer")->AddComponent<Writer>();
  w->point = GetParam();
  w->writes = 200;
  ReplaceCounter replaced(harness().dataFolder(), "prefs.json");
  Step();
  EXPECT_EQ(replaced.Take(), 0);  // nothing changed: nothing written
  EXPECT_FALSE(fs::exists(file));

  w->armed = true;
  Step();
  EXPECT_EQ(ReadFile(file), R"({"count":{"int":200},"token":{"text":"t-200"}})");
  EXPECT_EQ(replaced.Take(), 1);
  // Idle frames must add no replacement: a save that left the store marked as changed would show
  // here.
  StepFrames(3);
  EXPECT_EQ(replaced.Take(), 0);
}

std::string PointName(const ::testing::TestParamInfo<WritePoint>& info) {
  switch (info.param) {
    case WritePoint::Update: return "Update";
    case WritePoint::LateUpdate: return "LateUpdate";
    case WritePoint::EndOfFrame: return "EndOfFrame";
    case WritePoint::OnDestroy: return "OnDestroy";
  }
  return "?";
}

INSTANTIATE_TEST_SUITE_P(AtEveryWritingPoint, PrefsFrameSave,
                         ::testing::Values(WritePoint::Update, WritePoint::LateUpdate, WritePoint::EndOfFrame,
                                           WritePoint::OnDestroy),
                         PointName);

TEST(PrefsBetweenFrames, AValueSetOutsideAFrameIsSavedAtTheEndOfTheNext) {
  TempFolder folder;
  EngineHarness h(folder.path(), {});
  Prefs::SetInt("launches", 4);
  h.Step();
  EXPECT_EQ(ReadFile(folder.path() / "prefs.json"), R"({"launches":{"int":4}})");
  Prefs::DeleteKey("launches");
  h.Step();
  EXPECT_EQ(ReadFile(folder.path() / "prefs.json"), "{}");
}

TEST(PrefsBetweenFrames, AFailingSaveIsRetriedAfterAPauseNotEveryFrame) {
  TempFolder folder;
  EngineHarness h(folder.path() / "data", HarnessOptions{});  // 60 frames a second
  // A plain file in the folder's place makes every path below it fail to open, even for root, whom
  // permission bits would not stop.
  fs::remove_all(folder.path() / "data");
  std::ofstream(folder.path() / "data") << "a file where the folder was";
  LogCapture log;
  Prefs::SetInt("k", 1);
  h.StepFrames(30);  // half a second: one try
  EXPECT_EQ(log.Count("Prefs: cannot save"), 1);
  h.StepFrames(40);  // past 1 s: the second try; the next waits 2 s
  EXPECT_EQ(log.Count("Prefs: cannot save"), 2);
  h.StepFrames(100);
  EXPECT_EQ(log.Count("Prefs: cannot save"), 2);

  fs::remove(folder.path() / "data");  // the disk recovers
  fs::create_directories(folder.path() / "data");
  // No value is set again, so the change must have stayed pending through the failures. The 170
  // frames so far are about 2.8 s; these 30 reach about 3.3 s, past the third try due near 3 s (1
  // s + 2 s).
  h.StepFrames(30);
  EXPECT_EQ(ReadFile(folder.path() / "data" / "prefs.json"), R"({"k":{"int":1}})");
}

}  // namespace
