/*
 * Plays a randomly picked clip on the video player of its own object and controls the TV panel
 * around it. ShowVideo takes the clip from the list held by UniwebviewManager, records its id and
 * link in ValuesPasser and starts the player. From there the player's events lead on to Prepared,
 * Ended or Failed. The listeners capture this object, so their ids are kept and used to remove
 * them before new ones are added and when the object is destroyed.
 */
#include "cartoons/TvVideoManager.h"

#include "cartoons/CartoonEvents.h"
#include "cartoons/UniwebviewManager.h"
#include "engine/core/Log.h"
#include "engine/core/RandomSource.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"
#include "appstate/ValuesPasser.h"
#include "cartoons/Registrations.h"
#include "engine/scenefile/Registry.h"

engine::AppStatic<engine::Ref<TvVideoManager>> TvVideoManager::instance;
engine::AppStatic<TvVideoManager::Promotion> TvVideoManager::promotion;

void TvVideoManager::Awake() {
  if (!player()) {
    gameObject()->AddComponent<engine::VideoPlayer>([](engine::VideoPlayer& p) { p.playOnAwake = false; });
  }
}

// A later mini TV simply replaces the earlier one here, unlike the service's instance, which keeps
// the first.
void TvVideoManager::Start() { instance = engine::Ref<TvVideoManager>(this); }

void TvVideoManager::OnDestroy() { Unsubscribe(); }

engine::VideoPlayer* TvVideoManager::player() const { return gameObject()->GetComponent<engine::VideoPlayer>(); }

void TvVideoManager::Unsubscribe() {
  engine::VideoPlayer* p = player();
  if (!p) return;
  p->prepareCompleted.RemoveListener(preparedListener_);
  p->loopPointReached.RemoveListener(endListener_);
  p->errorReceived.RemoveListener(errorListener_);
  // Cleared so that a second call does not remove by ids that were already used.
  preparedListener_ = endListener_ = errorListener_ = 0;
}

void TvVideoManager::ShowVideo() {
  UniwebviewManager* cartoons = UniwebviewManager::instance.get().get();
  engine::VideoPlayer* p = player();
  if (!cartoons || cartoons->tvtoonslist.empty() || !p) {
    engine::Debug::LogWarning("Mini TV: no clip to play");
    return;
  }
  p->playOnAwake = false;
  p->Stop();  // a clip still playing gives way to the new one
  const std::vector<tvtoons>& clips = cartoons->tvtoonslist;
  // The list was found non-empty above, so there is at least an index 0 to draw.
  const tvtoons& clip = clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
  p->url = clip.url;
  velmora::ValuesPasser::LastAnimClick = clip.id;
  // TvClick hands this link to the hub, so a click on the TV opens the full cartoon of the clip
  // chosen here.
  velmora::ValuesPasser::TvUrl = clip.link;
  // Subscribed anew on every call, once each.
  Unsubscribe();
  endListener_ = p->loopPointReached.AddListener([this](engine::VideoPlayer&) { Ended(); });
  errorListener_ = p->errorReceived.AddListener([this](engine::VideoPlayer&, const std::string& e) { Failed(e); });
  p->Play();
  preparedListener_ = p->prepareCompleted.AddListener([this](engine::VideoPlayer&) { Prepared(); });
}

void TvVideoManager::Prepared() {
  // The picture is set before the scene test, so it is in place whether or not the panel is shown.
  ShowPicture();
  const auto& names = promotion.get().BannerScenesName;
  const std::string listed = names ? names() : std::string();
  const std::string& scene = engine::SceneManager::GetActiveScene().name;
  if (!names || listed.find(scene) == std::string::npos) return;  // plays on unseen
  if (UniwebviewManager* cartoons = UniwebviewManager::instance.get().get())
    if (engine::GameObject* panel = cartoons->tvPanel.get()) panel->SetActive(true);
}

// The screen shows the player's texture, which the player fills frame by frame.
void TvVideoManager::ShowPicture() {
  engine::VideoPlayer* p = player();
  engine::GameObject* screen = TvRawImage.get();
  engine::Image* image = screen ? screen->GetComponent<engine::Image>() : nullptr;
  if (!p || !image || !p->targetTexture) return;
  // A new sprite is made only when the player's texture is not the one already shown; later clips
  // drawn into the same texture reuse it.
  if (!image->sprite || image->sprite->texture() != p->targetTexture) image->sprite = engine::Sprite::Create(p->targetTexture);
}

void TvVideoManager::HidePanel() {
  if (UniwebviewManager* cartoons = UniwebviewManager::instance.get().get())
    if (engine::GameObject* panel = cartoons->tvPanel.get()) panel->SetActive(false);
}

void TvVideoManager::Ended() {
  StopVideo();
  HidePanel();
}

void TvVideoManager::Failed(const std::string& error) {
  engine::Debug::LogWarning("Mini TV: the clip " + player()->url + " cannot be played (" + error +
                            "); the TV goes away");
  // Takes the path of a clip that ran out, so a failed clip does not leave the panel standing.
  Ended();
}

void TvVideoManager::exit() {
  cartoon_events::Send("MiniTv_Closeclicked");
  StopVideo();
  HidePanel();
}

void TvVideoManager::StopVideo() {
  if (engine::VideoPlayer* p = player()) p->Stop();
}

void RegisterTvVideoManager(engine::scenefile::Registry& r) {
  using T = TvVideoManager;
  // Scene files refer to the fields and methods by these strings, so renaming one here breaks the
  // scenes that use it.
  r.Register<T>("TvVideoManager")
      .Field("TvRawImage", &T::TvRawImage)
      .Field("WhiteBg", &T::WhiteBg)
      .Method("ShowVideo", &T::ShowVideo)
      .Method("StopVideo", &T::StopVideo)
      .Method("exit", &T::exit);
}
