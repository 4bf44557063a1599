/*
 * Takes the gift cartoon service from its downloaded list to the destroyed web view, with scripted
 * answers for the network and for the page. Most tests build the manager with MakeManager, open a
 * cartoon with showRewardVideo or OpenPlaying, advance time with Step, RunFor or RunUntil, and
 * then read the manager's lists, the panels, the event counts and the SeenVideo preference. The
 * list is filtered as it arrives and the orientation is noted when the manager is made, so a test
 * sets both up beforehand. Tests that loop over cases call SetUp again in each one, because counts
 * are expected to start from zero.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "appstate/Unescape.h"
#include "appstate/ValuesPasser.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/time/Time.h"
#include "tests/cartoons/GiftCartoonFixture.h"

using namespace engine;
using namespace cartoons_test;

namespace {

// The addresses end in an open "c=" because the campaign and version are appended to them on
// loading. None is contained in another, which matters since a cartoon counts as seen when its
// address occurs anywhere in the stored text.
const std::string kA = "http://toons.test/play?id=201&c=";
const std::string kB = "http://toons.test/play?id=202&c=";
const std::string kC = "http://toons.test/play?id=203&c=";
const std::string kD = "http://toons.test/play?id=204&c=";

class GiftCartoon : public GiftCartoonTest {};

// The seen addresses are one text joined by '#', and each listed address is looked up in it. Only
// when all listed ones are found is the text cleared and the whole list offered. With A, B, C
// listed and A#B#D stored, both sides have three entries, yet C is not found: C is offered and the
// text stays. Comparing the two counts would wrongly start over here.
TEST_F(GiftCartoon, SeenCartoonsAreLeftOutUntilAllWereSeen) {
  struct Case {
    const char* what;
    std::vector<std::string> toons;
    std::string seen;
    std::vector<std::string> offered;
    std::string seenAfter;
  };
  const std::vector<Case> cases = {
      {"two of three seen", {kA, kB, kC}, kA + "#" + kB, {kC}, kA + "#" + kB},
      {"all seen: start over", {kA, kB, kC}, kA + "#" + kB + "#" + kC, {kA, kB, kC}, ""},
      {"a substring of a stored address counts as seen", {"http://t/c?id=1", "http://t/c?id=2"}, "http://t/c?id=10",
       {"http://t/c?id=2"}, "http://t/c?id=10"},
      {"nothing seen", {kA, kB}, "", {kA, kB}, ""},
      // The host's list changed since: only the cartoons it still names count.
      {"all three listed seen among four stored: start over", {kA, kB, kC}, kA + "#" + kB + "#" + kC + "#" + kD,
       {kA, kB, kC}, ""},
      {"as many stored as listed, one no longer listed", {kA, kB, kC}, kA + "#" + kB + "#" + kD, {kC},
       kA + "#" + kB + "#" + kD},
      {"one cartoon left, seen", {kA}, kB + "#" + kA, {kA}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // Has to come before MakeManager, which already receives the list and filters it against this
    // text.
    Prefs::SetString("SeenVideo", c.seen);
    MakeManager(ToonsJson(c.toons, "camp7"));
    EXPECT_EQ(m->toonslist, c.offered);
    EXPECT_EQ(m->campain, "camp7");
    EXPECT_EQ(Prefs::GetString("SeenVideo"), c.seenAfter);
  }
}

// One bad entry rejects the whole list: ["a",5] leaves nothing, not just "a". The TV answers fail
// in their own ways: an object in place of the list, an id that is text, a fractional id, a
// missing link, and an array at the top level.
TEST_F(GiftCartoon, ListsThatAreNotOfTheirFormChangeNothing) {
  struct Case {
    const char* what;
    std::string toons, tv;
  };
  const std::vector<Case> cases = {
      {"toons not a list", R"({"toons":"x","campain":""})", R"({"tvtoons":{}})"},
      {"an address that is no text", R"({"toons":["a",5]})", R"({"tvtoons":[{"url":"u","link":"l","id":"5"}]})"},
      {"a campaign that is no text", R"({"toons":["a"],"campain":3})", R"({"tvtoons":[{"url":"u","link":"l","id":5.5}]})"},
      {"not JSON", "<html>", R"({"tvtoons":[{"url":"u","id":5}]})"},
      {"an address over its limit", "{\"toons\":[\"" + std::string(9000, 'a') + "\"]}", "[1,2]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // Opened before MakeManager, since the answers are parsed, and their faults logged, during
    // that call.
    LogCapture log;
    MakeManager(c.toons, c.tv);
    EXPECT_TRUE(m->toonslist.empty());
    EXPECT_TRUE(m->tvtoonslist.empty());
    EXPECT_FALSE(log.entries().empty());
  }
  // The counterpart with well-formed answers: it shows that the lists above stayed empty because
  // of their content and not because nothing was fetched.
  SetUp();
  MakeManager();
  ASSERT_EQ(m->tvtoonslist.size(), 2u);
  EXPECT_EQ(m->tvtoonslist[1].url, "http://toons.test/clips/tv_2.webm");
  EXPECT_EQ(m->tvtoonslist[1].link, "http://toons.test/play?id=168");
  EXPECT_EQ(m->tvtoonslist[1].id, 168);
  // Hands over the same two entries a second time. They are not compared with those already held,
  // so 2 + 2 gives 4.
  m->GetTvData(*velmora::ParseResponseText(kTvJson));
  EXPECT_EQ(m->tvtoonslist.size(), 4u) << "lists are only ever appended to";
}

TEST_F(GiftCartoon, TheTvListIsFetchedAgainOnlyAfterAFetchThatBroughtNoneAndOneAtATime) {
  MakeManager(ToonsJson({kA}), "<html>");
  ASSERT_EQ(s.Requests(kTvList).size(), 1u);
  ASSERT_TRUE(m->tvtoonslist.empty());
  // The delay of one second keeps the first repeat request open while the second call is made;
  // with an immediate answer the guard against parallel fetches would not be exercised.
  s.net->Answer(kTvList, engine::ScriptedAnswer::Ok(kTvJson).AfterSeconds(1.0));
  m->FetchTvListAgain();
  m->FetchTvListAgain();  // one is under way
  EXPECT_EQ(s.Requests(kTvList).size(), 2u);
  // Longer than the scripted second, so the answer has arrived and the next call meets a filled
  // list.
  RunFor(1.5);
  EXPECT_EQ(m->tvtoonslist.size(), 2u);
  m->FetchTvListAgain();  // the list is there
  EXPECT_EQ(s.Requests(kTvList).size(), 2u);
}

// An empty list is no error, but there is nothing to open: the call turns into a fresh request,
// and neither the panel nor a web view appears.
TEST_F(GiftCartoon, WithAnEmptyListOpeningOnlyFetchesTheListAgain) {
  MakeManager(R"({"toons":[]})");
  ASSERT_EQ(s.Requests(kToonsList).size(), 1u);
  m->showRewardVideo();
  // Also longer than the second a web view may wait for the screen to turn, so one that was merely
  // late would show up in the count below.
  RunFor(1.5);
  EXPECT_EQ(s.Requests(kToonsList).size(), 2u);
  EXPECT_FALSE(giftPanel->activeSelf());
  EXPECT_EQ(s.web->created(), 0);
}

// The screen is turned to LandscapeLeft and the panels come up in the same call; only the web view
// waits, and only if the screen really had to turn. LandscapeRight counts as a turn too.
TEST_F(GiftCartoon, TheWebViewComesAtOnceInLandscapeLeftAndASecondLaterAfterATurn) {
  struct Case {
    ScreenOrientation start;
    double wait;
  };
  for (const Case& c : {Case{ScreenOrientation::LandscapeLeft, 0.0}, Case{ScreenOrientation::Portrait, 1.0},
                        Case{ScreenOrientation::LandscapeRight, 1.0}}) {
    SCOPED_TRACE(c.wait);
    SetUp();
    // The manager notes the orientation it is made in as myOrientation, and Close goes back to
    // that one, so this line must precede MakeManager.
    Screen::SetOrientation(c.start);
    MakeManager();
    EXPECT_EQ(m->myOrientation, c.start);
    const double opened = Time::time();
    m->showRewardVideo();
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_TRUE(giftPanel->activeSelf() && loader->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return View() != nullptr; }, 2.0));
    EXPECT_NEAR(Time::time() - opened, c.wait, 0.021);
    EXPECT_EQ(s.web->loads().size(), 0u) << "the page loads a frame after the object is made";
    StepFrames(2);
    // With campaign "camp" and version 2.5 the address ends in "c=" + "camp" + "_2000" + "2.5",
    // that is "c=camp_20002.5": the last digits are two values run together.
    EXPECT_EQ(s.web->loads(), std::vector<std::string>{kA + "camp_20002.5"}) << "address, campaign, _2000, version";
    EXPECT_EQ(m->MasterWidth, 1920.0f);
    EXPECT_EQ(Events("RWD__showVideo"), 1);
    m->Close();
    EXPECT_EQ(Screen::orientation(), c.start);
  }
}

// Two scripts follow one another. The page check runs again and again until it answers "ok"; then
// the loader's work is done, RWD__ShowSuccess is counted once and the playing check takes over.
// The texts are compared in full because they depend on the page's own class and element names.
TEST_F(GiftCartoon, ThePageScriptsAreTheQuotedOnesAndThePageCheckRepeatsUntilOk) {
  MakeManager();
  m->showRewardVideo();
  // At 0.02 s apiece there is room for about fifteen checks; asking for five leaves slack for
  // start-up frames.
  RunFor(0.3);
  const auto& scripts = s.web->scripts();
  ASSERT_GE(scripts.size(), 5u) << "checked again every 0.02 s";
  EXPECT_EQ(scripts[0],
            "function IsPageLoad(){if(document.getElementsByClassName('player_big_play__WtrJP').length==1  || ( "
            "document.getElementById('tamselStatus') != undefined ) ){ return 'ok';}} IsPageLoad();");
  for (const std::string& script : scripts) EXPECT_EQ(script, scripts[0]);
  EXPECT_TRUE(loader->activeSelf()) << "the loader stays while no player is found";
  EXPECT_TRUE(s.web->last()->visible()) << "shown with the first page-finished notice";
  EXPECT_EQ(Events("RWD__ShowSuccess"), 0);

  // Answers are keyed by the exact script text, so this one satisfies the page check and leaves
  // the playing check unanswered.
  s.web->Answer(std::string(cartoon_scripts::kPageCheck), "ok");
  StepFrames(3);
  EXPECT_EQ(Events("RWD__ShowSuccess"), 1);
  EXPECT_EQ(s.web->scripts().back(),
            "function CheckIsPlaying(){if(document.getElementsByClassName('player_big_play__WtrJP').length==0   && "
            "document.getElementById('tamselStatus').innerHTML =='TamselIsPlaying:true'){ return 'ok';}} CheckIsPlaying();");

  // A later page-finished notice starts no second page check.
  const size_t before = s.web->scripts().size();
  s.web->last()->SendPageFinished(500, "http://elsewhere");
  RunFor(0.2);
  size_t pageChecks = 0;
  // Looks only at scripts run after the late notice; each match adds 1 to the count.
  for (size_t i = before; i < s.web->scripts().size(); ++i) pageChecks += s.web->scripts()[i] == cartoon_scripts::kPageCheck;
  EXPECT_EQ(pageChecks, 0u);
  EXPECT_EQ(Events("RWD__ShowSuccess"), 1);
}

// The count goes up once at the start and once per second after that, so it reaches 30 after 29 s,
// not 30. At that moment the reward button appears, the event and the ready callback fire, and the
// cartoon moves from the offered list to the seen text.
TEST_F(GiftCartoon, ThirtyConfirmedSecondsMakeTheRewardReadyExactlyOnce) {
  MakeManager(ToonsJson({kA, kB, kC}));
  // Starts from an empty text, so that afterwards it must equal the one address, without a '#' in
  // front.
  Prefs::SetString("SeenVideo", "");
  OpenPlaying();
  const double started = Time::time();
  CartoonWebView* view = View();
  ASSERT_TRUE(RunUntil([&] { return m->RewardIsReady_; }, 40.0));
  EXPECT_NEAR(Time::time() - started, 29.0, 0.05) << "counted at the start and then once a second";
  EXPECT_EQ(view->time_video, 30);
  EXPECT_TRUE(reward->activeSelf());
  EXPECT_EQ(Events("RWD_isReady"), 1);
  EXPECT_EQ(readyRaised, 1);
  EXPECT_EQ(Prefs::GetString("SeenVideo"), view->currentUrl);
  EXPECT_EQ(std::count(m->toonslist.begin(), m->toonslist.end(), view->currentUrl), 0);
  EXPECT_EQ(m->toonslist.size(), 2u);
  // Kept for comparison: any other scale 0.2 s later proves that the button is being animated.
  const float scale = reward->transform().localScale().x;
  RunFor(0.2);
  EXPECT_NE(reward->transform().localScale().x, scale) << "the reward button pulses";

  // Not playing while the count stays at 30, then playing on: no second reward.
  SetPlaying(false);
  // For three seconds the count rests at exactly 30. A reward tied only to the count being 30
  // would be given again during this pause.
  RunFor(3);
  EXPECT_EQ(view->time_video, 30);
  SetPlaying(true);
  RunFor(3);
  EXPECT_GT(view->time_video, 30);
  EXPECT_EQ(Events("RWD_isReady"), 1);
  EXPECT_EQ(readyRaised, 1);
  EXPECT_EQ(Prefs::GetString("SeenVideo"), view->currentUrl);
}

// Seeing the last cartoon empties the offered list but keeps all three addresses stored. The
// restart happens only when the next list comes in: GetData finds A, B and C all seen, offers them
// again and clears the text.
TEST_F(GiftCartoon, AfterEveryCartoonWasRewardedTheNextListStartsOver) {
  Prefs::SetString("SeenVideo", kA + "#" + kB);
  MakeManager(ToonsJson({kA, kB, kC}));
  ASSERT_EQ(m->toonslist, std::vector<std::string>{kC});
  OpenPlaying();
  ASSERT_TRUE(RunUntil([&] { return m->RewardIsReady_; }, 40.0));
  EXPECT_EQ(Prefs::GetString("SeenVideo"), kA + "#" + kB + "#" + kC);
  EXPECT_TRUE(m->toonslist.empty());
  m->GetData(*velmora::ParseResponseText(ToonsJson({kA, kB, kC})));
  EXPECT_EQ(m->toonslist, (std::vector<std::string>{kA, kB, kC}));
  EXPECT_EQ(Prefs::GetString("SeenVideo"), "");
}

// The bar grows by one step every 0.1 s while playback is confirmed, and 290 steps make the full
// MasterWidth. Dividing the width by Step_() therefore gives the number of ticks so far.
TEST_F(GiftCartoon, TheBarFillsIn290TicksOfPlaybackAndStopsWithinASecondOfItsEnd) {
  MakeManager();
  OpenPlaying();
  const double started = Time::time();
  float widest = 0;
  // Samples the width after every step, so an overshoot that is corrected later is still caught.
  // The 1e-9 absorbs rounding in the summed time, which could otherwise add a step.
  auto watch = [&](double seconds) {
    const double until = Time::time() + seconds;
    while (Time::time() < until - 1e-9) {
      Step();
      widest = std::max(widest, BarWidth());
    }
  };
  // Subtracts what has already passed since the start and stops 0.01 s after the tick at 10.0 s,
  // so the reading never falls on a tick.
  watch(10.0 - (Time::time() - started) + 0.01);
  // Ticks at 0.1 s, 0.2 s, ... 10.0 s; the first tick, at the start, came before the first confirmed second.
  EXPECT_NEAR(BarWidth() / Step_(), 100.0f, 0.01f);
  EXPECT_NEAR(bar->GetComponent<RectTransform>()->sizeDelta.y, 30.0f, 0);
  watch(18.9);  // 28.91 s: 289 ticks
  EXPECT_NEAR(BarWidth() / Step_(), 289.0f, 0.01f);
  ASSERT_TRUE(RunUntil([&] { return m->RewardIsReady_; }, 2.0));
  EXPECT_FLOAT_EQ(BarWidth(), m->MasterWidth) << "full after 290 ticks";
  // Room for thirty more ticks after the bar is full; the widest value must still not exceed the
  // full width.
  watch(3.0);
  EXPECT_LE(widest, m->MasterWidth);

  // Playback that stops: the bar stands still within a second.
  SetUp();
  MakeManager();
  OpenPlaying();
  RunFor(5.0);
  SetPlaying(false);
  const float atStop = BarWidth();
  RunFor(1.05);
  const float aSecondLater = BarWidth();
  RunFor(3.0);
  EXPECT_FLOAT_EQ(BarWidth(), aSecondLater);
  // In 1.05 s at most eleven ticks of 0.1 s can fall, which bounds how far the bar may run on
  // before the stop is noticed.
  EXPECT_LE(aSecondLater - atStop, 11 * Step_());
  EXPECT_FALSE(View()->isPlaying);
}

// Close works in two stages. Orientation, panels, bar and the visibility of the web view change at
// once; the object, its web view and the closed callback follow after 2 s. RWD__ExitBRW is counted
// only if the reward had not been reached.
TEST_F(GiftCartoon, ClosingRestoresTheScreenAndDestroysTheWebViewTwoSecondsLaterReportingAnEarlyExit) {
  struct Case {
    bool afterReward;
    int exitEvents;
  };
  for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
    SCOPED_TRACE(c.afterReward ? "after the reward" : "before the reward");
    SetUp();
    Screen::SetOrientation(ScreenOrientation::Portrait);
    MakeManager();
    OpenPlaying();
    if (c.afterReward) ASSERT_TRUE(RunUntil([&] { return m->RewardIsReady_; }, 40.0));
    else RunFor(5.0);
    // A Ref turns false once its object is destroyed, so it can be tested later where a plain
    // pointer would dangle.
    const Ref<GameObject> object(m->UniWebviewInstance.get());
    m->Close();
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_FALSE(giftPanel->activeSelf() || loader->activeSelf() || reward->activeSelf());
    EXPECT_FALSE(s.web->last()->visible());
    EXPECT_EQ(BarWidth(), 0.0f);
    // 1.9 s and then 0.2 s more put one look on either side of the 2 s limit.
    RunFor(1.9);
    EXPECT_TRUE(object) << "kept for 2 s";
    EXPECT_EQ(closedRaised, 0);
    RunFor(0.2);
    EXPECT_FALSE(object);
    EXPECT_EQ(s.web->released(), 1);
    EXPECT_EQ(Events("RWD__ExitBRW"), c.exitEvents);
    EXPECT_EQ(closedRaised, 1);
    const size_t scripts = s.web->scripts().size();
    RunFor(2.0);
    EXPECT_EQ(s.web->scripts().size(), scripts) << "the ticks ended with the object";
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
  }
}

// Distance is measured from the button's centre, and the limit is twice its width. The reward
// button pulses, so its size on screen changes while it can be touched.
TEST_F(GiftCartoon, ATouchEndingWithinTwoButtonWidthsCloses) {
  struct Case {
    const char* what;
    bool rewardButton;
    float widths;
    bool closes;
  };
  const std::vector<Case> cases = {
      {"exit button, 1.9 widths", false, 1.9f, true},
      {"exit button, 2.1 widths", false, 2.1f, false},
      {"pulsing reward button, 1.9 widths", true, 1.9f, true},
      {"pulsing reward button, 2.1 widths", true, 2.1f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    MakeManager();
    OpenPlaying();
    GameObject* button = c.rewardButton ? reward : exitButton;
    (c.rewardButton ? exitButton : reward)->SetActive(false);
    button->SetActive(true);
    if (c.rewardButton) button->transform().SetLocalScale({0.95f, 0.95f, 1});
    const Rect r = button->GetComponent<RectTransform>()->GetScreenRect();
    // The screen rectangle includes the scale, so dividing by it gives the unscaled width: 100
    // units at scale 0.95 measure 95, and 95 / 0.95 is 100 again.
    const float width = r.width / button->transform().localScale().x;
    // The factors 0.6 and 0.8 form a 3-4-5 triangle, so the touch lies exactly width * widths
    // away: for width 100 and 1.9 widths the offset is (114, 152), which is 190 long.
    TouchAt({r.center().x + width * c.widths * 0.6f, r.center().y + width * c.widths * 0.8f});
    EXPECT_EQ(!giftPanel->activeSelf(), c.closes);
    EXPECT_EQ(!s.web->last()->visible(), c.closes);
  }
}

// An error skips the two-second wait: the web view is released and the closed callback raised
// right away. The object that carried it stays behind, without a web view, until its scene goes.
TEST_F(GiftCartoon, APageErrorClosesTheCartoonAndReleasesTheWebViewButKeepsItsObject) {
  // Without a finish status the page sends no finished notice, so no script is ever started and
  // the error is the first thing reported.
  s.web->finishStatus = std::nullopt;
  MakeManager();
  m->showRewardVideo();
  Step();
  ASSERT_NE(s.web->last(), nullptr);
  s.web->last()->SendPageError(-2, "net::ERR_CONNECTION_REFUSED");
  Step();
  EXPECT_EQ(Events("RWD__RWError"), 1);
  EXPECT_FALSE(giftPanel->activeSelf() || loader->activeSelf());
  EXPECT_EQ(s.web->released(), 1);
  EXPECT_TRUE(s.web->views().empty());
  EXPECT_EQ(closedRaised, 1);
  const Ref<GameObject> object(m->UniWebviewInstance.get());
  ASSERT_TRUE(object);
  EXPECT_FALSE(View()->hasWebView());
  // The cartoon is already closed. A second Close must neither destroy the leftover object nor
  // start a delayed end for it.
  m->Close();
  RunFor(3.0);
  EXPECT_TRUE(object) << "Close leaves an object without its web view alone";
  EXPECT_TRUE(s.web->scripts().empty());
  SceneManager::LoadScene("home");
  Step();
  EXPECT_FALSE(object) << "a scene change removes it";
}

// The first view is due to go 2 s after its Close, when the second one is already open. The
// delayed end has to act on the view it was started for; acting on the current one would release
// the new view, hide the panel and turn the screen back.
TEST_F(GiftCartoon, AWebViewClosedJustBeforeANewOneOpensLeavesTheNewOneAlone) {
  MakeManager(ToonsJson({kA, kB}));
  OpenPlaying();
  m->Close();
  RunFor(0.5);
  m->showRewardVideo();
  ASSERT_TRUE(RunUntil([&] { return s.web->created() == 2; }, 1.0));
  RunFor(2.0);  // the first view goes meanwhile
  EXPECT_EQ(s.web->released(), 1);
  EXPECT_TRUE(giftPanel->activeSelf());
  EXPECT_TRUE(s.web->last()->visible());
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(Events("RWD__ExitBRW"), 1);
}

// The closed callback comes at once, the turn 0.1 s later; the looks at 0.08 s and 0.12 s enclose
// that moment. DisableAutoRotate suppresses only the turn, not the callback.
TEST_F(GiftCartoon, IsClosedTurnsTheScreenBackAfterATenthOfASecondUnlessAutoRotateIsOff) {
  for (bool disable : {false, true}) {
    SetUp();
    Screen::SetOrientation(ScreenOrientation::Portrait);
    MakeManager();
    m->DisableAutoRotate = disable;
    // Turned after MakeManager, so the remembered orientation is still Portrait and a turn back
    // can be observed.
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    m->IsClosed();
    EXPECT_EQ(closedRaised, 1);
    RunFor(0.08);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    RunFor(0.04);
    EXPECT_EQ(Screen::orientation(), disable ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
  }
}

// TvClick passes the chosen address on through ValuesPasser and records the scene it came from
// before loading the hub. A click inside the hub must not record the hub itself, or the way back
// would lead nowhere else.
TEST_F(GiftCartoon, TheTvLeadsIntoTheHubAndTheHubFindsTheReturnScene) {
  MakeManager();
  velmora::ValuesPasser::TvUrl = "http://toons.test/play?id=168";
  m->TvClick();
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "VelmoraScene");
  EXPECT_EQ(velmora::ValuesPasser::instanceUrl.get(), "http://toons.test/play?id=168");
  EXPECT_EQ(Events("MiniTv_clicked"), 1);
  EXPECT_EQ(UniwebviewManager::LastSceneIndex(), 1);
  m->TvClick();  // from the hub itself: the return scene stays
  Step();
  EXPECT_EQ(UniwebviewManager::LastSceneIndex(), 1);
  // The static setter writes through to the field of the living service.
  UniwebviewManager::SetLastSceneIndex(0);
  EXPECT_EQ(m->lastSceneIndex, 0);

  const Ref<GameObject> copy(GameObject::Create("Cartoons copy"));
  // A second service gives way while it is being added: its whole object is destroyed without a
  // further step, and the static instance still points to the first.
  copy->AddComponent<UniwebviewManager>();
  EXPECT_FALSE(copy);
  EXPECT_EQ(UniwebviewManager::instance.get().get(), m);
}

// Uses the bare harness instead of the fixture, so no service exists. The static calls must cope
// with that: reading yields 0 and the 4 is dropped, not kept for a later service.
TEST(GiftCartoonWithoutService, TheReturnSceneReadsZero) {
  testing_support::EngineHarness h;
  EXPECT_EQ(UniwebviewManager::LastSceneIndex(), 0);
  UniwebviewManager::SetLastSceneIndex(4);  // no service: nothing to set
  EXPECT_EQ(UniwebviewManager::LastSceneIndex(), 0);
}

}  // namespace
