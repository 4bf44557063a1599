#pragma once
// A finished course activity that has not reached the backend yet (one entry of the stored queue).
#include <cstdint>

namespace velmora {

struct UnsentActivityResult {
  int32_t CourseID = 0;
  int32_t LessonID = 0;
  int32_t ActivityID = 0;
  int32_t GainedStars = 0;
};

}  // namespace velmora
