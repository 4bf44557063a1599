#pragma once
// Scales a canvas's UI units to the screen. With ScaleWithScreenSize and MatchWidthOrHeight, the factor
// blends (in log space) between matching the reference width (match 0) and height (match 1).
#include "engine/math/Vector.h"
#include "engine/object/Component.h"

namespace engine {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;  // for ConstantPixelSize
  Vector2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;

  float ComputeScaleFactor(int screenWidth, int screenHeight) const;
};

}  // namespace engine
