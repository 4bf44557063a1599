/*
 * Binds the Button component's click event and interactable flag to their scene field names.
 */
#include "engine/ui/Button.h"

#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/Registry.h"

void engine::RegisterButton(scenefile::Registry& r) {
  r.Register<Button>("Button").Field("onClick", &Button::onClick).Field("interactable", &Button::interactable);
}
