#include "platform/gate/GatedSystem.h"

#include "platform/gate/ParentalGate.h"

namespace platform {

void GatedSystem::OpenURL(const std::string& address) {
  // The service is held, not looked up again: the address goes where it was asked to go.
  std::shared_ptr<SystemService> inner = inner_;
  gate_->Ask(address, [inner](const std::string& a) { inner->OpenURL(a); });
}

}  // namespace platform
