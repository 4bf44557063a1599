#pragma once
// The scene-file registrations of the storybook's components; each is defined in its component's own file.
namespace engine::scenefile {
class Registry;
}

void RegisterGameManager(engine::scenefile::Registry& r);
void RegisterObjectBehaviourScript(engine::scenefile::Registry& r);
void RegisterNextButtonBehaviourScript(engine::scenefile::Registry& r);
void RegisterPauseMenuController(engine::scenefile::Registry& r);
void RegisterRate(engine::scenefile::Registry& r);
void Registerstartmenu(engine::scenefile::Registry& r);
void RegisterStoryBookmark(engine::scenefile::Registry& r);
void RegisterContinueButton(engine::scenefile::Registry& r);
void RegisterReadAgain(engine::scenefile::Registry& r);
void RegisterEndScreen(engine::scenefile::Registry& r);
void RegisterParentsCorner(engine::scenefile::Registry& r);

// Every one of the above.
void RegisterStoryComponents(engine::scenefile::Registry& r);
