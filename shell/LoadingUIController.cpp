/*
 * Switches the overlay on and off and spins its image while it is shown. Initialize is simply
 * SetAvtive(false), and both can be called from scene data.
 */
#include "shell/LoadingUIController.h"

#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "engine/scenefile/Registry.h"
#include "shell/Registrations.h"

namespace shell {

void LoadingUIController::Initialize() { SetAvtive(false); }

void LoadingUIController::SetAvtive(bool value) {
  gameObject()->SetActive(value);
  // The image has its own enabled flag, kept in step with the object; without an image only the
  // object changes.
  if (engine::Image* image = loadingImage.get()) image->SetEnabled(value);
}

void LoadingUIController::Update() {
  if (!gameObject()->activeInHierarchy()) return;
  // Scaling by frame time keeps the speed steady: at 90 degrees per second, a 0.02 s frame turns
  // the image 1.8 degrees.
  if (engine::Image* image = loadingImage.get())
    image->transform()->Rotate(loadingRotateSpeed * engine::Time::deltaTime());
}

void RegisterLoadingUIController(engine::scenefile::Registry& r) {
  r.Register<LoadingUIController>("LoadingUIController")
      .Field("loadingImage", &LoadingUIController::loadingImage)
      .Field("loadingRotateSpeed", &LoadingUIController::loadingRotateSpeed)
      .Method("Initialize", &LoadingUIController::Initialize)
      .Method("SetAvtive", &LoadingUIController::SetAvtive);
}

}  // namespace shell
