#pragma once
// The engine draws through this at the render point of each frame; a headless run has none. A renderer
// turns a draw list into pixels; it never reads or changes the scene.
#include "engine/render/DrawList.h"

namespace engine {

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Draw(const DrawList& list) = 0;
};

}  // namespace engine
