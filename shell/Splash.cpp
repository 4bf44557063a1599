#include "shell/Splash.h"

#include "engine/scene/SceneManager.h"
#include "shell/AnalyticsManager.h"
#include "engine/scenefile/Registry.h"
#include "shell/Registrations.h"

namespace shell {

void Splash::Start() { StartRoutine(WaitForAnalytics()); }

void Splash::GotoScene() { engine::SceneManager::LoadSceneAsync(1); }

engine::Routine Splash::WaitForAnalytics() {
  for (;;) {
    // With no facade at all there is nothing that could ever report, so the splash keeps waiting.
    const AnalyticsManager* facade = AnalyticsManager::instance.get().get();
    if (facade && (facade->initialized || facade->initializedError)) {
      GotoScene();
      co_return;
    }
    co_await engine::EndOfFrame{};
  }
}

void RegisterSplash(engine::scenefile::Registry& r) { r.Register<Splash>("Splash").Method("GotoScene", &Splash::GotoScene); }

}  // namespace shell
