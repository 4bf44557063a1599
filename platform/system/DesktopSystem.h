#pragma once
// The system service on a Linux desktop.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/SystemService.h"

namespace platform {

struct DesktopSystemOptions {
  std::string openProgram = "xdg-open";  // started with the web address as its only argument
  std::string packageId = "com.storybook.desktop";
  std::string versionName = "1.0.0";
  std::vector<std::filesystem::path> machineIdFiles = {"/etc/machine-id", "/var/lib/dbus/machine-id"};
  std::filesystem::path dataFolder;  // keeps the fallback device id; empty: the running engine's
  std::optional<NetworkReachability> reachability;  // fixed answer for tests and demos
};

class DesktopSystem final : public SystemService {
 public:
  explicit DesktopSystem(DesktopSystemOptions options = {});

  // http and https addresses go to the open program (no shell involved); store deep links and other schemes
  // are only recorded and logged, as there is no store on a desktop.
  void OpenURL(const std::string& address) override;
  void Quit() override;
  void SetClipboardText(const std::string& text) override;
  std::string GetClipboardText() override;
  std::string DeviceUniqueIdentifier() override;
  std::string PackageId() override { return options_.packageId; }
  std::string VersionName() override { return options_.versionName; }
  NetworkReachability InternetReachability() override;
  bool IsWebPlayer() override { return false; }

  void SetReachabilityOverride(std::optional<NetworkReachability> value) { options_.reachability = value; }
  // Store links asked for so far, in order.
  const std::vector<std::string>& storeLinks() const { return storeLinks_; }
  const DesktopSystemOptions& options() const { return options_; }

 private:
  void Spawn(const std::string& address);

  DesktopSystemOptions options_;
  std::vector<std::string> storeLinks_;
  // In-process until the window player brings its toolkit's clipboard.
  std::string clipboard_;
  std::optional<std::string> deviceId_;
};

}  // namespace platform
