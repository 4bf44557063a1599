/*
 * Describes Text to the scene-file registry: its Graphic base, its own fields and two inherited
 * ones.
 */
#include "engine/ui/Text.h"

#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/Registry.h"

void engine::RegisterText(scenefile::Registry& r) {
  // The alignment names are paired with their values by hand, so a new TextAnchor value needs its
  // own pair here before a scene file can name it.
  r.Register<Text>("Text")
      .Base<Graphic>("Graphic")
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .EnumField("alignment", &Text::alignment,
                 {{"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
                  {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
                  {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
                  {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
                  {"LowerRight", TextAnchor::LowerRight}})
      .Field("rightToLeft", &Text::rightToLeft)
      .Field("color", &Text::color)
      .Field("raycastTarget", &Text::raycastTarget);
}
