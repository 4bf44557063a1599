// User account operations: app users keyed by app and user id, and mobile-number accounts.
#include "backend/EndpointPlans.h"
#include "backend/ServerConnectionController.h"
#include "backend/SharedValues.h"

namespace velmora {
namespace {
using namespace plans;
namespace sv = shared_values;
// The app-user operations below pass kHttp, while the mobile-number ones get kConnection through
// MobilePlan, so a new operation should follow the group it belongs to.
constexpr auto kHttp = OutcomeCheck::Http;
constexpr auto kConnection = OutcomeCheck::Connection;
constexpr std::string_view kActivityLog = "Get UserFinishActivity Data: ";
constexpr std::string_view kAppUserLog = "GetAppUser Data: ";
constexpr std::string_view kAuthenticateLog = "Get Authenticate Data: ";

// An absent value becomes an empty string, so its form field is still sent instead of being left
// out.
std::string Text(const std::optional<std::string>& v) { return v.value_or(std::string()); }

// A mobile-number operation: POST to the service, answered with "message" or "data".
RequestPlan MobilePlan(std::string url, std::vector<engine::FormField> form, std::string_view log, bool token) {
  // Check, timeout, completion and failure rule are fixed here for the whole mobile-number group,
  // so a change reaches every caller; only the address, form, log label and token flag vary.
  RequestPlan p = WithLog(Post(std::move(url), std::move(form), kConnection, 0, CompletionRule::MessageOrData,
                               FailureRule::Plain),
                          log);
  // Of the callers below, only GetUserDetails passes true.
  p.tokenBearing = token;
  return p;
}
}  // namespace

void ServerConnectionController::CreateUser(User user, ResponseCallback responseCallback) {
  Begin("CreateUser",
      [user](const std::string& route) {
        return WithFallback(
            WithLog(Post(route,
                         {{"app_id", sv::AppId()},
                          {"device_id", sv::DeviceId()},
                          {"user_id", Text(user.UserID)},
                          {"google_id", Text(user.GoogleID)},
                          {"username", Text(user.Username)},
                          {"mail", ""},
                          {"pass", ""}},
                         kHttp, 30, CompletionRule::SuccessWord, FailureRule::Fallback),
                    kActivityLog),
            "/api/app/user/creater", false, "");
      },
      legacyHost + "/api/app/user/create", std::move(responseCallback));
}

void ServerConnectionController::GetAppUser(ResponseCallback responseCallback) {
  Begin("GetAppUser",
      [](const std::string& route) {
        return WithFallback(
            WithLog(Get(route + "/" + sv::AppId() + "/" + sv::DeviceId() + "/" + sv::StoredUserId(), kHttp, 30,
                        CompletionRule::WholeDocument, FailureRule::Fallback),
                    kAppUserLog),
            "/app/user", true, "error");
      },
      appUserRoute, std::move(responseCallback));
}

void ServerConnectionController::GetAppUserWithMail(std::string email, std::string pass,
                                                    ResponseCallback responseCallback) {
  Begin("GetAppUserWithMail",
      [email, pass](const std::string& route) {
        RequestPlan p = WithLog(Post(route, {{"app_id", sv::AppId()}, {"email", email}, {"pass", pass}}, kHttp, 0,
                                     CompletionRule::WholeDocument, FailureRule::Plain),
                                kAppUserLog);
        p.logSecret = pass;
        return p;
      },
      fixedBackendHost + "/api/app/user/getbyemail", std::move(responseCallback));
}

void ServerConnectionController::setUserGender(std::string appID, std::string userID, int32_t gender_id,
                                               ResponseCallback responseCallback) {
  Begin("setUserGender",
      [appID, userID, gender_id](const std::string& route) {
        return WithFallback(
            WithLog(Post(route, {{"app_id", appID}, {"user_id", userID}, {"gender_id", gender_id}}, kHttp, 30,
                         CompletionRule::SuccessWord, FailureRule::Fallback),
                    kActivityLog),
            "/api/app/user/setgender", false, "");
      },
      legacyHost + "/api/app/user/setgender", std::move(responseCallback));
}

void ServerConnectionController::setUserMail(std::string appID, std::string userID, std::string mail,
                                             ResponseCallback responseCallback) {
  Begin("setUserMail",
      [appID, userID, mail](const std::string& route) {
        return WithLog(Post(route, {{"app_id", appID}, {"user_id", userID}, {"mail", mail}}, kHttp, 0,
                            CompletionRule::SuccessWord, FailureRule::Plain),
                       kActivityLog);
      },
      fixedBackendHost + "/api/app/user/setusermail", std::move(responseCallback));
}

void ServerConnectionController::setRecoverUser(std::string appID, std::string userID, std::string Recover_user_id,
                                                ResponseCallback responseCallback) {
  Begin("setRecoverUser",
      [appID, userID, Recover_user_id](const std::string& route) {
        return WithLog(
            Post(route, {{"app_id", appID}, {"user_id", userID}, {"Recover_user_id", Recover_user_id}}, kHttp, 0,
                 CompletionRule::SuccessWord, FailureRule::Plain),
            kActivityLog);
      },
      fixedBackendHost + "/api/app/user/recover", std::move(responseCallback));
}

void ServerConnectionController::updateUserLevel(std::string appID, std::string userID, int32_t level,
                                                 ResponseCallback responseCallback) {
  Begin("updateUserLevel",
      [appID, userID, level](const std::string& route) {
        return WithLog(Post(route, {{"app_id", appID}, {"user_id", userID}, {"user_lvl", level}}, kHttp, 0,
                            CompletionRule::WholeDocument, FailureRule::Plain),
                       kActivityLog);
      },
      fixedBackendHost + "/api/app/user/updatelvl", std::move(responseCallback));
}

void ServerConnectionController::updateUserStar(std::string appID, std::string userID, int32_t totalstar,
                                                ResponseCallback responseCallback) {
  Begin("updateUserStar",
      [appID, userID, totalstar](const std::string& route) {
        return WithLog(Post(route, {{"app_id", appID}, {"user_id", userID}, {"total_star", totalstar}}, kHttp, 0,
                            CompletionRule::WholeDocument, FailureRule::Plain),
                       kActivityLog);
      },
      fixedBackendHost + "/api/app/user/updatestar", std::move(responseCallback));
}

void ServerConnectionController::Authenticate(std::string mobileNumber, ResponseCallback responseCallback) {
  Begin("Authenticate",
      [mobileNumber](const std::string& route) {
        return MobilePlan(route, {{"mobile_number", mobileNumber}}, kAuthenticateLog, false);
      },
      baseAddress + authenticateRoute, std::move(responseCallback));
}

void ServerConnectionController::Login(std::string mobileNumber, std::string role, ResponseCallback responseCallback) {
  Begin("Login",
      [mobileNumber, role](const std::string& route) {
        return MobilePlan(route, {{"mobile_number", mobileNumber}, {"role", role}}, kAuthenticateLog, false);
      },
      baseAddress + loginRoute, std::move(responseCallback));
}

void ServerConnectionController::Register(std::string name, std::string lastName, std::string mobileNumber,
                                          std::string gender, std::string grade, std::string role,
                                          ResponseCallback responseCallback) {
  Begin("Register",
      [name, lastName, mobileNumber, gender, grade, role](const std::string& route) {
        return MobilePlan(route,
                          {{"name", name},
                           {"last_name", lastName},
                           {"mobile_number", mobileNumber},
                           {"gender", gender},
                           {"grade", grade},
                           {"role", role}},
                          kAuthenticateLog, false);
      },
      baseAddress + registerRoute, std::move(responseCallback));
}

void ServerConnectionController::CheckVerificationCode(std::string mobileNumber, std::string verificationCode,
                                                       std::string role, ResponseCallback responseCallback) {
  Begin("CheckVerificationCode",
      [mobileNumber, verificationCode, role](const std::string& route) {
        return MobilePlan(
            route, {{"mobile_number", mobileNumber}, {"verification_code", verificationCode}, {"role", role}},
            "Get CheckVerificationCode Data: ", false);
      },
      baseAddress + verificationCodeRoute, std::move(responseCallback));
}

void ServerConnectionController::GetUserDetails(std::string mobileNumber, ResponseCallback responseCallback) {
  Begin("GetUserDetails",
      [mobileNumber](const std::string& route) {
        return MobilePlan(route, {{"mobile_number", mobileNumber}}, "Get GetUserDetails Data: ", true);
      },
      baseAddress + userDetailsRoute, std::move(responseCallback));
}

}  // namespace velmora
