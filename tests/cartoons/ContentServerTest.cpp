// The messages and cartoon lists over libcurl against the content server on loopback.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cartoons/UniwebviewManager.h"
#include "cartoons/UserMessageHandler.h"
#include "engine/http/CurlTransport.h"
#include "engine/http/Http.h"
#include "engine/media/AudioSource.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "platform/Services.h"
#include "platform/system/RecordingSystem.h"
#include "platform/webview/ScriptedWebView.h"
#include "tests/cartoons/MessageTestSupport.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Each pass of the loop is a new engine, as if the app had been started again. Only the server and
// the data folder carry over, so the stored message ids alone decide what the next run shows.
TEST(CartoonsOnTheContentServer, EachOneTimeMessageShowsInOneRunTheVoicedOneFirstThenTheNextThenNone) {
  server_tests::ServerProcess server;
  ASSERT_TRUE(server.Start());
  // Declared outside the loop on purpose: a fresh folder for each run would forget the shown ids,
  // and message 12 would come up every time.
  testing_support::TempFolder data;
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(testing::Message() << "run " << run);
    testing_support::HarnessOptions options;
    options.buildList = {{"home", [] {}}};
    testing_support::EngineHarness h(data.path(), options);
    auto system = std::make_shared<platform::RecordingSystem>();
    system->versionName = "1.0";
    platform::Services::SetSystem(system);
    platform::Services::SetWebView(std::make_shared<platform::ScriptedWebViewService>());
    Http::Install(std::make_unique<CurlTransport>());
    SceneManager::LoadScene("home");
    h.Step();

    GameObject* object = GameObject::Create("Messages");
    const cartoons_test::Popup popup = cartoons_test::MakePopup(*object);
    auto* messages = object->AddComponent<UserMessageHandler>([&](UserMessageHandler& m) {
      m.appID = 7;
      m.messagesHost = server.Base("messages");
      m.SceneName = "home";
      m.MessageUI = popup.root;
    });
    auto* cartoons = GameObject::Create("Cartoons")->AddComponent<UniwebviewManager>(
        [&](UniwebviewManager& m) { m.toonsHost = server.Base("toons"); });

    // The answers travel over real sockets, so the wait is measured in real time while frames are
    // stepped, not in simulated seconds.
    ASSERT_TRUE(h.StepUntilRealTime([&] { return cartoons->toonslist.size() == 3 && cartoons->tvtoonslist.size() == 3; }));
    EXPECT_EQ(cartoons->campain, "storybook");
    EXPECT_EQ(cartoons->tvtoonslist[0].id, 163);
    if (run == 0) {
      // Playing sound is the last sign of a voiced message, so once it is heard the popup and its
      // text can be checked at once.
      ASSERT_TRUE(h.StepUntilRealTime([&] { return messages->audioSource()->isPlaying(); }));
      EXPECT_TRUE(popup.root->activeSelf());
      EXPECT_NE(popup.text->text.find("\r\n"), std::string::npos);
      EXPECT_EQ(messages->userMessage_->id, 12) << "the not-forced message for all versions comes first";
    } else {
      ASSERT_TRUE(h.StepUntilRealTime([&] { return !messages->UserMessagesList.empty(); }));
      // These runs have no sound to wait for. The list's arrival is awaited instead, and 30 more
      // frames give a popup time to appear, which also makes its absence in run 2 meaningful.
      h.StepFrames(30);
      // The next run shows the next matching one-time message (15, silent, with its update button); the
      // one after that has none left.
      EXPECT_EQ(popup.root->activeSelf(), run == 1);
      if (run == 1) {
        ASSERT_TRUE(messages->userMessage_);
        EXPECT_EQ(messages->userMessage_->id, 15);
      }
      EXPECT_FALSE(messages->SoundIsPlayed);
    }
    // Ids are joined with # in the order shown: run 0 stores 12, run 1 adds 15, and run 2 shows
    // nothing and leaves the value as it was.
    EXPECT_EQ(Prefs::GetString("MessageIds"), run == 0 ? "12" : "12#15");
  }
  // By now each run's engine has been destroyed at the end of its pass, so the server stops with
  // no client left and must exit with status 0.
  EXPECT_EQ(server.Stop().status, 0);
}

}  // namespace
