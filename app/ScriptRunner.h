#pragma once
// Runs a parsed script against the running engine, between frames: taps and drags go into the engine's
// input queue and settle in the following frames through the real pointer dispatch.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/EventJournal.h"
#include "app/PlayerScript.h"
#include "app/Result.h"
#include "engine/math/Vector.h"

namespace storybook {

class ScriptRunner {
 public:
  enum class State { Running, Finished, Failed };

  // Writes a PNG of the frame to a file; false when it could not.
  using Screenshot = std::function<bool(const std::filesystem::path& file)>;

  explicit ScriptRunner(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}
  // With a window: screenshot steps write their file under `folder` (created when missing).
  void SetScreenshots(Screenshot shoot, std::filesystem::path folder) {
    shoot_ = std::move(shoot);
    screenshots_ = std::move(folder);
  }

  // The events `expect` steps look for.
  void SetJournal(std::shared_ptr<const EventJournal> journal) { journal_ = std::move(journal); }
  // The build list's scene names, in build order, for `open-scene` by name.
  void SetSceneNames(std::vector<std::string> names) { sceneNames_ = std::move(names); }

  // Call after each frame. Runs every step whose time has come, up to the first one that must wait.
  State Advance();
  State state() const { return state_; }
  // Why the script failed, naming the step.
  const std::string& failure() const { return failure_; }

 private:
  enum class Outcome { Done, Waiting, Failed };
  Outcome Run(const ScriptStep& step);
  Outcome Drag(const ScriptStep& step);
  Outcome Expect(const ScriptStep& step);
  Outcome OpenScene(const ScriptStep& step);
  // Empty when the expectation holds now, else what was found instead.
  std::string Unmet(const ScriptExpectation& e) const;
  Outcome AnswerGate(const ScriptStep& step);
  bool Holds(const ScriptCondition& c) const;
  Outcome Fail(const ScriptStep& step, const std::string& why);
  // Where a tap on the object at `path` lands, or why there is no such point.
  static Result<engine::Vector2> PointOf(const std::string& path);
  // The object is active and a tap at its point would reach it (or the handler it passes taps to).
  static bool Tappable(const std::string& path);

  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
  double base_ = 0;      // game time the previous step ended
  bool started_ = false;  // the current step has begun
  double startedAt_ = 0;
  std::chrono::steady_clock::time_point startedAtReal_;
  // Events: an expected event is looked for from windowStart_ on, the end of the journal when the expect steps
  // before the previous step ran; a row of expect steps shares one window.
  std::shared_ptr<const EventJournal> journal_;
  std::size_t journalMark_ = 0;
  std::size_t windowStart_ = 0;
  bool lastWasExpect_ = false;
  std::vector<std::string> sceneNames_;
  // Drag in progress.
  int dragFrame_ = 0;
  engine::Vector2 dragFrom_, dragTo_;
  Screenshot shoot_;
  std::filesystem::path screenshots_;
  State state_ = State::Running;
  std::string failure_;
};

}  // namespace storybook
