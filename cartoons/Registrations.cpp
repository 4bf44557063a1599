#include "cartoons/Registrations.h"

void RegisterCartoonsComponents(engine::scenefile::Registry& r) {
  RegisterUserMessageHandler(r);
  RegisterUniwebviewManager(r);
  RegisterCartoonWebView(r);
  RegisterTvVideoManager(r);
  RegisterTvCartoonList(r);
}
