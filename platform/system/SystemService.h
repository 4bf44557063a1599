#pragma once
// What the app asks of the system it runs on: open an address, quit, clipboard, identity and network state.
#include <string>

namespace platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class SystemService {
 public:
  virtual ~SystemService() = default;

  // Opens a web address in the system's browser; other schemes are handled by the implementation.
  // Never throws: refused or failed addresses end in a log line.
  virtual void OpenURL(const std::string& address) = 0;
  // Asks the running app to end.
  virtual void Quit() = 0;

  virtual void SetClipboardText(const std::string& text) = 0;
  virtual std::string GetClipboardText() = 0;

  // Stable for this device across calls and runs; never the raw machine id.
  virtual std::string DeviceUniqueIdentifier() = 0;
  virtual std::string PackageId() = 0;
  virtual std::string VersionName() = 0;
  virtual NetworkReachability InternetReachability() = 0;
  virtual bool IsWebPlayer() = 0;
};

}  // namespace platform
