/*
 * Binds the Canvas component's sorting order to its scene field name.
 */
#include "engine/ui/Canvas.h"

#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/Registry.h"

void engine::RegisterCanvas(scenefile::Registry& r) {
  r.Register<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
}
