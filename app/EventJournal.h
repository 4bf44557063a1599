#pragma once
// The events sent during the run, kept in memory for the script's `expect` steps. Bounded: past kMaxEvents
// the oldest are dropped, and positions stay counted from the start of the run.
#include <boost/json/object.hpp>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace storybook {

struct JournalEvent {
  std::string service, type, name;
  boost::json::object params;
};

class EventJournal {
 public:
  static constexpr std::size_t kMaxEvents = 20000;

  void Record(std::string_view service, std::string_view type, std::string_view name, const boost::json::object& params);
  // Events sent so far, counted from the start of the run.
  std::size_t end() const;
  // The first event at or after position `from` with this name (and service, when not empty) whose params
  // hold every field of `params` with an equal value; its position, or nothing.
  std::optional<std::size_t> Find(std::size_t from, std::string_view name, std::string_view service,
                                  const boost::json::object& params) const;
  // Names of the events from position `from` on, for a failure message (at most `limit`, the latest).
  std::string NamesSince(std::size_t from, std::size_t limit) const;

 private:
  mutable std::mutex mutex_;
  std::deque<JournalEvent> events_;  // guarded by mutex_
  std::size_t dropped_ = 0;          // guarded by mutex_
};

}  // namespace storybook
