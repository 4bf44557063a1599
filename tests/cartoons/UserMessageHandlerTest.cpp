/*
 * Runs a UserMessageHandler against scripted network answers and checks which message of a served
 * list it chooses, what the popup and the voice then do, and which ids end up in the "MessageIds"
 * preference. Most tests take the same path: Enter loads a scene, StartHandler scripts the answers
 * and adds the component, and a few frames let the requests land before the checks. Order matters,
 * because the scene that is active when the list lands decides whether a popup shows at once or
 * waits for ShowMessage. Tests that loop over cases call Restart and Install again, so that each
 * case starts on a fresh harness.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cartoons/UniwebviewManager.h"
#include "cartoons/UserMessageHandler.h"
#include "engine/core/Log.h"
#include "engine/media/AudioSource.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "tests/cartoons/CartoonsFixture.h"
#include "tests/cartoons/MessageTestSupport.h"

using namespace engine;
using namespace cartoons_test;
using testing_support::EngineHarness;
using testing_support::EngineTest;
using testing_support::HarnessOptions;

namespace {

// The last segment is the appID the tests give the handler. If the two differ, the list request
// misses its scripted answer.
const std::string kList = std::string(kMessages) + "/manage/varnet/msg/7";
const std::string kVoiceUrl = std::string(kMessages) + "/storage/sound/voice.mp3";

// LoadScene goes by these names. The builders do nothing, so a test creates the objects it needs
// itself, after entering the scene.
HarnessOptions ThreeScenes() {
  HarnessOptions o;
  for (const char* name : {"splash", "home", "page2"}) o.buildList.push_back({name, [] {}});
  return o;
}

// The handler in the story's home scene "home", on the scripted transport.
class Messages : public EngineTest {
 protected:
  Services s;
  // Null until StartHandler, or a test that adds the component itself, sets it. VoicePlaying
  // follows it without a check.
  UserMessageHandler* handler = nullptr;
  Popup popup;

  // The services go onto the harness that Restart has just made, so Install has to come second,
  // here and in the loops.
  void SetUp() override {
    Restart(ThreeScenes());
    s.Install(harness());
  }
  // The scene change is checked only after a frame has run. A failed ASSERT here leaves this
  // helper, not the test that called it.
  void Enter(const std::string& scene) {
    SceneManager::LoadScene(scene);
    Step();
    ASSERT_EQ(SceneManager::GetActiveScene().name, scene);
  }
  // Serves `list` and the voice, creates the handler and lets it start.
  void StartHandler(const std::string& list, ScriptedAnswer voice = ScriptedAnswer::Ok(ReadBytes(TONE_MP3))) {
    // Both answers are in place before the component exists, since its Start sends the list
    // request in the very next step.
    s.net->Answer(kList, ScriptedAnswer::Ok(list));
    s.net->Answer(kVoiceUrl, voice);
    GameObject* object = GameObject::Create("Messages");
    popup = MakePopup(*object);
    // The fields are filled through the callback, so they are set before Start reads them in the
    // step below.
    handler = object->AddComponent<UserMessageHandler>([&](UserMessageHandler& h) {
      h.appID = 7;
      h.messagesHost = kMessages;
      h.SceneName = "home";
      h.MessageUI = popup.root;
    });
    Step();  // Start: the list is asked for
  }
  bool VoicePlaying() const { return handler->audioSource()->isPlaying(); }
  // Counts by the folder's address, so a request for a file name other than voice.mp3 is counted
  // too.
  size_t VoiceRequests() const { return s.Requests(std::string(kMessages) + "/storage/sound/").size(); }
};

// Stored ids are joined with "#" and compared whole. "3#12" contains 12, so nothing shows. "3#120"
// contains 12 only as the beginning of 120, so the message shows and the text becomes "3#120#12".
// An empty text becomes "12", with no separator in front.
TEST_F(Messages, AOneTimeMessageAlreadyHandledShowsAndPlaysNothingAndOnlyAWholeIdCounts) {
  struct Case {
    const char* stored;
    bool shown;
    const char* storedAfter;
  };
  for (const Case& c : {Case{"3#12", false, "3#12"}, Case{"3#120", true, "3#120#12"}, Case{"", true, "12"}}) {
    SCOPED_TRACE(c.stored);
    Restart(ThreeScenes());
    s.Install(harness());
    // Written before the handler is created, as an earlier run would have left it.
    Prefs::SetString("MessageIds", c.stored);
    Enter("home");
    StartHandler(ListJson({{.id = 12, .body = 2, .voice = "voice.mp3"}}));
    RunFor(0.2);  // the voice is 0.5 s long
    EXPECT_EQ(popup.root->activeSelf(), c.shown);
    EXPECT_EQ(VoicePlaying(), c.shown);
    // A message already handled does not even cost a download: its voice is never asked for.
    EXPECT_EQ(VoiceRequests(), c.shown ? 1u : 0u);
    EXPECT_EQ(handler->MessageIds, c.storedAfter);
    EXPECT_EQ(Prefs::GetString("MessageIds"), c.storedAfter);
  }
}

// Message 12 comes first in the list and is forced, yet its stored id rules it out. The search
// goes on to 15, whose id is then appended to the stored text.
TEST_F(Messages, AOneTimeMessageShownInAnEarlierRunLetsTheNextMatchingMessageShow) {
  Prefs::SetString("MessageIds", "12");
  Enter("home");
  StartHandler(ListJson({{.id = 12, .force = 1, .title = "Old"}, {.id = 15, .title = "New"}}));
  RunFor(0.1);
  EXPECT_TRUE(popup.root->activeSelf());
  EXPECT_EQ(popup.title->text, "New");
  EXPECT_EQ(Prefs::GetString("MessageIds"), "12#15");
}

// The scene at the moment the voice arrives settles whether it plays. Both cases fetch the file
// once and put the clip on the source, but only the one already in "home" starts it.
TEST_F(Messages, AVoiceOnlyMessageArrivingOutsideTheSceneIsFetchedButNeverPlayed) {
  struct Case {
    const char* scene;
    bool plays;
  };
  for (const Case& c : {Case{"page2", false}, Case{"home", true}}) {
    SCOPED_TRACE(c.scene);
    Restart(ThreeScenes());
    s.Install(harness());
    Enter(c.scene);
    StartHandler(ListJson({{.id = 14, .repeat = 1, .body = 1, .voice = "voice.mp3"}}));
    RunFor(0.2);
    EXPECT_EQ(VoiceRequests(), 1u);
    ASSERT_NE(handler->audioSource()->clip, nullptr) << "the clip is put on the source either way";
    EXPECT_EQ(VoicePlaying(), c.plays);
    EXPECT_FALSE(handler->userMessage_.has_value()) << "a voice-only message has no popup";
    // Reaching the home scene later, as the start menu does, shows and plays nothing.
    Enter("home");
    handler->ShowMessage();
    RunFor(0.2);
    EXPECT_FALSE(popup.root->activeSelf());
    // In the "page2" case the flag is still false here, although the home scene has been reached
    // and ShowMessage was called.
    EXPECT_EQ(handler->SoundIsPlayed, c.plays);
  }
}

// The four combinations show that the two flags do not influence each other. Force only switches
// off the close button's interactable flag, while update decides whether the whole update object
// is active.
TEST_F(Messages, AForcedMessageCannotBeClosedAndTheUpdateButtonFollowsItsFlag) {
  struct Case {
    int force, update;
  };
  for (const Case& c : {Case{1, 0}, Case{0, 1}, Case{1, 1}, Case{0, 0}}) {
    SCOPED_TRACE(testing::Message() << "force " << c.force << " update " << c.update);
    Restart(ThreeScenes());
    s.Install(harness());
    Enter("home");
    StartHandler(ListJson({{.id = 13, .rule = 3, .version = 2, .force = c.force, .update = c.update}}));
    RunFor(0.1);
    ASSERT_TRUE(popup.root->activeSelf());
    EXPECT_EQ(popup.close->GetComponent<Button>()->interactable, c.force == 0);
    EXPECT_EQ(popup.update->activeSelf(), c.update == 1);
  }
}

TEST_F(Messages, TheTextBreaksLinesAtBackslashNAndThePopupGrowsIn) {
  Enter("home");
  StartHandler(ListJson({{.id = 5, .title = "\\u0633\\u0644\\u0627\\u0645", .text = "two\\\\nlines"}}));
  Step();
  ASSERT_TRUE(popup.root->activeSelf());
  EXPECT_EQ(popup.text->text, "two\r\nlines");
  EXPECT_EQ(popup.title->text, "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85");  // the four Persian letters
  EXPECT_TRUE(popup.text->rightToLeft);
  // One frame in, the growth is still under way; half a second later all three parts must have
  // reached full size.
  EXPECT_LT(popup.popup->transform().localScale().x, 1.0f);
  RunFor(0.5);
  for (GameObject* o : {popup.popup, popup.close, popup.update}) EXPECT_FLOAT_EQ(o->transform().localScale().x, 1.0f);
  EXPECT_FALSE(VoicePlaying()) << "a popup-only message has no voice";
  EXPECT_EQ(VoiceRequests(), 0u);
}

// The message is chosen while "page2" is active, so popup and voice are both held back until
// ShowMessage is called in "home". Closing the popup and calling ShowMessage again must not bring
// it back.
TEST_F(Messages, APopupChosenElsewhereWaitsForShowMessageAndShowsOncePerRun) {
  Enter("page2");
  StartHandler(ListJson({{.id = 5, .body = 2, .voice = "voice.mp3"}}));
  RunFor(0.2);
  EXPECT_FALSE(popup.root->activeSelf());
  EXPECT_FALSE(VoicePlaying()) << "the voice waits for the popup";
  EXPECT_EQ(handler->MessageIds, "5") << "recorded when chosen, before it is seen";
  Enter("home");
  handler->ShowMessage();
  EXPECT_TRUE(popup.root->activeSelf());
  EXPECT_TRUE(VoicePlaying()) << "the voice that came earlier starts with the popup";
  popup.root->SetActive(false);
  handler->ShowMessage();
  EXPECT_FALSE(popup.root->activeSelf());
}

TEST_F(Messages, AVoiceArrivingAfterThePopupPlaysOnArrivalAndOnlyOnce) {
  Enter("home");
  // The voice is held back 30 frames, so the popup is on screen well before it arrives.
  StartHandler(ListJson({{.id = 5, .body = 2, .voice = "voice.mp3"}}), ScriptedAnswer::Ok(ReadBytes(TONE_MP3)).AfterFrames(30));
  Step();
  ASSERT_TRUE(popup.root->activeSelf());
  EXPECT_FALSE(VoicePlaying());
  ASSERT_TRUE(RunUntil([&] { return VoicePlaying(); }, 2.0));
  // Waits for the clip to run out, so that the ShowMessage below would be heard if it started the
  // voice a second time.
  ASSERT_TRUE(RunUntil([&] { return !VoicePlaying(); }, 10.0));
  handler->ShowMessage();
  EXPECT_FALSE(VoicePlaying());
}

TEST_F(Messages, AVoiceThatCannotBeFetchedLeavesThePopupSilent) {
  // An HTTP error, a failed connection, and a successful answer whose bytes are not audio. In each
  // case the source stays without a clip and the popup shows regardless.
  for (ScriptedAnswer voice : {ScriptedAnswer::Status(404), ScriptedAnswer::ConnectionError("Cannot connect to destination host"),
                               ScriptedAnswer::Ok("not a sound")}) {
    Restart(ThreeScenes());
    s.Install(harness());
    Enter("home");
    StartHandler(ListJson({{.id = 5, .body = 2, .voice = "voice.mp3"}}), voice);
    RunFor(0.2);
    EXPECT_TRUE(popup.root->activeSelf());
    EXPECT_EQ(handler->audioSource()->clip, nullptr);
    EXPECT_FALSE(VoicePlaying());
  }
}

// The name is percent-encoded before it joins the address: "/" becomes %2F, the space %20 and "?"
// %3F, while the dots stay. So the name can neither add a path segment nor begin a query. No
// answer is scripted for this address; only the request is checked.
TEST_F(Messages, TheVoiceFileNameIsOnePathSegment) {
  Enter("home");
  StartHandler(ListJson({{.id = 5, .body = 1, .voice = "../x y?.mp3"}}));
  RunFor(0.1);
  EXPECT_EQ(s.Requests(std::string(kMessages) + "/storage/sound/"),
            std::vector<std::string>{std::string(kMessages) + "/storage/sound/..%2Fx%20y%3F.mp3"});
}

TEST_F(Messages, ListsThatCannotBeReadShowNothing) {
  struct Case {
    const char* what;
    std::string list;
    const char* logged;
  };
  // One bad entry rejects the whole list: the first case opens with a valid message, and still
  // nothing is kept. The raw strings spell out every field so that exactly one is wrong or absent.
  // The last case has a text of 17 * 1024 = 17408 characters.
  const std::vector<Case> cases = {
      {"an id as text", "[" + MessageJson({.id = 1}) + ",{\"id\":\"2\"}]", "\"id\" is not a number"},
      {"a fractional version", R"([{"id":1,"is_repeat":0,"version_show_type":0,"version":1.5,"is_force":0,"is_update":0,"msg_body_type":0,"title":"","msg_txt":"","msg_voice":""}])",
       "\"version\" is not an integer"},
      {"a missing title", R"([{"id":1,"is_repeat":0,"version_show_type":0,"version":0,"is_force":0,"is_update":0,"msg_body_type":0,"msg_txt":"","msg_voice":""}])",
       "\"title\" is not a string"},
      {"an object, not a list", R"({"id":1})", "not a JSON array"},
      {"not JSON", "<html>", "not a JSON array"},
      {"a text over its limit", ListJson({{.id = 1, .text = std::string(17 * 1024, 'a')}}), "longer than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart(ThreeScenes());
    s.Install(harness());
    // Created before the handler starts, so the parser's complaint is captured.
    LogCapture log;
    Enter("home");
    StartHandler(c.list);
    RunFor(0.1);
    EXPECT_FALSE(popup.root->activeSelf());
    EXPECT_TRUE(handler->UserMessagesList.empty());
    EXPECT_EQ(handler->MessageIds, "");
    EXPECT_TRUE(log.Contains(c.logged));
  }
}

TEST_F(Messages, AFailedListRequestEndsQuietly) {
  // The third answer is a valid but empty list, which has to end the same way as the two failures.
  for (ScriptedAnswer answer : {ScriptedAnswer::Status(500, "oops"), ScriptedAnswer::ConnectionError("Request timeout"),
                                ScriptedAnswer::Ok("[]")}) {
    Restart(ThreeScenes());
    s.Install(harness());
    Enter("home");
    // The handler is built by hand here, because StartHandler wraps its list in a successful
    // answer.
    s.net->Answer(kList, answer);
    GameObject* object = GameObject::Create("Messages");
    popup = MakePopup(*object);
    handler = object->AddComponent<UserMessageHandler>([&](UserMessageHandler& h) {
      h.appID = 7;
      h.messagesHost = kMessages;
      h.SceneName = "home";
      h.MessageUI = popup.root;
    });
    RunFor(0.2);
    EXPECT_FALSE(popup.root->activeSelf());
    EXPECT_FALSE(handler->userMessage_.has_value());
    EXPECT_EQ(s.Requests(kList).size(), 1u) << "one fetch per run";
  }
}

TEST_F(Messages, AVersionTextThatIsNoDecimalLeavesOnlyMessagesForAllVersions) {
  Restart(ThreeScenes());
  // SetUp has already installed the services with their default version, so the harness is made
  // anew to install this text instead.
  s.Install(harness(), "1.0.0");
  LogCapture log;
  Enter("home");
  // The first message is bound to a version and is passed over although it is forced. The second
  // leaves its rule at the default and so needs no comparison.
  StartHandler(ListJson({{.id = 1, .rule = 1, .version = 1, .force = 1, .title = "one"}, {.id = 2, .title = "all"}}));
  RunFor(0.1);
  EXPECT_TRUE(log.Contains("\"1.0.0\" is not a plain decimal number"));
  ASSERT_TRUE(popup.root->activeSelf());
  EXPECT_EQ(popup.title->text, "all");
}

TEST_F(Messages, TheUpdateButtonOpensTheStorePageAndALaterCopyRemovesItself) {
  Enter("home");
  StartHandler("[]");
  handler->Update_();
  EXPECT_EQ(s.system->openedAddresses, std::vector<std::string>{"bazaar://details?id=com.storybook.test"});
  // A Ref turns false once its object is destroyed, which a raw pointer could not show. Adding a
  // second handler destroys the copy's object at once and leaves Instance on the first.
  const Ref<GameObject> copy(GameObject::Create("Messages copy"));
  copy->AddComponent<UserMessageHandler>();
  EXPECT_FALSE(copy);
  EXPECT_EQ(UserMessageHandler::Instance.get().get(), handler);
  Enter("page2");
  EXPECT_TRUE(handler->alive()) << "the service survives scene changes";
}

// The gift popup over a page whose controller carries the page's sounds.
TEST_F(Messages, TheGiftPopupMutesThePageGrowsInAndLeadsToTheGiftCartoon) {
  Enter("home");
  StartHandler("[]");
  // The handler is never handed this object, so it has to find the page's sounds itself. Two
  // sources show that muting does not stop at the first.
  GameObject* page = GameObject::Create("GameManager");
  auto* narration = page->AddComponent<AudioSource>();
  auto* music = page->AddComponent<AudioSource>();
  GameObject* gift = Child(*handler->gameObject(), "GiftUI");
  GameObject* box = Child(*gift, "box");
  gift->SetActive(false);
  handler->GiftUI = gift;
  handler->GiftUIpopup = box;
  GameObject* cartoonsObject = GameObject::Create("Cartoons");
  auto* cartoons = cartoonsObject->AddComponent<UniwebviewManager>([](UniwebviewManager& m) { m.toonsHost = kToons; });

  handler->ShowGiftVideo();
  EXPECT_TRUE(narration->mute && music->mute);
  EXPECT_TRUE(gift->activeSelf());
  // The box is at zero before any frame has run, so it cannot flash at full size. It then
  // overshoots to 1.2 at 0.2 s and settles at 1.0 by 0.3 s.
  EXPECT_EQ(box->transform().localScale().x, 0.0f);
  RunFor(0.2);
  EXPECT_NEAR(box->transform().localScale().x, 1.2f, 1e-4);
  RunFor(0.1);
  EXPECT_NEAR(box->transform().localScale().x, 1.0f, 1e-4);

  handler->CloseGiftPopup();
  EXPECT_FALSE(narration->mute || music->mute);
  EXPECT_TRUE(gift->activeSelf()) << "hiding is the control's business";
  EXPECT_EQ(s.analytics->Count("RWD_home_ClosePopup"), 1);

  handler->ShowGiftVideo();
  // Unlike CloseGiftPopup, this also hides the popup and puts the box back to zero, ready to grow
  // again.
  handler->HideGiftVideo();
  EXPECT_FALSE(narration->mute);
  EXPECT_FALSE(gift->activeSelf());
  EXPECT_EQ(box->transform().localScale().x, 0.0f);

  Step();
  // Taken as a baseline, so that the check below sees only the fetch ShowVideo causes.
  const size_t listFetches = s.Requests(std::string(kToons) + "/minitoons/").size();
  handler->ShowGiftVideo();
  handler->ShowVideo();
  EXPECT_FALSE(gift->activeSelf());
  EXPECT_EQ(box->transform().localScale().x, 0.0f);
  EXPECT_EQ(s.Requests(std::string(kToons) + "/minitoons/").size(), listFetches + 1)
      << "with no gift cartoon yet, opening one fetches the list again";
  EXPECT_TRUE(cartoons->alive());
}

// Two runs of the app on one data folder.
TEST(MessagesAcrossRuns, AOneTimeMessageShowsInTheFirstRunOnlyAndARepeatableOneInEvery) {
  struct Case {
    int repeat;
    bool shownAgain;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}}) {
    // The folder outlives both harnesses, and each harness is gone before the next is built, so
    // only what was written to disk passes from one run to the other.
    testing_support::TempFolder folder;
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE(testing::Message() << "repeat " << c.repeat << ", run " << run);
      EngineHarness h(folder.path(), ThreeScenes());
      Services s;
      s.Install(h);
      SceneManager::LoadScene("home");
      h.Step();
      s.net->Answer(kList, ScriptedAnswer::Ok(ListJson({{.id = 21, .repeat = c.repeat}})));
      GameObject* object = GameObject::Create("Messages");
      Popup popup = MakePopup(*object);
      object->AddComponent<UserMessageHandler>([&](UserMessageHandler& m) {
        m.appID = 7;
        m.messagesHost = kMessages;
        m.SceneName = "home";
        m.MessageUI = popup.root;
      });
      h.RunFor(0.1);
      // With repeat 0 the first run shows the message and stores "21", and the second finds that
      // id and stays hidden. With repeat 1 the id is never stored, so both runs show it.
      EXPECT_EQ(popup.root->activeSelf(), run == 0 || c.shownAgain);
      EXPECT_EQ(Prefs::GetString("MessageIds"), c.repeat ? "" : "21");
    }
  }
}

}  // namespace
