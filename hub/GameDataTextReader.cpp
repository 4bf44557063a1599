#include "hub/GameDataTextReader.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

#include "appstate/JsonConversions.h"
#include "engine/core/Log.h"

namespace velmora {

// The DOM API, not on-demand: Debian's library picks its fast kernels for the DOM at run time, while its
// on-demand code runs the scalar fallback unless the whole program is built for newer processors.
struct GameDataTextReader::Parser {
  simdjson::dom::parser dom;
};

namespace {

using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::element_type;
using simdjson::dom::object;

constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

// Below Boost.JSON's default nesting limit of 32, which the general reader keeps, so that every document
// simdjson takes the general reader takes too; the deeper ones go to the general reader.
constexpr size_t kMaxDepth = 31;

// The values of the keys a mapping reads, found in one walk over the object's members. The last of equal
// keys wins, as in the general reader's tree.
template <size_t N>
struct Members {
  const std::array<std::string_view, N>& names;
  std::array<element, N> value{};
  std::array<bool, N> present{};

  Members(const std::array<std::string_view, N>& keys, object o) : names(keys) {
    // Documents list their keys in the order read, so the search starts after the last key found.
    size_t next = 0;
    for (const auto field : o) {
      for (size_t t = 0; t < N; ++t) {
        const size_t k = next + t < N ? next + t : next + t - N;
        if (field.key == names[k]) {
          value[k] = field.value;
          present[k] = true;
          next = k + 1 < N ? k + 1 : 0;
          break;
        }
      }
    }
  }
  const element* Get(size_t k) const { return present[k] ? &value[k] : nullptr; }
};

// conv::Parse on the DOM: an integer within int32; a fraction, even 7.0, is no integer.
std::optional<int32_t> ParseInt(const element& v) {
  // One look at the tape: an unsigned beyond int64 is out of range, any other kind the wrong type.
  int64_t n = 0;
  if (v.get_int64().get(n) != simdjson::SUCCESS || n < kMin || n > kMax) return std::nullopt;
  return static_cast<int32_t>(n);
}

std::optional<std::string_view> Text(RecordStore& store, const element& v) {
  if (v.type() != element_type::STRING) return std::nullopt;
  return store.Keep(v.get_string().value_unsafe());
}

// The reading of the general reader, step for step, with its log lines kept until the end: a document that
// turns out to need the general reader must not have logged anything.
class Reading {
 public:
  explicit Reading(size_t textSize) : store_(std::make_shared<RecordStore>(textSize)) {}

  RecordStore& store() { return *store_; }
  const RecordKeeper& keeper() const { return keeper_; }
  bool ok() const { return ok_; }
  bool needsGeneral() const { return needsGeneral_; }
  const std::vector<std::string>& lines() const { return lines_; }

  bool Fail(std::string_view where, std::string_view key, std::string_view why) {
    if (ok_)
      lines_.push_back("Game data: " + std::string(where) + " \"" + std::string(key) + "\" " + std::string(why) +
                       "; nothing more is read");
    ok_ = false;
    return false;
  }
  // The general reader's own number reading decides this value: stop, and let it read the document.
  bool General() {
    needsGeneral_ = true;
    ok_ = false;
    return false;
  }
  void Warn(std::string line) { lines_.push_back(std::move(line)); }

  const element* Key(const element* v, std::string_view key, std::string_view where) {
    if (!v) Fail(where, key, "is missing");
    return v;
  }
  bool Array(const element* v, std::string_view key, std::string_view where, array& out) {
    if (!Key(v, key, where)) return false;
    if (v->type() != element_type::ARRAY) return Fail(where, key, "is not an array");
    out = v->get_array().value_unsafe();
    return true;
  }
  bool Int(const element* v, std::string_view key, std::string_view where, int32_t& out) {
    if (!Key(v, key, where)) return false;
    const std::optional<int32_t> n = ParseInt(*v);
    if (!n) return Fail(where, key, "is not an integer");
    out = *n;
    return true;
  }
  bool Text(const element* v, std::string_view key, std::string_view where, std::optional<std::string_view>& out) {
    if (!Key(v, key, where)) return false;
    out = velmora::Text(*store_, *v);
    return true;
  }
  bool Ints(const element* v, std::string_view key, std::string_view where, IntList& out) {
    array a;
    if (!Array(v, key, where, a)) return false;
    const size_t size = a.size();
    int32_t* ints = store_->Ints(size);
    size_t i = 0;
    for (const element e : a) {
      const std::optional<int32_t> n = ParseInt(e);
      if (!n) return Fail(where, key, "holds a value that is not an integer");
      ints[i++] = *n;
    }
    out = IntList(ints, size);
    return true;
  }
  bool AsObject(const element& v, std::string_view where, object& out) {
    if (v.type() != element_type::OBJECT) return Fail(where, "", "is not an object");
    out = v.get_object().value_unsafe();
    return true;
  }

