/*
 * Binds the EventTrigger component's press, release and click events to field names, so scene data
 * can attach listeners to each.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/Registry.h"

void engine::RegisterEventTrigger(scenefile::Registry& r) {
  r.Register<EventTrigger>("EventTrigger")
      .Field("pointerDown", &EventTrigger::pointerDown)
      .Field("pointerUp", &EventTrigger::pointerUp)
      .Field("pointerClick", &EventTrigger::pointerClick);
}
