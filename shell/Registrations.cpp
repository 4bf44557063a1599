/*
 * Passes one registry to each shell component's own registration function, so a single call makes
 * them all known to scene files.
 */
#include "shell/Registrations.h"

namespace shell {

void RegisterShellComponents(engine::scenefile::Registry& r) {
  RegisterAnalyticsManager(r);
  RegisterAnalyticsSendEvent(r);
  RegisterGameAnalayticsController(r);
  RegisterSplash(r);
  RegisterSplashController(r);
  Registerscenemanage(r);
  RegisterLoading(r);
  RegisterLoadingUIController(r);
  RegisterPageScaler(r);
  RegisterObjectScaler(r);
  RegisterBtnClick(r);
  RegisterScrollButtonController(r);
}

}  // namespace shell
