#pragma once
// The parental gate: the one step in front of every address or store link the app opens outside itself.
// The system service hands it each address (GatedSystem); it draws its question over the app and opens the
// address only on the right answer. A wrong answer, a close or the overlay's scene going away opens nothing.
// Its outcome goes to the log, never to analytics. It draws from a random source of its own, so the app's
// draws stay as they are.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/RandomSource.h"
#include "engine/object/Ref.h"
#include "platform/gate/GateChallenge.h"

namespace engine {
class GameObject;
}

namespace platform {

class ParentalGate : public std::enable_shared_from_this<ParentalGate> {
 public:
  enum class Outcome { Passed, WrongAnswer, Closed, Dropped };
  using Open = std::function<void(const std::string& address)>;

  explicit ParentalGate(uint64_t seed);
  ~ParentalGate();

  // Shows the gate for `address`; `open` runs once, on the right answer, never inside this call. While one
  // address waits, another is not opened (a log line says so).
  void Ask(std::string address, Open open);

  bool isAsking() const { return pending_.has_value(); }
  const GateChallenge* challenge() const { return pending_ ? &pending_->challenge : nullptr; }
  const std::string* pendingAddress() const { return pending_ ? &pending_->address : nullptr; }
  std::optional<Outcome> lastOutcome() const { return lastOutcome_; }

  // What the overlay's controls report.
  void Choose(int choiceIndex);
  void Close();
  void OverlayGone();
  // At the frame's input point: the back key closes the gate instead of reaching the app behind it.
  void InputPoint();

  // Object paths of the overlay, for scripts and tests.
  static constexpr const char* kRootName = "ParentalGate";
  static std::string ChoicePath(int choiceIndex);
  static std::string ClosePath();

 private:
  struct Pending {
    std::string address;
    Open open;
    GateChallenge challenge;
  };
  void Finish(Outcome outcome);

  engine::RandomSource random_;
  std::optional<Pending> pending_;
  std::optional<Outcome> lastOutcome_;
  engine::Ref<engine::GameObject> overlay_;
};

}  // namespace platform
