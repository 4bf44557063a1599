// ALSA's own messages never reach standard error: they are caught and told in one line of the log.
#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include "window/audio/AlsaMessages.h"

namespace {

TEST(AlsaMessages, AreCaughtInsteadOfPrinted) {
  window::AlsaMessages::Catch();
  window::AlsaMessages::Take();
  testing::internal::CaptureStderr();
  snd_pcm_t* pcm = nullptr;
  const int opened = snd_pcm_open(&pcm, "no_such_device_of_ours", SND_PCM_STREAM_PLAYBACK, 0);
  if (opened == 0) snd_pcm_close(pcm);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_LT(opened, 0);
  EXPECT_EQ(printed, "");
  const window::AlsaMessages::Caught caught = window::AlsaMessages::Take();
  EXPECT_GE(caught.count, 1u);
  EXPECT_NE(caught.last.find("no_such_device_of_ours"), std::string::npos) << caught.last;
  EXPECT_EQ(window::AlsaMessages::Take().count, 0u) << "taken once";
}

}  // namespace
