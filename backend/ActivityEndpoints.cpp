// Finished-activity reports and the mobile-number backup.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "backend/EndpointPlans.h"
#include "backend/ServerConnectionController.h"
#include "engine/http/UrlEncode.h"
#include "engine/json/Json.h"

namespace velmora {
namespace {
using namespace plans;
constexpr auto kHttp = OutcomeCheck::Http;
constexpr std::string_view kActivityLog = "Get UserFinishActivity Data: ";

// One result object in a one-element array, keys in the order the backend reads them.
std::string OneResultText(const std::string& gameID, int32_t star, int32_t lvl, int32_t grade, int32_t category) {
  // For game g7 with 3 stars, level 2, grade 1 and category 4, the text is
  // [{"game_id":"g7","star":3,"lvl":2,"Grade":1,"Category":4}]. Grade and Category start with a
  // capital, the other keys do not.
  boost::json::object result;
  result["game_id"] = gameID;
  result["star"] = star;
  result["lvl"] = lvl;
  result["Grade"] = grade;
  result["Category"] = category;
  boost::json::value results;  // an empty value that becomes an array when the object is appended
  // emplace_array returns a reference to the array inside results, so the append changes results
  // itself. The object is moved in and must not be read afterwards.
  results.emplace_array().emplace_back(std::move(result));
  return engine::json::Serialize(results);
}
}  // namespace

void ServerConnectionController::UserFinishActivity(std::string appID, std::string userID, std::string gameID,
                                                    int32_t gainedStars, int32_t lvl, int32_t grade, int32_t category,
                                                    ResponseCallback responseCallback) {
  std::string results = OneResultText(gameID, gainedStars, lvl, grade, category);
  Begin("UserFinishActivity",
      [appID, userID, results](const std::string& url) {
        return WithLog(Post(url, {{"app_id", appID}, {"user_id", userID}, {"results", results}}, kHttp, 30,
                            CompletionRule::WholeDocument, FailureRule::Plain),
                       kActivityLog);
      },
      fixedBackendHost + "/api/app/activity", std::move(responseCallback));
}

void ServerConnectionController::UserUnSentActivity(std::string appID, std::string userID,
                                                    std::string ActivityResultsStr, ResponseCallback responseCallback) {
  Begin("UserUnSentActivity",
      [appID, userID, ActivityResultsStr](const std::string& url) {
        return WithLog(Post(url, {{"app_id", appID}, {"user_id", userID}, {"results", ActivityResultsStr}}, kHttp, 0,
                            CompletionRule::WholeDocument, FailureRule::Plain),
                       kActivityLog);
      },
      fixedBackendHost + "/api/app/activity", std::move(responseCallback));
}

void ServerConnectionController::SendPreviousFinishedActivities(std::string appID, std::string userID,
                                                                const boost::json::array& resultsJArr,
                                                                ResponseCallback responseCallback) {
  // Escaped as a query value here; the form encoding escapes it once more, and the backend undoes both.
  std::string results = engine::EncodeFormComponent(engine::json::Serialize(boost::json::value(resultsJArr)));
  Begin("SendPreviousFinishedActivities",
      [appID, userID, results](const std::string& url) {
        return WithLog(Post(url, {{"app_id", appID}, {"user_id", userID}, {"results", results}}, kHttp, 0,
                            CompletionRule::StatusFlag, FailureRule::Plain),
                       "Get SendPreviousFinishedActivities Data: ");
      },
      finishActivityRoute, std::move(responseCallback));
}

void ServerConnectionController::BackupData(std::string mobileNumber, const boost::json::object& data,
                                            ResponseCallback responseCallback) {
  std::string dataText = engine::json::Serialize(boost::json::value(data));
  Begin("BackupData",
      [mobileNumber, dataText](const std::string& url) {
        RequestPlan p = WithLog(Post(url, {{"mobile_number", mobileNumber}, {"data", dataText}},
                                     OutcomeCheck::Connection, 0, CompletionRule::MessageOrData, FailureRule::Plain),
                                "Get Authenticate Data: ");
        p.tokenBearing = true;
        return p;
      },
      baseAddress + backupDataRoute, std::move(responseCallback));
}

}  // namespace velmora
