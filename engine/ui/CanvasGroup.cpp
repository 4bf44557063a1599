/*
 * Binds the CanvasGroup component's alpha to the field name scenes use.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/Registry.h"

void engine::RegisterCanvasGroup(scenefile::Registry& r) {
  r.Register<CanvasGroup>("CanvasGroup").Field("alpha", &CanvasGroup::alpha);
}
