#pragma once
// The system service without a screen: addresses are logged instead of opened (a headless run never starts a
// browser on the machine); everything else is the desktop service's.
#include <memory>

#include "platform/system/SystemService.h"

namespace storybook {

class HeadlessSystem final : public platform::SystemService {
 public:
  explicit HeadlessSystem(std::shared_ptr<platform::SystemService> inner) : inner_(std::move(inner)) {}

  void OpenURL(const std::string& address) override;
  void Quit() override { inner_->Quit(); }
  void SetClipboardText(const std::string& text) override { inner_->SetClipboardText(text); }
  std::string GetClipboardText() override { return inner_->GetClipboardText(); }
  std::string DeviceUniqueIdentifier() override { return inner_->DeviceUniqueIdentifier(); }
  std::string PackageId() override { return inner_->PackageId(); }
  std::string VersionName() override { return inner_->VersionName(); }
  platform::NetworkReachability InternetReachability() override { return inner_->InternetReachability(); }
  bool IsWebPlayer() override { return inner_->IsWebPlayer(); }

 private:
  std::shared_ptr<platform::SystemService> inner_;
};

}  // namespace storybook
