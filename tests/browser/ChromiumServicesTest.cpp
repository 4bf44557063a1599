// The in-app browser, the web view and the app parts that use them, on the real Chromium and the content
// server on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/prefs/PrefsStore.h"
#include "hub/GameplayController.h"
#include "platform/Services.h"
#include "platform/browser/ChromiumBrowser.h"
#include "platform/gate/ParentalGate.h"
#include "platform/system/RecordingSystem.h"
#include "platform/webview/ChromiumWebView.h"
#include "tests/browser/BrowserFixture.h"
#include "tests/cartoons/GiftCartoonFixture.h"
#include "tests/hub/MenuFixture.h"
#include "tests/server/ServerProcess.h"

namespace {

using platform::BrowserListener;
using platform::BrowserOptions;
using platform::ChromiumBrowser;
using platform::devtools::Reply;

// A loopback port nothing listens on.
int ClosedPort() {
  // The socket is bound but not put into the listening state. It serves to have the system name a
  // free port, so a later connection to that port is refused unless another process takes it in
  // the meantime.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still 0 from the zeroed structure, which asks the system to choose a free one.
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  // Binding does not write the chosen port back into `a`, so it has to be read from the socket.
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  close(fd);
  // The port is stored in network byte order and callers put it into an address as a number.
  return ntohs(a.sin_port);
}

// Evaluates `script` in a page's session and waits for the text of its value.
std::string Evaluate(testing_support::EngineHarness& h, platform::devtools::SharedBrowser& b, const std::string& session,
                     const std::string& script) {
  // Both are filled in by the callback, which runs while the wait below steps frames.
  std::string out;
  bool done = false;
  // With returnByValue the browser sends the value itself; an object would otherwise come back as
  // a handle.
  b.client().Call("Runtime.evaluate", {{"expression", script}, {"returnByValue", true}}, session, [&](const Reply& r) {
    done = true;
    // A failed call, or a script that ends in undefined, has no value to read and leaves the text
    // empty. Strings come back without quotes, other values as JSON, so a boolean reads as true or
    // false.
    if (const boost::json::value* v = r.ok ? r.result.at("result").as_object().if_contains("value") : nullptr)
      out = v->is_string() ? std::string(v->as_string()) : boost::json::serialize(*v);
  });
  // Not an ASSERT, because those return void and this function returns a string. A time-out is
  // recorded as a failure.
  EXPECT_TRUE(h.StepUntilRealTime([&] { return done; }, browser_test::kRealSeconds));
  return out;
}

// Runs ChromiumBrowser over a real browser and a local content server. Tests open a page with
// OpenLoaded, act on it through the shared DevTools client as a user or the browser would, and
// then read the counters that the listener fills.
class InAppBrowserOnChromium : public testing_support::EngineTest {
 protected:
  // The checks are fatal, so a machine without Chromium fails here with a hint instead of waiting
  // a minute for a page.
  void SetUp() override {
    ASSERT_FALSE(browser_test::Chromium().empty()) << "Chromium is not installed (scripts/install-deps.sh)";
    ASSERT_TRUE(server.Start());
    chromium = std::make_shared<ChromiumBrowser>(shared);
  }
  // The page object goes before the harness shuts down. After an early stop in SetUp it is still
  // null, and resetting it does nothing.
  void TearDown() override {
    chromium.reset();
    harness().Shutdown();
  }
  // Put together on request, since the server's address is needed and the server starts in SetUp.
  // Its path is the one that OpenLoaded waits for.
  std::string Game() const { return server.Base("toons") + "/games/memory.html?id=3"; }
  // Counts instead of setting flags, so that tests can tell one notice from two. The counters run
  // on when a test opens a second page.
  BrowserListener Counting() {
    return {[this] { ++closed; }, [this] { ++backKeys; }, [this](const std::string& m) { messages.push_back(m); }};
  }
  // Opens `address` and waits until its document has loaded.
  void OpenLoaded(const std::string& address, const BrowserOptions& options) {
    chromium->OpenFullScreen(address, options, Counting());
    // The session is not there as soon as the page is asked for, and the scripts below have to be
    // addressed to it.
    ASSERT_TRUE(StepUntilRealTime([&] { return !chromium->sessionId().empty(); }, browser_test::kRealSeconds));
    // Asks again until the answer fits. The path is part of it because a blank page is complete as
    // well: about:blank would read "completeblank". The query is not part of pathname, so ?id=3
    // does not show. The path is fixed, so this helper suits addresses of the memory page.
    ASSERT_TRUE(StepUntilRealTime(
        [&] { return Evaluate(harness(), *shared, chromium->sessionId(), "document.readyState + location.pathname") ==
                     "complete/games/memory.html"; },
        browser_test::kRealSeconds));
  }
  // Sends a key press as the page's window would get it and does not wait for a reply; callers
  // wait for its effect.
  void PressEscape() {
    for (const char* type : {"keyDown", "keyUp"})
      shared->client().Call("Input.dispatchKeyEvent",
                            {{"type", type}, {"key", "Escape"}, {"code", "Escape"}, {"windowsVirtualKeyCode", 27}},
                            chromium->sessionId(), {});
  }

