#pragma once
// The system service as the app sees it while the parental gate is on: opening an address asks the gate
// first; everything else is the service behind it.
#include <memory>

#include "platform/system/SystemService.h"

namespace platform {

class ParentalGate;

class GatedSystem final : public SystemService {
 public:
  GatedSystem(std::shared_ptr<SystemService> inner, std::shared_ptr<ParentalGate> gate)
      : inner_(std::move(inner)), gate_(std::move(gate)) {}

  void OpenURL(const std::string& address) override;
  void Quit() override { inner_->Quit(); }
  void SetClipboardText(const std::string& text) override { inner_->SetClipboardText(text); }
  std::string GetClipboardText() override { return inner_->GetClipboardText(); }
  std::string DeviceUniqueIdentifier() override { return inner_->DeviceUniqueIdentifier(); }
  std::string PackageId() override { return inner_->PackageId(); }
  std::string VersionName() override { return inner_->VersionName(); }
  NetworkReachability InternetReachability() override { return inner_->InternetReachability(); }
  bool IsWebPlayer() override { return inner_->IsWebPlayer(); }

  const std::shared_ptr<SystemService>& inner() const { return inner_; }

 private:
  std::shared_ptr<SystemService> inner_;
  std::shared_ptr<ParentalGate> gate_;
};

}  // namespace platform
