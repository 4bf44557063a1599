/*
 * Switches the overlay and its image together, and scales the turn by frame time: at a speed of
 * 90, a frame of 0.1 s turns it 9 degrees.
 */
#include "shell/LoadingUIController.h"

#include "engine/object/GameObject.h"
#include "engine/time/Time.h"

void LoadingUIController::Initialize() { SetAvtive(false); }

void LoadingUIController::SetAvtive(bool value) {
  gameObject()->SetActive(value);
  // The image may be unset; the overlay object is switched all the same.
  if (engine::Image* image = loadingImage.get()) image->SetEnabled(value);
}

void LoadingUIController::Update() {
  if (!gameObject()->activeInHierarchy()) return;
  if (engine::Image* image = loadingImage.get())
    image->transform()->Rotate(loadingRotateSpeed * engine::Time::deltaTime());
}
