#pragma once
// The storage the catalogue records' strings view: one arena per reading, so a document's strings cost one
// block instead of one allocation each. Every record holds the store it views, so a view can never outlive
// its bytes, however far the record is copied (an entry of the list, another scene).
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class RecordStore {
 public:
  // `expected` is the bytes the reading will keep at most (for a document, its text's size): one block of it,
  // whose untouched pages are never resident.
  explicit RecordStore(size_t expected = 256) : arena_(std::max<size_t>(expected, 64)) {}
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  std::string_view Keep(std::string_view s) {
    if (s.empty()) return std::string_view();
    char* p = static_cast<char*>(arena_.allocate(s.size(), 1));
    std::memcpy(p, s.data(), s.size());
    return std::string_view(p, s.size());
  }
  std::string_view Keep(const std::string& s) { return Keep(std::string_view(s)); }
  std::optional<std::string_view> Keep(const std::optional<std::string>& s) {
    if (!s) return std::nullopt;
    return Keep(std::string_view(*s));
  }

 private:
  std::pmr::monotonic_buffer_resource arena_;
};

// A record's hold on its store. Records compare by what they say, so any two holds compare equal.
struct RecordKeeper {
  std::shared_ptr<const RecordStore> store;

  friend bool operator==(const RecordKeeper&, const RecordKeeper&) { return true; }
};

}  // namespace velmora
