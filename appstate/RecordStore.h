#pragma once
// The storage the catalogue records' strings view: the document's text itself where a string stands in it as
// it reads, and one arena per reading for the rest (unescaped strings, integer lists), so a document's strings
// cost at most one block instead of one allocation each. Every record holds the store it views, so a view can
// never outlive its bytes, however far the record is copied (an entry of the list, another scene).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A list of integers in a store, read-only and compared by its values: one pointer, its count kept by the
// store just before the integers.
class IntList {
 public:
  IntList() = default;
  // `fromStore` is what RecordStore::Ints gave (or null for an empty list).
  explicit IntList(const int32_t* fromStore) : data_(fromStore) {}

  const int32_t* begin() const { return data_; }
  const int32_t* end() const { return data_ + size(); }
  size_t size() const { return data_ ? static_cast<size_t>(static_cast<uint32_t>(data_[-1])) : 0; }
  bool empty() const { return size() == 0; }
  int32_t operator[](size_t i) const { return data_[i]; }

  friend bool operator==(const IntList& a, const IntList& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }
  friend bool operator==(const IntList& a, const std::vector<int32_t>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }

 private:
  const int32_t* data_ = nullptr;
};

// A record's text: absent, or a view of bytes its record's store holds (the document's text or the store's
// arena). One word where an optional view takes three: the address in the low 48 bits (every address a
// Linux process gets by default fits), the size above it; a text of 64 KiB or more points to a pair of
// address and size its store keeps. It takes no std::string, whose bytes it would outlive: set it from its
// store (Keep, View) or to a literal.
class RecordText {
 public:
  RecordText() = default;
  RecordText(std::nullopt_t) {}
  RecordText(const char* literal) : RecordText(std::string_view(literal)) {}
  // Short texts only: a longer one is made by its store.
  RecordText(std::string_view s) {
    if (s.size() >= kLong) throw std::length_error("a record text of 64 KiB or more is made by its store");
    Set(s.data() ? s.data() : "", s.size());
  }
  RecordText(const std::optional<std::string_view>& s) {
    if (s) *this = RecordText(*s);
  }
  RecordText(const std::string&) = delete;
  RecordText(std::string&&) = delete;

  bool has_value() const { return bits_ != 0; }
  explicit operator bool() const { return has_value(); }
  std::string_view operator*() const {
    const uint64_t size = bits_ >> kAddressBits;
    const char* const p = reinterpret_cast<const char*>(static_cast<uintptr_t>(bits_ & kAddressMask));
    if (size != kLong) return std::string_view(p, size);
    const auto* long_ = reinterpret_cast<const std::string_view*>(p);
    return *long_;
  }
  std::string_view value_or(std::string_view otherwise) const { return has_value() ? **this : otherwise; }
  void reset() { bits_ = 0; }

  friend bool operator==(const RecordText& a, const RecordText& b) {
    return a.has_value() == b.has_value() && (!a.has_value() || *a == *b);
  }
  // Compared, never kept.
  friend bool operator==(const RecordText& a, const std::optional<std::string>& b) {
    return a.has_value() == b.has_value() && (!a.has_value() || *a == *b);
  }
  friend bool operator==(const RecordText& a, const char* b) { return a.has_value() && *a == std::string_view(b); }
  friend std::ostream& operator<<(std::ostream& out, const RecordText& t) {
    return t.has_value() ? out << '"' << *t << '"' : out << "(none)";
  }

 private:
  friend class RecordStore;
  static constexpr int kAddressBits = 48;
  static constexpr uint64_t kAddressMask = (uint64_t{1} << kAddressBits) - 1;
  static constexpr uint64_t kLong = 0xffff;  // the size field of a long text
  static_assert(sizeof(uintptr_t) == 8, "record texts keep a 64-bit address");

  void Set(const void* address, uint64_t size) {
    const auto a = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(address));
    if (a == 0 || (a & ~kAddressMask) != 0) throw std::runtime_error("a record text's address does not fit 48 bits");
    bits_ = a | size << kAddressBits;
  }

  uint64_t bits_ = 0;
};

static_assert(sizeof(IntList) == 8 && sizeof(RecordText) == 8, "the catalogue's records count on one word each");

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

  // A copy of `s` in the store.
  RecordText Keep(std::string_view s) {
    if (s.empty()) return RecordText(std::string_view());
    char* p = static_cast<char*>(arena_.allocate(s.size(), 1));
    std::memcpy(p, s.data(), s.size());
    return View(std::string_view(p, s.size()));
  }
  RecordText Keep(const std::string& s) { return Keep(std::string_view(s)); }
  RecordText Keep(const std::optional<std::string>& s) {
    if (!s) return std::nullopt;
    return Keep(std::string_view(*s));
  }
  // `s` as it stands: bytes the store holds already (its arena, or the text it was made with).
  RecordText View(std::string_view s) {
    if (s.size() < RecordText::kLong) return RecordText(s);
    void* room = arena_.allocate(sizeof(std::string_view), alignof(std::string_view));
    const auto* long_ = ::new (room) std::string_view(s);
    RecordText t;
    t.Set(long_, RecordText::kLong);
    return t;
  }
  // Room for `size` integers, filled by the caller before the list is read (IntList(Ints(n))).
  int32_t* Ints(size_t size) {
    if (size == 0) return nullptr;
    if (size > INT32_MAX) throw std::length_error("integer list too long");
    auto* p = static_cast<int32_t*>(arena_.allocate((size + 1) * sizeof(int32_t), alignof(int32_t)));
    p[0] = static_cast<int32_t>(size);
    return p + 1;
  }
  IntList Keep(const std::vector<int32_t>& ints) {
    int32_t* p = Ints(ints.size());
    if (p) std::memcpy(p, ints.data(), ints.size() * sizeof(int32_t));
    return IntList(p);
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
