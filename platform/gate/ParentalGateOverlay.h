#pragma once
// The parental gate drawn over the app: a shade that takes every press meant for the app, a panel with the
// Persian question, large numbered choices and a close control. Built in code on top of the active scene,
// so it is there headless, in tests and in the window alike.
#include <memory>

#include "engine/object/Component.h"

namespace engine {
class GameObject;
}

namespace platform {

class ParentalGate;
struct GateChallenge;

class ParentalGateOverlay : public engine::Component {
 public:
  // Builds the overlay in the active scene; its controls report to `gate`.
  static engine::GameObject* Build(const GateChallenge& challenge, std::weak_ptr<ParentalGate> gate);

  void OnDestroy() override;

  // Tells the gate nothing more when the overlay goes (the gate closed it itself).
  void Detach() { gate_.reset(); }

 private:
  std::weak_ptr<ParentalGate> gate_;
};

}  // namespace platform
