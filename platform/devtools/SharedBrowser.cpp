#include "platform/devtools/SharedBrowser.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace platform::devtools {

// What the frame hook reaches; cleared when the browser goes, so a hook left in an engine does nothing.
struct SharedBrowser::Hook {
  DevToolsClient* client = nullptr;
  std::weak_ptr<void> registered;  // expires with the engine holding the hook
};

SharedBrowser::SharedBrowser(SharedBrowserOptions options)
    : options_(std::move(options)), hook_(std::make_shared<Hook>()) {}

SharedBrowser::~SharedBrowser() {
  hook_->client = nullptr;
  client_.reset();
}

DevToolsClient& SharedBrowser::client() {
  if (!client_) {
    LaunchOptions launch;
    launch.executable = options_.executable;
    launch.headless = options_.headless;
    launch.extraArguments = options_.extraArguments;
    engine::Debug::Log("Browser: starting " + (launch.executable.empty() ? std::string("(none found)")
                                                                          : launch.executable.string()) +
                       (launch.headless ? " headless" : ""));
    client_ = std::make_unique<DevToolsClient>(std::move(launch));
    hook_->client = client_.get();
  }
  if (engine::Engine* e = engine::Engine::TryCurrent(); e && hook_->registered.expired()) {
    auto token = std::make_shared<int>(0);
    hook_->registered = token;
    e->AddFrameHook(engine::FrameHook::Network, [hook = std::weak_ptr<Hook>(hook_), token] {
      if (auto h = hook.lock(); h && h->client) h->client->Pump();
    });
  }
  return *client_;
}

}  // namespace platform::devtools
