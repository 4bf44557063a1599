/*
 * Turns a parsed JSON tree into catalogue records, working down from the document to its items and
 * their chapters. The entry points share one private Read; the text entry builds a tree first, and
 * the download entry also prints the tree and writes the cache once the records have read. One
 * Reading serves a whole document and owns the store its items' texts and lists are put in.
 * Helpers report failure as false or null, which callers pass straight up, so a half-filled
 * document never leaves Read.
 */
#include "hub/GameDataReader.h"

#include <boost/json/array.hpp>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <future>
#include <string_view>
#include <system_error>

#include "appstate/GameDataFile.h"
#include "appstate/JsonConversions.h"
#include "appstate/ValuesPasser.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/json/TreeParser.h"

namespace velmora {
namespace {

using boost::json::value;

// The first failure names its key in the log; the reading then ends.
class Reading {
 public:
  Reading() : store_(std::make_shared<RecordStore>(4096)) {}

  RecordStore& store() { return *store_; }
  const RecordKeeper& keeper() const { return keeper_; }
  bool ok() const { return ok_; }
  // Logs only the first time, so a broken document gives one line, such as: Game data: item "img"
  // is missing; nothing more is read. Returns false so that a bool reader can end with this call.
  bool Fail(std::string_view where, std::string_view key, std::string_view why) {
    if (ok_)
      engine::Debug::LogWarning("Game data: " + std::string(where) + " \"" + std::string(key) + "\" " +
                                std::string(why) + "; nothing more is read");
    ok_ = false;
    return false;
  }
  // Null means the key is absent and already logged, so callers just return. A key holding JSON
  // null counts as present.
  const value* Key(const boost::json::object& o, std::string_view key, std::string_view where) {
    const value* v = o.if_contains(key);
    if (!v) Fail(where, key, "is missing");
    return v;
  }
  const boost::json::array* Array(const boost::json::object& o, std::string_view key, std::string_view where) {
    const value* v = Key(o, key, where);
    if (!v) return nullptr;
    if (!v->is_array()) Fail(where, key, "is not an array");
    return v->if_array();
  }
  bool Int(const boost::json::object& o, std::string_view key, std::string_view where, int32_t& out) {
    const value* v = Key(o, key, where);
    if (!v) return false;
    const std::optional<int32_t> n = conv::Parse(*v);
    if (!n) return Fail(where, key, "is not an integer");
    out = *n;
    return true;
  }
  // Only a missing key fails: a value that is not a string passes with conv::Text's empty result,
  // so "img": null does not end the reading.
  bool Text(const boost::json::object& o, std::string_view key, std::string_view where,
            RecordText& out) {
    const value* v = Key(o, key, where);
    if (!v) return false;
    out = store_->Keep(conv::Text(*v));
    return true;
  }
  bool Ints(const boost::json::object& o, std::string_view key, std::string_view where, IntList& out) {
    const boost::json::array* a = Array(o, key, where);
    if (!a) return false;
    int32_t* ints = store_->Ints(a->size());
    for (size_t i = 0; i < a->size(); ++i) {
      const std::optional<int32_t> n = conv::Parse((*a)[i]);
      if (!n) return Fail(where, key, "holds a value that is not an integer");
      ints[i] = *n;
    }
    // Set only once the whole list has converted, so a bad element leaves the caller's list as it
    // was.
    out = IntList(ints);
    return true;
  }

