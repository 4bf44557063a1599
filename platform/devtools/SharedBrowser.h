#pragma once
// The one browser process the in-app browser or the web views share (each opens its own target in it).
// Started on first use; pumped once a frame at the engine's network point; shut down when the last holder
// lets go. A browser that closed (the user closed its window, it crashed or was killed) is started again by
// the next `running()`, so the next page works; holders tell the starts apart by `generation()`.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/devtools/DevToolsClient.h"

namespace platform::devtools {

struct SharedBrowserOptions {
  std::filesystem::path executable;  // empty: none was found
  bool headless = true;
  bool muted = true;  // headless only: no sound
  std::vector<std::string> extraArguments;
};

class SharedBrowser {
 public:
  explicit SharedBrowser(SharedBrowserOptions options);
  ~SharedBrowser();
  SharedBrowser(const SharedBrowser&) = delete;
  SharedBrowser& operator=(const SharedBrowser&) = delete;

  // Main thread: the client of the current start, started now if there was none (a closed one stays).
  DevToolsClient& client();
  // As client(), but a closed browser is started again first: for a new page or view.
  DevToolsClient& running();
  // Lets the current browser go (it is asked to close and ends in the frames that follow); the next
  // client() or running() starts another.
  void Retire();
  bool started() const { return client_ != nullptr; }
  bool headless() const { return options_.headless; }
  // Grows with each start; a subscription made on one start belongs to that start's client.
  int generation() const { return generation_; }

 private:
  struct Hook;
  void Start();
  SharedBrowserOptions options_;
  std::unique_ptr<DevToolsClient> client_;
  int generation_ = 0;
  std::shared_ptr<Hook> hook_;
};

}  // namespace platform::devtools
