/*
 * Fills one registry with the engine's component types by calling each component's own
 * registration in turn; a new component needs its call added here.
 */
#include "engine/scenefile/EngineComponents.h"

void engine::RegisterEngineComponents(scenefile::Registry& r) {
  RegisterCamera(r);
  RegisterSpriteRenderer(r);
  RegisterColliders(r);
  RegisterCanvas(r);
  RegisterCanvasScaler(r);
  RegisterCanvasGroup(r);
  RegisterRectTransform(r);
  RegisterImage(r);
  RegisterText(r);
  RegisterButton(r);
  RegisterEventTrigger(r);
  RegisterHorizontalLayoutGroup(r);
  RegisterScrollRect(r);
  RegisterAudioSource(r);
  RegisterVideoPlayer(r);
}
