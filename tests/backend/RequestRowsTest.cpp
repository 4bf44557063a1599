// Every operation's request: method, URL, form fields in order, token header and time-out.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <functional>

#include "tests/backend/BackendFixture.h"

namespace {

using backend_test::BackendTest;
using engine::FormField;
using engine::HttpMethod;
using velmora::ServerConnectionController;
using Op = std::function<void(ServerConnectionController&, velmora::ResponseCallback)>;

// One expected request together with the call that must produce it. Rows() builds the table; the
// first test runs every row against the same controller, then compares the request that `net`
// recorded with the other fields. The arguments inside `call` and the expected values depend on
// each other, so change them together.
struct Row {
  const char* name;
  // Takes the controller and the callback as parameters, so the table can be built without either
  // and the test can hand in a new callback for each row.
  Op call;
  HttpMethod method;
  // Compared as a whole string, so escaping counts too: the icon name "new icon/../x.png" must
  // appear as new%20icon%2F..%2Fx.png, which keeps its slashes from splitting the path.
  std::string url;
  // Compared as a vector, so the order and number of fields matter as well as their values. The
  // Get rows leave it empty.
  std::vector<FormField> form;
  // True expects exactly one header, x-access-token; false expects no headers at all.
  bool token;
  // Compared exactly with timeoutSeconds. GetPing has 15; the other rows have 30 or 0, so a
  // request that gains or loses its time-out fails its row.
  int timeout;
};

// Two C strings cannot be joined with +, so the base address becomes a std::string first:
// S(kMobile, "/auth") is the text of kMobile followed by /auth.
std::string S(const char* a, const std::string& b) { return std::string(a) + b; }

// The lambdas run after this function has returned, so those that need `user`, `results` or `item`
// capture a copy; a reference would dangle by then.
std::vector<Row> Rows() {
  using namespace backend_test;
  // Expected percent-encoded in the SendPreviousFinishedActivities row: [{"game_id":5,"star":2}]
  // becomes %5B%7B%22game_id%22%3A5 and so on. The other JSON values in the table are expected as
  // plain text.
  boost::json::array results;
  results.emplace_back(boost::json::object{{"game_id", 5}, {"star", 2}});
  // Shared by three rows, which expect the text {"title":"a b","n":1}. A JSON object of this
  // library keeps the order of insertion, so swapping the members here changes the expected text.
  const boost::json::object item{{"title", "a b"}, {"n", 1}};
  velmora::User user;
  user.UserID = "u1";
  user.GoogleID = "g1";
  user.Username = "kid";
  // Mail and Pass are filled in on purpose: the CreateUser row expects both fields to be sent
  // empty, which would prove nothing if they were empty here.
  user.Mail = "kid@mail.test";
  user.Pass = "hunter2";
  // A std::string, so that it can be joined with the literals around it in the URLs below.
  const std::string dev = kDevice;
  // Some rows rest on shared values as the fixture leaves them: GetAppUser's URL ends in an empty
  // segment, GetCategoryGames ends in False, and SetAnimationView sends ver 45 and anim_id 0. The
  // second test changes those values and expects other text in the same places.
  return {
      // Account
      {"CreateUser", [user](auto& c, auto cb) { c.CreateUser(user, cb); }, HttpMethod::Post,
       S(kLegacy, "/api/app/user/create"),
       {{"app_id", "app7"}, {"device_id", dev}, {"user_id", "u1"}, {"google_id", "g1"}, {"username", "kid"},
        {"mail", ""}, {"pass", ""}},
       false, 30},
      {"GetAppUser", [](auto& c, auto cb) { c.GetAppUser(cb); }, HttpMethod::Get,
       S(kLegacy, "/app/user/app7/" + dev + "/"), {}, false, 30},
      {"GetAppUserWithMail", [](auto& c, auto cb) { c.GetAppUserWithMail("a@b.c", "pw", cb); }, HttpMethod::Post,
       S(kFixed, "/api/app/user/getbyemail"), {{"app_id", "app7"}, {"email", "a@b.c"}, {"pass", "pw"}}, false, 0},
      {"setUserGender", [](auto& c, auto cb) { c.setUserGender("a1", "u1", 2, cb); }, HttpMethod::Post,
       S(kLegacy, "/api/app/user/setgender"), {{"app_id", "a1"}, {"user_id", "u1"}, {"gender_id", "2"}}, false, 30},
      {"setUserMail", [](auto& c, auto cb) { c.setUserMail("a1", "u1", "m@x", cb); }, HttpMethod::Post,
       S(kFixed, "/api/app/user/setusermail"), {{"app_id", "a1"}, {"user_id", "u1"}, {"mail", "m@x"}}, false, 0},
      {"setRecoverUser", [](auto& c, auto cb) { c.setRecoverUser("a1", "u1", "r9", cb); }, HttpMethod::Post,
       S(kFixed, "/api/app/user/recover"), {{"app_id", "a1"}, {"user_id", "u1"}, {"Recover_user_id", "r9"}}, false,
       0},
      {"updateUserLevel", [](auto& c, auto cb) { c.updateUserLevel("a1", "u1", 4, cb); }, HttpMethod::Post,
       S(kFixed, "/api/app/user/updatelvl"), {{"app_id", "a1"}, {"user_id", "u1"}, {"user_lvl", "4"}}, false, 0},
      {"updateUserStar", [](auto& c, auto cb) { c.updateUserStar("a1", "u1", -3, cb); }, HttpMethod::Post,
       S(kFixed, "/api/app/user/updatestar"), {{"app_id", "a1"}, {"user_id", "u1"}, {"total_star", "-3"}}, false,
       0},
      {"Authenticate", [](auto& c, auto cb) { c.Authenticate("0912", cb); }, HttpMethod::Post, S(kMobile, "/auth"),
       {{"mobile_number", "0912"}}, false, 0},
      {"Login", [](auto& c, auto cb) { c.Login("0912", "student", cb); }, HttpMethod::Post, S(kMobile, "/login"),
       {{"mobile_number", "0912"}, {"role", "student"}}, false, 0},
      {"Register", [](auto& c, auto cb) { c.Register("Sara", "Niki", "0912", "f", "3", "student", cb); },
       HttpMethod::Post, S(kMobile, "/register"),
       {{"name", "Sara"}, {"last_name", "Niki"}, {"mobile_number", "0912"}, {"gender", "f"}, {"grade", "3"},
        {"role", "student"}},
       false, 0},
      {"CheckVerificationCode", [](auto& c, auto cb) { c.CheckVerificationCode("0912", "5555", "student", cb); },
       HttpMethod::Post, S(kMobile, "/verify"),
       {{"mobile_number", "0912"}, {"verification_code", "5555"}, {"role", "student"}}, false, 0},
      {"GetUserDetails", [](auto& c, auto cb) { c.GetUserDetails("0912", cb); }, HttpMethod::Post,
       S(kMobile, "/details"), {{"mobile_number", "0912"}}, true, 0},
      // Catalogue
      {"GetJsonDataVersion", [](auto& c, auto cb) { c.GetJsonDataVersion("app7", cb); }, HttpMethod::Get,
       S(kHub, "/storage/json_v2/json_ver/app7.txt"), {}, false, 30},
      {"GetJsonData", [](auto& c, auto cb) { c.GetJsonData("app7", cb); }, HttpMethod::Get,
       S(kHub, "/storage/json_v2/json_data/app7.txt"), {}, false, 30},
      {"GetJsonDataText", [](auto& c, auto cb) { c.GetJsonDataText("app7", cb); }, HttpMethod::Get,
       S(kHub, "/storage/json_v2/json_data/app7.txt"), {}, false, 30},
      {"GetAppCategory", [](auto& c, auto cb) { c.GetAppCategory("app7", cb); }, HttpMethod::Get,
       S(kHub, "/app/animation/category/app7"), {}, false, 30},
      {"GetAppCategoryAnimation", [](auto& c, auto cb) { c.GetAppCategoryAnimation("app7", 12, cb); },
       HttpMethod::Get, S(kHub, "/app/animation/category/app7/12"), {}, false, 30},
      {"GetAnimationChapter", [](auto& c, auto cb) { c.GetAnimationChapter(31, cb); }, HttpMethod::Get,
       S(kHub, "/animation/chapter/31"), {}, false, 30},
      {"GetCategoryGames", [](auto& c, auto cb) { c.GetCategoryGames("3", "math", cb); }, HttpMethod::Get,
       S(kLegacy, "/app/games/app7/3/math/False"), {}, false, 30},
      {"GetAppLevelStar", [](auto& c, auto cb) { c.GetAppLevelStar(cb); }, HttpMethod::Get,
       S(kLegacy, "/app/lvlstars/app7"), {}, false, 30},
      {"GetBaseData", [](auto& c, auto cb) { c.GetBaseData("uq1", cb); }, HttpMethod::Post, S(kMobile, "/base"),
       {{"unique_id", "uq1"}}, true, 0},
      {"GetAnimUrl", [](auto& c, auto cb) { c.GetAnimUrl(8, cb); }, HttpMethod::Get,
       S(kHub, "/manage/animation_app/get/8"), {}, false, 30},
      {"GetPing", [](auto& c, auto cb) { c.GetPing("http://probe.test/x?y=1", cb); }, HttpMethod::Get,
       "http://probe.test/x?y=1", {}, false, 15},
      // Activity results
      {"UserFinishActivity", [](auto& c, auto cb) { c.UserFinishActivity("a1", "u1", "12", 3, 1, 2, 4, cb); },
       HttpMethod::Post, S(kFixed, "/api/app/activity"),
       {{"app_id", "a1"},
        {"user_id", "u1"},
        {"results", R"([{"game_id":"12","star":3,"lvl":1,"Grade":2,"Category":4}])"}},
       false, 30},
      {"UserUnSentActivity", [](auto& c, auto cb) { c.UserUnSentActivity("a1", "u1", "[{\"x\":1}]", cb); },
       HttpMethod::Post, S(kFixed, "/api/app/activity"),
       {{"app_id", "a1"}, {"user_id", "u1"}, {"results", "[{\"x\":1}]"}}, false, 0},
      {"SendPreviousFinishedActivities",
       [results](auto& c, auto cb) { c.SendPreviousFinishedActivities("a1", "u1", results, cb); }, HttpMethod::Post,
       S(kFixed, "/api/app/activities"),
       {{"app_id", "a1"}, {"user_id", "u1"}, {"results", "%5B%7B%22game_id%22%3A5%2C%22star%22%3A2%7D%5D"}}, false,
       0},
      {"BackupData", [item](auto& c, auto cb) { c.BackupData("0912", item, cb); }, HttpMethod::Post,
       S(kMobile, "/backup"), {{"mobile_number", "0912"}, {"data", R"({"title":"a b","n":1})"}}, true, 0},
      // Ads and cartoon statistics
      {"GetAdsJson_v2", [](auto& c, auto cb) { c.GetAdsJson_v2(cb); }, HttpMethod::Get,
       S(kAds, "/ads_v2/0/com.storybook.test"), {}, false, 30},
      {"AdsShowEvent", [](auto& c, auto cb) { c.AdsShowEvent(7, "a.png", cb); }, HttpMethod::Get,
       S(kAds, "/ads/showevent/7/a.png/com.storybook.test"), {}, false, 0},
      {"AdsClickEvent", [](auto& c, auto cb) { c.AdsClickEvent(7, "a.png", cb); }, HttpMethod::Get,
       S(kAds, "/ads/clickevent/7/a.png/com.storybook.test"), {}, false, 0},
      {"AdsClickEvent with an icon name from outside",
       [](auto& c, auto cb) { c.AdsClickEvent(7, "new icon/../x.png", cb); }, HttpMethod::Get,
       S(kAds, "/ads/clickevent/7/new%20icon%2F..%2Fx.png/com.storybook.test"), {}, false, 0},
      {"SetAnimationClick", [](auto& c, auto cb) { c.SetAnimationClick(9, cb); }, HttpMethod::Get,
       S(kHub, "/animationclick/app7/9/" + dev), {}, false, 0},
      {"SetAnimationView", [](auto& c, auto cb) { c.SetAnimationView("http://toon.test/p?a=1", cb); },
       HttpMethod::Post, S(kHub, "/api/animationview"),
       {{"app_id", "app7"}, {"device_id", dev}, {"url", "http://toon.test/p?a=1"}, {"ver", "45"}, {"anim_id", "0"}},
       false, 0},
      {"SetAnimationViewExit", [](auto& c, auto cb) { c.SetAnimationViewExit(cb); }, HttpMethod::Post,
       S(kFixed, "/api/view_plus_min_exit"), {{"app_id", "app7"}, {"device_id", dev}}, false, 0},
      // Tessaly
      {"SetTessalyMobileNumber", [](auto& c, auto cb) { c.SetTessalyMobileNumber("0911", "0922", cb); },
       HttpMethod::Post, S(kMobile, "/tessaly/set"),
       {{"student_mobile_number", "0911"}, {"tessaly_mobile_number", "0922"}}, true, 0},
      {"SendPlanningItem", [item](auto& c, auto cb) { c.SendPlanningItem("0911", item, cb); }, HttpMethod::Post,
       S(kMobile, "/planning/send"), {{"mobile_number", "0911"}, {"planning_item", R"({"title":"a b","n":1})"}},
       true, 0},
      {"GetTessalyOpponion", [](auto& c, auto cb) { c.GetTessalyOpponion("0911", "p3", cb); }, HttpMethod::Post,
       S(kMobile, "/opinion/get"), {{"mobile_number", "0911"}, {"planning_item_id", "p3"}}, true, 0},
      {"GetStudents", [](auto& c, auto cb) { c.GetStudents("0922", cb); }, HttpMethod::Post, S(kMobile, "/students"),
       {{"mobile_number", "0922"}}, true, 0},
      {"SendTessalyOpinion",
       [item](auto& c, auto cb) { c.SendTessalyOpinion("0922", "0911", "p3", item, "well done", cb); },
       HttpMethod::Post, S(kMobile, "/opinion/send"),
       {{"tessaly_mobile_number", "0922"},
        {"student_mobile_number", "0911"},
        {"planning_item_id", "p3"},
        {"curriculum", R"({"title":"a b","n":1})"},
        {"opinion_notes_description", "well done"}},
       true, 0},
      {"GetLastChatMessages", [](auto& c, auto cb) { c.GetLastChatMessages("0911", "0922", "student", cb); },
       HttpMethod::Post, S(kMobile, "/chat/last"),
       {{"chatter1_mobile_number", "0911"}, {"chatter2_mobile_number", "0922"}, {"role", "student"}}, true, 0},
  };
}

// All rows share one controller and one recording net, so the checks are relative to the state
// before the call, and the frames at the end let a row's callback arrive before the next row
// starts.
TEST_F(BackendTest, EveryOperationSendsItsRequestBeforeReturningAndCallsBackLater) {
  for (const Row& row : Rows()) {
    // The expectations below are the same lines for every row, so a failure could not be told
    // apart without the row's name.
    SCOPED_TRACE(row.name);
    // New for each row, so the count at the end of the loop covers this row's callbacks alone.
    backend_test::Responses responses;
    // Taken before the call because `net` also served the earlier rows; the check is for growth by
    // one, not for a fixed number.
    const size_t before = net->requests().size();
    row.call(*controller, responses.Callback());
    // Fatal, because with no new request LastRequest() would give an earlier row's and the checks
    // below would compare the wrong one. It ends the whole test, so later rows do not run.
    ASSERT_EQ(net->requests().size(), before + 1);
    // No frame has run yet, so a callback here would mean that the caller was re-entered before
    // the operation returned.
    EXPECT_TRUE(responses.received.empty()) << "called back inside the call";

    const engine::HttpRequest& r = LastRequest();
    EXPECT_EQ(r.method, row.method);
    EXPECT_EQ(r.url, row.url);
    EXPECT_EQ(r.form, row.form);
    EXPECT_EQ(r.timeoutSeconds, row.timeout);
    const std::vector<engine::HttpHeader> token{{"x-access-token", backend_test::kToken}};
    // The whole list is compared, so an unexpected extra header fails the row just as a missing
    // token does. Both branches must have the same type, hence the spelled-out empty vector.
    EXPECT_EQ(r.headers, row.token ? token : std::vector<engine::HttpHeader>{});

    StepFrames(2);  // unanswered URLs fail in the next frame
    // Exactly one: zero would be a lost answer, two an answer reported twice. The failed request
    // counts as an answer here.
    EXPECT_EQ(responses.received.size(), 1u);
  }
}

// The controller already exists when these values change, so one that had copied them at
// construction would send the old ones and fail.
TEST_F(BackendTest, SharedValuesAreReadWhenTheRequestIsBuilt) {
  // Fills the last path segment, which is empty in the GetAppUser row.
  engine::Prefs::SetString(velmora::prefs_keys::kUserId, "stored9");
  // Turns the last segment of the games URL from False to True; the capital letter is part of the
  // expected text.
  values->user.CheatMode = true;
  velmora::ValuesPasser::LastAnimClick = 14;
  // The version comes from a function, so it is asked for when the request is built: the form then
  // carries 52 instead of 45.
  ServerConnectionController::menu->appVersion = [] { return 52; };
  backend_test::Responses responses;

  // Each request is checked straight after its call, since the next call makes another one the
  // last. No frames are stepped: the answers do not matter here.
  controller->GetAppUser(responses.Callback());
  EXPECT_EQ(LastRequest().url, std::string(backend_test::kLegacy) + "/app/user/app7/dev42/stored9");
  controller->GetCategoryGames("3", "math", responses.Callback());
  EXPECT_EQ(LastRequest().url, std::string(backend_test::kLegacy) + "/app/games/app7/3/math/True");
  controller->SetAnimationView("u", responses.Callback());
  // The indexes follow the field order of the SetAnimationView row: app_id 0, device_id 1, url 2,
  // ver 3, anim_id 4.
  EXPECT_EQ(LastRequest().form[3], FormField("ver", "52"));
  EXPECT_EQ(LastRequest().form[4], FormField("anim_id", "14"));
}

}  // namespace
