#pragma once
// The --events file: one JSON line per analytics event, stamped with the game time and frame it was sent
// in: {"time": 1.25, "frame": 76, "service": "events", "type": "event", "name": "AppStart", "params": {}}.
// Each line is flushed as it is written, so a run that is killed keeps every event up to then.
#include <boost/json/object.hpp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "app/Result.h"

namespace storybook {

class EventsFile {
 public:
  // Creates or truncates the file.
  static Result<std::shared_ptr<EventsFile>> Open(const std::filesystem::path& file);
  ~EventsFile();
  EventsFile(const EventsFile&) = delete;
  EventsFile& operator=(const EventsFile&) = delete;

  void Write(std::string_view service, std::string_view type, std::string_view name, boost::json::object params);

 private:
  EventsFile(std::FILE* f, std::filesystem::path path) : file_(f), path_(std::move(path)) {}
  std::mutex mutex_;
  std::FILE* file_;  // guarded by mutex_
  std::filesystem::path path_;
  bool failing_ = false;
};

}  // namespace storybook
