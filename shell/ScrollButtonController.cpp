/*
 * Exposes the button's name and side flag to scene files as fields; no methods are bound.
 */
#include "shell/ScrollButtonController.h"

#include "engine/scenefile/Registry.h"
#include "shell/Registrations.h"

namespace shell {

void RegisterScrollButtonController(engine::scenefile::Registry& r) {
  r.Register<ScrollButtonController>("ScrollButtonController")
      .Field("buttonName", &ScrollButtonController::buttonName)
      .Field("isLeftButton", &ScrollButtonController::isLeftButton);
}

}  // namespace shell
