/*
 * Exercises the queue of activity results that ValuesPasser keeps as JSON text under one
 * preferences key. Appending writes entries with game keys, whereas reading records and removing
 * entries look at course keys, so both forms can share one array. Tests either fill the queue
 * through the append call or write raw text to the key, then compare the stored text or what the
 * readers return. An unusable or empty queue reads as no value, not as an empty list.
 */
#include <gtest/gtest.h>

#include <boost/json/array.hpp>
#include <boost/json/value.hpp>
#include <string>

#include "appstate/ValuesPasser.h"
#include "engine/json/Json.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/support/EngineTest.h"

namespace {

using velmora::ValuesPasser;
constexpr const char* kKey = "unsent_activity_results";

class UnsentQueue : public testing_support::EngineTest {
 protected:
  // Reads the raw text, so the tests check the exact key order and spacing that are saved.
  static std::string Stored() { return engine::Prefs::GetString(kKey); }
};

TEST_F(UnsentQueue, TwoAppendsStoreTwoEntriesOldestFirstInTheGameForm) {
  ValuesPasser::SetUnsentActivityResults(1, 2, 3, 4, 5);
  ValuesPasser::SetUnsentActivityResults(6, 7, 8, 9, 10);
  EXPECT_EQ(Stored(), R"([{"game_id":1,"star":2,"lvl":3,"Grade":4,"Category":5},)"
                      R"({"game_id":6,"star":7,"lvl":8,"Grade":9,"Category":10}])");
  auto array = ValuesPasser::GetUnsentActivityResultsJArr();
  ASSERT_TRUE(array);
  ASSERT_EQ(array->size(), 2u);
  EXPECT_EQ((*array)[0].at("game_id").to_number<int>(), 1);
}

// A null pointer stands for a key that is not set. Valid JSON that is not an array, such as an
// object, counts as no queue too.
TEST_F(UnsentQueue, AnEmptyOrAbsentQueueReadsAsNoneNotAsAnEmptyList) {
  for (const char* stored : {static_cast<const char*>(nullptr), "", "[]", "not json", "{\"a\":1}"}) {
    SCOPED_TRACE(stored ? stored : "(absent)");
    engine::Prefs::DeleteKey(kKey);
    if (stored) engine::Prefs::SetString(kKey, stored);
    EXPECT_FALSE(ValuesPasser::GetUnsentActivityResultsJArr().has_value());
    EXPECT_FALSE(ValuesPasser::GetUnsentActivityResults().has_value());
  }
}

// The damaged text is dropped, so the new entry becomes the first and only one.
TEST_F(UnsentQueue, AppendingToDamagedTextStartsAFreshQueue) {
  engine::Prefs::SetString(kKey, "[{broken");
  ValuesPasser::SetUnsentActivityResults(1, 2, 3, 4, 5);
  EXPECT_EQ(Stored(), R"([{"game_id":1,"star":2,"lvl":3,"Grade":4,"Category":5}])");
}

// Every element gives a record, even a game entry or the bare number 5, so positions match the
// stored array. The 4.9 stars are cut to 4.
TEST_F(UnsentQueue, RecordsComeFromTheCourseKeysAndMissingKeysReadAsZero) {
  engine::Prefs::SetString(
      kKey, R"([{"course_id":1,"lesson_id":2,"activity_id":3,"gained_stars":4.9},{"game_id":6,"star":7},5])");
  auto records = ValuesPasser::GetUnsentActivityResults();
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 3u);
  EXPECT_EQ((*records)[0].CourseID, 1);
  EXPECT_EQ((*records)[0].LessonID, 2);
  EXPECT_EQ((*records)[0].ActivityID, 3);
  EXPECT_EQ((*records)[0].GainedStars, 4);
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_EQ((*records)[i].CourseID, 0);
    EXPECT_EQ((*records)[i].LessonID, 0);
    EXPECT_EQ((*records)[i].ActivityID, 0);
    EXPECT_EQ((*records)[i].GainedStars, 0);
  }
}

// Ids are truncated before they are compared: the third entry's 1.5 counts as course 1, so it goes
// together with the first. The entry with another activity and the one in game form stay.
TEST_F(UnsentQueue, RemovalTakesEveryMatchingEntryAndKeepsTheRestInOrder) {
  engine::Prefs::SetString(kKey, R"([{"course_id":1,"lesson_id":2,"activity_id":3,"gained_stars":1},)"
                                 R"({"course_id":1,"lesson_id":2,"activity_id":4,"gained_stars":2},)"
                                 R"({"course_id":1.5,"lesson_id":2,"activity_id":3,"gained_stars":3},)"
                                 R"({"game_id":9,"star":1,"lvl":1,"Grade":0,"Category":0}])");
  ValuesPasser::RemoveUnsentActivityResult(1, 2, 3);
  EXPECT_EQ(Stored(), R"([{"course_id":1,"lesson_id":2,"activity_id":4,"gained_stars":2},)"
                      R"({"game_id":9,"star":1,"lvl":1,"Grade":0,"Category":0}])");
}

// Missing course keys read as 0 in a record, but removal must not use that 0, or ids 0, 0, 0 would
// delete game entries.
TEST_F(UnsentQueue, EntriesWithoutCourseKeysNeverMatchEvenForZeroIds) {
  ValuesPasser::SetUnsentActivityResults(0, 0, 0, 0, 0);
  const std::string before = Stored();
  ValuesPasser::RemoveUnsentActivityResult(0, 0, 0);
  EXPECT_EQ(Stored(), before);
}

TEST_F(UnsentQueue, RemovalWritesBackWhenNothingMatchedAndLeavesAnEmptyQueueUntouched) {
  // The extra spaces make the rewrite visible: the content stays equal but the text changes.
  engine::Prefs::SetString(kKey, R"([ {"course_id":1, "lesson_id":2, "activity_id":3} ])");
  ValuesPasser::RemoveUnsentActivityResult(7, 7, 7);
  EXPECT_EQ(Stored(), R"([{"course_id":1,"lesson_id":2,"activity_id":3}])");  // printed back compactly

  engine::Prefs::DeleteKey(kKey);
  ValuesPasser::RemoveUnsentActivityResult(1, 2, 3);
  EXPECT_FALSE(engine::Prefs::HasKey(kKey));
  // With no entries to go through, nothing is written, so even damaged text stays exactly as it
  // was.
  for (const char* stored : {"", "[ ]", "garbage"}) {
    engine::Prefs::SetString(kKey, stored);
    ValuesPasser::RemoveUnsentActivityResult(1, 2, 3);
    EXPECT_EQ(Stored(), stored);
  }
}

// The key is kept and holds "[]", which the readers treat like an absent queue.
TEST_F(UnsentQueue, RemovingTheLastMatchLeavesAnEmptyArrayThatReadsAsNone) {
  engine::Prefs::SetString(kKey, R"([{"course_id":1,"lesson_id":2,"activity_id":3}])");
  ValuesPasser::RemoveUnsentActivityResult(1, 2, 3);
  EXPECT_EQ(Stored(), "[]");
  EXPECT_FALSE(ValuesPasser::GetUnsentActivityResults().has_value());
}

}  // namespace
