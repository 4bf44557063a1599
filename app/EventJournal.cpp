/*
 * Stores events in a deque and searches them by position. A position is the number of dropped
 * events plus the index in the deque, so it keeps naming the same event after older ones are gone.
 * Each method locks the mutex, so one thread may record while another searches.
 */
#include "app/EventJournal.h"

namespace storybook {
namespace {

// A whole number and a decimal of the same value are equal, as in the events file's text.
bool SameValue(const boost::json::value& a, const boost::json::value& b) {
  // Makes 1 equal to 1.0. This covers only a field's own value; numbers inside an array or object
  // are left to the library's comparison.
  if (a.is_number() && b.is_number()) return a.to_number<double>() == b.to_number<double>();
  return a == b;
}

}  // namespace

void EventJournal::Record(std::string_view service, std::string_view type, std::string_view name,
                          const boost::json::object& params) {
  std::lock_guard lock(mutex_);
  events_.push_back({std::string(service), std::string(type), std::string(name), params});
  if (events_.size() > kMaxEvents) {
    events_.pop_front();
    ++dropped_;
  }
}

std::size_t EventJournal::end() const {
  std::lock_guard lock(mutex_);
  return dropped_ + events_.size();
}

std::optional<std::size_t> EventJournal::Find(std::size_t from, std::string_view name, std::string_view service,
                                              const boost::json::object& params) const {
  std::lock_guard lock(mutex_);
  // With 5 events dropped, position 8 is index 3; a position already dropped starts at the oldest
  // event kept.
  for (std::size_t i = from > dropped_ ? from - dropped_ : 0; i < events_.size(); ++i) {
    const JournalEvent& e = events_[i];
    if (e.name != name || (!service.empty() && e.service != service)) continue;
    bool all = true;
    for (const auto& [key, value] : params) {
      const boost::json::value* have = e.params.if_contains(key);
      all = all && have && SameValue(*have, value);
    }
    if (all) return dropped_ + i;
  }
  return std::nullopt;
}

std::string EventJournal::NamesSince(std::size_t from, std::size_t limit) const {
  std::lock_guard lock(mutex_);
  std::size_t first = from > dropped_ ? from - dropped_ : 0;
  // With 10 events, first 2 and limit 3, this moves first to 7.
  if (events_.size() > first + limit) first = events_.size() - limit;
  std::string names;
  for (std::size_t i = first; i < events_.size(); ++i) {
    if (!names.empty()) names += ", ";
    names += events_[i].name.empty() ? events_[i].type : events_[i].name;
  }
  return names.empty() ? "none" : names;
}

}  // namespace storybook
