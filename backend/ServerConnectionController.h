#pragma once
// The backend client: one scene component whose operations each begin one request routine and return at
// once. The routine sends one HTTP request, turns its outcome into a ServerResponse and calls back on the
// main thread in a later frame, exactly once (twice when it falls back to the fixed backend host).
//
// Every operation calls back, whatever happens: a request that cannot be sent (the controller's object is
// inactive or destroyed, no HTTP transport is installed, the request cannot be made) or that is ended with
// its controller while it waits gets its failure envelope in a later frame, with a warning (see
// PendingReply). Such a callback may run after the controller is gone. A disabled controller still serves
// requests: the engine ends routines only when their object is deactivated or destroyed.
#include <boost/json/fwd.hpp>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "appstate/ServerResponse.h"
#include "appstate/User.h"
#include "backend/BackendDefaults.h"
#include "backend/PendingReply.h"
#include "backend/RequestPlan.h"
#include "engine/core/AppStatic.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace velmora {

class ServerConnectionController : public engine::Component {
 public:
  // Set in Awake, so it is empty before a controller has woken.
  static engine::AppStatic<engine::Ref<ServerConnectionController>> Instance;

  // What the client reads of the menu above it: the chosen hub host (`HostUrl`) and the menu's app version.
  // Linked with the other subsystems (app/SubsystemLinks.cpp); unset, the host reads as empty text and the
  // version as backend_defaults::kMenuAppVersion.
  struct MenuLink {
    std::function<std::string()> hubHost;
    std::function<int32_t()> appVersion;
  };
  static engine::AppStatic<MenuLink> menu;

  // --- Settings ---
  std::string baseAddress{backend_defaults::kMobileNumberService};
  // The route settings start out empty. Those used with baseAddress are joined to it with no
  // separator, so one of the two must supply the slash. A route left empty sends its request to
  // baseAddress itself.
  std::string appUserRoute;
  std::string LevelStarRoute;
  std::string categoryGamesRoute;
  std::string finishActivityRoute;
  std::string authenticateRoute;
  std::string loginRoute;
  std::string registerRoute;
  std::string verificationCodeRoute;
  std::string getBaseDataRoute;
  std::string userDetailsRoute;
  // The Tessaly routes, this one and those for planning items, opinions, students and chat
  // messages, are read at the call and share one kind of plan: a POST with the access token and no
  // timeout.
  std::string setTessalyMobileNumberRoute;
  std::string backupDataRoute;
  std::string sendPlanningItemRoute;
  std::string getTessalyOpponionRoute;
  std::string getStudentsRoute;
  std::string sendTessalyOpinionRoute;
  std::string getLastChatMessagesRoute;
  bool shouldShowLog = false;  // forced off in Start
  // Host roles fixed in the client, kept as settings.
  std::string fixedBackendHost{backend_defaults::kFixedBackendHost};
  std::string legacyHost{backend_defaults::kLegacyHost};
  // Followed directly by paths such as "/ads_v2/0/", so it should not end in a slash.
  std::string adsHost{backend_defaults::kAdsHost};

  // The class-wide form of the shared unescape step, for callers outside the client; none in this app yet.
  static std::string DecodeEncodedNonAsciiCharacters(std::string_view value);
  // Asks HubHostSource at each call, so a newly chosen host applies from the next operation on.
  // While the source is unset, addresses built from it have no host part.
  static std::string HubHost();

  // --- Account ---
  // No screen of this app calls these; they are the base client's interface, for its account screens.
  void CreateUser(User user, ResponseCallback responseCallback);
  void GetAppUser(ResponseCallback responseCallback);
  void GetAppUserWithMail(std::string email, std::string pass, ResponseCallback responseCallback);
  void setUserGender(std::string appID, std::string userID, int32_t gender_id, ResponseCallback responseCallback);
  void setUserMail(std::string appID, std::string userID, std::string mail, ResponseCallback responseCallback);
  void setRecoverUser(std::string appID, std::string userID, std::string Recover_user_id,
                      ResponseCallback responseCallback);
  void updateUserLevel(std::string appID, std::string userID, int32_t level, ResponseCallback responseCallback);
  void updateUserStar(std::string appID, std::string userID, int32_t totalstar, ResponseCallback responseCallback);
  void Authenticate(std::string mobileNumber, ResponseCallback responseCallback);
  void Login(std::string mobileNumber, std::string role, ResponseCallback responseCallback);
  void Register(std::string name, std::string lastName, std::string mobileNumber, std::string gender,
                std::string grade, std::string role, ResponseCallback responseCallback);
  void CheckVerificationCode(std::string mobileNumber, std::string verificationCode, std::string role,
                             ResponseCallback responseCallback);
  void GetUserDetails(std::string mobileNumber, ResponseCallback responseCallback);

