#pragma once
// What the simulated ad networks have on screen, for the window to draw: at most one full-screen ad (a
// plain placeholder with a countdown and a close control) and any number of banner strips.
//
// For the window:
//   if (auto ad = stage.current()) DrawPlaceholder(ad->network, ad->secondsLeft, ad->closeEnabled);
//   for (const ShownBanner& b : stage.banners()) DrawStrip(b.edge, b.side, b.width, b.height);
//   on a click of the close control: stage.PressClose();
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/adnetworks/SimulatedAdSettings.h"

namespace platform {

class AdCallbackQueue;

struct ShownAd {
  uint64_t id = 0;
  AdNetwork network = AdNetwork::Tapsell;
  AdKind kind = AdKind::Video;
  std::string placement;
  double secondsLeft = 0;  // of the countdown; 0 once it has ended
  bool closeEnabled = false;
};

enum class BannerEdge { Top, Center, Bottom };
enum class BannerSide { Left, Center, Right };

struct ShownBanner {
  uint64_t id = 0;
  AdNetwork network = AdNetwork::Tapsell;
  std::string placement;
  BannerEdge edge = BannerEdge::Bottom;
  BannerSide side = BannerSide::Center;
  int width = 320;  // in screen points
  int height = 50;
};

class SimulatedAdStage {
 public:
  // watched: the countdown had ended when the ad closed.
  using Closed = std::function<void(bool watched)>;

  explicit SimulatedAdStage(std::shared_ptr<AdCallbackQueue> queue);

  std::optional<ShownAd> current() const;
  const std::vector<ShownBanner>& banners() const { return banners_; }
  // The close control: false when no ad is up or it cannot be closed yet. The network hears of the close
  // in a later frame.
  bool PressClose();

  // For the networks. Open gives 0, and nothing changes, while another full-screen ad is up.
  uint64_t Open(AdNetwork network, AdKind kind, std::string placement, const SimulatedAdBehaviour& behaviour,
                bool autoClose, Closed closed);
  // Takes the ad off the screen without telling anyone (its owner is gone).
  void Withdraw(uint64_t id);
  uint64_t PlaceBanner(AdNetwork network, std::string placement, BannerEdge edge, BannerSide side);
  void RemoveBanner(uint64_t id);
  // The countdown and the self-closing; the networks' queue calls it every frame.
  void Tick();

 private:
  struct Up {
    ShownAd ad;
    SimulatedEnding ending;
    double adSeconds;
    int64_t openedNs;
    bool autoClose;
    Closed closed;
  };
  double Elapsed(const Up& up) const;
  void Close(bool watched);

  std::shared_ptr<AdCallbackQueue> queue_;
  std::optional<Up> up_;
  std::vector<ShownBanner> banners_;
  uint64_t nextId_ = 1;
};

}  // namespace platform
