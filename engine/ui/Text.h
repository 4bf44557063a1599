#pragma once
// A UI label. Right-to-left text (Persian) is laid out from the right; shaping is the renderer's job.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool rightToLeft = false;

  Text() { raycastTarget = false; }  // labels let presses through to what they label
};

}  // namespace engine
