#pragma once

namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,    // the default: quick start, soft landing (pop-ins, slides)
  InOutQuad,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Maps progress t in [0, 1] to eased progress; 0 and 1 map to themselves exactly.
float Evaluate(Ease ease, float t);

}  // namespace engine