  // Members are destroyed in reverse order, so the server outlives the browser objects declared
  // after it.
  server_tests::ServerProcess server;
  // Set up when the test object is constructed, thus before SetUp has checked that Chromium was
  // found.
  std::shared_ptr<platform::devtools::SharedBrowser> shared = browser_test::RealBrowser();
  std::shared_ptr<ChromiumBrowser> chromium;
  int closed = 0, backKeys = 0;
  std::vector<std::string> messages;
};

// The close comes from the DevTools client, not from ChromiumBrowser, so the app's side has to
// learn of it from the browser.
TEST_F(InAppBrowserOnChromium, ThePageWindowClosedByAnotherPartyEndsThePageOnce) {
  OpenLoaded(Game(), velmora::GameplayController::PageOptions());
  // The empty session addresses the browser itself, and the target id says which page is meant.
  shared->client().Call("Target.closeTarget", {{"targetId", chromium->targetId()}}, "", {});
  ASSERT_TRUE(StepUntilRealTime([&] { return closed > 0; }, browser_test::kRealSeconds));
  EXPECT_FALSE(chromium->isOpen());
  // A few more frames give a second notice the chance to show up before the count is checked.
  StepFrames(5);
  EXPECT_EQ(closed, 1);
}

// Covers both settings of backKeyToApp: first the key is reported and the page stays open, then
// the page handles it and closes.
TEST_F(InAppBrowserOnChromium, TheBackKeyGoesToTheAppOrBackInThePage) {
  BrowserOptions toApp = velmora::GameplayController::PageOptions();
  // The first half means nothing unless the game's own options send the key to the app.
  ASSERT_TRUE(toApp.backKeyToApp);
  OpenLoaded(Game(), toApp);
  PressEscape();
  ASSERT_TRUE(StepUntilRealTime([&] { return backKeys > 0; }, browser_test::kRealSeconds));
  StepFrames(5);
  // The key going down and coming up again must count as one press.
  EXPECT_EQ(backKeys, 1);
  EXPECT_TRUE(chromium->isOpen()) << "the app decides what the back key does";
  EXPECT_EQ(closed, 0);

  // Left to the page, with no page to go back to, the back key closes it.
  BrowserOptions toPage = toApp;
  toPage.backKeyToApp = false;
  // Opened over the page that still shows. Replacing that one takes `closed` from 0 to 1, so the
  // key press below has to bring it to 2.
  OpenLoaded(Game(), toPage);
  EXPECT_EQ(closed, 1) << "the first page was replaced";
  PressEscape();
  ASSERT_TRUE(StepUntilRealTime([&] { return closed == 2; }, browser_test::kRealSeconds));
  // Still 1 from the first half: this time the press did not reach the app.
  EXPECT_EQ(backKeys, 1);
}

TEST_F(InAppBrowserOnChromium, ThePagesScriptSendsCloseMe) {
  OpenLoaded(Game(), velmora::GameplayController::PageOptions());
  // The script's own answer is 'clicked'; the page's message travels separately, which is why it
  // is waited for next.
  Evaluate(harness(), *shared, chromium->sessionId(), "document.getElementById('close').click(); 'clicked'");
  ASSERT_TRUE(StepUntilRealTime([&] { return !messages.empty(); }, browser_test::kRealSeconds));
  // The whole list is compared, so a message sent twice would fail.
  EXPECT_EQ(messages, std::vector<std::string>{"close_me"});
  EXPECT_TRUE(chromium->isOpen()) << "the app closes it when it reads the message";
}

// Checks both sides of a crash: the open page is reported closed once, and the shared browser can
// be used again afterwards.
TEST_F(InAppBrowserOnChromium, TheBrowserKilledWhileAPageShowsEndsItOnceAndTheNextPageStartsItAgain) {
  OpenLoaded(Game(), velmora::GameplayController::PageOptions());
  // Folder and generation are noted now, since they are compared after another browser has taken
  // this one's place.
  const std::filesystem::path firstRun = shared->client().runFolder();
  const int generation = shared->generation();
  // The condition is always false, so this steps frames for the full two seconds; the result is of
  // no interest.
  StepUntilRealTime([] { return false; }, 2.0);  // real time passing
  // SIGKILL cannot be caught, so Chromium gets no chance to close its pages or tidy up.
  ASSERT_EQ(kill(shared->client().pid(), SIGKILL), 0);
  ASSERT_TRUE(StepUntilRealTime([&] { return closed > 0; }, browser_test::kRealSeconds));
  StepFrames(5);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(chromium->isOpen());

  // Not dead for the run: the next page starts a new browser, and the old one's folder goes.
  OpenLoaded(Game(), velmora::GameplayController::PageOptions());
  // Exactly one higher: one restart for the new page, not several.
  EXPECT_EQ(shared->generation(), generation + 1);
  // The killed process could not remove its own folder. It may go some time after the new page is
  // up, hence the wait.
  ASSERT_TRUE(StepUntilRealTime([&] { return !std::filesystem::exists(firstRun); }, browser_test::kRealSeconds));
  // Sending messages has to work in the new browser as well, which a loaded page alone does not
  // show.
  Evaluate(harness(), *shared, chromium->sessionId(), "document.getElementById('close').click(); 'clicked'");
  ASSERT_TRUE(StepUntilRealTime([&] { return !messages.empty(); }, browser_test::kRealSeconds));
  EXPECT_EQ(messages, std::vector<std::string>{"close_me"}) << "the new page's messages reach the app";
}

// One page is taken through four cases in turn: a popup, another host, its own host and a
// download. The page must survive them all.
TEST_F(InAppBrowserOnChromium, ThePageStaysOnItsHostPopupsAreClosedAndOtherAddressesGoToTheSystem) {
  // Records the addresses it is asked to open, so the test can compare them. Services keeps it
  // beyond this scope, so it is taken out again at the end.
  auto system = std::make_shared<platform::RecordingSystem>();
  platform::Services::SetSystem(system);
  engine::LogCapture log;
  OpenLoaded(Game(), velmora::GameplayController::PageOptions());
  // Kept so that the later scripts run in the original page.
  const std::string session = chromium->sessionId();
  // A popup (opened as a tap would, past the popup blocker) is closed as it appears.
  shared->client().Call("Runtime.evaluate", {{"expression", "window.open('/games/colors.html', '_blank'); 1"}, {"userGesture", true}},
                        session, {});
  // The closing of the popup is observed through the log, so this text has to match the logged
  // message.
  ASSERT_TRUE(StepUntilRealTime([&] { return log.Contains("closed a window the app did not open"); },
                                browser_test::kRealSeconds));
  // The same server under another host name is another host: refused, and handed to the system.
  const std::string away = "http://localhost:" + std::to_string(server.Port("toons")) + "/games/colors.html";
  // Assigning location.href only starts the navigation, so the script can still answer 'went'.
  Evaluate(harness(), *shared, session, "location.href = '" + away + "'; 'went'");
  ASSERT_TRUE(StepUntilRealTime([&] { return !system->openedAddresses.empty(); }, browser_test::kRealSeconds));
  EXPECT_EQ(system->openedAddresses, std::vector<std::string>{away});
  // Half a second for a navigation that was wrongly let through to show itself, before the path is
  // read again.
  StepUntilRealTime([] { return false; }, 0.5);  // real time passing
  EXPECT_EQ(Evaluate(harness(), *shared, session, "location.pathname"), "/games/memory.html");
  // Within its host the page goes where it likes.
  Evaluate(harness(), *shared, session, "location.href = '/games/colors.html'; 'went'");
  ASSERT_TRUE(StepUntilRealTime(
      [&] { return Evaluate(harness(), *shared, session, "document.readyState + location.pathname") == "complete/games/colors.html"; },
      browser_test::kRealSeconds));
  // Still the one address from before: moving within the host was not handed to the system.
  EXPECT_EQ(system->openedAddresses.size(), 1u);
  // A download the page starts is refused: nothing lands in the browser's folders.
  Evaluate(harness(), *shared, session,
           "const a = document.createElement('a'); a.href = URL.createObjectURL(new Blob(['x'])); "
           "a.download = 'fetched.txt'; document.body.appendChild(a); a.click(); 'clicked'");
  // There is no event to wait for when nothing should happen, so the download gets a fixed time in
  // which it could appear.
  StepUntilRealTime([] { return false; }, 1.5);  // real time passing
  int downloaded = 0;
  // Matches the start of the name, so a file with something added after "fetched" counts too, such
  // as a partly written one.
  for (const auto& f : std::filesystem::recursive_directory_iterator(shared->client().runFolder()))
    downloaded += f.path().filename().string().starts_with("fetched");
  EXPECT_EQ(downloaded, 0);
  EXPECT_TRUE(chromium->isOpen());
  platform::Services::SetSystem(nullptr);
}

// Leaving the content hosts is a way out of the app like any other: the parental gate asks first, and only
// its right answer opens the address.
TEST_F(InAppBrowserOnChromium, AnAddressOffThePagesHostMeetsTheParentalGate) {
  // The same recorder as in the test before, but now with a gate set as well, so an address has to
  // pass the gate before it shows up here.
  auto system = std::make_shared<platform::RecordingSystem>();
  platform::Services::SetSystem(system);
  auto gate = std::make_shared<platform::ParentalGate>(11);
  platform::Services::SetParentalGate(gate);
  OpenLoaded(Game(), velmora::GameplayController::PageOptions());
  const std::string away = "http://localhost:" + std::to_string(server.Port("toons")) + "/games/colors.html";
  Evaluate(harness(), *shared, chromium->sessionId(), "location.href = '" + away + "'; 'went'");
  ASSERT_TRUE(StepUntilRealTime([&] { return gate->isAsking(); }, browser_test::kRealSeconds));
  // Fatal, because the next line reads through the pointer.
  ASSERT_NE(gate->pendingAddress(), nullptr);
  EXPECT_EQ(*gate->pendingAddress(), away);
  EXPECT_TRUE(system->openedAddresses.empty()) << "asked, not opened";
  // The right answer is read from the gate's own challenge, so the test does not depend on which
  // question was asked.
  gate->Choose(gate->challenge()->rightChoice);
  StepFrames(2);
  EXPECT_EQ(system->openedAddresses, std::vector<std::string>{away});
  // Both services are shared by the whole program and would otherwise stay set for the next test.
  platform::Services::SetParentalGate(nullptr);
  platform::Services::SetSystem(nullptr);
}

// The page sends 50000 messages, m0 to m49999, while the app is not stepping frames. Some must
// arrive, some must be dropped, and the log must not grow with their number.
TEST_F(InAppBrowserOnChromium, AFloodOfMessagesIsBoundedWithOneLogLine) {
  engine::LogCapture log;
  OpenLoaded(Game(), velmora::GameplayController::PageOptions());
  // The flood starts after the answer, and no frame runs for a while: the messages pile up as they would
  // behind a slow frame, whatever the machine's speed.
  Evaluate(harness(), *shared, chromium->sessionId(),
           "setTimeout(() => { for (let i = 0; i < 50000; i++) window.appMessage('m' + i); }, 0); 'scheduled'");
  // Blocks this thread, so no frame runs while the page goes on sending; StepUntilRealTime would
  // step frames and take messages out meanwhile.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  // Now frames run again and deliver what was kept.
  StepUntilRealTime([] { return false; }, 3.0);  // real time passing
  EXPECT_GT(messages.size(), 0u);
  EXPECT_LT(messages.size(), 50000u) << "past the bound, messages are dropped";
  // One line for the flood, not one per message: from the page's bound, the pipe's, or one of each.
  const int pageLines = log.Count("the page sends messages faster"), pipeLines = log.Count("sent events faster");
  // Either place may have dropped messages, depending on timing. Each may log once, and at least
  // one must, so the sum is 1 or 2.
  EXPECT_LE(pageLines, 1);
  EXPECT_LE(pipeLines, 1);
  EXPECT_GE(pageLines + pipeLines, 1);
  EXPECT_TRUE(chromium->isOpen());
}

// Uses its own harness and a path that does not exist, so it runs without Chromium installed. The
// browser and the web view share one SharedBrowser, and both have to report the failure to their
// callers.
TEST(ChromiumMissing, AMissingBrowserIsAClosedPageAndAPageErrorNotACrash) {
  testing_support::EngineHarness h;
  engine::LogCapture log;
  platform::devtools::SharedBrowserOptions o;
  o.executable = "/nonexistent/chromium";
  auto shared = std::make_shared<platform::devtools::SharedBrowser>(o);
  ChromiumBrowser browser(shared);
  int closed = 0;
  browser.OpenFullScreen("http://127.0.0.1:1/", {}, {[&] { ++closed; }, {}, {}});
  // A notice inside the call would reach the caller before OpenFullScreen had returned.
  EXPECT_EQ(closed, 0);
  platform::ChromiumWebViewService views(shared);
  std::unique_ptr<platform::WebView> view = views.Create();
  int errors = 0, results = 0;
  std::string code;
  view->SetNotices({{}, {}, [&](int, const std::string&) { ++errors; }});
  view->Load("http://127.0.0.1:1/");
  // Asked for although the page cannot load: the caller still has to get an answer, with a code
  // other than "0".
  view->EvaluateJavaScript("1", [&](const platform::WebViewScriptResult& r) {
    ++results;
    code = r.resultCode;
  });
  EXPECT_EQ(errors + results, 0) << "never inside the call";
  // Waits until all three have been reported; the frames after it would bring out a repeated
  // notice.
  ASSERT_TRUE(h.StepUntilRealTime([&] { return closed && errors && results; }, 20.0));
  h.StepFrames(5);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(results, 1);
  EXPECT_NE(code, "0");
  EXPECT_FALSE(browser.isOpen());
  EXPECT_TRUE(log.Contains("/nonexistent/chromium"));
  // The view goes while the harness is still running; the shutdown comes last.
  view.reset();
  h.Shutdown();
}

// The web-game runner in the menu, with the page in Chromium.
class RunnerOnChromium : public menu_test::MenuTest {
 protected:
  // The checks for Chromium and the server come before the menu is built. The browser service is
  // set before StartMenu, so the menu has it from its start.
  void SetUp() override {
    ASSERT_FALSE(browser_test::Chromium().empty());
    ASSERT_TRUE(server.Start());
    MenuTest::SetUp();
    platform::Services::SetBrowser(chromium);
    AnswerHub(menu_test::Document({menu_test::It(1, {3}, {1})}));
    ASSERT_TRUE(StartMenu());
    StepFrames(2);
  }
  // The browser goes within the test, not with the program's statics.
  void TearDown() override {
    harness().Shutdown();
    platform::Services::SetBrowser(nullptr);
  }
  // Goes through the runner, not straight to ChromiumBrowser, so the tests also cover what the
  // runner does to the menu.
  void OpenGame() {
    scene.runner->OpenHtmlGame(server.Base("toons") + "/games/memory.html?id=3");
    ASSERT_TRUE(StepUntilRealTime([&] { return !chromium->sessionId().empty(); }, browser_test::kRealSeconds));
    ASSERT_TRUE(StepUntilRealTime(
        [&] {
          return Evaluate(harness(), *shared, chromium->sessionId(), "document.readyState + location.pathname") ==
                 "complete/games/memory.html";
        },
        browser_test::kRealSeconds));
    EXPECT_TRUE(Shown("MenuCanvas/Loader"));
    // Turns the screen away from landscape, so that finding LandscapeLeft after the page has
    // closed proves that closing set it.
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  }

