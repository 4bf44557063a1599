/*
 * Runs the four component registrations on one registry, in turn.
 */
#include "cartoons/Registrations.h"

void RegisterCartoonsComponents(engine::scenefile::Registry& r) {
  RegisterUserMessageHandler(r);
  RegisterUniwebviewManager(r);
  RegisterTvVideoManager(r);
  RegisterTvCartoonList(r);
}
