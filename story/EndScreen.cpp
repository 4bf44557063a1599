/*
 * Shows the closing panel and offers three ways out of it: the first page, the page picker or the
 * next scene. Each one passes through Leave, so only one load is started.
 */
#include "story/EndScreen.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/Registry.h"
#include "story/Registrations.h"
#include "story/StoryBookmark.h"

void EndScreen::Show() {
  if (engine::GameObject* p = panel.get()) p->SetActive(true);
  engine::Debug::Log("Story: the end");
}

// True for the first caller only. `leaving_` is not reset here, so a second press, on the same or
// another button, is ignored.
bool EndScreen::Leave() {
  if (leaving_) return false;
  leaving_ = true;
  return true;
}

void EndScreen::ReadFromStart() {
  if (Leave()) engine::SceneManager::LoadScene(StoryBookmark::kFirstPage);
}

void EndScreen::ChoosePage() {
  if (Leave()) engine::SceneManager::LoadScene(pagePickerScene);
}

// Goes by build order: from build index 12 it loads 13.
void EndScreen::GoOn() {
  if (Leave()) engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex + 1);
}

void RegisterEndScreen(engine::scenefile::Registry& r) {
  r.Register<EndScreen>("EndScreen")
      .Field("panel", &EndScreen::panel)
      .Field("pagePickerScene", &EndScreen::pagePickerScene)
      .Method("Show", &EndScreen::Show)
      .Method("ReadFromStart", &EndScreen::ReadFromStart)
      .Method("ChoosePage", &EndScreen::ChoosePage)
      .Method("GoOn", &EndScreen::GoOn);
}
