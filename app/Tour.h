#pragma once
// Until the window player exists: a headless tour of the storybook. The start scene waits for analytics, the
// home page has a prop that the tour taps and a next button that appears once the tap counted, and the next
// page ends the tour. Events go to the data folder's analytics log.
#include <filesystem>

struct TourOptions {
  std::filesystem::path dataFolder = "data";
  double timeLimitSeconds = 30.0;  // of game time
  bool realTime = true;            // false: a virtual clock, each frame a millisecond of wall time apart
};

// True when the tour reached its end; false (with a log line) when it ran out of time or was stopped first.
bool RunTour(const TourOptions& options);