  server_tests::ServerProcess server;
  std::shared_ptr<platform::devtools::SharedBrowser> shared = browser_test::RealBrowser();
  std::shared_ptr<ChromiumBrowser> chromium = std::make_shared<ChromiumBrowser>(shared);
};

// Nobody tells the runner to close: it has to notice that the page has gone and then hide the
// loader and turn the screen back.
TEST_F(RunnerOnChromium, ClosingThePagesWindowBringsTheMenuBack) {
  OpenGame();
  // As the user closing the page's window.
  shared->client().Call("Target.closeTarget", {{"targetId", chromium->targetId()}}, "", {});
  ASSERT_TRUE(StepUntilRealTime([&] { return !Shown("MenuCanvas/Loader"); }, browser_test::kRealSeconds));
  EXPECT_FALSE(chromium->isOpen());
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
}

TEST_F(RunnerOnChromium, TheBackKeyInThePageClosesItThroughTheRunner) {
  OpenGame();
  // Noted while the page is open, since it is looked up in the browser's list after the close.
  const std::string target = chromium->targetId();
  for (const char* type : {"keyDown", "keyUp"})
    shared->client().Call("Input.dispatchKeyEvent",
                          {{"type", type}, {"key", "Escape"}, {"code", "Escape"}, {"windowsVirtualKeyCode", 27}},
                          chromium->sessionId(), {});
  ASSERT_TRUE(StepUntilRealTime([&] { return !chromium->isOpen(); }, browser_test::kRealSeconds));
  EXPECT_FALSE(Shown("MenuCanvas/Loader"));
  // The runner closed it: the page's target goes from the browser too.
  bool listed = true;
  // The browser may still list the target for a moment after isOpen() is false, so the list is
  // fetched up to 100 times, ending at the first answer without it.
  for (int i = 0; i < 100 && listed; ++i) {
    bool answered = false;
    shared->client().Call("Target.getTargets", {}, "", [&](const Reply& r) {
      answered = true;
      // Starts from "not listed" in each answer; one matching entry in the loop sets it back.
      listed = false;
      for (const auto& t : r.result.at("targetInfos").as_array())
        listed = listed || t.as_object().at("targetId").as_string() == target;
    });
    // The callback refers to variables of this round, so its answer is awaited before the round
    // ends.
    ASSERT_TRUE(StepUntilRealTime([&] { return answered; }, browser_test::kRealSeconds));
  }
  EXPECT_FALSE(listed);
}

// The click makes the page send its message; the runner reads it and closes the page, which
// ChromiumBrowser leaves to the app.
TEST_F(RunnerOnChromium, ThePagesCloseControlClosesItThroughTheRunner) {
  OpenGame();
  Evaluate(harness(), *shared, chromium->sessionId(), "document.getElementById('close').click(); 'clicked'");
  ASSERT_TRUE(StepUntilRealTime([&] { return !chromium->isOpen(); }, browser_test::kRealSeconds));
  StepFrames(3);
  EXPECT_FALSE(Shown("MenuCanvas/Loader")) << "the menu is back";
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
}

// The gift cartoon against the content server's cartoon page.
class GiftCartoonOnChromium : public cartoons_test::GiftCartoonTest {
 protected:
  // The web view service is put in place after the base fixture is set up and before a test opens
  // a cartoon through Opened().
  void SetUp() override {
    ASSERT_FALSE(browser_test::Chromium().empty());
    ASSERT_TRUE(server.Start());
    GiftCartoonTest::SetUp();
    platform::Services::SetWebView(views);
  }
  // The browser goes within the test, not with the program's statics.
  void TearDown() override {
    // The base fixture is taken down while the service is still set, the reverse of SetUp.
    GiftCartoonTest::TearDown();
    platform::Services::SetWebView(nullptr);
  }
  // The view need not exist when showRewardVideo returns, so it is waited for. After a time-out
  // this returns null, which the playback test checks before using it.
  CartoonWebView* Opened() {
    m->showRewardVideo();
    EXPECT_TRUE(StepUntilRealTime([&] { return View() != nullptr; }, browser_test::kRealSeconds));
    return View();
  }
  server_tests::ServerProcess server;
  std::shared_ptr<platform::devtools::SharedBrowser> shared = browser_test::RealBrowser();
  std::shared_ptr<platform::ChromiumWebViewService> views = std::make_shared<platform::ChromiumWebViewService>(shared);
};

TEST_F(GiftCartoonOnChromium, ThirtySecondsOfRealPlaybackEarnTheRewardAndMarkTheCartoonSeen) {
  const std::string page = server.Base("toons") + "/cartoon/play.html?id=201&c=";
  MakeManager(cartoons_test::ToonsJson({page}));
  // One cartoon to begin with, so the empty list further down shows that the watched one was taken
  // out.
  ASSERT_EQ(m->toonslist.size(), 1u);
  CartoonWebView* view = Opened();
  ASSERT_NE(view, nullptr);
  // The stages are awaited in order: page loaded, play started, reward ready. A failure then tells
  // which one was not reached.
  ASSERT_TRUE(StepUntilRealTime([&] { return view->isPageLoaded; }, browser_test::kRealSeconds));
  EXPECT_EQ(Events("RWD__ShowSuccess"), 1);
  ASSERT_TRUE(StepUntilRealTime([&] { return view->PlayStarted; }, browser_test::kRealSeconds));
  // The watch counts game seconds; each tick asks the page, whose video plays in real time.
  ASSERT_TRUE(StepUntilRealTime([&] { return readyRaised > 0; }, browser_test::kRealSeconds));
  // The watch ticks once a second of game time: a slow frame may carry the tick after the one that made it 30.
  EXPECT_GE(view->time_video, 30);
  EXPECT_LE(view->time_video, 31);
  EXPECT_TRUE(reward->activeSelf());
  EXPECT_EQ(Events("RWD_isReady"), 1);
  // The cartoon is remembered by its address, exactly as the list gave it.
  EXPECT_EQ(engine::Prefs::GetString("SeenVideo"), page);
  EXPECT_TRUE(m->toonslist.empty());
  EXPECT_EQ(Events("RWD__RWError"), 0);

  // The page's video really played, and its frames reached the view's picture.
  auto* chromium = dynamic_cast<platform::ChromiumWebView*>(view->webView());
  ASSERT_NE(chromium, nullptr);
  // More than half a second of the clip must have played, as the page's own video element tells
  // it; the view's counter alone would not prove that.
  const std::string played = Evaluate(harness(), *shared, chromium->sessionId(),
                                      "String(document.getElementById('clip').currentTime > 0.5)");
  EXPECT_EQ(played, "true");
  EXPECT_GT(chromium->picture().serial, 0u);
  // Fatal, because the next line reads the first byte. A JPEG begins with 0xFF.
  ASSERT_NE(chromium->picture().jpeg, nullptr);
  EXPECT_EQ((*chromium->picture().jpeg)[0], 0xFF) << "a JPEG";
}

TEST_F(GiftCartoonOnChromium, APageThatCannotLoadEndsInRWError) {
  // A refused connection is a real load error and needs no page on the server that fails on
  // purpose.
  MakeManager(cartoons_test::ToonsJson({"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/cartoon/play.html?id=1&c="}));
  Opened();
  ASSERT_TRUE(StepUntilRealTime([&] { return Events("RWD__RWError") > 0; }, browser_test::kRealSeconds));
  // The failure must end the gift as a whole: closed reported once, the panel hidden, and no
  // success event for a page that did not load.
  EXPECT_EQ(closedRaised, 1);
  EXPECT_FALSE(giftPanel->activeSelf());
  EXPECT_EQ(Events("RWD__ShowSuccess"), 0);
}

}  // namespace