 private:
  std::shared_ptr<RecordStore> store_;
  // Initialised from store_, so it must stay declared after it.
  RecordKeeper keeper_{store_};
  bool ok_ = true;
};

const boost::json::object* AsObject(Reading& r, const value& v, std::string_view where) {
  if (!v.is_object()) r.Fail(where, "", "is not an object");
  return v.if_object();
}

// Takes 1 in whichever number kind the tree holds it, 1.0 included; the string "1" and true do not
// count.
bool IsNumberOne(const value& v) {
  if (const auto* i = v.if_int64()) return *i == 1;
  if (const auto* u = v.if_uint64()) return *u == 1;
  if (const auto* d = v.if_double()) return *d == 1.0;
  return false;
}

bool ReadChapter(Reading& r, const value& v, AnimationChapterData& c) {
  const boost::json::object* o = AsObject(r, v, "chapter");
  if (!o) return false;
  // The texts below lie in the reading's store, so the record takes the keeper along to outlive
  // the Reading.
  c.keep = r.keeper();
  if (!r.Int(*o, "id", "chapter", c.id) || !r.Text(*o, "title", "chapter", c.title) ||
      !r.Text(*o, "img", "chapter", c.icon) || !r.Text(*o, "url", "chapter", c.url))
    return false;
  const value* number = r.Key(*o, "number", "chapter");
  if (!number) return false;
  // Kept as JSON text, so a value of any kind will do: 3 stays 3, while the string "3" keeps its
  // quotes.
  c.number = r.store().Keep(engine::json::Serialize(*number));
  return true;
}

bool ReadItem(Reading& r, const value& v, AnimationData& item) {
  const boost::json::object* o = AsObject(r, v, "item");
  if (!o) return false;
  if (!r.Int(*o, "id", "item", item.id)) return false;
  item.animation_id = item.id;
  item.keep = r.keeper();
  if (!r.Text(*o, "img", "item", item.icon) || !r.Text(*o, "url", "item", item.url) ||
      !r.Text(*o, "title", "item", item.title) || !r.Ints(*o, "orders", "item", item.orders_id) ||
      !r.Ints(*o, "cats", "item", item.categories_id))
    return false;
  const boost::json::array* categories = r.Array(*o, "categories", "item");
  if (!categories) return false;
  // One slot for each element: the loop fills them all or ends the reading, so no list with unset
  // slots is handed out.
  int32_t* ids = r.store().Ints(categories->size());
  size_t i = 0;
  for (const value& e : *categories) {
    const boost::json::object* c = AsObject(r, e, "item category");
    if (!c) return false;
    const value* id = r.Key(*c, "id", "item category");
    if (!id) return false;
    // Looser than the item's own id: "7" in quotes reads as 7 too.
    const std::optional<int32_t> n = conv::ParseUnquoted(*id);
    if (!n) return r.Fail("item category", "id", "is not an integer");
    ids[i++] = *n;
  }
  item.category = IntList(ids);
  const value* haveChapter = r.Key(*o, "have_chapter", "item");
  if (!haveChapter) return false;
  item.HaveChapter = IsNumberOne(*haveChapter);
  // An item without chapters may lack "AnimationChapter" or hold anything under it, as the key is
  // looked up only past this point.
  if (!item.HaveChapter) return true;
  const boost::json::array* chapters = r.Array(*o, "AnimationChapter", "item");
  if (!chapters) return false;
  item.AnimatioChapternData.resize(chapters->size());
  for (i = 0; i < chapters->size(); ++i)
    if (!ReadChapter(r, (*chapters)[i], item.AnimatioChapternData[i])) return false;
  return true;
}

std::optional<GameDataDocument> Read(const value& document, bool withItems) {
  Reading r;
  const boost::json::object* top = AsObject(r, document, "document");
  if (!top) return std::nullopt;
  GameDataDocument doc;
  std::optional<std::string> campain;
  const value* c = r.Key(*top, "campain", "document");
  if (!c) return std::nullopt;
  campain = conv::Text(*c);
  // Unlike an item's texts, the campaign must be a string: null or a number ends the reading.
  if (!campain) {
    r.Fail("document", "campain", "is not a string");
    return std::nullopt;
  }
  doc.campain = std::move(*campain);
  if (!r.Int(*top, "selected_category", "document", doc.selected_category)) return std::nullopt;
  if (withItems) {
    const boost::json::array* items = r.Array(*top, "animations", "document");
    if (!items) return std::nullopt;
    doc.animations.resize(items->size());
    for (size_t i = 0; i < items->size(); ++i)
      if (!ReadItem(r, (*items)[i], doc.animations[i])) return std::nullopt;
  }
  // Depends on the number read above: with 5 a missing or broken list goes unnoticed, with 0 it
  // fails the document.
  if (doc.selected_category == 0) {
    const boost::json::array* categories = r.Array(*top, "categories", "document");
    if (!categories) return std::nullopt;
    doc.categories.reserve(categories->size());
    for (const value& e : *categories) {
      std::optional<CategoryData> category = ValuesPasser::GetCategory(e);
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

std::optional<GameDataDocument> ReadGameDataDocument(const value& document) { return Read(document, true); }

// GameDataTextReader falls back to this for text it does not vouch for, so a rule changed in this
// reading must change there too, or the two would disagree.
std::optional<GameDataDocument> ReadGameDataText(std::string_view text) {
  // The tree lives only while the records are read: an arena makes building and dropping it cheap.
  boost::json::monotonic_resource arena;
  boost::json::parse_options options;
  options.allow_invalid_utf8 = true;
  options.max_depth = engine::json::kMaxDepth;  // as deep as the download it was printed from may nest
  boost::system::error_code ec;
  // Declared after the arena, so it is destroyed before the memory it lies in.
  const value document = engine::json::ParseTree(text, ec, &arena, options);
  if (ec) {
    engine::Debug::LogWarning("Game data: the text is not JSON: " + ec.message());
    return std::nullopt;
  }
  return Read(document, true);
}

std::optional<GameDataDocument> ReadCategoryPage(const value& document) { return Read(document, false); }

DownloadedGameData CacheAndReadDownloadedGameData(const value& document, const std::filesystem::path& cacheFile) {
  // Both only read the tree, so the records need not wait for the print and the write (whose flush is mostly
  // waiting for the disk).
  std::future<std::optional<GameDataDocument>> records;
  try {
    // The task refers to the caller's tree. Should the print below throw, the future's destructor
    // still waits for the thread, so the tree is not left in use after the return.
    records = std::async(std::launch::async, [&document] { return Read(document, true); });
  } catch (const std::system_error&) {
    // No thread to spare: the records are read after the write.
  }
  DownloadedGameData download;
  // A whole fraction stays one in the copy, so the cache is refused wherever the download was.
  download.printed = engine::json::Serialize(document, engine::json::Numbers::KeepFractions);
  // The write depends on the records, so this waits for them; get() also rethrows what the thread
  // threw. Without a thread valid() is false, and they are read here, between the print and the
  // write.
  download.document = records.valid() ? records.get() : Read(document, true);
  // A document that cannot be read never replaces the last good copy.
  if (download.document) download.cached = WriteGameDataCache(cacheFile, download.printed);
  return download;
}

// Nothing separates 1000 from the version: "spring" and "2.5" give "spring_10002.5".
std::string CampaignSuffix(const std::string& campain, const std::string& versionName) {
  return campain + "_1000" + versionName;
}

}  // namespace velmora
