/*
 * Checks the contract of the web view services: page notices and script results are not delivered
 * inside the call that causes them but in a later frame. Most tests use a scripted service, which
 * is told its answers beforehand and records the loads and scripts it was given; the last one uses
 * the desktop service the engine harness provides. A test sets the notices, asks for work, checks
 * that nothing has arrived yet where that matters, and then steps frames. Releasing a view, even
 * from inside its own handler, cuts off its notices.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/webview/DesktopWebView.h"
#include "platform/webview/ScriptedWebView.h"
#include "tests/support/EngineTest.h"

using namespace platform;
using testing_support::EngineTest;

namespace {

class WebViews : public EngineTest {
 protected:
  std::shared_ptr<ScriptedWebViewService> web = std::make_shared<ScriptedWebViewService>();
  std::vector<std::string> heard;

  // Writes each notice as one line of text into heard, so that order and content are compared
  // together. The handlers hold the fixture's this pointer and must not be called after the
  // fixture is gone.
  WebViewNotices Recording() {
    return {.pageStarted = [this](const std::string& url) { heard.push_back("started " + url); },
            .pageFinished = [this](int status, const std::string& url) {
              heard.push_back("finished " + std::to_string(status) + " " + url);
            },
            .pageError = [this](int code, const std::string& text) {
              heard.push_back("error " + std::to_string(code) + " " + text);
            }};
  }
};

TEST_F(WebViews, NoticesAndResultsArriveInALaterFrameInOrder) {
  std::unique_ptr<WebView> view = web->Create();
  view->SetNotices(Recording());
  web->Answer("check()", "ok");
  view->Load("http://page");
  std::vector<WebViewScriptResult> results;
  view->EvaluateJavaScript("check()", [&](const WebViewScriptResult& r) { results.push_back(r); });
  view->EvaluateJavaScript("other()", [&](const WebViewScriptResult& r) { results.push_back(r); });
  // Load and both scripts have been asked for, yet nothing may arrive before a frame runs. A
  // caller can therefore finish its own setup first.
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(results.empty());
  Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"started http://page", "finished 200 http://page"}));
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].data, "ok");
  EXPECT_EQ(results[0].resultCode, "0");
  EXPECT_EQ(results[1].data, "") << "an unanswered script gives no text";
  EXPECT_EQ(web->scripts(), (std::vector<std::string>{"check()", "other()"}));
  EXPECT_EQ(web->loads(), std::vector<std::string>{"http://page"});
}

// The handler asks for a script in the middle of delivery. The first Step delivers the finished
// notice and the second the result. If new work joined the round in progress, results would
// already be 1 after the first.
TEST_F(WebViews, WorkAskedForWhileNoticesAreDeliveredWaitsForTheNextFrame) {
  std::unique_ptr<WebView> view = web->Create();
  int results = 0;
  WebViewNotices notices;
  notices.pageFinished = [&](int, const std::string&) {
    view->EvaluateJavaScript("x", [&](const WebViewScriptResult&) { ++results; });
  };
  view->SetNotices(notices);
  view->Load("http://page");
  Step();
  EXPECT_EQ(results, 0);
  Step();
  EXPECT_EQ(results, 1);
  StepFrames(3);
  EXPECT_EQ(results, 1) << "exactly once";
}

TEST_F(WebViews, AReleasedViewSendsNoNoticeButStillHandsBackItsResult) {
  std::unique_ptr<WebView> view = web->Create();
  view->SetNotices(Recording());
  web->finishStatus = std::nullopt;
  view->Load("http://page");
  static_cast<ScriptedWebView*>(view.get())->SendPageError(-2, "refused");
  int results = 0;
  view->EvaluateJavaScript("x", [&](const WebViewScriptResult&) { ++results; });
  // No frame has run yet, so the error notice and the script's result are both still pending when
  // the view goes. The notice is dropped, but whoever waits for the result still gets it, once.
  view.reset();
  EXPECT_EQ(web->released(), 1);
  EXPECT_TRUE(web->views().empty());
  StepFrames(2);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(results, 1);
}

TEST_F(WebViews, AHandlerMayReleaseItsViewWhileItsNoticeRuns) {
  std::unique_ptr<WebView> view = web->Create();
  std::string kept;
  WebViewNotices notices;
  // The address is copied before the view is released, so the test does not rely on the reference
  // outliving the view.
  notices.pageStarted = [&](const std::string& url) {
    kept = url;
    view.reset();
  };
  notices.pageFinished = [&](int, const std::string&) { kept += " and finished"; };
  view->SetNotices(notices);
  view->Load("http://page");
  Step();
  EXPECT_EQ(kept, "http://page") << "the finished notice of the released view is dropped";
}

TEST_F(WebViews, OutsideTextsAreBounded) {
  std::unique_ptr<WebView> view = web->Create();
  view->SetNotices(Recording());
  view->Load("http://" + std::string(kMaxWebViewAddressBytes, 'a'));
  web->Answer("big()", std::string(kMaxWebViewResultBytes + 10, 'r'));
  WebViewScriptResult big, tooLong;
  view->EvaluateJavaScript("big()", [&](const WebViewScriptResult& r) { big = r; });
  view->EvaluateJavaScript(std::string(kMaxWebViewScriptBytes + 1, ';'), [&](const WebViewScriptResult& r) { tooLong = r; });
  static_cast<ScriptedWebView*>(view.get())->SendPageError(-1, std::string(10000, 'e'));
  Step();
  // Two notices in all: the address that was refused and the error sent by hand. The refused
  // address gives neither a started nor a finished notice.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_TRUE(heard[0].starts_with("error -1 address longer than"));
  // Recording adds the prefix "error -1 " itself, so it is added to the limit, which applies to
  // the text alone.
  EXPECT_EQ(heard[1].size(), std::string("error -1 ").size() + kMaxWebViewNoticeTextBytes);
  EXPECT_TRUE(web->loads().empty());
  // The limits act in two ways: a long result is cut to size and still delivered, while a long
  // script is refused with a result code and never reaches the service's list of scripts.
  EXPECT_EQ(big.data.size(), kMaxWebViewResultBytes);
  EXPECT_EQ(tooLong.resultCode, "script too long");
  EXPECT_EQ(web->scripts(), std::vector<std::string>{"big()"});
}

TEST_F(WebViews, TheDesktopStandInLoadsNothingAnswersNoVideoAndListsWhatIsShown) {
  // The cast is to a reference, so another kind of service here would throw std::bad_cast and fail
  // the test at once.
  auto& desktop = dynamic_cast<DesktopWebViewService&>(Services::webView());
  std::unique_ptr<WebView> shown = desktop.Create();
  std::unique_ptr<WebView> hidden = desktop.Create();
  shown->SetNotices(Recording());
  shown->SetFrame({10, 20, 300, 200});
  shown->Load("http://toons/play");
  hidden->Load("http://other");
  shown->Show();
  std::string answer;
  shown->EvaluateJavaScript("IsPageLoad();", [&](const WebViewScriptResult& r) { answer = r.data; });
  Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"started http://toons/play", "finished 200 http://toons/play"}));
  EXPECT_EQ(answer, "no video");
  const std::vector<ShownWebView> onScreen = desktop.Shown();
  // Both views have loaded a page, but only the one that was shown is listed.
  ASSERT_EQ(onScreen.size(), 1u);
  EXPECT_EQ(onScreen[0].url, "http://toons/play");
  EXPECT_EQ(onScreen[0].frame, (WebViewFrame{10, 20, 300, 200}));
  shown->Hide();
  EXPECT_TRUE(desktop.Shown().empty());
}

}  // namespace
