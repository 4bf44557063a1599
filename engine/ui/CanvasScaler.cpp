/*
 * Works out how many screen pixels one UI unit covers, and from that a canvas's size in units.
 * Canvas asks the scaler on its own object on each call, so a changed screen size or setting shows
 * at once.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/Registry.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  // Guards the divisions below against an unset reference size.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  const float wr = static_cast<float>(screenWidth) / referenceResolution.x;
  const float hr = static_cast<float>(screenHeight) / referenceResolution.y;
  switch (screenMatchMode) {
    // For a 1600x600 screen and an 800x600 reference the ratios are 2 and 1. Expand takes 1, so
    // the canvas is never smaller than the reference; Shrink takes 2, so it is never larger.
    case ScreenMatchMode::Expand: return std::min(wr, hr);
    case ScreenMatchMode::Shrink: return std::max(wr, hr);
    case ScreenMatchMode::MatchWidthOrHeight: {
      const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      // Logs make opposite ratios cancel: 2 and 0.5 at match 0.5 give 2^0 = 1, where a plain
      // average would give 1.25.
      return std::exp2(std::log2(wr) * (1 - m) + std::log2(hr) * m);
    }
  }
  return 1.0f;
}

float Canvas::scaleFactor() const {
  const auto* scaler = gameObject()->GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1.0f;
  return scaler->ComputeScaleFactor(Screen::width(), Screen::height());
}

Vector2 Canvas::size() const {
  const float s = scaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

}  // namespace engine

void engine::RegisterCanvasScaler(scenefile::Registry& r) {
  using Scaler = CanvasScaler;
  r.Register<Scaler>("CanvasScaler")
      .EnumField("uiScaleMode", &Scaler::uiScaleMode,
                 {{"ConstantPixelSize", Scaler::ScaleMode::ConstantPixelSize},
                  {"ScaleWithScreenSize", Scaler::ScaleMode::ScaleWithScreenSize}})
      .Field("scaleFactor", &Scaler::scaleFactor)
      .Field("referenceResolution", &Scaler::referenceResolution)
      .EnumField("screenMatchMode", &Scaler::screenMatchMode,
                 {{"MatchWidthOrHeight", Scaler::ScreenMatchMode::MatchWidthOrHeight},
                  {"Expand", Scaler::ScreenMatchMode::Expand},
                  {"Shrink", Scaler::ScreenMatchMode::Shrink}})
      .Field("matchWidthOrHeight", &Scaler::matchWidthOrHeight);
}
