/*
 * Turns each event into one line of JSON and appends it to an open file. The line is put together
 * before the lock is taken; the lock covers writing, flushing and the failure flag, so lines from
 * two threads cannot mix.
 */
#include "app/EventsFile.h"

#include <cerrno>
#include <cstring>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/time/TimeState.h"

namespace storybook {

Result<std::shared_ptr<EventsFile>> EventsFile::Open(const std::filesystem::path& file) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return Result<std::shared_ptr<EventsFile>>::Failure(file.string() + ": " + std::strerror(errno));
  // make_shared could not reach the private constructor. From here the object owns the handle, and
  // its destructor closes it.
  return std::shared_ptr<EventsFile>(new EventsFile(f, file));
}

EventsFile::~EventsFile() { std::fclose(file_); }

void EventsFile::Write(std::string_view service, std::string_view type, std::string_view name,
                       boost::json::object params) {
  boost::json::object line;
  // Only the main thread sends events in the player (the analytics completion is handed over to it).
  if (const engine::Engine* e = engine::Engine::TryCurrent()) {
    line["time"] = static_cast<double>(e->time().timeNs) / 1e9;  // 0.18 stays 0.18
    line["frame"] = e->time().frameCount;
  } else {
    line["time"] = 0;
    line["frame"] = 0;
  }
  line["service"] = service;
  line["type"] = type;
  line["name"] = name;
  line["params"] = std::move(params);
  const std::string text = engine::json::Serialize(line) + "\n";
  std::lock_guard lock(mutex_);
  const bool ok = std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0;
  // Logs only the first of several failures in a row; a write that succeeds resets the flag.
  if (!ok && !failing_) engine::Debug::LogError("Player: cannot write the events file " + path_.string());
  failing_ = !ok;
}

}  // namespace storybook
