#pragma once
// The storage the catalogue records' strings view: the document's text itself where a string stands in it as
// it reads, and one arena per reading for the rest (unescaped strings, integer lists), so a document's strings
// cost at most one block instead of one allocation each. Every record holds the store it views, so a view can never outlive
// its bytes, however far the record is copied (an entry of the list, another scene).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A list of integers in a store: read-only, compared by its values.
class IntList {
 public:
  IntList() = default;
  IntList(const int32_t* data, size_t size) : data_(data), size_(size) {}

  const int32_t* begin() const { return data_; }
  const int32_t* end() const { return data_ + size_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  int32_t operator[](size_t i) const { return data_[i]; }

  friend bool operator==(const IntList& a, const IntList& b) {
    return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.data_, b.data_, a.size_ * sizeof(int32_t)) == 0);
  }
  friend bool operator==(const IntList& a, const std::vector<int32_t>& b) {
    return a.size_ == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }

 private:
  const int32_t* data_ = nullptr;
  size_t size_ = 0;
};

// A record's text: absent, or a view of bytes its record's store holds (the document's text or the store's
// arena). 16 bytes where an optional view takes 24, and it takes no std::string, whose bytes it would
// outlive: set it from RecordStore::Keep, a view into the held text, or a literal.
class RecordText {
 public:
  RecordText() = default;
  RecordText(std::nullopt_t) {}
  RecordText(const char* literal) : RecordText(std::string_view(literal)) {}
  RecordText(std::string_view s) : data_(s.data() ? s.data() : ""), size_(Size32(s.size())), has_(true) {}
  RecordText(const std::optional<std::string_view>& s) : RecordText() {
    if (s) *this = RecordText(*s);
  }
  RecordText(const std::string&) = delete;
  RecordText(std::string&&) = delete;

  bool has_value() const { return has_; }
  explicit operator bool() const { return has_; }
  std::string_view operator*() const { return std::string_view(data_, size_); }
  std::string_view value_or(std::string_view otherwise) const { return has_ ? **this : otherwise; }
  void reset() { *this = RecordText(); }

  friend bool operator==(const RecordText& a, const RecordText& b) {
    return a.has_ == b.has_ && (!a.has_ || *a == *b);
  }
  // Compared, never kept.
  friend bool operator==(const RecordText& a, const std::optional<std::string>& b) {
    return a.has_ == b.has_value() && (!a.has_ || *a == *b);
  }
  friend bool operator==(const RecordText& a, const char* b) { return a.has_ && *a == std::string_view(b); }
  friend std::ostream& operator<<(std::ostream& out, const RecordText& t) {
    return t.has_ ? out << '"' << *t << '"' : out << "(none)";
  }

 private:
  static uint32_t Size32(size_t size) {
    // Every text a record views comes from a bounded download or file, far below this.
    if (size > UINT32_MAX) throw std::length_error("record text over 4 GiB");
    return static_cast<uint32_t>(size);
  }

  const char* data_ = nullptr;
  uint32_t size_ = 0;
  bool has_ = false;
};

class RecordStore {
 public:
  // `expected` is the bytes the reading will keep at most (for a document, its text's size): one block of it,
  // whose untouched pages are never resident.
  explicit RecordStore(size_t expected = 256) : arena_(std::max<size_t>(expected, 64)) {}
  // A store whose records may also view `text` itself, which it then holds.
  RecordStore(std::shared_ptr<const std::string> text, size_t expected)
      : arena_(std::max<size_t>(expected, 64)), text_(std::move(text)) {}
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  std::string_view Keep(std::string_view s) {
    if (s.empty()) return std::string_view();
    char* p = static_cast<char*>(arena_.allocate(s.size(), 1));
    std::memcpy(p, s.data(), s.size());
    return std::string_view(p, s.size());
  }
  std::string_view Keep(const std::string& s) { return Keep(std::string_view(s)); }
  // Room for `size` integers, filled by the caller before the list is read.
  int32_t* Ints(size_t size) {
    if (size == 0) return nullptr;
    return static_cast<int32_t*>(arena_.allocate(size * sizeof(int32_t), alignof(int32_t)));
  }
  IntList Keep(const std::vector<int32_t>& ints) {
    int32_t* p = Ints(ints.size());
    if (p) std::memcpy(p, ints.data(), ints.size() * sizeof(int32_t));
    return IntList(p, ints.size());
  }
  std::optional<std::string_view> Keep(const std::optional<std::string>& s) {
    if (!s) return std::nullopt;
    return Keep(std::string_view(*s));
  }

 private:
  std::pmr::monotonic_buffer_resource arena_;
  std::shared_ptr<const std::string> text_;
};

// A record's hold on its store. Records compare by what they say, so any two holds compare equal.
struct RecordKeeper {
  std::shared_ptr<const RecordStore> store;

  friend bool operator==(const RecordKeeper&, const RecordKeeper&) { return true; }
};

}  // namespace velmora
