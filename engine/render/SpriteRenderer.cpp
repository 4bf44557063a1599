/*
 * Registers SpriteRenderer with the scene-file registry, binding three field names to its members
 * so they can be set by name.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/Registry.h"

void engine::RegisterSpriteRenderer(scenefile::Registry& r) {
  r.Register<SpriteRenderer>("SpriteRenderer")
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}
