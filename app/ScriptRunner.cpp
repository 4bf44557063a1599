/*
 * Plays the parsed script steps in order against the running game, sending input and checking
 * state through the engine and the platform services. Advance starts a step when it is due and
 * hands it to Run, going on within one call until a step has to wait, one fails or the script
 * ends. A waiting step is run again by the next call, so the helpers rely on the start times and
 * dragFrame_ that Advance sets once per step. Expect steps also share windowStart_ and
 * journalMark_, which decide how far back events count.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerRaycast.h"
#include "engine/json/Json.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/time/TimeState.h"
#include "engine/ui/RectTransform.h"
#include "platform/Services.h"
#include "platform/browser/ChromiumBrowser.h"
#include "platform/browser/DesktopBrowser.h"
#include "platform/gate/ParentalGate.h"

namespace storybook {
namespace {

// A name takes precedence; the build index is compared only when there is none.
bool IsScene(const SceneRef& ref) {
  const engine::Scene active = engine::SceneManager::GetActiveScene();
  return ref.name ? active.name == *ref.name : active.buildIndex == ref.index;
}

// Game time to the millisecond.
std::string Stamp() {
  // A time of 1234567890 ns gives "[script 1.235 s] "; snprintf cuts the text at the buffer's size
  // instead of writing past it.
  char text[48];
  std::snprintf(text, sizeof text, "[script %.3f s] ", static_cast<double>(engine::Engine::Current().time().timeNs) / 1e9);
  return text;
}

// Why a step's condition does not hold, in plain words.
std::string WhyNot(const ScriptCondition& c) {
  // There is no default case, so a compiler that checks enum switches can point here when a kind
  // is added.
  switch (c.kind) {
    case ScriptCondition::Kind::Scene: return "the scene is not " + c.scene.Describe();
    case ScriptCondition::Kind::Active: return c.path + " is not there";
    case ScriptCondition::Kind::Inactive: return c.path + " is there";
    case ScriptCondition::Kind::Tappable: return c.path + " is not there to tap (absent, hidden or covered)";
  }
  return "its condition does not hold";
}

// The centre of the part of the object's UI rectangle that is on screen (where a finger would go on a card
// the screen's edge cuts), else of its 2D collider (or its position) through the main camera.
Result<engine::Vector2> ScreenPoint(engine::GameObject& object) {
  // A RectTransform without a canvas has no screen rectangle to use and falls through to the
  // camera path.
  if (auto* rt = object.GetComponent<engine::RectTransform>(); rt && rt->canvas()) {
    const engine::Rect r = rt->GetScreenRect();
    const float x0 = std::max(r.x, 0.0f), y0 = std::max(r.y, 0.0f);
    // On a screen 1920 wide, a card at x 1800 and 400 wide is cut to 1800..1920 and gets x 1860;
    // its uncut centre, 2000, would be off screen.
    const float x1 = std::min(r.x + r.width, static_cast<float>(engine::Screen::width()));
    const float y1 = std::min(r.y + r.height, static_cast<float>(engine::Screen::height()));
    // Equal edges count as off screen too, so a rectangle of no width or height has no point.
    if (x1 <= x0 || y1 <= y0) return Result<engine::Vector2>::Failure("it is off screen");
    return engine::Vector2{(x0 + x1) / 2, (y0 + y1) / 2};
  }
  const engine::Camera* camera = engine::Camera::main();
  if (!camera)
    return Result<engine::Vector2>::Failure("it is not on a canvas and there is no main camera to find it on screen");
  engine::Vector3 world = object.transform().position();
  // The collider's offset is in the object's own space, so it goes through the transform to pick
  // up position, rotation and scale.
  if (auto* c = object.GetComponent<engine::Collider2D>())
    world = object.transform().TransformPoint({c->offset.x, c->offset.y, 0});
  const engine::Vector3 s = camera->WorldToScreenPoint(world);
  return engine::Vector2{s.x, s.y};
}

// True when a is b or lies somewhere below it. It looks one way only, so Tappable asks it twice
// with the arguments swapped.
bool Related(const engine::GameObject& a, const engine::GameObject& b) {
  for (const engine::Transform* t = &a.transform(); t; t = t->parent())
    if (t->gameObject() == &b) return true;
  return false;
}

}  // namespace

// Meant to be called repeatedly; once the state is Finished or Failed the loop is not entered and
// the same state comes back.
ScriptRunner::State ScriptRunner::Advance() {
  while (state_ == State::Running) {
    // Also ends an empty script at the first call.
    if (next_ >= steps_.size()) {
      state_ = State::Finished;
      break;
    }
    const ScriptStep& step = steps_[next_];
    const double now = engine::Time::time();
    if (!started_) {
      // "at" is counted from the start of the game clock and wins over "after", which is counted
      // from base_, the moment the previous step ended or was skipped. With neither, the step is
      // due at once.
      const double due = step.at ? *step.at : base_ + step.after.value_or(0.0);
      // The small slack absorbs rounding in the clock: at 0.9999999999 s a step due at 1 s starts
      // now and not a frame later.
      if (now + 1e-9 < due) break;
      // From here until the step ends, later calls skip this block, so its timeout runs from one
      // fixed start.
      started_ = true;
      startedAt_ = now;
      startedAtReal_ = std::chrono::steady_clock::now();
      dragFrame_ = 0;
      // The condition is tested once, when the step comes due. If it does not hold the step is
      // skipped, not delayed, and the script goes on.
      if (step.when && !Holds(*step.when)) {
        engine::Debug::Log(Stamp() + "step " + std::to_string(step.number) + " (" + std::string(ActionName(step.action)) +
                           (step.path.empty() ? "" : " " + step.path) + ") skipped: " + WhyNot(*step.when));
        started_ = false;
        // A skipped step still moves the base, so the next "after" counts from the skip. It also
        // breaks a run of expects, so an expect after it opens a new window.
        base_ = now;
        lastWasExpect_ = false;
        ++next_;
        continue;
      }
      // Expects in a row keep one window, so they can find their events in whatever order those
      // were sent. If the last expect ended with the journal at 5, the first expect after a tap
      // looks from 5 on, and one directly behind it looks from 5 too.
      if (step.action == ScriptStep::Action::Expect && !lastWasExpect_) windowStart_ = journalMark_;
    }
    const Outcome outcome = Run(step);
    // started_ stays set, so the next call goes straight back to Run for the same step.
    if (outcome == Outcome::Waiting) break;
    if (outcome == Outcome::Failed) {
      state_ = State::Failed;
      break;
    }
    started_ = false;
    base_ = now;
    lastWasExpect_ = step.action == ScriptStep::Action::Expect;
    // Only remembered here: windowStart_ takes it over when an expect starts that does not
    // directly follow another.
    if (lastWasExpect_ && journal_) journalMark_ = journal_->end();
    ++next_;
    // The reference still names the step just done, although next_ has moved on. Steps after a
    // quit are not run.
    if (step.action == ScriptStep::Action::Quit) state_ = State::Finished;
  }
  return state_;
}

// Keeps the message for the caller of the runner and returns Failed, so a step can end with
// "return Fail(...)"; Advance then stops the script for good.
ScriptRunner::Outcome ScriptRunner::Fail(const ScriptStep& step, const std::string& why) {
  failure_ = "script step " + std::to_string(step.number) + " (" + std::string(ActionName(step.action)) + "): " + why;
  return Outcome::Failed;
}

// Active and Inactive both rest on Find, so a path at which nothing exists counts as inactive.
bool ScriptRunner::Holds(const ScriptCondition& c) const {
  switch (c.kind) {
    case ScriptCondition::Kind::Scene: return IsScene(c.scene);
    case ScriptCondition::Kind::Active: return engine::GameObject::Find(c.path) != nullptr;
    case ScriptCondition::Kind::Inactive: return engine::GameObject::Find(c.path) == nullptr;
    case ScriptCondition::Kind::Tappable: return Tappable(c.path);
  }
  return false;
}

// Puts the path in front of ScreenPoint's reason, which speaks only of "it".
Result<engine::Vector2> ScriptRunner::PointOf(const std::string& path) {
  engine::GameObject* object = engine::GameObject::Find(path);
  if (!object) return Result<engine::Vector2>::Failure("no active object at \"" + path + "\"");
  const Result<engine::Vector2> p = ScreenPoint(*object);
  if (!p) return Result<engine::Vector2>::Failure("\"" + path + "\": " + p.error());
  return p;
}

// Sends no input: it casts at the point a tap would use and looks at what is hit there.
bool ScriptRunner::Tappable(const std::string& path) {
  engine::GameObject* object = engine::GameObject::Find(path);
  if (!object) return false;
  const auto p = ScreenPoint(*object);
  if (!p) return false;
  const engine::PointerHit hit = engine::RaycastPointer(*p);
  // The hit may be a child of the object, such as a label on a button, or a parent that takes
  // events for it. An unrelated object on top means the tap would not arrive.
  return hit.target && (Related(*hit.target, *object) || Related(*object, *hit.target));
}

// Called again for a step that answered Waiting, so an action that can wait must not repeat its
// effects on a later visit.
ScriptRunner::Outcome ScriptRunner::Run(const ScriptStep& step) {
  using A = ScriptStep::Action;
  engine::InputSystem& input = engine::Engine::Current().input();
  const std::string what = std::string(ActionName(step.action));
  switch (step.action) {
    case A::Tap:
    case A::Press:
    case A::Release: {
      const auto p = PointOf(step.path);
      if (!p) return Fail(step, p.error());
      engine::Debug::Log(Stamp() + what + " " + step.path);
      // Only a warning: the pointer events are sent all the same, and the step succeeds.
      if (!engine::RaycastPointer(*p).target)
        engine::Debug::LogWarning(Stamp() + "nothing at " + step.path + "'s point takes pointer events");
      // A tap passes both tests, a press sends only the down and a release only the up.
      if (step.action != A::Release) input.PointerDown(*p);
      if (step.action != A::Press) input.PointerUp(*p);
      return Outcome::Done;
    }
    case A::Drag: return Drag(step);
    case A::Back:
      engine::Debug::Log(Stamp() + "back key");
      input.BackKey();
      return Outcome::Done;
    case A::WaitScene:
      // The goal is tested before the timeout, here and in the waits below, so a scene that
      // becomes active in the very frame the time runs out still passes.
      if (IsScene(step.scene)) {
        engine::Debug::Log(Stamp() + "scene " + step.scene.Describe() + " is active");
        return Outcome::Done;
      }
      if (engine::Time::time() - startedAt_ >= step.timeout)
        return Fail(step, "scene " + step.scene.Describe() + " did not become active within " +
                              engine::json::NumberText(step.timeout) + " s (the active scene is \"" +
                              engine::SceneManager::GetActiveScene().name + "\")");
      return Outcome::Waiting;
    case A::WaitActive:
      // With tappable set, being active is not enough: the step also waits for whatever covers the
      // object to go.
      if (step.tappable ? Tappable(step.path) : engine::GameObject::Find(step.path) != nullptr) {
        engine::Debug::Log(Stamp() + step.path + (step.tappable ? " can be tapped" : " is active"));
        return Outcome::Done;
      }
      if (engine::Time::time() - startedAt_ >= step.timeout)
        return Fail(step, "\"" + step.path + "\" did not become " + (step.tappable ? "tappable" : "active") + " within " +
                              engine::json::NumberText(step.timeout) + " s");
      return Outcome::Waiting;
    case A::WaitBrowser: {
      const std::string* address = platform::Services::browser().currentAddress();
      // Searching for an empty text succeeds at position 0, so a step without text accepts
      // whichever page is open.
      if (address && address->find(step.text) != std::string::npos) {
        engine::Debug::Log(Stamp() + "the in-app browser shows " + *address);
        return Outcome::Done;
      }
      if (engine::Time::time() - startedAt_ >= step.timeout)
        return Fail(step, std::string("the in-app browser showed no page") +
                              (step.text.empty() ? "" : " with \"" + step.text + "\" in its address") + " within " +
                              engine::json::NumberText(step.timeout) + " s" +
                              (address ? " (it shows " + *address + ")" : ""));
      return Outcome::Waiting;
    }
    case A::BrowserClose: {
      platform::InAppBrowser& shown = platform::Services::browser();
      // Closing from a script is not part of the common browser interface, so the concrete type
      // has to be found first.
      auto* standIn = dynamic_cast<platform::DesktopBrowser*>(&shown);
      auto* chromium = dynamic_cast<platform::ChromiumBrowser*>(&shown);
      if (!standIn && !chromium) return Fail(step, "the in-app browser of this run cannot be closed from a script");
      if (!shown.isOpen()) return Fail(step, "the in-app browser shows no page to close");
      // Logged before closing, while there is still an address to read; the isOpen test above
      // guards the dereference.
      engine::Debug::Log(Stamp() + "closing the in-app browser's page " + *shown.currentAddress());
      if (standIn) standIn->CloseFromScript();
      else chromium->CloseFromScript();
      return Outcome::Done;
    }
    case A::Screenshot: {
      // Pictures need the window; without one the step is only noted.
      if (!shoot_) {
        engine::Debug::Log(Stamp() + "screenshot " + step.file + " skipped: no window (headless)");
        return Outcome::Done;
      }
      const std::filesystem::path file = screenshots_ / step.file;  // the script's name stays inside
      std::error_code ec;
      // With an error code it reports failure without throwing, and a folder that already exists
      // is no error.
      std::filesystem::create_directories(file.parent_path(), ec);
      if (ec || !shoot_(file)) return Fail(step, "cannot write the screenshot " + file.string());
      engine::Debug::Log(Stamp() + "screenshot " + file.string());
      return Outcome::Done;
    }
    case A::Quit:
      engine::Debug::Log(Stamp() + "quit");
      engine::Application::Quit();
      return Outcome::Done;
    // The JSON type picks the setter: a whole number is stored as int, a decimal as float, and
    // what remains must be a string.
    case A::SetPref:
      // Written without saving, like app code between saves: the store is saved when the app ends.
      if (step.value.is_int64()) engine::Prefs::SetInt(step.key, static_cast<int>(step.value.as_int64()));
      else if (step.value.is_double()) engine::Prefs::SetFloat(step.key, static_cast<float>(step.value.as_double()));
      else engine::Prefs::SetString(step.key, std::string(step.value.as_string()));
      engine::Debug::Log(Stamp() + "pref " + step.key + " set");
      return Outcome::Done;
    case A::Log:
      engine::Debug::Log(Stamp() + step.text);
      return Outcome::Done;
    case A::Expect: return Expect(step);
    case A::OpenScene: return OpenScene(step);
    case A::WaitReal:
      // Measured on the steady clock from startedAtReal_, not in game time like the other waits,
      // so the pace of the game clock does not change it.
      if (std::chrono::steady_clock::now() - startedAtReal_ < std::chrono::duration<double>(step.seconds))
        return Outcome::Waiting;
      engine::Debug::Log(Stamp() + "waited " + engine::json::NumberText(step.seconds) + " s of wall-clock time");
      return Outcome::Done;
    case A::AnswerGate: return AnswerGate(step);
  }
  return Outcome::Done;
}

// Passes as soon as the check holds; until then it is repeated at each call while time is left.
ScriptRunner::Outcome ScriptRunner::Expect(const ScriptStep& step) {
  const std::string unmet = Unmet(step.expect);
  if (unmet.empty()) {
    engine::Debug::Log(Stamp() + "expected " + step.expect.Describe() + ": yes");
    return Outcome::Done;
  }
  // With a timeout of 0 the left side is already larger, so the first unmet check fails. With 2 s
  // and a start at 10 s it still waits at 11.98 and fails at 12.
  if (engine::Time::time() - startedAt_ + 1e-9 < step.timeout) return Outcome::Waiting;
  return Fail(step, "expected " + step.expect.Describe() + ", but " + unmet +
                        (step.timeout > 0 ? " after " + engine::json::NumberText(step.timeout) + " s" : ""));
}

// An empty string means the expectation holds; otherwise the text completes Expect's "expected
// ..., but ..." message.
std::string ScriptRunner::Unmet(const ScriptExpectation& e) const {
  using K = ScriptExpectation::Kind;
  switch (e.kind) {
    case K::Active: return engine::GameObject::Find(e.path) ? "" : "no active object is there";
    case K::Inactive: return engine::GameObject::Find(e.path) ? "it is active" : "";
    case K::Tappable:
      // Told apart from a covered object so that the failure names the right cause.
      if (!engine::GameObject::Find(e.path)) return "no active object is there";
      return Tappable(e.path) ? "" : "a tap at its point would not reach it";
    case K::Scene:
      return IsScene(e.scene) ? "" : "the active scene is \"" + engine::SceneManager::GetActiveScene().name + "\"";
    case K::Pref: {
      using P = ScriptExpectation::PrefKind;
      // Has to come first, as the test of the kind below presumes a stored value.
      if (!engine::Prefs::HasKey(e.path)) return "it is not set";
      // A getter gives its default for a value of another kind: two defaults tell the kind apart.
      const P kind = engine::Prefs::GetInt(e.path, 0) == engine::Prefs::GetInt(e.path, 1)       ? P::Int
                     : engine::Prefs::GetFloat(e.path, 0) == engine::Prefs::GetFloat(e.path, 1) ? P::Float
                                                                                                : P::Text;
      // A stored int 7 answers 7 to both defaults and is an Int. A stored text answers 0 and 1 to
      // both getters and so ends as Text.
      std::string held;
      bool equal = true;
      if (kind == P::Int) {
        const int v = engine::Prefs::GetInt(e.path);
        held = "int " + std::to_string(v);
        // Compared as doubles, which hold an int exactly, so 3 and 3.0 in the script both match a
        // stored 3.
        if (e.value) equal = e.value->is_number() && e.value->to_number<double>() == static_cast<double>(v);
      } else if (kind == P::Float) {
        const float v = engine::Prefs::GetFloat(e.path);
        held = "float " + engine::json::NumberText(v);
        // The script's number is narrowed to float first: 0.1 as a double differs from 0.1 as a
        // float and would not match the stored value.
        if (e.value) equal = e.value->is_number() && static_cast<float>(e.value->to_number<double>()) == v;
      } else {
        const std::string v = engine::Prefs::GetString(e.path);
        // Only the message is shortened; the comparison uses the whole text.
        held = "text \"" + v.substr(0, 200) + "\"";
        if (e.value) equal = e.value->is_string() && e.value->as_string() == v;
      }
      // With no value and PrefKind::Any, it is enough that the key exists.
      if ((e.prefKind != P::Any && e.prefKind != kind) || !equal) return "it holds " + held;
      return "";
    }
    case K::Event:
      if (!journal_) return "this run records no events";
      // One matching name is enough, but the same event must also fit the service and the params.
      for (const std::string& name : e.names)
        if (journal_->Find(windowStart_, name, e.service, e.params)) return "";
      return "the events sent since " + std::string(windowStart_ == 0 ? "the start" : "the previous expect") +
             " were: " + journal_->NamesSince(windowStart_, 20);
  }
  return "";
}

// Done once the load is asked for; unlike wait-scene it does not check that the scene became
// active.
ScriptRunner::Outcome ScriptRunner::OpenScene(const ScriptStep& step) {
  int index = step.scene.index;
  if (step.scene.name) {
    index = -1;
    // Stops at the first match, so the earliest of two scenes with the same name is opened.
    for (std::size_t i = 0; i < sceneNames_.size() && index < 0; ++i)
      if (sceneNames_[i] == *step.scene.name) index = static_cast<int>(i);
  }
  // Catches both a name that was not found, still -1, and a number outside the build list.
  if (index < 0 || index >= engine::SceneManager::sceneCountInBuildSettings())
    return Fail(step, "no scene " + step.scene.Describe() + " in the build list");
  engine::Debug::Log(Stamp() + "opening scene " + step.scene.Describe());
  engine::SceneManager::LoadScene(index);
  return Outcome::Done;
}

// Waits for the parental gate to ask, then taps the control of the answer through the pointer dispatch.
ScriptRunner::Outcome ScriptRunner::AnswerGate(const ScriptStep& step) {
  const platform::ParentalGate* gate = platform::Services::parentalGate();
  // A gate that is off is waited for as well, and only the message at the timeout tells the two
  // cases apart.
  if (!gate || !gate->isAsking()) {
    if (engine::Time::time() - startedAt_ >= step.timeout)
      return Fail(step, std::string(gate ? "the parental gate did not ask" : "the parental gate is off") + " within " +
                            engine::json::NumberText(step.timeout) + " s");
    return Outcome::Waiting;
  }
  using G = ScriptStep::GateAnswer;
  // A challenge is read only after isAsking has held.
  const int right = gate->challenge()->rightChoice;
  // The wrong answer is the choice after the right one, wrapping round: were there three choices
  // and 2 the right one, it would tap 0. That needs at least two choices.
  const std::string path = step.gateAnswer == G::Close ? platform::ParentalGate::ClosePath()
                           : step.gateAnswer == G::Right
                               ? platform::ParentalGate::ChoicePath(right)
                               : platform::ParentalGate::ChoicePath((right + 1) % platform::GateChallenge::kChoices);
  // Once the gate asks, a control that cannot be found fails the step at once, without using up
  // the timeout.
  const auto p = PointOf(path);
  if (!p) return Fail(step, p.error());
  engine::Debug::Log(Stamp() + "answer-gate: tap " + path);
  engine::InputSystem& input = engine::Engine::Current().input();
  input.PointerDown(*p);
  input.PointerUp(*p);
  return Outcome::Done;
}

// Press on the object, move in `frames` even steps (one a frame), release over the target.
ScriptRunner::Outcome ScriptRunner::Drag(const ScriptStep& step) {
  engine::InputSystem& input = engine::Engine::Current().input();
  // Advance sets dragFrame_ to 0 when the step starts, so this part runs on the first visit only:
  // it works out both ends and presses.
  if (dragFrame_ == 0) {
    const auto from = PointOf(step.path);
    if (!from) return Fail(step, from.error());
    engine::Vector2 to{from->x, from->y};
    // An offset wins over a target object.
    if (step.by) {
      to = {from->x + step.by->first, from->y + step.by->second};
    } else {
      const auto target = PointOf(step.to);
      if (!target) return Fail(step, target.error());
      to = *target;
    }
    // Both ends are fixed at the press, so the path stays the same if the objects move during the
    // drag.
    dragFrom_ = *from;
    dragTo_ = to;
    engine::Debug::Log(Stamp() + "drag " + step.path + (step.by ? std::string(" by an offset") : " to " + step.to));
    input.PointerDown(dragFrom_);
    dragFrame_ = 1;
    return Outcome::Waiting;
  }
  // With 10 frames from x 100 to 300, the first move goes to 120 and the tenth to 300. As the
  // divisor, frames must be at least 1.
  const float t = static_cast<float>(dragFrame_) / static_cast<float>(step.frames);
  const engine::Vector2 p{dragFrom_.x + (dragTo_.x - dragFrom_.x) * t, dragFrom_.y + (dragTo_.y - dragFrom_.y) * t};
  input.PointerMove(p);
  if (dragFrame_ >= step.frames) {
    // Released in the same call as the last move, at the stored end point and not the interpolated
    // one, so rounding cannot shift the drop.
    input.PointerUp(dragTo_);
    return Outcome::Done;
  }
  ++dragFrame_;
  return Outcome::Waiting;
}

}  // namespace storybook
