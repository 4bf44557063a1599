/*
 * Configures the canvas scaler once, in Start, from the screen size at that moment; a later change
 * of orientation is not followed.
 */
#include "shell/PageScaler.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/scenefile/Registry.h"
#include "shell/Registrations.h"

namespace shell {

void PageScaler::Start() {
  // Replaces whatever the scene file put in this field with the scaler found on the same object.
  ResolutionCanvas = engine::Ref<engine::CanvasScaler>(GetComponent<engine::CanvasScaler>());
  engine::CanvasScaler* scaler = ResolutionCanvas.get();
  if (!scaler) {
    engine::Debug::LogWarning("PageScaler: '" + gameObject()->name() + "' has no canvas scaler");
    return;
  }
  // The comparison is strict: 1080 x 2400 is portrait, while 1000 x 1000 takes the landscape
  // layout.
  const bool portrait = engine::Screen::width() < engine::Screen::height();
  scaler->referenceResolution = portrait ? engine::Vector2{1080, 1920} : engine::Vector2{1920, 1080};
  scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
  scaler->matchWidthOrHeight = 0.5f;
}

void RegisterPageScaler(engine::scenefile::Registry& r) {
  r.Register<PageScaler>("PageScaler").Field("ResolutionCanvas", &PageScaler::ResolutionCanvas);
}

}  // namespace shell
