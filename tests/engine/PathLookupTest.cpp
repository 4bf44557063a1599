// Wiring fields from objects found by their paths below a root.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/PathLookup.h"
#include "engine/object/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Ref;

class PathLookup : public testing_support::EngineTest {};

// Paths are relative to the transform passed in and leave out its own name, with slashes between
// the levels. Each entry pairs a path with the field to fill.
TEST_F(PathLookup, FillsEachFieldByItsPathAndWarnsOncePerMissingPath) {
  GameObject* root = GameObject::Create("Root");
  GameObject* panel = GameObject::Create("Panel");
  GameObject* button = GameObject::Create("Button");
  panel->transform().SetParent(&root->transform());
  button->transform().SetParent(&panel->transform());
  button->SetActive(false);  // found all the same: scenes wire hidden screens too
  GameObject* chosenByScene = GameObject::Create("Chosen");

  // Two fields start out filled to show both rules: without the extra flag a missing path clears
  // the old value, while with the flag set a field that already has an object is left alone.
  Ref<GameObject> a, b, stale(root), kept(chosenByScene), filled;
  engine::LogCapture log;
  engine::LookUpPaths(root->transform(), "Wiring",
                      {{"Panel", a},
                       {"Panel/Button", b},
                       {"Panel/Gone", stale},
                       {"Panel", kept, true},
                       {"Panel/Button", filled, true}});
  EXPECT_EQ(a.get(), panel);
  EXPECT_EQ(b.get(), button);
  EXPECT_EQ(stale.get(), nullptr) << "a missing path clears the field";
  EXPECT_EQ(kept.get(), chosenByScene) << "a field the scene set stays";
  EXPECT_EQ(filled.get(), button) << "an empty field is filled";
  // Only one of the five entries has a missing path, so there is exactly one warning.
  EXPECT_EQ(log.Count("no object at"), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Wiring: no object at \"Panel/Gone\""));
  // The single lookup starts below the panel here, so "Button" alone finds what was "Panel/Button"
  // from the root.
  EXPECT_EQ(engine::LookUpPath(panel->transform(), "Button", "Wiring"), button);
}

}  // namespace
