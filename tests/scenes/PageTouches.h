#pragma once
// What a page's line in narration.tsv says its next button needs, and doing it on the running page the way a
// finger would.
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/object/GameObject.h"
#include "tests/support/EngineTest.h"

namespace page_touches {

// One event the next button counts, and what the child does for it: `taps` taps on `target`, or a drag of
// `target` onto `dropOn`.
struct Touch {
  std::string target;
  int taps = 1;
  std::string dropOn;
};

// "Rabbit", "Wolf*3" (three taps for one event), "Cake>Basket" (a drag), several separated by spaces; "-" for
// none.
inline std::vector<Touch> ParseNeeds(const std::string& needs) {
  std::vector<Touch> touches;
  std::istringstream words(needs);
  for (std::string word; words >> word;) {
    if (word == "-") continue;
    Touch t;
    if (const auto drop = word.find('>'); drop != std::string::npos) {
      t.target = word.substr(0, drop);
      t.dropOn = word.substr(drop + 1);
    } else {
      if (const auto star = word.find('*'); star != std::string::npos) {
        t.taps = std::stoi(word.substr(star + 1));
        word.resize(star);
      }
      t.target = word;
    }
    touches.push_back(t);
  }
  return touches;
}

// The touches one tap or drag at a time.
inline std::vector<Touch> Steps(const std::vector<Touch>& touches) {
  std::vector<Touch> steps;
  for (const Touch& t : touches)
    for (int i = 0; i < t.taps; ++i) steps.push_back(t);
  return steps;
}

inline engine::GameObject& Object(const std::string& path) {
  engine::GameObject* go = engine::GameObject::Find(path);
  if (!go) throw std::runtime_error("no " + path);
  return *go;
}

// One tap or drag, then time for it to settle: the slowest routine a touch starts (the girl's moment) takes 2 s.
inline void Do(testing_support::EngineHarness& harness, const Touch& touch) {
  if (!touch.dropOn.empty()) {
    const engine::Vector2 to = testing_support::EngineHarness::ScreenPointOf(Object(touch.dropOn));
    harness.Press(Object(touch.target));
    harness.engine().input().PointerMove(to);
    harness.Step();
    harness.engine().input().PointerUp(to);
    harness.Step();
  } else {
    harness.Tap(Object(touch.target));
  }
  harness.RunFor(2.5);
}

}  // namespace page_touches
