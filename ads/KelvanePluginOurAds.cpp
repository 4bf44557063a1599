// KelvanePlugin: the three own promotion pictures, their panels and what a press opens.
#include <memory>

#include "ads/KelvanePlugin.h"
#include "ads/OwnImageCache.h"
#include "ads/OwnPromotion.h"
#include "ads/SceneFlags.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RandomSource.h"
#include "engine/http/Http.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "platform/Services.h"

namespace advertising {

using platform::AdAction;
using platform::AdType;

namespace {
constexpr int kListTimeoutSeconds = 30;
constexpr int kPictureTimeoutSeconds = 60;
}  // namespace

// One own picture's row. Its references point into the mediator, so writing downloaded or imageUrl
// through a row changes the mediator's own field, and the row must not outlive the mediator.
struct KelvanePlugin::OwnSlot {
  bool& use;
  const std::string& listUrl;
  const std::string* scenes;  // none for the full-screen picture, which the full-screen choice shows
  bool& downloaded;
  std::string& imageUrl;
  // The icon is reported as OfferWall, both here and in OurAdsIconShow; the two have to stay
  // alike.
  AdType adType;
  const char* cachePrefix;
  const char* name;
};

KelvanePlugin::OwnSlot KelvanePlugin::Slot(OwnKind kind) {
  switch (kind) {
    case OwnKind::Banner:
      return {ourAdsBannerUse, ourAdsBannerUrl, &ourAdsBannerScenes, ourAdsBannerDownloaded, ourAdsBannerImageUrl,
              AdType::Banner, "ourads_banner_", "banner"};
    case OwnKind::Icon:
      return {ourAdsIconUse, ourAdsIconUrl, &ourAdsIconScenes, ourAdsIconDownloaded, ourAdsIconImageUrl,
              AdType::OfferWall, "ourads_icon_", "icon"};
    case OwnKind::FullScreen: break;
  }
  return {ourAdsFullScreenUse, ourAdsFullScreenUrl, nullptr, ourAdsFullScreenDownloaded, ourAdsFullScreenImageUrl,
          AdType::Interstitial, "ourads_fullscreen_", "full-screen"};
}

// The child order is banner, full screen, icon, while the enum runs Banner, Icon, FullScreen, so
// the index cannot be taken from the enum value.
engine::GameObject* KelvanePlugin::OwnPanel(OwnKind kind) const {
  const int index = kind == OwnKind::Banner ? 3 : kind == OwnKind::FullScreen ? 4 : 5;
  const engine::Transform& t = gameObject()->transform();
  return index < t.childCount() ? t.GetChild(index)->gameObject() : nullptr;
}

// Starts at the panel's second child and steps down through first children: once for the banner
// and the icon, twice for the full-screen picture. A panel that lacks any of these levels gives
// null, which ApplyOwnPicture reports.
engine::GameObject* KelvanePlugin::OwnPressable(OwnKind kind) const {
  engine::GameObject* panel = OwnPanel(kind);
  if (!panel || panel->transform().childCount() < 2) return nullptr;
  engine::Transform* t = panel->transform().GetChild(1);
  const int depth = kind == OwnKind::FullScreen ? 2 : 1;
  for (int i = 0; i < depth; ++i) {
    if (t->childCount() < 1) return nullptr;
    t = t->GetChild(0);
  }
  return t->gameObject();
}

// OwnKind is private, so callers outside the class use these named forms.
void KelvanePlugin::SetOurAdsBanner() { SetOurAds(OwnKind::Banner); }
void KelvanePlugin::SetOurAdsIcon() { SetOurAds(OwnKind::Icon); }
void KelvanePlugin::SetOurAdsFullScreen() { SetOurAds(OwnKind::FullScreen); }
engine::Routine KelvanePlugin::StartSetOurAdsBanner() { return StartSetOurAds(OwnKind::Banner); }
engine::Routine KelvanePlugin::StartSetOurAdsIcon() { return StartSetOurAds(OwnKind::Icon); }
engine::Routine KelvanePlugin::StartSetOurAdsFullScreen() { return StartSetOurAds(OwnKind::FullScreen); }

void KelvanePlugin::SetOurAds(OwnKind kind) {
  OwnSlot slot = Slot(kind);
  if (!slot.use) return;
  // Cleared before the load starts, so scene changes leave the panel as it is until the new
  // picture is in place.
  slot.downloaded = false;
  // One load per kind at a time; a newer request replaces one still under way.
  engine::RoutineHandle& running = ownRoutines_[static_cast<int>(kind)];
  // Stopping the older load keeps it from finishing later and putting its picture over the newer
  // one.
  if (running) StopRoutine(running);
  switch (kind) {
    case OwnKind::Banner: running = StartRoutine(StartSetOurAdsBanner()); break;
    case OwnKind::Icon: running = StartRoutine(StartSetOurAdsIcon()); break;
    case OwnKind::FullScreen: running = StartRoutine(StartSetOurAdsFullScreen()); break;
  }
}

// Fetches the list, draws one entry, gets its picture from the cache or the network, and puts it
// on the panel. Any failed step ends the routine with downloaded still false, so the next show
// call for this kind starts again from the list.
engine::Routine KelvanePlugin::StartSetOurAds(OwnKind kind) {
  // A copy, because the setting could change while the routine is suspended in a download.
  const std::string listUrl = Slot(kind).listUrl;
  engine::HttpOptions listOptions;
  listOptions.maxBodyBytes = kMaxOwnPromotionListBytes;
  listOptions.timeoutSeconds = kListTimeoutSeconds;
  // The routine logs the error itself below, so the client is told not to.
  listOptions.logFailure = false;
  engine::HttpResult list = co_await engine::Http::Get(listUrl, listOptions);
  if (!list.ok()) {
    engine::Debug::Log(list.error);
    co_return;
  }
  const std::optional<boost::json::array> entries = ParseOwnPromotionList(list.body);
  if (!entries || entries->empty()) {
    engine::Debug::LogWarning(std::string("Own ") + Slot(kind).name + " list is not a list of promotions: " + listUrl);
    co_return;
  }
  // Pictures of entries the list no longer names are not kept.
  std::vector<std::string> named;
  for (const boost::json::value& e : *entries)
    if (const std::optional<OwnPromotion> listed = ReadOwnPromotionEntry(e))
      if (auto name = OwnImageCacheName(Slot(kind).cachePrefix, OwnPromotionIconAddress(listUrl, listed->icon)))
        named.push_back(std::move(*name));
  // Runs before the draw and spares the name of each readable entry, so the cached picture of the
  // entry drawn next is still there. The list holds this kind's names alone; the prefix marks
  // which files are meant.
  DropOwnImageCacheExcept(engine::Engine::Current().dataFolder(), Slot(kind).cachePrefix, named);
  // The upper bound is exclusive: three entries give 0, 1 or 2. The draw covers unreadable entries
  // too, and hitting one ends this load with the warning below.
  const int i = engine::Random::Range(0, static_cast<int>(entries->size()));
  const std::optional<OwnPromotion> entry = ReadOwnPromotionEntry((*entries)[static_cast<size_t>(i)]);
  if (!entry) {
    engine::Debug::LogWarning(std::string("Own ") + Slot(kind).name + " list entry " + std::to_string(i) +
                              " has no usable url and icon");
    co_return;
  }
  const std::string address = OwnPromotionIconAddress(listUrl, entry->icon);
  Slot(kind).imageUrl = address;

  // Downloaded once: a picture kept from an earlier run, under its whole address, is used as it is.
  // No file when the name cannot be one: the picture is then downloaded each time.
  const std::optional<std::filesystem::path> cache =
      OwnImageCachePath(engine::Engine::Current().dataFolder(), Slot(kind).cachePrefix, address);
  std::shared_ptr<engine::Texture> picture;
  // Cached bytes that no longer decode leave picture null, so the download below runs and writes
  // the file anew.
  if (std::optional<std::string> bytes = cache ? ReadOwnImageCache(*cache) : std::nullopt) {
    if (std::optional<engine::Texture> decoded = engine::Texture::Decode(*bytes))
      picture = std::make_shared<engine::Texture>(std::move(*decoded));
  }
  if (!picture) {
    engine::HttpOptions pictureOptions;
    pictureOptions.download = engine::HttpDownload::Texture;
    pictureOptions.maxBodyBytes = kMaxOwnPromotionPictureBytes;
    pictureOptions.timeoutSeconds = kPictureTimeoutSeconds;
    pictureOptions.logFailure = false;
    engine::HttpResult r = co_await engine::Http::Get(address, pictureOptions);
    if (!r.ok() || !r.texture) {
      engine::Debug::Log(r.ok() ? std::string("Cannot decode the downloaded picture") : r.error);
      co_return;
    }
    // Stores the body as received, not the decoded texture, so a later run decodes the same bytes.
    if (cache && r.body.size() <= kMaxOwnPromotionPictureBytes) WriteOwnImageCache(*cache, r.body);
    picture = r.texture;
  }
  if (!ApplyOwnPicture(kind, entry->url, address, picture)) co_return;
  // Must come before the panel is shown: with the flag still false, OurAdsBannerShow or
  // OurAdsIconShow would call SetOurAds, which stops this very routine and starts the load over.
  Slot(kind).downloaded = true;
  // The full-screen picture stays hidden until the full-screen choice or a direct call shows it.
  if (kind != OwnKind::FullScreen) ShowOwnPanelByScene(kind);
}

bool KelvanePlugin::ApplyOwnPicture(OwnKind kind, const std::string& url, const std::string& address,
                                    std::shared_ptr<engine::Texture> picture) {
  engine::GameObject* target = OwnPressable(kind);
  std::shared_ptr<engine::Sprite> sprite = engine::Sprite::Create(std::move(picture));
  if (!target || !sprite) {
    engine::Debug::LogWarning(std::string("Own ") + Slot(kind).name + " picture " + address +
                              (target ? " makes no sprite" : " has no pressable image in the scene"));
    return false;
  }
  // The pressable object may draw through a UI image or a sprite renderer; whichever it has gets
  // the sprite.
  if (auto* image = target->GetComponent<engine::Image>()) image->sprite = sprite;
  if (auto* renderer = target->GetComponent<engine::SpriteRenderer>()) renderer->sprite = sprite;
  engine::Button* button = target->GetComponent<engine::Button>();
  if (!button) button = target->AddComponent<engine::Button>();
  // One press action per picture: the one of the picture loaded last.
  int& listener = ownPressListeners_[static_cast<int>(kind)];
  // Zero means no listener yet. Without the removal, a picture loaded a second time would open
  // both its own page and the earlier one on a single press.
  if (listener) button->onClick.RemoveListener(listener);
  // The button holds a Ref and a copy of the url, so a press after the mediator is gone does
  // nothing.
  engine::Ref<KelvanePlugin> self(this);
  listener = button->onClick.AddListener([self, kind, url] {
    if (KelvanePlugin* plugin = self.get()) plugin->OnOwnPicturePressed(kind, url);
  });
  return true;
}

void KelvanePlugin::OnOwnPicturePressed(OwnKind kind, const std::string& url) {
  // useMyket is read at the press, not at the load, so a changed setting applies to a picture
  // already shown.
  if (std::optional<std::string> link = OwnPromotionLink(url, useMyket)) platform::Services::system().OpenURL(*link);
  else engine::Debug::LogWarning("Own promotion: refused to open '" + url.substr(0, 200) + "'");
  // Sent for a refused link as well, so clicks count presses and not opened pages.
  SendAdEvent(AdAction::Clicked, Slot(kind).adType, "OurAds", Slot(kind).imageUrl);
}

// Uses the scene active when the load ends, which may not be the one it began in. Only the banner
// and the icon may come here: a full-screen kind would fall into the icon branch and hide the icon
// panel.
void KelvanePlugin::ShowOwnPanelByScene(OwnKind kind) {
  const OwnSlot slot = Slot(kind);
  const bool on = slot.scenes && SceneFlagOn(*slot.scenes, engine::SceneManager::GetActiveScene().buildIndex);
  if (kind == OwnKind::Banner) on ? OurAdsBannerShow() : OurAdsBannerHide();
  else on ? OurAdsIconShow() : OurAdsIconHide();
}

void KelvanePlugin::OurAdsBannerShow() {
  // Without a picture this only starts a load, and does nothing when the kind is switched off. The
  // finished load then goes by the scene flags, so a show asked for in a scene whose flag is off
  // ends with the panel hidden.
  if (!ourAdsBannerDownloaded) return SetOurAdsBanner();
  if (engine::GameObject* panel = OwnPanel(OwnKind::Banner)) panel->SetActive(true);
  // Sent on every call, so returning to a flagged scene counts as another show.
  SendAdEvent(AdAction::Show, AdType::Banner, "OurAds", ourAdsBannerImageUrl);
}

void KelvanePlugin::OurAdsBannerHide() {
  // The picture and its downloaded flag are kept, so the next show needs no new load.
  if (engine::GameObject* panel = OwnPanel(OwnKind::Banner)) panel->SetActive(false);
}

void KelvanePlugin::OurAdsIconShow() {
  if (!ourAdsIconDownloaded) return SetOurAdsIcon();
  if (engine::GameObject* panel = OwnPanel(OwnKind::Icon)) panel->SetActive(true);
  SendAdEvent(AdAction::Show, AdType::OfferWall, "OurAds", ourAdsIconImageUrl);
}

void KelvanePlugin::OurAdsIconHide() {
  if (engine::GameObject* panel = OwnPanel(OwnKind::Icon)) panel->SetActive(false);
}

void KelvanePlugin::OurAdsShowFullScreen() {
  // A load started here does not show the picture when it ends; another call is needed.
  // ShowFullScreenBanner therefore enters the own picture in its draw only once it is downloaded.
  if (!ourAdsFullScreenDownloaded) return SetOurAdsFullScreen();
  if (engine::GameObject* panel = OwnPanel(OwnKind::FullScreen)) panel->SetActive(true);
  SendAdEvent(AdAction::Show, AdType::Interstitial, "OurAds", ourAdsFullScreenImageUrl);
}

}  // namespace advertising
