#pragma once
// The one browser process the in-app browser and the web views share (each opens its own target in it).
// Started on first use; pumped once a frame at the engine's network point; shut down when the last holder
// lets go. A browser that is missing or dies stays closed: every later call fails and the services report
// it as a closed page or a page error.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/devtools/DevToolsClient.h"

namespace platform::devtools {

struct SharedBrowserOptions {
  std::filesystem::path executable;  // empty: none was found
  bool headless = true;
  std::vector<std::string> extraArguments;
};

class SharedBrowser {
 public:
  explicit SharedBrowser(SharedBrowserOptions options);
  ~SharedBrowser();
  SharedBrowser(const SharedBrowser&) = delete;
  SharedBrowser& operator=(const SharedBrowser&) = delete;

  // Main thread: the running client, started now if it was not. Pumped by the current engine.
  DevToolsClient& client();
  bool started() const { return client_ != nullptr; }
  bool headless() const { return options_.headless; }

 private:
  struct Hook;
  SharedBrowserOptions options_;
  std::unique_ptr<DevToolsClient> client_;
  std::shared_ptr<Hook> hook_;
};

}  // namespace platform::devtools
