/*
 * Checks how long DesktopToast keeps a message current and what it logs, stepping the engine by a
 * fixed frame length so that each end falls on a known frame. Show records the text and the
 * unscaled time, and Current stops returning it once the duration has passed. RecordingToast is
 * checked on its own, as a plain list of the toasts shown.
 */
#include <string>

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "platform/toast/DesktopToast.h"
#include "platform/toast/RecordingToast.h"
#include "tests/support/EngineTest.h"

namespace {

using platform::DesktopToast;
using platform::ToastDuration;

// Quarter-second frames: Short lasts exactly 8 frames, Long exactly 14.
class ToastTest : public testing_support::EngineTest {
 protected:
  // The engine is restarted with the new frame length before any test body runs. A quarter is
  // exact in binary, so the sums have no rounding error: 8 frames are 2.0 s and 14 are 3.5 s.
  ToastTest() {
    testing_support::HarnessOptions o;
    o.frameSeconds = 0.25;
    Restart(std::move(o));
  }
};

TEST_F(ToastTest, StaysOnScreenForItsDurationOfUnscaledTime) {
  struct Case {
    ToastDuration duration;
    int frames;
  };
  for (const Case c : {Case{ToastDuration::Short, 8}, Case{ToastDuration::Long, 14}}) {
    // Moves the clock on by 0.75 s, so shownAt is not tested at the very start of the run.
    StepFrames(3);
    DesktopToast toast;
    EXPECT_FALSE(toast.Current());
    toast.Show("hello", c.duration);
    const double shownAt = engine::Time::unscaledTime();
    ASSERT_TRUE(toast.Current());
    EXPECT_EQ(toast.Current()->text, "hello");
    EXPECT_EQ(toast.Current()->duration, c.duration);
    EXPECT_DOUBLE_EQ(toast.Current()->shownAt, shownAt);
    // For Short this is 7 frames, or 1.75 s, and the toast is still there. The next step reaches
    // 2.0 s exactly and must already clear it.
    StepFrames(c.frames - 1);
    EXPECT_TRUE(toast.Current()) << "gone early, frames " << c.frames;
    Step();
    EXPECT_FALSE(toast.Current()) << "still shown, frames " << c.frames;
  }
}

TEST_F(ToastTest, RunForTheDurationClearsIt) {
  DesktopToast toast;
  toast.Show("long one", ToastDuration::Long);
  // 3.25 s is 13 frames, one short of Long's 14.
  RunFor(3.25);
  EXPECT_TRUE(toast.Current());
  RunFor(0.25);
  EXPECT_FALSE(toast.Current());
}

TEST_F(ToastTest, PausedGameTimeDoesNotKeepItOnScreen) {
  DesktopToast toast;
  // A scale of zero holds time() at 0 while unscaled time runs on, so the 8 frames below still use
  // up the Short duration.
  engine::Time::SetTimeScale(0);
  toast.Show("paused", ToastDuration::Short);
  StepFrames(8);
  EXPECT_EQ(engine::Time::time(), 0.0);
  EXPECT_FALSE(toast.Current());
}

TEST_F(ToastTest, NewToastReplacesTheCurrentAndRestartsTheTime) {
  DesktopToast toast;
  toast.Show("first", ToastDuration::Short);
  StepFrames(6);
  toast.Show("second", ToastDuration::Short);
  // 6 + 7 = 13 frames since the first toast is past its 8, so something is still shown only
  // because the second began its own count. Its eighth frame then clears it.
  StepFrames(7);
  ASSERT_TRUE(toast.Current());
  EXPECT_EQ(toast.Current()->text, "second");
  Step();
  EXPECT_FALSE(toast.Current());
}

TEST_F(ToastTest, EachToastIsLoggedWithItsLength) {
  engine::LogCapture log;
  DesktopToast toast;
  toast.Show("Check your connection", ToastDuration::Long);
  toast.Show("Saved", ToastDuration::Short);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Toast (long): Check your connection"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Toast (short): Saved"));
  // Two toasts give two entries, so Show writes nothing besides its own line.
  EXPECT_EQ(log.entries().size(), 2u);
}

// Without an engine the message is logged but never becomes current.
TEST(ToastNoEngine, ShowWithoutAnEngineOnlyLogs) {
  engine::LogCapture log;
  DesktopToast toast;
  toast.Show("early", ToastDuration::Short);
  EXPECT_TRUE(log.Contains("Toast (short): early"));
  EXPECT_FALSE(toast.Current());
}

// The repeated "a" must stay a separate entry, as recorded toasts are not merged.
TEST(RecordingToast, KeepsEveryToastInOrder) {
  platform::RecordingToast toast;
  toast.Show("a", ToastDuration::Short);
  toast.Show("b", ToastDuration::Long);
  toast.Show("a", ToastDuration::Short);
  ASSERT_EQ(toast.shown.size(), 3u);
  EXPECT_EQ(toast.shown[1].text, "b");
  EXPECT_EQ(toast.shown[1].duration, ToastDuration::Long);
  EXPECT_EQ(toast.shown[2].text, "a");
  EXPECT_EQ(toast.shown[2].duration, ToastDuration::Short);
}

}  // namespace
