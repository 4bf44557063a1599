// The in-app browser's notices: in a later frame, exactly once per page, only to the page's own listener.
#include "engine/core/Log.h"
#include "platform/Services.h"
#include "platform/browser/DesktopBrowser.h"
#include "platform/browser/ScriptedBrowser.h"
#include "tests/support/EngineTest.h"

namespace {

using platform::BrowserListener;
using platform::BrowserOptions;

// Records what a listener is told. The callbacks hold a pointer to this object, so it must stay in
// place and outlive any page opened with them.
struct Heard {
  int closed = 0;
  int back = 0;
  std::vector<std::string> messages;
  BrowserListener Listener() {
    BrowserListener l;
    l.closed = [this] { ++closed; };
    l.backKey = [this] { ++back; };
    l.message = [this](const std::string& m) { messages.push_back(m); };
    return l;
  }
};

BrowserOptions BackToApp() {
  BrowserOptions o;
  o.backKeyToApp = true;
  return o;
}

class BrowserTest : public testing_support::EngineTest {
 protected:
  platform::ScriptedBrowser browser;
};

// Two calls to Close and one UserCloses on the same page give a single notice, delivered by Step,
// and a single hide.
TEST_F(BrowserTest, ClosingIsReportedOnceInTheNextFrame) {
  Heard heard;
  browser.OpenFullScreen("http://page.test/", BackToApp(), heard.Listener());
  EXPECT_TRUE(browser.isOpen());
  EXPECT_EQ(*browser.currentAddress(), "http://page.test/");
  browser.Close();
  EXPECT_FALSE(browser.isOpen());
  EXPECT_EQ(heard.closed, 0) << "never inside the call";
  browser.Close();
  browser.UserCloses();
  Step();
  EXPECT_EQ(heard.closed, 1);
  StepFrames(3);
  EXPECT_EQ(heard.closed, 1);
  EXPECT_EQ(browser.hideCount, 1);
}

// Opening the second page closes the first without a call to Close. The back key and the message
// come after that, so only the second listener hears them, and all notices arrive in the same
// Step.
TEST_F(BrowserTest, ANewPageClosesTheOldOneForItsOwnListenerOnly) {
  Heard first, second;
  browser.OpenFullScreen("http://one.test/", BackToApp(), first.Listener());
  browser.OpenFullScreen("http://two.test/", BackToApp(), second.Listener());
  browser.PressBackKey();
  browser.PageSends("close_me");
  Step();
  EXPECT_EQ(first.closed, 1);
  EXPECT_EQ(first.back, 0);
  EXPECT_TRUE(first.messages.empty());
  EXPECT_EQ(second.closed, 0);
  EXPECT_EQ(second.back, 1);
  EXPECT_EQ(second.messages, std::vector<std::string>{"close_me"});
  ASSERT_EQ(browser.openings.size(), 2u);
  EXPECT_EQ(browser.openings[1].address, "http://two.test/");
}

// Default options leave backKeyToApp off, so the press is not passed on. The second press comes
// after Close, and the one closed notice still arrives.
TEST_F(BrowserTest, TheBackKeyReachesTheAppOnlyWhenTheOptionsSaySo) {
  Heard heard;
  browser.OpenFullScreen("http://page.test/", BrowserOptions{}, heard.Listener());
  browser.PressBackKey();
  Step();
  EXPECT_EQ(heard.back, 0);
  browser.Close();
  browser.PressBackKey();  // nothing open
  Step();
  EXPECT_EQ(heard.back, 0);
  EXPECT_EQ(heard.closed, 1);
}

TEST_F(BrowserTest, OverlongPageMessagesAreDropped) {
  Heard heard;
  browser.OpenFullScreen("http://page.test/", BackToApp(), heard.Listener());
  engine::LogCapture log;
  // One byte over the limit is dropped, while exactly the limit is delivered. The different
  // letters show which of the two got through.
  browser.PageSends(std::string(platform::InAppBrowser::kMaxMessageBytes + 1, 'x'));
  browser.PageSends(std::string(platform::InAppBrowser::kMaxMessageBytes, 'y'));
  Step();
  ASSERT_EQ(heard.messages.size(), 1u);
  EXPECT_EQ(heard.messages[0][0], 'y');
  EXPECT_TRUE(log.Contains("dropped"));
}

// The closed notice runs inside Step, so the next page opens while notices are being delivered. It
// must stay open and must not receive the old page's closing.
TEST_F(BrowserTest, AListenerMayOpenAnotherPageFromItsClosedNotice) {
  Heard second;
  BrowserListener first;
  first.closed = [&] { browser.OpenFullScreen("http://next.test/", BackToApp(), second.Listener()); };
  browser.OpenFullScreen("http://page.test/", BackToApp(), first);
  browser.UserCloses();
  Step();
  EXPECT_TRUE(browser.isOpen());
  EXPECT_EQ(*browser.currentAddress(), "http://next.test/");
  EXPECT_EQ(second.closed, 0);
}

TEST_F(BrowserTest, TheDesktopStandInLogsTheAddressAndClosesWhenItsScriptSaysSo) {
  // Checks that the browser the app gets by default here is the desktop one; the rest of the test
  // uses an instance of its own.
  EXPECT_NE(dynamic_cast<platform::DesktopBrowser*>(&platform::Services::browser()), nullptr);
  platform::DesktopBrowser desktop;
  Heard heard;
  engine::LogCapture log;
  desktop.OpenFullScreen("http://page.test/game", BackToApp(), heard.Listener());
  EXPECT_TRUE(log.Contains("http://page.test/game"));
  // The back key comes before the close, while the page is still open, and one Step delivers both
  // notices.
  desktop.BackKeyFromScript();
  desktop.CloseFromScript();
  Step();
  EXPECT_EQ(heard.back, 1);
  EXPECT_EQ(heard.closed, 1);
  EXPECT_FALSE(desktop.isOpen());
}

}  // namespace
