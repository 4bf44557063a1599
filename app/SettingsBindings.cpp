#include "app/SettingsBindings.h"

#include <memory>

#include "backend/ServerConnectionController.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/scene/SceneManager.h"
#include "hub/MainMenuController.h"
#include "appstate/ValuesPasser.h"
#include "story/GameManager.h"
#include "story/ParentsCorner.h"

namespace storybook {

SettingsBindings SettingsBindings::Standard() {
  using velmora::ServerConnectionController;
  using velmora::ValuesPasser;
  SettingsBindings b;
  b.Bind<ValuesPasser>("ValuesPasser.appID", &ValuesPasser::appID);
  b.Bind<ValuesPasser>("ValuesPasser.ExitOrientation", &ValuesPasser::ExitOrientation);
  b.Bind<ValuesPasser>("ValuesPasser.ExitSceneNumber", &ValuesPasser::ExitSceneNumber);
  b.Bind<ValuesPasser>("ValuesPasser.currentStageUnlock", &ValuesPasser::currentStageUnlock);

  using velmora::MainMenuController;
  b.Bind<MainMenuController>("MainMenuController.toonsHost", &MainMenuController::toonsHost);
  b.Bind<MainMenuController>("MainMenuController.messagesHost", &MainMenuController::messagesHost);
  b.Bind<MainMenuController>("MainMenuController.HostUrl", &MainMenuController::HostUrl);

  b.Bind<GameManager>("GameManager.instantEpisodeUrlA", &GameManager::instantEpisodeUrlA);
  b.Bind<GameManager>("GameManager.instantEpisodeIdA", &GameManager::instantEpisodeIdA);
  b.Bind<GameManager>("GameManager.instantEpisodeUrlB", &GameManager::instantEpisodeUrlB);
  b.Bind<GameManager>("GameManager.instantEpisodeIdB", &GameManager::instantEpisodeIdB);
  for (auto [name, field] : {std::pair{"toonsHost", &ParentsCorner::toonsHost}, {"messagesHost", &ParentsCorner::messagesHost},
                             {"hubHost", &ParentsCorner::hubHost}, {"backendHost", &ParentsCorner::backendHost},
                             {"adsHost", &ParentsCorner::adsHost}, {"crossPromotionHost", &ParentsCorner::crossPromotionHost},
                             {"ownAdsHost", &ParentsCorner::ownAdsHost}})
    b.Bind<ParentsCorner>(std::string("ParentsCorner.") + name, field);

  using S = ServerConnectionController;
  const std::string p = "ServerConnectionController.";
  b.Bind<S>(p + "baseAddress", &S::baseAddress);
  b.Bind<S>(p + "fixedBackendHost", &S::fixedBackendHost);
  b.Bind<S>(p + "legacyHost", &S::legacyHost);
  b.Bind<S>(p + "adsHost", &S::adsHost);
  b.Bind<S>(p + "appUserRoute", &S::appUserRoute);
  b.Bind<S>(p + "LevelStarRoute", &S::LevelStarRoute);
  b.Bind<S>(p + "categoryGamesRoute", &S::categoryGamesRoute);
  b.Bind<S>(p + "finishActivityRoute", &S::finishActivityRoute);
  b.Bind<S>(p + "authenticateRoute", &S::authenticateRoute);
  b.Bind<S>(p + "loginRoute", &S::loginRoute);
  b.Bind<S>(p + "registerRoute", &S::registerRoute);
  b.Bind<S>(p + "verificationCodeRoute", &S::verificationCodeRoute);
  b.Bind<S>(p + "getBaseDataRoute", &S::getBaseDataRoute);
  b.Bind<S>(p + "userDetailsRoute", &S::userDetailsRoute);
  b.Bind<S>(p + "setTessalyMobileNumberRoute", &S::setTessalyMobileNumberRoute);
  b.Bind<S>(p + "backupDataRoute", &S::backupDataRoute);
  b.Bind<S>(p + "sendPlanningItemRoute", &S::sendPlanningItemRoute);
  b.Bind<S>(p + "getTessalyOpponionRoute", &S::getTessalyOpponionRoute);
  b.Bind<S>(p + "getStudentsRoute", &S::getStudentsRoute);
  b.Bind<S>(p + "sendTessalyOpinionRoute", &S::sendTessalyOpinionRoute);
  b.Bind<S>(p + "getLastChatMessagesRoute", &S::getLastChatMessagesRoute);

  AddServiceRows(b);
  return b;
}

void SettingsBindings::ApplyTo(const Settings& settings, const std::vector<engine::Component*>& components) const {
  for (const Row& row : rows_) {
    const boost::json::value* v = settings.Find(row.key);
    if (!v) continue;
    for (engine::Component* c : components) row.apply(*c, *v);
  }
}

std::vector<std::string> SettingsBindings::MissingKeys(const Settings& settings) const {
  std::vector<std::string> missing;
  for (const Row& row : rows_)
    if (!settings.Find(row.key)) missing.push_back(row.key);
  return missing;
}

std::vector<engine::SceneDefinition> SettingsBindings::Wrap(std::vector<engine::SceneDefinition> buildList,
                                                            const Settings& settings) const {
  // The engine keeps the build list for its whole run and the player keeps both of these longer.
  for (engine::SceneDefinition& def : buildList) {
    def.build = [build = std::move(def.build), this, &settings] {
      if (build) build();
      const engine::Scene scene = engine::SceneManager::GetActiveScene();
      std::vector<engine::Component*> built;
      for (engine::Component* c : engine::Engine::Current().world().components())
        if (c->alive() && c->gameObject()->scene() == scene) built.push_back(c);
      ApplyTo(settings, built);
    };
  }
  return buildList;
}

}  // namespace storybook
