#pragma once
// A course, its lessons and the lessons' activities, nested in the order the backend listed them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct LessonActivityItem {
  int32_t ActivityID = 0;
  int32_t Order = 0;
  std::optional<std::string> Name;
  // Base64 text of an image file; ValuesPasser::LoadSpriteFromBase64 turns it into a picture.
  std::optional<std::string> ImageBase64;
  bool IsActive = false;
  int32_t TargetStars = 0;
  int32_t GainedStars = 0;
  bool IsNew = false;
  std::optional<std::string> Orientation;
  bool IsQuiz = false;
  std::optional<std::string> Url;
};

struct CourseLessonItem {
  int32_t LessonID = 0;
  int32_t Order = 0;
  std::optional<std::string> Name;
  std::optional<std::string> ImageName;
  bool IsLocked = false;
  std::vector<LessonActivityItem> LessonActivities;
  bool IsNew = false;
};

struct CourseItem {
  int32_t CourseID = 0;
  int32_t Order = 0;
  std::optional<std::string> Name;
  std::optional<std::string> ImageName;
  bool IsLocked = false;
  std::vector<CourseLessonItem> CourseLessons;
  bool IsNew = false;
};

}  // namespace velmora