 private:
  std::shared_ptr<RecordStore> store_;
  RecordKeeper keeper_{store_};
  bool ok_ = true;
  bool needsGeneral_ = false;
  std::vector<std::string> lines_;
};

// conv::ParseUnquoted on the DOM. The general reader prints any other kind and removes its double-quotes; of
// those only a fraction can print as digits (5.0 prints as 5), so a fraction is left to it and the rest
// fails here directly (a string needing escapes keeps a backslash, the others keep letters or brackets).
bool ParseUnquoted(Reading& r, const element& v, std::optional<int32_t>& out) {
  out.reset();
  switch (v.type()) {
    case element_type::INT64: {
      const int64_t n = int64_t(v);
      if (n >= kMin && n <= kMax) out = static_cast<int32_t>(n);
      return true;
    }
    case element_type::STRING: {
      const std::string_view raw(v);
      for (char c : raw)
        if (c == '\\' || c == '"' || static_cast<unsigned char>(c) < 0x20) return true;
      out = conv::ParseIntText(raw);
      return true;
    }
    case element_type::DOUBLE: return r.General();
    default: return true;
  }
}

// IsNumberOne of the general reader; a fraction is compared after its own number reading, so it is left to it.
bool HaveChapter(Reading& r, const element& v, bool& out) {
  switch (v.type()) {
    case element_type::INT64: out = int64_t(v) == 1; return true;
    case element_type::UINT64: out = uint64_t(v) == 1; return true;
    case element_type::DOUBLE: return r.General();
    default: out = false; return true;
  }
}

// The value's JSON text as the general reader's writer prints it, for the kinds that print the same in any
// writer; the rest (fractions, strings, arrays, objects) is left to the general reader.
bool NumberText(Reading& r, const element& v, std::optional<std::string_view>& out) {
  char buf[24];
  switch (v.type()) {
    case element_type::INT64: {
      const auto end = std::to_chars(buf, buf + sizeof buf, int64_t(v)).ptr;
      out = r.store().Keep(std::string_view(buf, end - buf));
      return true;
    }
    case element_type::UINT64: {
      const auto end = std::to_chars(buf, buf + sizeof buf, uint64_t(v)).ptr;
      out = r.store().Keep(std::string_view(buf, end - buf));
      return true;
    }
    case element_type::BOOL: out = bool(v) ? "true" : "false"; return true;
    case element_type::NULL_VALUE: out = "null"; return true;
    default: return r.General();
  }
}

constexpr std::array<std::string_view, 5> kChapterKeys = {"id", "title", "img", "url", "number"};

bool ReadChapter(Reading& r, const element& v, AnimationChapterData& c) {
  object o;
  if (!r.AsObject(v, "chapter", o)) return false;
  c.keep = r.keeper();
  const Members m(kChapterKeys, o);
  if (!r.Int(m.Get(0), "id", "chapter", c.id) || !r.Text(m.Get(1), "title", "chapter", c.title) ||
      !r.Text(m.Get(2), "img", "chapter", c.icon) || !r.Text(m.Get(3), "url", "chapter", c.url))
    return false;
  const element* number = r.Key(m.Get(4), "number", "chapter");
  if (!number) return false;
  return NumberText(r, *number, c.number);
}

constexpr std::array<std::string_view, 9> kItemKeys = {"id",         "img",          "url",
                                                       "title",      "orders",       "cats",
                                                       "categories", "have_chapter", "AnimationChapter"};
constexpr std::array<std::string_view, 1> kIdKey = {"id"};

bool ReadItem(Reading& r, const element& v, AnimationData& item) {
  object o;
  if (!r.AsObject(v, "item", o)) return false;
  const Members m(kItemKeys, o);
  if (!r.Int(m.Get(0), "id", "item", item.id)) return false;
  item.animation_id = item.id;
  item.keep = r.keeper();
  if (!r.Text(m.Get(1), "img", "item", item.icon) || !r.Text(m.Get(2), "url", "item", item.url) ||
      !r.Text(m.Get(3), "title", "item", item.title) || !r.Ints(m.Get(4), "orders", "item", item.orders_id) ||
      !r.Ints(m.Get(5), "cats", "item", item.categories_id))
    return false;
  array categories;
  if (!r.Array(m.Get(6), "categories", "item", categories)) return false;
  const size_t count = categories.size();
  int32_t* ids = r.store().Ints(count);
  size_t i = 0;
  for (const element e : categories) {
    object c;
    if (!r.AsObject(e, "item category", c)) return false;
    const Members id(kIdKey, c);
    if (!r.Key(id.Get(0), "id", "item category")) return false;
    std::optional<int32_t> n;
    if (!ParseUnquoted(r, *id.Get(0), n)) return false;
    if (!n) return r.Fail("item category", "id", "is not an integer");
    ids[i++] = *n;
  }
  item.category = IntList(ids, count);
  const element* haveChapter = r.Key(m.Get(7), "have_chapter", "item");
  if (!haveChapter || !HaveChapter(r, *haveChapter, item.HaveChapter)) return false;
  if (!item.HaveChapter) return true;
  array chapters;
  if (!r.Array(m.Get(8), "AnimationChapter", "item", chapters)) return false;
  item.AnimatioChapternData.resize(chapters.size());
  i = 0;
  for (const element e : chapters)
    if (!ReadChapter(r, e, item.AnimatioChapternData[i++])) return false;
  return true;
}

constexpr std::array<std::string_view, 3> kCategoryKeys = {"id", "title", "img"};

// ValuesPasser::GetCategory on the DOM: required "id" (an integer), "title" and "img"; the first of them that
// fails is named in its warning, and the category is then refused.
std::optional<CategoryData> ReadCategory(Reading& r, const element& v) {
  std::optional<Members<3>> m;
  if (v.type() == element_type::OBJECT) m.emplace(kCategoryKeys, object(v));
  bool ok = true;
  auto fail = [&](std::string_view key, std::string_view why) {
    if (ok) r.Warn("ValuesPasser.GetCategory: key \"" + std::string(key) + "\" " + std::string(why));
    ok = false;
  };
  auto get = [&](size_t k) -> const element* {
    const element* e = m ? m->Get(k) : nullptr;
    if (!e) fail(kCategoryKeys[k], "is missing");
    return e;
  };
  CategoryData category;
  category.keep = r.keeper();
  if (const element* id = get(0)) {
    const std::optional<int32_t> n = ParseInt(*id);
    if (!n) fail("id", "cannot be read");
    category.id = n.value_or(0);
  }
  if (const element* title = get(1)) category.title = Text(r.store(), *title);
  if (const element* icon = get(2)) category.icon = Text(r.store(), *icon);
  if (!ok) return std::nullopt;
  return category;
}

constexpr std::array<std::string_view, 4> kTopKeys = {"campain", "selected_category", "animations", "categories"};

std::optional<GameDataDocument> ReadDocument(Reading& r, const element& document) {
  object top;
  if (!r.AsObject(document, "document", top)) return std::nullopt;
  const Members m(kTopKeys, top);
  GameDataDocument doc;
  const element* c = r.Key(m.Get(0), "campain", "document");
  if (!c) return std::nullopt;
  if (c->type() != element_type::STRING) {
    r.Fail("document", "campain", "is not a string");
    return std::nullopt;
  }
  doc.campain = std::string(c->get_string().value_unsafe());
  if (!r.Int(m.Get(1), "selected_category", "document", doc.selected_category)) return std::nullopt;
  array items;
  if (!r.Array(m.Get(2), "animations", "document", items)) return std::nullopt;
  doc.animations.resize(items.size());
  size_t i = 0;
  for (const element e : items)
    if (!ReadItem(r, e, doc.animations[i++])) return std::nullopt;
  if (doc.selected_category == 0) {
    array categories;
    if (!r.Array(m.Get(3), "categories", "document", categories)) return std::nullopt;
    doc.categories.reserve(categories.size());
    for (const element e : categories) {
      std::optional<CategoryData> category = ReadCategory(r, e);
      if (!category) {
        r.Fail("document", "categories", "holds a category that cannot be read");
        return std::nullopt;
      }
      doc.categories.push_back(std::move(*category));
    }
  }
  return doc;
}

}  // namespace

GameDataTextReader::GameDataTextReader() : parser_(std::make_unique<Parser>()) {}
GameDataTextReader::~GameDataTextReader() = default;

std::optional<GameDataDocument> GameDataTextReader::Read(const std::string& text) {
  return Read(text.data(), text.size(), text.capacity() - text.size() >= kGameDataTextPadding);
}

std::optional<GameDataDocument> GameDataTextReader::Read(std::string_view text) {
  return Read(text.data(), text.size(), false);
}

std::optional<GameDataDocument> GameDataTextReader::Read(const char* data, size_t size, bool padded) {
  static_assert(kGameDataTextPadding >= simdjson::SIMDJSON_PADDING);
  lastPath_ = Path::General;
  simdjson::dom::parser& dom = parser_->dom;
  // Once: later parses keep the depth and grow the capacity only when a text needs it.
  if (dom.max_depth() != kMaxDepth &&
      dom.allocate(std::max<size_t>(size, simdjson::dom::MINIMAL_DOCUMENT_CAPACITY), kMaxDepth) != simdjson::SUCCESS)
    return ReadGameDataText(std::string_view(data, size));
  element document;
  if (dom.parse(data, size, !padded).get(document) != simdjson::SUCCESS)
    return ReadGameDataText(std::string_view(data, size));
  Reading r(size);
  std::optional<GameDataDocument> doc = ReadDocument(r, document);
  if (r.needsGeneral()) return ReadGameDataText(std::string_view(data, size));
  lastPath_ = Path::Dedicated;
  for (const std::string& line : r.lines()) engine::Debug::LogWarning(line);
  return doc;
}

}  // namespace velmora
