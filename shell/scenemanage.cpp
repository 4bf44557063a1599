/*
 * Requests the same build index whichever scene is active; nothing is computed.
 */
#include "shell/scenemanage.h"

#include "engine/scene/SceneManager.h"

void scenemanage::nextScene() { engine::SceneManager::LoadSceneAsync(1); }
