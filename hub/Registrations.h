#pragma once
// The scene-file registrations of the menu hub's components (and of the backend client the menu scene
// carries); each is defined in its component's own file.
namespace engine::scenefile {
class Registry;
}

void RegisterMainMenuController(engine::scenefile::Registry& r);
void RegisterCategoryItem(engine::scenefile::Registry& r);
void RegisterAnimationItem(engine::scenefile::Registry& r);
void RegisterAnimationChapter(engine::scenefile::Registry& r);
void RegisterCategoryUiItem(engine::scenefile::Registry& r);
void RegisterManager(engine::scenefile::Registry& r);
void RegisterGameplayController(engine::scenefile::Registry& r);

// Every one of the above, the shared app state's (appstate/Registrations.h) and the backend client's
// (backend/Registrations.h).
void RegisterHubComponents(engine::scenefile::Registry& r);
