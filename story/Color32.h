#pragma once
// An 8-bit RGBA colour, as props are configured; renderers work in float colours.
#include <cstdint>

#include "engine/math/Color.h"

struct Color32 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;

  constexpr engine::Color ToColor() const {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
  }
  friend constexpr bool operator==(Color32, Color32) = default;
};
