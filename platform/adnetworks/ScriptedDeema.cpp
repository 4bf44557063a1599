/*
 * Hands out videos and banners that count their calls on the network object and answer through its
 * callback queue. Each keeps its callbacks in a shared block that queued answers watch weakly, so
 * destroying the video or banner silences what is pending. The network is reached through a weak
 * handle to a pointer to itself, which expires with it; Play, Show and Dismiss then do nothing. An
 * answer already queued can still arrive after that, because the video or banner shares ownership
 * of the queue.
 */
#include "platform/adnetworks/ScriptedDeema.h"

#include <utility>

#include "platform/adnetworks/AdCallbackQueue.h"

namespace platform {
namespace {

class Video final : public DeemaVideo {
 public:
  Video(std::weak_ptr<ScriptedDeema*> sdk, std::shared_ptr<AdCallbackQueue> queue, DeemaVideoCallbacks callbacks)
      : sdk_(std::move(sdk)), queue_(std::move(queue)), callbacks_(std::make_shared<DeemaVideoCallbacks>(std::move(callbacks))) {}

  void Play() override {
    auto sdk = sdk_.lock();
    if (!sdk) return;
    ScriptedDeema& d = **sdk;
    ++d.plays;
    // The ending is chosen at Play, not at delivery: the next scripted one if there is any,
    // otherwise the fallback.
    ScriptedDeema::PlayEnd end = d.otherwise;
    if (!d.playEnds.empty()) {
      end = d.playEnds.front();
      d.playEnds.pop_front();
    }
    std::weak_ptr<DeemaVideoCallbacks> weak = callbacks_;
    queue_->Post(0, [weak, end] {
      // Held through the whole switch, so if onVideoDismiss destroys the video, onComplete can
      // still be read and called.
      auto cb = weak.lock();
      if (!cb) return;
      switch (end.kind) {
        case ScriptedDeema::PlayEnd::Kind::Complete:
          if (cb->onVideoDismiss) cb->onVideoDismiss();
          if (cb->onComplete) cb->onComplete(end.completed);
          break;
        case ScriptedDeema::PlayEnd::Kind::Error:
          if (cb->onError) cb->onError({end.error});
          break;
        case ScriptedDeema::PlayEnd::Kind::Cancelled:
          if (cb->onPlayCanceled) cb->onPlayCanceled();
          break;
      }
    });
  }

 private:
  std::weak_ptr<ScriptedDeema*> sdk_;
  std::shared_ptr<AdCallbackQueue> queue_;
  std::shared_ptr<DeemaVideoCallbacks> callbacks_;
};

class Banner final : public DeemaBanner {
 public:
  Banner(std::weak_ptr<ScriptedDeema*> sdk, std::shared_ptr<AdCallbackQueue> queue)
      : sdk_(std::move(sdk)), queue_(std::move(queue)), callbacks_(std::make_shared<DeemaBannerCallbacks>()) {
    // Counts banner objects that exist, shown or not; the destructor takes this one off again.
    if (auto s = sdk_.lock()) ++(*s)->bannersAlive;
  }
  ~Banner() override {
    if (auto s = sdk_.lock()) --(*s)->bannersAlive;
  }

  void Show(DeemaBannerCallbacks callbacks) override {
    auto sdk = sdk_.lock();
    if (!sdk) return;
    ++(*sdk)->bannerShows;
    *callbacks_ = std::move(callbacks);
    showing_ = true;
    if (const auto& error = (*sdk)->bannerError) {
      // A failed show is already over, so a later Dismiss is counted but sends no onDismiss on top
      // of the error.
      showing_ = false;
      std::weak_ptr<DeemaBannerCallbacks> weak = callbacks_;
      // The callbacks move into the queued item, so another Show before delivery can store its own
      // without changing this answer. The emptied block stays behind only to tell whether the
      // banner still exists.
      queue_->Post(0, [weak, cb = std::exchange(*callbacks_, {}), message = *error] {
        if (weak.lock() && cb.onError) cb.onError({message});
      });
    }
  }
  void Dismiss() override {
    auto sdk = sdk_.lock();
    if (!sdk) return;
    ++(*sdk)->bannerDismisses;
    // Dismissing twice, or before any Show, raises the count but tells nobody.
    if (!showing_) return;
    showing_ = false;
    std::weak_ptr<DeemaBannerCallbacks> weak = callbacks_;
    queue_->Post(0, [weak, cb = std::exchange(*callbacks_, {})] {
      if (weak.lock() && cb.onDismiss) cb.onDismiss();
    });
  }

 private:
  std::weak_ptr<ScriptedDeema*> sdk_;
  std::shared_ptr<AdCallbackQueue> queue_;
  std::shared_ptr<DeemaBannerCallbacks> callbacks_;
  bool showing_ = false;
};

}  // namespace

// self_ holds a bare pointer back to this object, giving videos and banners something to watch
// without the network itself having to be held by a shared_ptr.
ScriptedDeema::ScriptedDeema() : queue_(AdCallbackQueue::Create()), self_(std::make_shared<ScriptedDeema*>(this)) {}

std::unique_ptr<DeemaVideo> ScriptedDeema::CreateVideo(const std::string& placementId, bool backDisabled, bool preload,
                                                       DeemaVideoCallbacks callbacks) {
  videosMade.push_back({placementId, backDisabled, preload});
  return std::make_unique<Video>(self_, queue_, std::move(callbacks));
}

std::unique_ptr<DeemaBanner> ScriptedDeema::CreateBanner(const std::string& placementId,
                                                         std::optional<DeemaBannerPosition> position) {
  bannersMade.push_back({placementId, position});
  return std::make_unique<Banner>(self_, queue_);
}

}  // namespace platform
