/*
 * Stands in for the real system by turning requests into public fields and reading its answers
 * from them. A test sets the answers beforehand and inspects the records afterwards; nothing is
 * opened or ended.
 */
#pragma once
// A system service for tests: records what the app asked for and answers from public fields.
#include <string>
#include <vector>

#include "platform/system/SystemService.h"

namespace platform {

class RecordingSystem final : public SystemService {
 public:
  void OpenURL(const std::string& address) override { openedAddresses.push_back(address); }
  void Quit() override { ++quitCount; }
  void SetClipboardText(const std::string& text) override { clipboard = text; }
  std::string GetClipboardText() override { return clipboard; }
  std::string DeviceUniqueIdentifier() override { return deviceId; }
  std::string PackageId() override { return packageId; }
  std::string VersionName() override { return versionName; }
  NetworkReachability InternetReachability() override { return reachability; }
  bool IsWebPlayer() override { return webPlayer; }

  // Every address is kept in call order, even an empty or malformed one, since nothing is
  // classified here.
  std::vector<std::string> openedAddresses;
  int quitCount = 0;
  std::string clipboard;
  // 32 lowercase hex digits, the same form HashDeviceId produces.
  std::string deviceId = "0123456789abcdef0123456789abcdef";
  std::string packageId = "com.storybook.test";
  std::string versionName = "1.0.0";
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  bool webPlayer = false;
};

}  // namespace platform
