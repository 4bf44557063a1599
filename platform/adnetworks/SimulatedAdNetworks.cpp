/*
 * Wires the three networks to one settings object, one stage and one callback queue, so a settings
 * change reaches them all and their ads compete for the same screen.
 */
#include "platform/adnetworks/SimulatedAdNetworks.h"

#include "platform/adnetworks/AdCallbackQueue.h"
#include "platform/adnetworks/SimulatedAdivery.h"
#include "platform/adnetworks/SimulatedDeema.h"
#include "platform/adnetworks/SimulatedTapsell.h"

namespace platform {

SimulatedAdNetworks::SimulatedAdNetworks(SimulatedAdSettings settings)
    : settings_(std::make_shared<SimulatedAdSettings>(std::move(settings))),
      queue_(AdCallbackQueue::Create()),
      stage_(std::make_shared<SimulatedAdStage>(queue_)) {
  tapsell_ = std::make_shared<SimulatedTapsell>(settings_, stage_, queue_);
  deema_ = std::make_shared<SimulatedDeema>(settings_, stage_, queue_);
  adivery_ = std::make_shared<SimulatedAdivery>(settings_, stage_, queue_);
  // The stage holds the queue, so a strong pointer in the queue's tick would form a cycle and
  // neither would be freed.
  std::weak_ptr<SimulatedAdStage> stage = stage_;
  queue_->SetTick([stage] {
    if (auto s = stage.lock()) s->Tick();
  });
}

}  // namespace platform
