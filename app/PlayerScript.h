#pragma once
// The --script format: a JSON list of steps run in order, each when its time has come and, when it has an
// "if", only when that holds. app/README.md documents it; keep the two in step.
#include <boost/json/value.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Result.h"

namespace storybook {

// A scene by name (a JSON string) or by build index (a JSON number).
struct SceneRef {
  std::optional<std::string> name;
  int index = -1;
  std::string Describe() const;
};

struct ScriptCondition {
  enum class Kind { Scene, Active, Inactive, Tappable };
  Kind kind = Kind::Scene;
  SceneRef scene;
  std::string path;
};

// What an `expect` step checks: an object's state, the active scene, a pref, or an event sent.
struct ScriptExpectation {
  enum class Kind { Active, Inactive, Tappable, Scene, Pref, Event };
  enum class PrefKind { Any, Int, Float, Text };
  Kind kind = Kind::Active;
  std::string path;               // active, inactive, tappable; pref: its key; event: its name
  SceneRef scene;
  std::optional<boost::json::value> value;  // pref: the value it must hold
  PrefKind prefKind = PrefKind::Any;        // pref: the kind it must hold
  std::vector<std::string> names; // event: any of these names
  std::string service;            // event: "events" or "progression" (empty: either)
  boost::json::object params;     // event: fields its params must hold
  std::string Describe() const;
};

struct ScriptStep {
  enum class Action {
    Tap, Press, Release, Drag, Back, WaitScene, WaitActive, WaitBrowser, BrowserClose, Screenshot, Quit, SetPref, Log,
    Expect, OpenScene, WaitReal, AnswerGate
  };
  Action action = Action::Log;
  int number = 0;                 // 1-based position in the file, for messages
  std::optional<double> at;       // seconds of game time since the start
  std::optional<double> after;    // seconds of game time after the previous step ended
  std::optional<ScriptCondition> when;
  std::string path;               // the object of tap, press, release, drag and wait-active
  std::string to;                 // drag: the object to drop on
  std::optional<std::pair<float, float>> by;  // drag: or an offset in screen pixels
  int frames = 10;                // drag: frames the move takes
  SceneRef scene;                 // wait-scene, open-scene
  double timeout = 10.0;          // waits: seconds of game time before the step fails; expect: 0 unless given
  double seconds = 0;             // wait-real: wall-clock seconds
  ScriptExpectation expect;       // expect
  bool tappable = false;          // wait-active: also wait until a tap at its point would reach it
  std::string file;               // screenshot
  std::string key;                // set-pref
  boost::json::value value;       // set-pref: whole number, decimal or text
  std::string text;               // log; wait-browser: text the page's address must contain (empty: any)
  enum class GateAnswer { Right, Wrong, Close };
  GateAnswer gateAnswer = GateAnswer::Right;  // answer-gate
};

std::string_view ActionName(ScriptStep::Action action);

inline constexpr std::size_t kMaxScriptBytes = 1 << 20;
inline constexpr std::size_t kMaxScriptSteps = 10000;

// The steps, or why the script is refused.
Result<std::vector<ScriptStep>> ParseScript(std::string_view text, std::string_view fileName);

}  // namespace storybook
