// Catalogue operations: game data and its version, categories, cartoons, games, levels, base data, ping.
#include "backend/EndpointPlans.h"
#include "backend/ServerConnectionController.h"
#include "backend/SharedValues.h"

namespace velmora {
namespace {
using namespace plans;
namespace sv = shared_values;
// Used by every operation here except GetBaseData, which checks with OutcomeCheck::Connection.
constexpr auto kHttp = OutcomeCheck::Http;

// A hub-host read whose lost connection (500 or no response) answers "error" without a further request.
RequestPlan HubRead(std::string url, bool noDataSuccess) {
  return WithNoDataSuccess(Get(std::move(url), kHttp, 30, CompletionRule::WholeDocument, FailureRule::NoDataAnswer),
                           noDataSuccess);
}

std::string GameDataUrl(const std::string& appid) {
  return ServerConnectionController::HubHost() + "/storage/json_v2/json_data/" + appid + ".txt";
}
}  // namespace

void ServerConnectionController::GetJsonDataVersion(std::string appid, ResponseCallback responseCallback) {
  Begin("GetJsonDataVersion", [](const std::string& url) { return HubRead(url, false); },
        HubHost() + "/storage/json_v2/json_ver/" + appid + ".txt", std::move(responseCallback));
}

void ServerConnectionController::GetJsonData(std::string appid, ResponseCallback responseCallback) {
  Begin("GetJsonData", [](const std::string& url) { return HubRead(url, false); }, GameDataUrl(appid),
        std::move(responseCallback));
}

void ServerConnectionController::GetJsonDataText(std::string appid, ResponseCallback responseCallback) {
  Begin("GetJsonData",
      [](const std::string& url) {
        RequestPlan p = HubRead(url, false);
        p.handBody = true;
        return p;
      },
      GameDataUrl(appid), std::move(responseCallback));
}

void ServerConnectionController::GetAppCategory(std::string appid, ResponseCallback responseCallback) {
  Begin("GetAppCategory", [](const std::string& url) { return HubRead(url, false); },
        HubHost() + "/app/animation/category/" + appid, std::move(responseCallback));
}

void ServerConnectionController::GetAppCategoryAnimation(std::string appid, int32_t categoryid,
                                                         ResponseCallback responseCallback) {
  Begin("GetAppCategoryAnimation", [](const std::string& url) { return HubRead(url, false); },
        HubHost() + "/app/animation/category/" + appid + "/" + std::to_string(categoryid),
        std::move(responseCallback));
}

void ServerConnectionController::GetAnimationChapter(int32_t id, ResponseCallback responseCallback) {
  Begin("GetAnimationChapter", [](const std::string& url) { return HubRead(url, true); },
        HubHost() + "/animation/chapter/" + std::to_string(id), std::move(responseCallback));
}

void ServerConnectionController::GetCategoryGames(std::string gradeName, std::string categoryName,
                                                  ResponseCallback responseCallback) {
  Begin("GetCategoryGames",
      [gradeName, categoryName](const std::string& route) {
        RequestPlan p = WithFallback(
            WithLog(Get(route + "/" + sv::AppId() + "/" + gradeName + "/" + categoryName + "/" +
                            (sv::CheatMode() ? "True" : "False"),
                        kHttp, 30, CompletionRule::WholeDocument, FailureRule::Fallback),
                    "GetCategoryGames Data: "),
            "/app/games", false, "");
        p.logUrl = true;
        return p;
      },
      categoryGamesRoute, std::move(responseCallback));
}

void ServerConnectionController::GetAppLevelStar(ResponseCallback responseCallback) {
  Begin("GetAppLevelStar",
      [](const std::string& route) {
        return WithFallback(WithLog(Get(route + "/" + sv::AppId(), kHttp, 30, CompletionRule::WholeDocument,
                                        FailureRule::Fallback),
                                    "GetAppUser Data : "),
                            "/app/lvlstars", true, "error");
      },
      LevelStarRoute, std::move(responseCallback));
}

void ServerConnectionController::GetBaseData(std::string uniqueID, ResponseCallback responseCallback) {
  Begin("GetBaseData",
      [uniqueID](const std::string& url) {
        RequestPlan p = WithLog(Post(url, {{"unique_id", uniqueID}}, OutcomeCheck::Connection, 0,
                                     CompletionRule::MessageOrData, FailureRule::Plain),
                                "Get CreateGuestUser Data: ");
        p.tokenBearing = true;
        return p;
      },
      baseAddress + getBaseDataRoute, std::move(responseCallback));
}

void ServerConnectionController::GetAnimUrl(int32_t id, ResponseCallback responseCallback) {
  Begin("GetAnimUrl",
      [](const std::string& url) {
        RequestPlan p = Get(url, kHttp, 30, CompletionRule::RawText, FailureRule::Reload);
        p.logFailure = false;
        return p;
      },
      HubHost() + "/manage/animation_app/get/" + std::to_string(id), std::move(responseCallback));
}

void ServerConnectionController::GetPing(std::string url, ResponseCallback responseCallback) {
  Begin("GetPing",
      [](const std::string& target) {
        RequestPlan p = Get(target, kHttp, 15, CompletionRule::RawText, FailureRule::PingFailure);
        p.logFailure = false;
        return p;
      },
      std::move(url), std::move(responseCallback));
}

}  // namespace velmora
