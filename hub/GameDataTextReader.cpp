#include "hub/GameDataTextReader.h"

#include <array>
#include <cstddef>
#include <limits>
#include <memory>

#include "appstate/JsonConversions.h"
#include "engine/json/Scanner.h"

namespace velmora {
namespace {

using engine::json::Scanner;

constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

// The shortest text an item can have (every required key, each value one byte or an empty list): the
// document cannot hold more items than its text has room for, so the list is reserved once, untouched
// beyond what it holds.
constexpr size_t kShortestItem = 89;

// Which of `names` a key is. Documents list their keys in one order, so the search starts after the last one
// found.
template <size_t N>
int KeyIndex(const std::array<std::string_view, N>& names, std::string_view key, size_t& next) {
  // Keys are a few bytes: compared here rather than in a call.
  auto same = [key](std::string_view name) {
    if (name.size() != key.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
      if (name[i] != key[i]) return false;
    return true;
  };
  for (size_t t = 0; t < N; ++t) {
    const size_t k = next + t < N ? next + t : next + t - N;
    if (same(names[k])) {
      next = k + 1 < N ? k + 1 : 0;
      return static_cast<int>(k);
    }
  }
  return -1;
}

// One reading. Every read returns false as soon as the document could read differently in the general
// reader, or fail there: the caller then hands it the whole text. On success each record read the last of
// equal keys, as the general reader's tree keeps it.
class Reading {
 public:
  Reading(std::string_view text, std::shared_ptr<const std::string> holder, std::string& scratch,
          std::vector<int32_t>& ints)
      : text_(text),
        s_(text),
        views_(holder != nullptr),
        store_(std::make_shared<RecordStore>(std::move(holder), text.size())),
        scratch_(scratch),
        ints_(ints) {}

  bool Document(GameDataDocument& doc);

 private:
  static constexpr std::array<std::string_view, 4> kTopKeys = {"campain", "selected_category", "animations",
                                                               "categories"};
  static constexpr std::array<std::string_view, 9> kItemKeys = {
      "id", "img", "url", "title", "orders", "cats", "categories", "have_chapter", "AnimationChapter"};
  static constexpr std::array<std::string_view, 5> kChapterKeys = {"id", "title", "img", "url", "number"};
  static constexpr std::array<std::string_view, 3> kCategoryKeys = {"id", "title", "img"};

  // conv::Parse: an integer within int32; a fraction, even 7.0, is none.
  bool Int(int32_t& out) {
    const char c = s_.Peek();
    if (c != '-' && (c < '0' || c > '9')) return s_.Stop();
    Scanner::NumberToken n;
    if (!s_.Number(n) || !n.integer || n.value < kMin || n.value > kMax) return s_.Stop();
    out = static_cast<int32_t>(n.value);
    return true;
  }
  // conv::Text: a string's contents, none for any other kind.
  bool Text(RecordText& out) {
    if (s_.Peek() != '"') {
      out.reset();
      return s_.Skip();
    }
    std::string_view v;
    bool escaped = false;
    if (!s_.String(v, scratch_, escaped)) return false;
    out = escaped || !views_ ? store_->Keep(v) : store_->View(v);
    return true;
  }
  bool Ints(IntList& out) {
    ints_.clear();
    if (!s_.Array([&] {
          int32_t n = 0;
          if (!Int(n)) return false;
          ints_.push_back(n);
          return true;
        }))
      return false;
    out = store_->Keep(ints_);
    return true;
  }
  // conv::ParseUnquoted: an integer within int32, or a plain string whose text is one.
  bool UnquotedInt(int32_t& out) {
    const char c = s_.Peek();
    if (c == '"') {
      std::string_view v;
      bool escaped = false;
      if (!s_.String(v, scratch_, escaped)) return false;
      for (const char b : v)
        if (b == '\\' || b == '"' || static_cast<unsigned char>(b) < 0x20) return s_.Stop();
      const std::optional<int32_t> n = conv::ParseIntText(v);
      if (!n) return s_.Stop();
      out = *n;
      return true;
    }
    return Int(out);
  }
  // IsNumberOne: 1 is; a fraction is compared by the general reader; any other kind is not.
  bool NumberOne(bool& out) {
    const char c = s_.Peek();
    if (c != '-' && (c < '0' || c > '9')) {
      out = false;
      return s_.Skip();
    }
    Scanner::NumberToken n;
    if (!s_.Number(n) || !n.integer) return s_.Stop();
    out = n.value == 1;
    return true;
  }
  // The value's JSON text as the general reader prints it, where that is the text as written: an integer, a
  // literal, a printable ASCII string without escapes.
  bool PrintedText(RecordText& out) {
    const char c = s_.Peek();
    const char* const start = s_.position();
    if (c == '"') {
      bool escaped = false;
      std::string_view v;
      if (!s_.String(v, scratch_, escaped)) return false;
      const std::string_view written(start, static_cast<size_t>(s_.position() - start));
      if (escaped || !Scanner::IsPlainAsciiString(written)) return s_.Stop();
      out = views_ ? store_->View(written) : store_->Keep(written);
      return true;
    }
    if (c == 't' || c == 'f' || c == 'n') {
      std::string_view word;
      if (!s_.Literal(word)) return false;
      out = word;
      return true;
    }
    Scanner::NumberToken n;
    if (!s_.Number(n) || !n.integer) return s_.Stop();
    out = views_ ? store_->View(n.text) : store_->Keep(n.text);
    return true;
  }

  bool Chapter(AnimationChapterData& chapter) {
    chapter.keep = keeper_;
    std::array<bool, kChapterKeys.size()> seen{};
    size_t next = 0;
    if (!s_.Object([&](std::string_view key) {
          const int k = KeyIndex(kChapterKeys, key, next);
          if (k < 0) return s_.Skip();
          seen[k] = true;
          switch (k) {
            case 0: return Int(chapter.id);
            case 1: return Text(chapter.title);
            case 2: return Text(chapter.icon);
            case 3: return Text(chapter.url);
            default: return PrintedText(chapter.number);
          }
        }))
      return false;
    for (const bool b : seen)
      if (!b) return s_.Stop();
    return true;
  }

  bool Chapters(std::vector<AnimationChapterData>& out) {
    chapters_.clear();
    if (!s_.Array([&] { return Chapter(chapters_.emplace_back()); })) return false;
    out.assign(std::make_move_iterator(chapters_.begin()), std::make_move_iterator(chapters_.end()));
    return true;
  }

  bool ItemCategories(IntList& out) {
    ints_.clear();
    if (!s_.Array([&] {
          bool found = false;
          int32_t id = 0;
          if (!s_.Object([&](std::string_view key) {
                if (key != "id") return s_.Skip();
                found = true;
                return UnquotedInt(id);
              }))
            return false;
          if (!found) return s_.Stop();
          ints_.push_back(id);
          return true;
        }))
      return false;
    out = store_->Keep(ints_);
    return true;
  }

  bool Item(AnimationData& item) {
    item.keep = keeper_;
    std::array<bool, kItemKeys.size()> seen{};
    size_t next = 0;
    if (s_.Peek() != '{') return s_.Stop();
    if (!s_.Object([&](std::string_view key) {
          const int k = KeyIndex(kItemKeys, key, next);
          if (k < 0) return s_.Skip();
          seen[k] = true;
          switch (k) {
            case 0: return Int(item.id);
            case 1: return Text(item.icon);
            case 2: return Text(item.url);
            case 3: return Text(item.title);
            case 4: return Ints(item.orders_id);
            case 5: return Ints(item.categories_id);
            case 6: return ItemCategories(item.category);
            case 7: return NumberOne(item.HaveChapter);
            default: return Chapters(item.AnimatioChapternData);
          }
        }))
      return false;
    for (size_t k = 0; k + 1 < seen.size(); ++k)
      if (!seen[k]) return s_.Stop();
    item.animation_id = item.id;
    // The chapters count only for an item that has them; they are read only then.
    if (!item.HaveChapter) {
      item.AnimatioChapternData.clear();
      item.AnimatioChapternData.shrink_to_fit();
    } else if (!seen.back()) {
      return s_.Stop();
    }
    return true;
  }

  // ValuesPasser::GetCategory: "id" an integer, "title" and "img" present.
  bool Category(CategoryData& category) {
    category.keep = keeper_;
    std::array<bool, kCategoryKeys.size()> seen{};
    size_t next = 0;
    if (s_.Peek() != '{') return s_.Stop();
    if (!s_.Object([&](std::string_view key) {
          const int k = KeyIndex(kCategoryKeys, key, next);
          if (k < 0) return s_.Skip();
          seen[k] = true;
          switch (k) {
            case 0: return Int(category.id);
            case 1: return Text(category.title);
            default: return Text(category.icon);
          }
        }))
      return false;
    for (const bool b : seen)
      if (!b) return s_.Stop();
    return true;
  }

  std::string_view text_;
  Scanner s_;
  // Whether the records may view the text (the store holds it), or copy their strings into the store.
  bool views_;
  std::shared_ptr<RecordStore> store_;
  RecordKeeper keeper_{store_};
  std::string& scratch_;
  std::vector<int32_t>& ints_;
  std::vector<AnimationChapterData> chapters_;
};

bool Reading::Document(GameDataDocument& doc) {
  std::array<bool, kTopKeys.size()> seen{};
  size_t categories = 0;  // where the last "categories" value starts, as bytes before the text's end
  size_t next = 0;
  if (s_.Peek() != '{') return s_.Stop();
  if (!s_.Object([&](std::string_view key) {
        const int k = KeyIndex(kTopKeys, key, next);
        if (k < 0) return s_.Skip();
        seen[k] = true;
        switch (k) {
          case 0: {
            RecordText campain;
            if (s_.Peek() != '"' || !Text(campain)) return s_.Stop();
            doc.campain = std::string(*campain);
            return true;
          }
          case 1: return Int(doc.selected_category);
          case 2:
            doc.animations.clear();
            doc.animations.reserve(s_.Remaining() / kShortestItem + 1);
            return s_.Array([&] { return Item(doc.animations.emplace_back()); });
          default:
            // Read only when no category is selected, which a later key may still say: checked now, read
            // after the document.
            categories = s_.Remaining();
            return s_.Skip();
        }
      }))
    return false;
  if (!seen[0] || !seen[1] || !seen[2] || !s_.AtEnd()) return s_.Stop();
  if (doc.selected_category != 0) return true;
  if (!seen[3]) return s_.Stop();
  // The document is whole: the scanner goes back to the list.
  s_ = Scanner(text_.substr(text_.size() - categories));
  return s_.Array([&] { return Category(doc.categories.emplace_back()); });
}

}  // namespace

std::optional<GameDataDocument> GameDataTextReader::Read(const SharedText& text) {
  return Read(text.view(), text.holder());
}

std::optional<GameDataDocument> GameDataTextReader::Read(std::string_view text) { return Read(text, nullptr); }

std::optional<GameDataDocument> GameDataTextReader::Read(std::string_view text,
                                                         std::shared_ptr<const std::string> holder) {
  if (std::optional<GameDataDocument> doc = Vouched(text, std::move(holder))) return doc;
  return ReadGameDataText(text);
}

std::optional<GameDataDocument> GameDataTextReader::ReadVouched(std::string_view text) {
  return Vouched(text, nullptr);
}

std::optional<GameDataDocument> GameDataTextReader::Vouched(std::string_view text,
                                                            std::shared_ptr<const std::string> holder) {
  GameDataDocument doc;
  Reading reading(text, std::move(holder), scratch_, ints_);
  lastPath_ = reading.Document(doc) ? Path::Dedicated : Path::General;
  if (lastPath_ == Path::General) return std::nullopt;
  return doc;
}

}  // namespace velmora
