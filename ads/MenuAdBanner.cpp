/*
 * Fetches the promotion list from the backend client, then keeps a repeating timer that draws one
 * record and puts its picture and press action on the menu's banner. OnAdsList fills iconList and
 * starts the timer; each tick announces the pick to the menu and starts a load that reads the
 * cache file or downloads the picture. Loads may overlap, and pickSerial_ decides which one may
 * still touch the banner. The timer starts only after a successful answer; a failed request is
 * repeated after kRetrySeconds.
 */
#include "ads/MenuAdBanner.h"

#include "ads/CrossAdsLists.h"
#include "ads/CrossAdsPictureCache.h"
#include "ads/CrossAdsStoreLinks.h"
#include "ads/CrossAdsUi.h"
#include "ads/WeightedPick.h"
#include "backend/ServerConnectionController.h"
#include "engine/core/DataFiles.h"
#include "engine/core/Log.h"
#include "engine/http/Http.h"
#include "engine/http/UrlEncode.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace pick = advertising::pick;
namespace picture_cache = advertising::picture_cache;
namespace ui = advertising::ui;

namespace velmora {

std::optional<std::string> MenuAdBanner::CacheFileName(int32_t id, const std::string& icon) {
  return engine::SafeDataFileName("icon_" + std::to_string(id) + "_" + icon);
}

std::string MenuAdBanner::AdsHost() const {
  if (!adsHost.empty()) return adsHost;
  ServerConnectionController* client = ServerConnectionController::Instance.get().get();
  return client ? client->adsHost : std::string();
}

void MenuAdBanner::getAds_v2() {
  ServerConnectionController* client = ServerConnectionController::Instance.get().get();
  if (!client) {
    engine::Debug::LogWarning("Menu ad banner: no backend client; the list is asked for again in 30 s");
    Invoke(kRetrySeconds, [this] { getAds_v2(); });
    return;
  }
  // The answer comes later, when this component may be gone, so the callback checks a Ref instead
  // of using a captured this.
  engine::Ref<MenuAdBanner> self(this);
  client->GetAdsJson_v2([self](const ServerResponse& response) {
    if (MenuAdBanner* banner = self.get()) banner->OnAdsList(response);
  });
}

void MenuAdBanner::OnAdsList(const ServerResponse& response) {
  if (!response.Success) {
    Invoke(kRetrySeconds, [this] { getAds_v2(); });
    return;
  }
  // The list is appended once only: a second reading would add each record again to iconList. A
  // successful answer that carries a Message or no data leaves iconList as it was, yet still
  // starts the timer.
  if (response.Message.empty() && response.DataJson && !listRead_) {
    if (std::optional<std::vector<ads>> list = ReadMenuAdsList(*response.DataJson)) {
      listRead_ = true;
      for (ads& a : *list) iconList.push_back(std::move(a));
    }
  }
  // A repeated getAds_v2 replaces the running timer; otherwise two would pick side by side.
  if (picking_) CancelInvoke(picking_);
  picking_ = InvokeRepeating(kFirstPickSeconds, kRefreshSeconds, [this] { StartSetOurAdsIcon_v2(); });
}

void MenuAdBanner::SetLoadState(int32_t state) {
  if (menu.setAdLoadState) menu.setAdLoadState(state);
}

void MenuAdBanner::StartSetOurAdsIcon_v2() {
  if (iconList.empty()) return;
  std::optional<ads> pick = pick::PickOne(iconList, pick::EngineRandom());
  if (!pick) return;
  if (menu.setSelectedAD) menu.setSelectedAD(*pick);
  StartRoutine(StartLoadAdsIcon(pick->id, pick->url, pick->icon));
  if (menu.LoadMusic) {
    if (!pick->sound_start.empty()) menu.LoadMusic(pick->sound_start);
    if (!pick->sound_end.empty()) menu.LoadMusic(pick->sound_end);
  }
}

void MenuAdBanner::ShowPicture(const std::shared_ptr<engine::Texture>& texture, const ads& record) {
  engine::GameObject* place = ui::ChildObject(menu.AdsBanner ? menu.AdsBanner() : nullptr, 0);
  if (engine::Image* image = ui::PictureOf(place)) image->sprite = engine::Sprite::Create(texture);
  if (engine::Button* button = ui::ButtonOf(place)) {
    // Without this, one press would open every promotion shown here so far.
    button->onClick.RemoveAllListeners();
    engine::Ref<MenuAdBanner> self(this);
    button->onClick.AddListener([self, record] {
      if (MenuAdBanner* banner = self.get()) banner->OnBannerPressed(record);
    });
  }
}

engine::Routine MenuAdBanner::StartLoadAdsIcon(int32_t id, std::string url, std::string icon) {
  // Taken before the first await. If load 4 is still downloading when load 5 starts, pickSerial_
  // is 5, so load 4 fails the comparisons below and leaves banner and state alone.
  const uint64_t serial = ++pickSerial_;
  ads record;
  record.id = id;
  record.url = url;
  record.icon = icon;
  // No file when the name cannot be one: the picture is then downloaded each time.
  const std::optional<std::filesystem::path> file = picture_cache::CacheFile("icon_" + std::to_string(id) + "_", icon);
  // Nothing has been awaited yet, so this load is still the latest and needs no serial check.
  if (std::shared_ptr<engine::Texture> cached = file ? picture_cache::ReadCachedPicture(*file) : nullptr) {
    ShowPicture(cached, record);
    SetLoadState(Ready);
    co_return;
  }
  SetLoadState(Loading);
  engine::HttpOptions options;
  options.download = engine::HttpDownload::Texture;
  options.maxBodyBytes = picture_cache::kMaxPictureDownloadBytes;
  engine::HttpResult result =
      co_await engine::Http::Get(AdsHost() + "/storage/images/" + engine::EncodePathSegment(icon), std::move(options));
  if (!result.ok() || !result.texture) {
    engine::Debug::LogWarning("Menu ad picture not loaded: " + icon + ": " + result.error);
    if (serial == pickSerial_) SetLoadState(Failed);
    co_return;
  }
  // Cached whatever pick it belongs to, so it is never downloaded again.
  const std::vector<std::uint8_t> jpeg = result.texture->EncodeToJPG();
  if (file && !jpeg.empty()) picture_cache::WriteCachedPicture(*file, jpeg);
  if (serial != pickSerial_) co_return;
  ShowPicture(result.texture, record);
  SetLoadState(Ready);
}

void MenuAdBanner::OnBannerPressed(ads record) {
  // The click report's answer is ignored, and without a client the store page still opens.
  if (ServerConnectionController* client = ServerConnectionController::Instance.get().get())
    client->AdsClickEvent(record.id, record.icon, [](const ServerResponse&) {});
  CrossAd::OpenPromotion(record.url, CrossAd::LinkPlace::MenuBanner, CrossAd::Market::Bazaar);
}

}  // namespace velmora
