#include "shell/AnalyticsSendEvent.h"

#include "engine/scene/SceneManager.h"
#include "shell/AnalyticsManager.h"
#include "engine/scenefile/Registry.h"
#include "shell/Registrations.h"

namespace shell {

void AnalyticsSendEvent::Start() {
  // Scenes may run without the facade (tools, tests of other parts); then there is nothing to report to.
  if (AnalyticsManager* facade = AnalyticsManager::instance.get().get())
    facade->SendSceneName(engine::SceneManager::GetActiveScene().name);
}

void RegisterAnalyticsSendEvent(engine::scenefile::Registry& r) {
  r.Register<AnalyticsSendEvent>("AnalyticsSendEvent");
}

}  // namespace shell
