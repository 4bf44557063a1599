// Promoted-apps list and events, cartoon statistics, and the Tessaly mobile-number operations.
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "appstate/ValuesPasser.h"
#include "backend/EndpointPlans.h"
#include "backend/ServerConnectionController.h"
#include "backend/SharedValues.h"
#include "engine/http/UrlEncode.h"
#include "engine/json/Json.h"

namespace velmora {
namespace {
using namespace plans;
namespace sv = shared_values;
// With this check an HTTP error status goes to the operation's failure rule, and its body is not
// read.
constexpr auto kHttp = OutcomeCheck::Http;

// Clears the flag that ApplyFailure tests, so a failure of this operation writes no line even
// while shouldShowLog is on. The failure rule and the callback are unaffected.
RequestPlan Quiet(RequestPlan p) {
  p.logFailure = false;
  return p;
}

// A Tessaly operation: token-bearing POST to the mobile-number service.
RequestPlan TessalyPlan(std::string url, std::vector<engine::FormField> form, CompletionRule completion) {
  // The Connection check lets an error status through to the completion rule, so a message in the
  // body of, say, a 400 answer reaches the caller as Message, with Success true. The Plain rule is
  // left for requests that got no answer.
  RequestPlan p =
      WithLog(Post(std::move(url), std::move(form), OutcomeCheck::Connection, 0, completion, FailureRule::Plain),
              "Get Authenticate Data: ");
  // Makes RequestRoutine add the access token header, with the token it reads when it runs.
  p.tokenBearing = true;
  return p;
}

int32_t MenuAppVersion() {
  const auto& version = ServerConnectionController::menu->appVersion;
  return version ? version() : backend_defaults::kMenuAppVersion;
}
}  // namespace

void ServerConnectionController::GetAdsJson_v2(ResponseCallback responseCallback) {
  Begin("GetAdsJson_v2",
      [](const std::string& url) {
        return Quiet(WithNoDataSuccess(
            Get(url, kHttp, 30, CompletionRule::WholeDocument, FailureRule::NoDataAnswer), true));
      },
      adsHost + "/ads_v2/0/" + sv::PackageId(), std::move(responseCallback));
}

// The icon name comes from the server's list, so it is encoded as a path segment.
void ServerConnectionController::AdsShowEvent(int32_t id, std::string icon, ResponseCallback responseCallback) {
  Begin("AdsShowEvent",
        [](const std::string& url) {
          return Quiet(Get(url, kHttp, 0, CompletionRule::WholeDocument, FailureRule::Plain));
        },
        adsHost + "/ads/showevent/" + std::to_string(id) + "/" + engine::EncodePathSegment(icon) + "/" +
            sv::PackageId(),
        std::move(responseCallback));
}

void ServerConnectionController::AdsClickEvent(int32_t id, std::string icon, ResponseCallback responseCallback) {
  Begin("AdsClickEvent",
        [](const std::string& url) {
          return Quiet(Get(url, kHttp, 0, CompletionRule::WholeDocument, FailureRule::Plain));
        },
        adsHost + "/ads/clickevent/" + std::to_string(id) + "/" + engine::EncodePathSegment(icon) + "/" +
            sv::PackageId(),
        std::move(responseCallback));
}

void ServerConnectionController::SetAnimationClick(int32_t id, ResponseCallback responseCallback) {
  Begin("SetAnimationClick",
        [](const std::string& url) {
          return Get(url, kHttp, 0, CompletionRule::NoReading, FailureRule::NoReading);
        },
        HubHost() + "/animationclick/" + sv::AppId() + "/" + std::to_string(id) + "/" + sv::DeviceId(),
        std::move(responseCallback));
}

void ServerConnectionController::SetAnimationView(std::string animation_url, ResponseCallback responseCallback) {
  Begin("SetAnimationView",
      [animation_url](const std::string& url) {
        return Quiet(Post(url,
                          {{"app_id", sv::AppId()},
                           {"device_id", sv::DeviceId()},
                           {"url", animation_url},
                           {"ver", MenuAppVersion()},
                           {"anim_id", static_cast<int32_t>(ValuesPasser::LastAnimClick)}},
                          kHttp, 0, CompletionRule::NoReading, FailureRule::NoReading));
      },
      HubHost() + "/api/animationview", std::move(responseCallback));
}

void ServerConnectionController::SetAnimationViewExit(ResponseCallback responseCallback) {
  Begin("SetAnimationViewExit",
      [](const std::string& url) {
        return Quiet(Post(url, {{"app_id", sv::AppId()}, {"device_id", sv::DeviceId()}}, kHttp, 0,
                          CompletionRule::NoReading, FailureRule::NoReading));
      },
      fixedBackendHost + "/api/view_plus_min_exit", std::move(responseCallback));
}

void ServerConnectionController::SetTessalyMobileNumber(std::string studentMobileNumber,
                                                        std::string tessalyMobileNumber,
                                                        ResponseCallback responseCallback) {
  Begin("SetTessalyMobileNumber",
      [studentMobileNumber, tessalyMobileNumber](const std::string& url) {
        return TessalyPlan(
            url, {{"student_mobile_number", studentMobileNumber}, {"tessaly_mobile_number", tessalyMobileNumber}},
            CompletionRule::MessageOrData);
      },
      baseAddress + setTessalyMobileNumberRoute, std::move(responseCallback));
}

void ServerConnectionController::SendPlanningItem(std::string mobileNumber, const boost::json::object& planningItemJObj,
                                                  ResponseCallback responseCallback) {
  std::string item = engine::json::Serialize(boost::json::value(planningItemJObj));
  Begin("SendPlanningItem",
      [mobileNumber, item](const std::string& url) {
        return TessalyPlan(url, {{"mobile_number", mobileNumber}, {"planning_item", item}},
                           CompletionRule::MessageOrData);
      },
      baseAddress + sendPlanningItemRoute, std::move(responseCallback));
}

void ServerConnectionController::GetTessalyOpponion(std::string mobileNumber, std::string planningItemID,
                                                    ResponseCallback responseCallback) {
  Begin("GetTessalyOpponion",
      [mobileNumber, planningItemID](const std::string& url) {
        return TessalyPlan(url, {{"mobile_number", mobileNumber}, {"planning_item_id", planningItemID}},
                           CompletionRule::MessageAndData);
      },
      baseAddress + getTessalyOpponionRoute, std::move(responseCallback));
}

void ServerConnectionController::GetStudents(std::string mobileNumber, ResponseCallback responseCallback) {
  Begin("GetStudents",
      [mobileNumber](const std::string& url) {
        return TessalyPlan(url, {{"mobile_number", mobileNumber}}, CompletionRule::MessageOrData);
      },
      baseAddress + getStudentsRoute, std::move(responseCallback));
}

void ServerConnectionController::SendTessalyOpinion(std::string tessalyMobileNumber, std::string studentMobileNumber,
                                                    std::string planningItemID,
                                                    const boost::json::object& curriculumJObj,
                                                    std::string opinionNotesDescription,
                                                    ResponseCallback responseCallback) {
  std::string curriculum = engine::json::Serialize(boost::json::value(curriculumJObj));
  Begin("SendTessalyOpinion",
      [tessalyMobileNumber, studentMobileNumber, planningItemID, curriculum,
       opinionNotesDescription](const std::string& url) {
        return TessalyPlan(url,
                           {{"tessaly_mobile_number", tessalyMobileNumber},
                            {"student_mobile_number", studentMobileNumber},
                            {"planning_item_id", planningItemID},
                            {"curriculum", curriculum},
                            {"opinion_notes_description", opinionNotesDescription}},
                           CompletionRule::MessageOrData);
      },
      baseAddress + sendTessalyOpinionRoute, std::move(responseCallback));
}

void ServerConnectionController::GetLastChatMessages(std::string chatter1MobileNumber,
                                                     std::string chatter2MobileNumber, std::string role,
                                                     ResponseCallback responseCallback) {
  Begin("GetLastChatMessages",
      [chatter1MobileNumber, chatter2MobileNumber, role](const std::string& url) {
        return TessalyPlan(url,
                           {{"chatter1_mobile_number", chatter1MobileNumber},
                            {"chatter2_mobile_number", chatter2MobileNumber},
                            {"role", role}},
                           CompletionRule::MessageOrData);
      },
      baseAddress + getLastChatMessagesRoute, std::move(responseCallback));
}

}  // namespace velmora
