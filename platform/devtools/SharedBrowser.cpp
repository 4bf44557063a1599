#include "platform/devtools/SharedBrowser.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace platform::devtools {
namespace {
// Browsers still closing; past this many the oldest is shut down at once (which waits for it).
constexpr size_t kMaxRetiring = 3;
}  // namespace

// What the frame hook reaches; cleared when the browser goes, so a hook left in an engine does nothing.
struct SharedBrowser::Hook {
  DevToolsClient* client = nullptr;
  // Clients let go of, pumped until they have closed and destroyed from the hook (never inside their Pump).
  std::vector<std::unique_ptr<DevToolsClient>> retiring;
  std::weak_ptr<void> registered;  // expires with the engine holding the hook

  void Frame() {
    std::vector<DevToolsClient*> old;
    for (auto& r : retiring) old.push_back(r.get());
    for (DevToolsClient* r : old) r->Pump();
    if (client) client->Pump();
    std::erase_if(retiring, [&](const std::unique_ptr<DevToolsClient>& r) {
      return r->closed() && std::find(old.begin(), old.end(), r.get()) != old.end();
    });
  }
};

SharedBrowser::SharedBrowser(SharedBrowserOptions options)
    : options_(std::move(options)), hook_(std::make_shared<Hook>()) {}

SharedBrowser::~SharedBrowser() {
  hook_->client = nullptr;
  client_.reset();
  hook_->retiring.clear();
}

void SharedBrowser::Start() {
  LaunchOptions launch;
  launch.executable = options_.executable;
  launch.headless = options_.headless;
  launch.muted = options_.muted;
  launch.extraArguments = options_.extraArguments;
  engine::Debug::Log("Browser: starting " +
                     (launch.executable.empty() ? std::string("(none found)") : launch.executable.string()) +
                     (launch.headless ? " headless" : "") + (generation_ > 0 ? " again" : ""));
  client_ = std::make_unique<DevToolsClient>(std::move(launch));
  ++generation_;
  hook_->client = client_.get();
}

DevToolsClient& SharedBrowser::client() {
  if (!client_) Start();
  if (engine::Engine* e = engine::Engine::TryCurrent(); e && hook_->registered.expired()) {
    auto token = std::make_shared<int>(0);
    hook_->registered = token;
    e->AddFrameHook(engine::FrameHook::Network, [hook = std::weak_ptr<Hook>(hook_), token] {
      if (auto h = hook.lock()) h->Frame();
    });
  }
  return *client_;
}

DevToolsClient& SharedBrowser::running() {
  if (client_ && client_->closed()) Retire();
  return client();
}

void SharedBrowser::Retire() {
  if (!client_) return;
  if (!client_->closed()) client_->Call("Browser.close", {}, "", {});
  hook_->client = nullptr;
  hook_->retiring.push_back(std::move(client_));
  // Only a hook's own step destroys a retiring client; without an engine (or past the bound) it goes here.
  for (auto it = hook_->retiring.begin(); hook_->retiring.size() > kMaxRetiring && it != hook_->retiring.end();)
    it = (*it)->pumping() ? it + 1 : hook_->retiring.erase(it);
}

}  // namespace platform::devtools
