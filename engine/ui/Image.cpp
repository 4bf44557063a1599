/*
 * Registers Image with the scene-file registry under its Graphic base, listing sprite plus two
 * inherited fields.
 */
#include "engine/ui/Image.h"

#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/Registry.h"

void engine::RegisterImage(scenefile::Registry& r) {
  r.Register<Image>("Image")
      .Base<Graphic>("Graphic")
      .Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("raycastTarget", &Image::raycastTarget);
}
