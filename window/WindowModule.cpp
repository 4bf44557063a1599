// The window module's entry point.
#include "window/WindowModule.h"

#include <memory>

namespace window {
namespace {

// Owns the host and passes each call straight on to it, so the loading program can drive the
// window through virtual calls alone.
class HostedWindow final : public PlayerWindow {
 public:
  explicit HostedWindow(std::unique_ptr<WindowHost> host) : host_(std::move(host)) {}
  void Attach(engine::Engine& engine) override { host_->Attach(engine); }
  void SetOverlays(WindowOverlays overlays) override { host_->SetOverlays(std::move(overlays)); }
  bool PumpEvents() override { return host_->PumpEvents(); }
  void Present() override { host_->Present(); }
  bool SaveScreenshot(const std::filesystem::path& file) override { return host_->SaveScreenshot(file); }
  bool offscreen() const override { return host_->offscreen(); }
  bool vsync() const override { return host_->vsync(); }

 private:
  std::unique_ptr<WindowHost> host_;
};

}  // namespace
}  // namespace window

// C linkage keeps the exported name unmangled, so it can be looked up by the exact string in
// kWindowModuleEntry.
extern "C" window::PlayerWindow* storybook_open_player_window(const window::WindowOptions& options, std::string* error) {
  std::unique_ptr<window::WindowHost> host = window::WindowHost::Create(options, error);
  // The caller owns the returned object; deleting it through PlayerWindow's virtual destructor
  // also destroys the host.
  return host ? new window::HostedWindow(std::move(host)) : nullptr;
}
