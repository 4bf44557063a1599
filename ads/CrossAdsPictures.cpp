// The display's pictures: fetching them at every refresh (the decoded picture of unchanged bytes is kept),
// putting them in their places with their press actions, and the kinds' visibility.
#include "ads/CrossAds.h"
#include "ads/CrossAdsPictureCache.h"
#include "ads/CrossAdsUi.h"
#include "ads/CrossServerConnectionController.h"
#include "engine/core/Log.h"
#include "engine/http/Http.h"
#include "engine/http/UrlEncode.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace ui = advertising::ui;

namespace CrossAd {

using engine::GameObject;
using TextureSlot = std::shared_ptr<std::shared_ptr<engine::Texture>>;

namespace {
constexpr float kVerticalDrop = 650.0f;
constexpr float kVerticalSlideSeconds = 0.7f;
// Horizontal slots start at this y whatever their resting height, unlike vertical ones, whose
// start is measured from it.
constexpr float kHorizontalStartY = -400.0f;
constexpr float kHorizontalSlideSeconds = 0.5f;
}  // namespace

// The encoded bytes are not kept, so a picture counts as unchanged when both its length and its
// hash match those stored under the same name. Null sends LoadPicture on to decode.
std::shared_ptr<engine::Texture> CrossAds::HeldPicture(const std::string& icon, std::string_view bytes) const {
  const auto held = pictures_.find(icon);
  if (held == pictures_.end() || held->second.size != bytes.size() ||
      held->second.digest != std::hash<std::string_view>{}(bytes))
    return nullptr;
  return held->second.texture;
}

void CrossAds::Remember(const std::string& icon, std::string_view bytes, std::shared_ptr<engine::Texture> texture) {
  // Replacing an entry leaves its name where it was in pictureOrder_, so eviction goes by when a
  // name was first inserted, not by when it was last used.
  const auto [it, added] = pictures_.insert_or_assign(
      icon, HeldBytes{bytes.size(), std::hash<std::string_view>{}(bytes), std::move(texture)});
  // A name is queued only when it is new, which keeps one queue entry for each map entry. Queued
  // twice, it would be evicted early by its first copy.
  if (added) pictureOrder_.push_back(icon);
  // Erasing releases only the map's share of the texture; other holders of the shared pointer keep
  // it alive.
  while (pictureOrder_.size() > kMaxHeldPictures) {
    pictures_.erase(pictureOrder_.front());
    pictureOrder_.pop_front();
  }
}

// Failure is reported by leaving `out` as it was, which callers test after the co_await. The name
// is taken by value so that it lives in the routine across the download.
engine::Routine CrossAds::LoadPicture(std::string icon, TextureSlot out) {
  // Downloaded at every refresh, so a picture changed on the host shows at the next one; only the decoding
  // of bytes already decoded is saved.
  engine::HttpOptions options;
  options.maxBodyBytes = advertising::picture_cache::kMaxPictureDownloadBytes;
  // The name is encoded as one path segment, so a slash inside it does not add a level to the
  // address.
  engine::HttpResult result =
      co_await engine::Http::Get(HostUrl + "/storage/images/" + engine::EncodePathSegment(icon), std::move(options));
  if (!result.ok()) {
    engine::Debug::LogWarning("Cross-promotion picture not loaded: " + icon + ": " + result.error);
    co_return;
  }
  if (std::shared_ptr<engine::Texture> held = HeldPicture(icon, result.body)) {
    *out = std::move(held);
    co_return;
  }
  std::optional<engine::Texture> decoded = engine::Texture::Decode(std::string_view(result.body));
  if (!decoded) {
    engine::Debug::LogWarning("Cross-promotion picture not loaded: " + icon + ": not a picture");
    co_return;
  }
  auto texture = std::make_shared<engine::Texture>(std::move(*decoded));
  // Remember receives a copy of the pointer, so the move on the next line still has a texture to
  // hand over.
  Remember(icon, result.body, texture);
  *out = std::move(texture);
}

void CrossAds::SetPressAction(GameObject* target, const ads& record, Kind kind) {
  engine::Button* button = ui::ButtonOf(target);
  if (!button) return;
  // Each load of a place comes through here again; without the clearing, one press would run
  // OnPress once for every load so far.
  button->onClick.RemoveAllListeners();
  // The button may outlive this display, so the listener holds a Ref and tests it at press time.
  // The record is copied, so the press reports and opens what was loaded with the picture.
  engine::Ref<CrossAds> self(this);
  button->onClick.AddListener([self, record, kind] {
    if (CrossAds* display = self.get()) display->OnPress(record, kind);
  });
}

// Everything but the banner raises the icon event and uses the icon's link place, the two lists
// included. The click report's answer is ignored, and opening the address does not wait for it.
void CrossAds::OnPress(ads record, Kind kind) {
  if (kind == Kind::Banner) OnCrossAdBannerClick->Invoke();
  else OnCrossAdIconClick->Invoke();
  if (CrossServerConnectionController* client = CrossServerConnectionController::Instance.get().get())
    client->AdsEvent(record.id, record.icon, [](const ServerResponse&) {});
  OpenPromotion(record.url, kind == Kind::Banner ? LinkPlace::Banner : LinkPlace::Icon, Market);
}

namespace {
// PictureOf accepts null, so a missing place and a place without an Image end the same way: a log
// line and false.
bool PutPicture(GameObject* place, const std::shared_ptr<engine::Texture>& texture) {
  engine::Image* image = ui::PictureOf(place);
  if (!image) {
    engine::Debug::LogWarning("Cross-promotion place without a picture");
    return false;
  }
  image->sprite = engine::Sprite::Create(texture);
  return true;
}
}  // namespace

// The picture, the press action, the flag and the visibility follow in that order. A failed
// download or a missing place ends the routine early and leaves the earlier picture, action and
// flag untouched.
engine::Routine CrossAds::StartLoadAdsBanner(int32_t id, std::string url, std::string icon) {
  auto texture = std::make_shared<std::shared_ptr<engine::Texture>>();
  co_await LoadPicture(icon, texture);
  if (!*texture) co_return;
  GameObject* place = ui::ChildObject(Banner.get(), 0);
  if (!PutPicture(place, *texture)) co_return;
  SetPressAction(place, ads{id, icon, url}, Kind::Banner);
  // Must be set before OurAdsBannerShow, which without it does not show the banner and may call
  // StartSetOurAdsBanner_v2 instead.
  ourAdsBannerDownloaded = true;
  if (ui::SceneFlagShows(BannerScenes, ActiveBuildIndex())) OurAdsBannerShow();
  else OurAdsBannerHide();
}

engine::Routine CrossAds::StartLoadAdsIcon(int32_t id, std::string url, std::string icon) {
  auto texture = std::make_shared<std::shared_ptr<engine::Texture>>();
  co_await LoadPicture(icon, texture);
  if (!*texture) co_return;
  // The place is looked up after the download, so no raw object pointer is held across the
  // co_await.
  GameObject* place = ui::ChildObject(Icon.get(), 0);
  if (!PutPicture(place, *texture)) co_return;
  SetPressAction(place, ads{id, icon, url}, Kind::Icon);
  ourAdsIconDownloaded = true;
  if (ui::SceneFlagShows(IconScenes, ActiveBuildIndex())) OurAdsIconShow();
  else OurAdsIconHide();
}

// Not a coroutine itself: it packs the record and returns LoadListSlot's routine, as does the
// horizontal form.
engine::Routine CrossAds::StartLoadAdsVertical(int32_t index, int32_t id, std::string url, std::string icon) {
  return LoadListSlot(Kind::Vertical, index, ads{id, icon, url});
}

engine::Routine CrossAds::StartLoadAdsHorizontal(int32_t index, int32_t id, std::string url, std::string icon) {
  return LoadListSlot(Kind::Horizontal, index, ads{id, icon, url});
}

engine::Routine CrossAds::LoadListSlot(Kind kind, int32_t index, ads record) {
  auto texture = std::make_shared<std::shared_ptr<engine::Texture>>();
  co_await LoadPicture(record.icon, texture);
  if (!*texture) co_return;
  const bool vertical = kind == Kind::Vertical;
  GameObject* list = vertical ? Vertical.get() : Horizontal.get();
  GameObject* slot = ui::ChildObject(list, index);
  // An index without a child gives a null slot, so a record beyond the list's last child is
  // dropped here without a log line.
  if (!slot || !PutPicture(slot, *texture)) co_return;
  SetPressAction(slot, record, kind);
  if (vertical) ourAdsVerticalDownloaded = true;
  else ourAdsHorizontalDownloaded = true;

  // The resting height comes from the stored values and not from the slot, which may be in the
  // middle of an earlier slide. An index past the stored values rests at 0.
  const std::vector<float>& rest = vertical ? verticalRest_ : horizontalRest_;
  const float h = static_cast<size_t>(index) < rest.size() ? rest[static_cast<size_t>(index)] : 0.0f;
  const float x = vertical ? 0.0f : ui::LocalXY(*slot).x;
  engine::Tweens::Kill(*slot);  // an earlier slide of this slot ends where this one starts
  // The start is set before SlideTo because the tween reads its starting point from the slot. A
  // vertical slot resting at 120 starts at 120 - 650 = -530; a horizontal one starts at -400 and
  // keeps its x.
  ui::SetLocalXY(*slot, {x, vertical ? h - kVerticalDrop : kHorizontalStartY});
  if (ui::SceneFlagShows(vertical ? VerticalScenes : HorizontalScenes, ActiveBuildIndex())) {
    list->SetActive(true);
    slot->SetActive(true);
    ui::SlideTo(*slot, {x, h}, vertical ? kVerticalSlideSeconds : kHorizontalSlideSeconds);
  } else {
    // With the list hidden there is nothing to animate, so the slot goes straight to its resting
    // place and is ready there if the list is shown later.
    list->SetActive(false);
    ui::SetLocalXY(*slot, {x, h});
  }
}

void CrossAds::OurAdsBannerShow() {
  if (ourAdsBannerDownloaded) ui::SetActive(Banner.get(), true);
  else if (BannerActive) StartSetOurAdsBanner_v2();
}

void CrossAds::OurAdsBannerHide() { ui::SetActive(Banner.get(), false); }

void CrossAds::OurAdsIconShow() {
  // Unlike the banner, an icon that has not been downloaded starts nothing here.
  if (ourAdsIconDownloaded) ui::SetActive(Icon.get(), true);
}

void CrossAds::OurAdsIconHide() { ui::SetActive(Icon.get(), false); }

void CrossAds::OurAdsVerticalHide() { ui::SetActive(Vertical.get(), false); }

void CrossAds::OurAdsHorizontalHide() { ui::SetActive(Horizontal.get(), false); }

}  // namespace CrossAd
