// What a child reads carries no English: every label of every scene file and of the pieces they place or
// copy at run time, and every title of the hub's sample catalogue.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/scenefile/SceneFile.h"
#include "engine/scenefile/ScenePlan.h"
#include "tests/scenes/SceneTestSupport.h"
#include "tests/scenes/StoryText.h"

using namespace engine;
using scenes_test::AppRegistry;
using scenes_test::AssetsFolder;

namespace {

// Calls f(object path, label text) for every Text component's text under the node.
template <class F>
void ForEachLabel(const scenefile::PlanNode& node, F&& f) {
  // A node without a components array has no labels of its own, yet its children are still walked
  // below.
  if (const auto* components = node.desc.if_contains("components"); components && components->is_array())
    for (const auto& c : components->as_array()) {
      const auto& component = c.as_object();
      // at() throws when a component has no type, so a malformed component ends the test with an
      // error instead of being passed over.
      if (component.at("type").as_string() != "Text") continue;
      if (const auto* text = component.if_contains("text"); text && text->is_string())
        f(node.path, std::string(text->as_string()));
    }
  for (const auto& child : node.children) ForEachLabel(child, f);
}

// Overload for a whole plan: the placed roots first, then each entry of the pieces map once,
// however many times a scene uses that piece.
template <class F>
void ForEachLabel(const scenefile::ScenePlan& plan, F&& f) {
  for (const auto& root : plan.roots) ForEachLabel(root, f);
  for (const auto& [name, piece] : plan.pieces) ForEachLabel(*piece, f);
}

TEST(ChildText, NoLabelOfAnySceneFileHasLatinLetters) {
  // Named so that it lives until the test ends; an unnamed temporary would be gone before the
  // first scene is read.
  scenes_test::ResourcesRoot root{AssetsFolder()};
  std::ifstream index(AssetsFolder() / "scenes" / "index.json");
  std::stringstream buffer;
  buffer << index.rdbuf();
  // Held by value, because the parsed document is a temporary that dies with this statement and a
  // reference into it would dangle.
  const auto scenes = boost::json::parse(buffer.str()).at("scenes").as_array();
  // The exact count has to change whenever a scene is added to or removed from the index.
  ASSERT_EQ(scenes.size(), 20u);
  int labels = 0;
  for (const auto& scene : scenes) {
    const std::string name(scene.as_string());
    const auto read = scenefile::ReadSceneFile(AssetsFolder() / "scenes" / (name + ".json"),
                                               AssetsFolder() / "scenes", AppRegistry());
    for (const auto& e : read.errors) ADD_FAILURE() << e;
    // The plan is dereferenced only after a good read; a scene that fails is reported above and
    // the rest are still checked.
    if (!read.ok()) continue;
    ForEachLabel(*read.plan, [&](const std::string& path, const std::string& text) {
      ++labels;
      EXPECT_FALSE(story_text::HasLatinLetters(text)) << name << ": " << path << ": \"" << text << "\"";
    });
  }
  // Without a floor, a walk that found no labels would pass with nothing checked.
  EXPECT_GT(labels, 30) << "the story's captions and the page picker's numbers are labels";
}

// Every "title" anywhere in a document.
template <class F>
void ForEachTitle(const boost::json::value& v, F&& f) {
  if (v.is_object()) {
    for (const auto& [key, value] : v.as_object()) {
      if (key == "title" && value.is_string()) f(std::string(value.as_string()));
      // Descends whatever the key was: {"title": "a", "items": [{"title": "b"}]} yields a, then b,
      // and a title that is itself an object is searched too.
      ForEachTitle(value, f);
    }
  } else if (v.is_array()) {
    for (const auto& e : v.as_array()) ForEachTitle(e, f);
  }
}

TEST(ChildText, EveryTitleOfTheSampleCatalogueIsPersian) {
  const std::filesystem::path data = std::filesystem::path(STORYBOOK_SAMPLE_CONTENT) / "hub" / "data";
  int titles = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::stringstream buffer;
    buffer << in.rdbuf();
    ForEachTitle(boost::json::parse(buffer.str()), [&](const std::string& title) {
      ++titles;
      EXPECT_TRUE(story_text::HasPersianLetters(title)) << entry.path() << ": \"" << title << "\"";
      // Needed beside the check above, since a title mixing both scripts has Persian letters and
      // would pass that one alone.
      EXPECT_FALSE(story_text::HasLatinLetters(title)) << entry.path() << ": \"" << title << "\"";
    });
  }
  EXPECT_GT(titles, 50) << "categories, items and chapters";
}

}  // namespace
