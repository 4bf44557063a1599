/*
 * Passes one registry through each story component's own register function; a new component needs
 * its call added to this list.
 */
#include "story/Registrations.h"

void RegisterStoryComponents(engine::scenefile::Registry& r) {
  RegisterGameManager(r);
  RegisterObjectBehaviourScript(r);
  RegisterNextButtonBehaviourScript(r);
  RegisterPauseMenuController(r);
  RegisterRate(r);
  Registerstartmenu(r);
  RegisterStoryBookmark(r);
  RegisterContinueButton(r);
  RegisterReadAgain(r);
  RegisterEndScreen(r);
  RegisterParentsCorner(r);
}
