// The folders' order holds in the tree: no include and no link against it, so no folder loop.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/layout/LayoutRules.h"
#include "tests/support/EngineTest.h"

namespace fs = std::filesystem;

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += "  " + l + "\n";
  return all;
}

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// the rules read it.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

}  // namespace

// Runs on the real source tree, so a failure here points at product code; the message lists each
// offending line.
TEST(FolderOrder, NoProductFileIncludesAgainstTheOrder) {
  const auto found = layout::IncludeViolations(STORYBOOK_SOURCE_DIR);
  EXPECT_TRUE(found.empty()) << "includes against the folder order (README.md, Layout):\n" << Joined(found);
}

TEST(FolderOrder, NoProductLibraryLinksAgainstTheOrder) {
  const auto found = layout::LinkViolations(STORYBOOK_SOURCE_DIR);
  EXPECT_TRUE(found.empty()) << "links against the folder order (README.md, Layout):\n" << Joined(found);
}

// Builds a small tree with known mistakes and compares the complete lists, so a missed finding, an
// extra one or a changed wording all fail.
TEST(FolderOrder, TheRulesNameEachWrongIncludeAndLinkByFileAndLine) {
  testing_support::TempFolder tree;
  const fs::path root = tree.path();
  // Only the fourth line is wrong. The commented include on the third is skipped but still
  // counted, which is why the expected message says 4.
  Write(root / "hub/Menu.cpp",
        "#include \"hub/Menu.h\"\n#include \"engine/core/Log.h\"\n// #include \"story/Page.h\" is a comment\n"
        "#include \"story/Page.h\"\n#include <vector>\n");
  Write(root / "platform/Open.cpp", "#include \"window/Screen.h\"\n#include \"../engine/Thing.h\"\n");
  // One line for each other kind of refusal: no folder in the path, the folder that stands apart,
  // and a folder outside the product.
  Write(root / "appstate/State.h", "#include \"Local.h\"\n#include \"server/Routes.h\"\n#include \"tests/x.h\"\n");
  // Spread over three lines to show that the link pattern crosses line breaks. It links story,
  // whose build file is read later than this one.
  Write(root / "hub/CMakeLists.txt", "storybook_library(hub\n  SOURCES Menu.cpp\n  PUBLIC_LIBS appstate story)\n");
  Write(root / "appstate/CMakeLists.txt", "storybook_library(appstate SOURCES State.cpp PUBLIC_LIBS engine)\n");
  // Linking hub is allowed because it is a lower step, and Boost::json is ignored because no build
  // file in the tree declares it.
  Write(root / "story/CMakeLists.txt", "storybook_library(story SOURCES Page.cpp PUBLIC_LIBS hub)\n"
                                       "target_link_libraries(story PRIVATE Boost::json)\n");
  Write(root / "engine/CMakeLists.txt", "storybook_library(engine SOURCES Engine.cpp)\n");

  // The messages follow the steps of kOrder, not the alphabet: platform (1), appstate (3), then
  // hub (6).
  EXPECT_EQ(layout::IncludeViolations(root),
            (std::vector<std::string>{
                "platform/Open.cpp:1: includes \"window/Screen.h\": platform may use only engine (window is on its step)",
                "platform/Open.cpp:2: includes \"../engine/Thing.h\": a path that climbs out of its folder; name the "
                "folder from the root",
                "appstate/State.h:1: includes \"Local.h\": a path without its folder; name the folder from the root",
                "appstate/State.h:2: includes \"server/Routes.h\": server stands apart: it may use only its own files",
                "appstate/State.h:3: includes \"tests/x.h\": \"tests\" is not a product folder",
                "hub/Menu.cpp:4: includes \"story/Page.h\": hub may use only engine, platform, window, shell, appstate, "
                "backend, ads",
            }));
  EXPECT_EQ(layout::LinkViolations(root),
            (std::vector<std::string>{"hub/CMakeLists.txt: hub links story (story): hub may use only engine, platform, "
                                      "window, shell, appstate, backend, ads"}));
}
