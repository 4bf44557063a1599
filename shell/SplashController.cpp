/*
 * Runs the splash as one routine: prepare the picture, wait, start the fade, wait again, load the
 * menu.
 */
#include "shell/SplashController.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/scenefile/Registry.h"
#include "shell/Registrations.h"

namespace shell {

void SplashController::Start() { StartRoutine(ShowSplash()); }

engine::Routine SplashController::ShowSplash() {
  if (engine::Image* image = splashImage.get()) {
    image->gameObject()->SetActive(true);
    // Made invisible at once, so the picture does not show during the first second.
    image->SetAlpha(0.0f);
  } else {
    engine::Debug::LogWarning("SplashController: no splash image set; only the timing runs");
  }
  co_await engine::Seconds{1.0f};
  // The reference is resolved again because the image may have gone during the wait.
  if (engine::Image* image = splashImage.get())
    engine::Tweens::Fade(*image, 1.0f, 1.5f).SetEase(engine::Ease::Linear);
  // The fade is not awaited: after 1.1 s of its 1.5 s the alpha is about 0.73 when the load is
  // requested.
  co_await engine::Seconds{1.1f};
  engine::SceneManager::LoadScene("MainMenuScene");
}

void RegisterSplashController(engine::scenefile::Registry& r) {
  r.Register<SplashController>("SplashController").Field("splashImage", &SplashController::splashImage);
}

}  // namespace shell
