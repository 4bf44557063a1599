/*
 * Hands one registry to each component's register function in turn; a new component needs its own
 * call here to be included.
 */
#include "hub/Registrations.h"

#include "appstate/Registrations.h"
#include "backend/Registrations.h"

void RegisterHubComponents(engine::scenefile::Registry& r) {
  RegisterValuesPasser(r);
  RegisterMainMenuController(r);
  RegisterCategoryItem(r);
  RegisterAnimationItem(r);
  RegisterAnimationChapter(r);
  RegisterCategoryUiItem(r);
  RegisterManager(r);
  RegisterGameplayController(r);
  RegisterServerConnectionController(r);
}
