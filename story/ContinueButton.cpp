/*
 * Decides from the saved bookmark whether the control is shown, and opens the saved page when it
 * is used.
 */
#include "story/ContinueButton.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/Registry.h"
#include "story/GameManager.h"
#include "story/Registrations.h"
#include "story/StoryBookmark.h"

// With no saved page, or page 1 saved, the control is hidden; a saved page 5 shows it.
void ContinueButton::Start() {
  const auto page = StoryBookmark::SavedPage();
  // Page 1 is where Play goes anyway.
  if (engine::GameObject* c = control.get()) c->SetActive(page && *page != StoryBookmark::kFirstPage);
}

void ContinueButton::Continue() {
  const auto page = StoryBookmark::SavedPage();
  // The bookmark is read afresh on use, so a missing page is checked again; blocked forward
  // navigation also makes the press do nothing.
  if (!page || GameManager::ForwardNavigationBlocked()) return;
  engine::Debug::Log("Story: going on from build index " + std::to_string(*page));
  engine::SceneManager::LoadScene(*page);
}

void RegisterContinueButton(engine::scenefile::Registry& r) {
  r.Register<ContinueButton>("ContinueButton")
      .Field("control", &ContinueButton::control)
      .Method("Continue", &ContinueButton::Continue);
}
