/*
 * Both calls go through Engine::Current(), which aborts the process when no Engine is running.
 */
#include "engine/core/Application.h"

#include "engine/Engine.h"

namespace engine {

const std::filesystem::path& Application::persistentDataPath() { return Engine::Current().dataFolder(); }
void Application::Quit() { Engine::Current().RequestQuit(); }

}  // namespace engine
