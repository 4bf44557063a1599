#pragma once
// The scene-file registrations of the engine's components; each is defined in its component's own file.
namespace engine::scenefile {
class Registry;
}

namespace engine {

void RegisterCamera(scenefile::Registry& r);
void RegisterSpriteRenderer(scenefile::Registry& r);
void RegisterColliders(scenefile::Registry& r);
void RegisterCanvas(scenefile::Registry& r);
void RegisterCanvasScaler(scenefile::Registry& r);
void RegisterCanvasGroup(scenefile::Registry& r);
void RegisterRectTransform(scenefile::Registry& r);
void RegisterImage(scenefile::Registry& r);
void RegisterText(scenefile::Registry& r);
void RegisterButton(scenefile::Registry& r);
void RegisterEventTrigger(scenefile::Registry& r);
void RegisterHorizontalLayoutGroup(scenefile::Registry& r);
void RegisterScrollRect(scenefile::Registry& r);
void RegisterAudioSource(scenefile::Registry& r);
void RegisterVideoPlayer(scenefile::Registry& r);

// Every one of the above.
void RegisterEngineComponents(scenefile::Registry& r);

}  // namespace engine
