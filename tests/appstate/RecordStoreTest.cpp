// The records' compact fields: texts of every length round-trip through their store, views of a held text
// stay views, and integer lists keep their counts.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "appstate/RecordStore.h"

namespace {

using velmora::IntList;
using velmora::RecordStore;
using velmora::RecordText;

TEST(RecordStore, TextsOfEveryLengthReadBackAsKeptAndAsViewed) {
  auto text = std::make_shared<const std::string>(std::string(200000, 'a') + "tail");
  // The store shares ownership of the text, so views into it have a living owner.
  RecordStore store(text, text->size());
  // The sizes step across 65535, where the length no longer fits below the largest 16-bit value,
  // and end with the full 200004 characters.
  for (const size_t size : {size_t{0}, size_t{1}, size_t{65534}, size_t{65535}, size_t{65536}, size_t{200004}}) {
    // Each part is a suffix, so a size of 1 gives "l" and larger ones begin among the a's.
    const std::string_view part = std::string_view(*text).substr(text->size() - size);
    const RecordText kept = store.Keep(part);
    const RecordText viewed = store.View(part);
    ASSERT_TRUE(kept.has_value()) << size;
    EXPECT_EQ(*kept, part) << size;
    // Keep must copy, even for an empty part, while View must point at the original characters.
    EXPECT_NE((*kept).data(), part.data()) << size;
    EXPECT_EQ(*viewed, part) << size;
    EXPECT_EQ((*viewed).data(), part.data()) << size;
    EXPECT_EQ(kept, viewed) << size;
  }
  // Without a store, a text of 65535 characters is refused instead of being cut short.
  EXPECT_THROW(RecordText(std::string_view(*text).substr(0, 65535)), std::length_error);
}

TEST(RecordStore, AbsentEmptyAndLiteralTextsDiffer) {
  RecordStore store;
  // Three origins: default construction gives no text, an empty view gives a present text of
  // length 0, and a literal needs no store.
  const RecordText absent, empty = store.Keep(std::string_view()), literal = "null";
  EXPECT_FALSE(absent.has_value());
  EXPECT_TRUE(empty.has_value());
  EXPECT_EQ(*empty, "");
  EXPECT_NE(absent, empty);
  EXPECT_EQ(literal, "null");
  EXPECT_EQ(absent.value_or("none"), "none");
  EXPECT_EQ(store.Keep(std::optional<std::string>()), absent);
}

TEST(RecordStore, IntegerListsKeepTheirCountsAndValues) {
  RecordStore store;
  for (const size_t size : {size_t{0}, size_t{1}, size_t{3}, size_t{5000}}) {
    std::vector<int32_t> values(size);
    // Gives -9, -2, 5 and so on, so both signs are covered.
    for (size_t i = 0; i < size; ++i) values[i] = static_cast<int32_t>(i * 7) - 9;
    const IntList list = store.Keep(values);
    EXPECT_EQ(list.size(), size);
    EXPECT_EQ(list, values);
    EXPECT_EQ(list.empty(), size == 0);
  }
  // Two separate copies must compare by content.
  EXPECT_EQ(store.Keep(std::vector<int32_t>{1, 2}), store.Keep(std::vector<int32_t>{1, 2}));
  EXPECT_FALSE(store.Keep(std::vector<int32_t>{1, 2}) == store.Keep(std::vector<int32_t>{1, 2, 3}));
}

}  // namespace