  // --- Catalogue ---
  void GetJsonDataVersion(std::string appid, ResponseCallback responseCallback);
  void GetJsonData(std::string appid, ResponseCallback responseCallback);
  // GetJsonData's request with every rule of it (URL, time-out, failure rules, no-data answer, log lines,
  // warnings under its name), except that a completed answer carries its body in DataText instead of a
  // parsed DataJson: for the menu's download, which unescapes and reads the text on a worker.
  void GetJsonDataText(std::string appid, ResponseCallback responseCallback);
  void GetJsonPrefData(TextCallback responseCallback);
  void GetAppCategory(std::string appid, ResponseCallback responseCallback);
  // The seven below have no caller in this app; for a browser that asks the backend per category or id.
  void GetAppCategoryAnimation(std::string appid, int32_t categoryid, ResponseCallback responseCallback);
  void GetAnimationChapter(int32_t id, ResponseCallback responseCallback);
  void GetCategoryGames(std::string gradeName, std::string categoryName, ResponseCallback responseCallback);
  void GetAppLevelStar(ResponseCallback responseCallback);
  void GetBaseData(std::string uniqueID, ResponseCallback responseCallback);
  void GetAnimUrl(int32_t id, ResponseCallback responseCallback);
  void GetPing(std::string url, ResponseCallback responseCallback);

  // --- Activity results ---
  // No screen of this app calls these; for the base client's games that report finished activities.
  void UserFinishActivity(std::string appID, std::string userID, std::string gameID, int32_t gainedStars,
                          int32_t lvl, int32_t grade, int32_t category, ResponseCallback responseCallback);
  void UserUnSentActivity(std::string appID, std::string userID, std::string ActivityResultsStr,
                          ResponseCallback responseCallback);
  void SendPreviousFinishedActivities(std::string appID, std::string userID, const boost::json::array& resultsJArr,
                                      ResponseCallback responseCallback);
  void BackupData(std::string mobileNumber, const boost::json::object& data, ResponseCallback responseCallback);

  // --- Ads, cartoon statistics, Tessaly ---
  void GetAdsJson_v2(ResponseCallback responseCallback);
  // The show and click events write no failure line, so a failed one is visible only through the
  // callback.
  void AdsShowEvent(int32_t id, std::string icon, ResponseCallback responseCallback);
  void AdsClickEvent(int32_t id, std::string icon, ResponseCallback responseCallback);
  // The nine below have no caller in this app: cartoon statistics and the Tessaly mobile-number screens.
  void SetAnimationClick(int32_t id, ResponseCallback responseCallback);
  void SetAnimationView(std::string animation_url, ResponseCallback responseCallback);
  void SetAnimationViewExit(ResponseCallback responseCallback);
  // Success means here that the service answered, even with an error status; what it said is in
  // Message. The same holds for the Tessaly operations below.
  void SetTessalyMobileNumber(std::string studentMobileNumber, std::string tessalyMobileNumber,
                              ResponseCallback responseCallback);
  // The object is serialized before the call returns, so the caller may change or destroy it right
  // away.
  void SendPlanningItem(std::string mobileNumber, const boost::json::object& planningItemJObj,
                        ResponseCallback responseCallback);
  // Delivers Message and DataJson together when the answer has both; the other Tessaly operations
  // drop the data when there is a message.
  void GetTessalyOpponion(std::string mobileNumber, std::string planningItemID, ResponseCallback responseCallback);
  void GetStudents(std::string mobileNumber, ResponseCallback responseCallback);
  // The curriculum object, too, is needed only for the length of the call.
  void SendTessalyOpinion(std::string tessalyMobileNumber, std::string studentMobileNumber,
                          std::string planningItemID, const boost::json::object& curriculumJObj,
                          std::string opinionNotesDescription, ResponseCallback responseCallback);
  void GetLastChatMessages(std::string chatter1MobileNumber, std::string chatter2MobileNumber, std::string role,
                           ResponseCallback responseCallback);

  // --- Unstarted routines: the same operations, to begin on this controller with StartRoutine ---
  engine::Routine GetJsonPrefDataRoutine(TextCallback responseCallback);
  // Any operation, by its name (for log lines), with its plan builder and the route (or URL) it is built
  // with. The plan is built here; a builder that throws makes the operation fail in a later frame.
  engine::Routine RequestRoutine(std::string_view operation, PlanBuilder build, std::string route,
                                 ResponseCallback responseCallback);

 protected:
  // Replaces an earlier Instance without a check, so the controller that woke last is the one in
  // use.
  void Awake() override;
  // Turns logging off whatever value the setting had.
  void Start() override;

 private:
  using Reply = PendingReply<ServerResponse>;
  void Begin(std::string_view operation, PlanBuilder build, std::string route, ResponseCallback responseCallback);
  engine::Routine Run(RequestPlan plan, PlanBuilder build, std::string route, Reply reply);
  engine::Routine ReadGameDataCache(PendingReply<std::string> reply);
  void ApplyFailure(const RequestPlan& plan, const PlanBuilder& build, const std::string& route, int status,
                    const std::string& error, const Reply& reply, ServerResponse& response);
  // Fills the envelope; returns the completion log line (before redaction) when one is due, else empty.
  std::string ApplyCompletion(const RequestPlan& plan, std::string body, ServerResponse& response) const;
  bool RouteIsOnFixedBackendHost(std::string_view route) const;
};

}  // namespace velmora
