#pragma once
// A UI picture; its alpha is what fades animate.
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
};

}  // namespace engine
