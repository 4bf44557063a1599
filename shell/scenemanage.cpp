/*
 * Requests a background load of build index 1, whatever scene is active; the same load as
 * Splash::GotoScene.
 */
#include "shell/scenemanage.h"

#include "engine/scene/SceneManager.h"
#include "engine/scenefile/Registry.h"
#include "shell/Registrations.h"

namespace shell {

void scenemanage::nextScene() { engine::SceneManager::LoadSceneAsync(1); }

void Registerscenemanage(engine::scenefile::Registry& r) {
  r.Register<scenemanage>("scenemanage").Method("nextScene", &scenemanage::nextScene);
}

}  // namespace shell
