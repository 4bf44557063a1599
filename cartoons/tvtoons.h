#pragma once
// One mini TV clip.
#include <cstdint>
#include <string>

struct tvtoons {
  std::string url;   // the video file
  std::string link;  // the full cartoon's page
  int32_t id = 0;    // the cartoon's catalogue id
};
