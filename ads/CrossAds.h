#pragma once
// The cross-promotion overlay on top of every scene: from the cross-promotion list it fills a banner, an
// icon, a vertical and a horizontal list of five icons and the quad pager, picks them anew by weight every
// 30 s, shows or hides each kind per scene, reports every showing and press to the cross-promotion host,
// and opens the list's promoted web page. The first display created survives scene changes; a later one
// destroys its own object. Its sources: CrossAds.cpp (life, list, refresh, scenes), CrossAdsPictures.cpp
// (pictures and presses), CrossAdsWebPage.cpp, QuadPager.cpp.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdsRecords.h"
#include "ads/CrossAdsStoreLinks.h"
#include "ads/CrossServerResponse.h"
#include "ads/Market.h"
#include "engine/core/AppStatic.h"
#include "engine/core/Screen.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Scene.h"

namespace engine {
class GameObject;
class Texture;
}  // namespace engine

namespace CrossAd {

// How the display opens its promoted web page: the app's in-app browser, connected by the player.
class PromotedPageBrowser {
 public:
  struct Options {
    // Top bar hidden, the back key left to the page, mixed content allowed; the rest at the browser's defaults.
    bool keepLandscape = false;
    bool keepPortrait = false;
  };
  virtual ~PromotedPageBrowser() = default;
  // `onMessage` receives each message of the page's script, on the main thread in a later frame.
  virtual void Open(const std::string& address, const Options& options,
                    std::function<void(const std::string&)> onMessage) = 0;
  virtual void Close() = 0;
};

class CrossAds : public engine::Component {
 public:
  static constexpr float kRefreshSeconds = 30.0f;
  static constexpr float kFirstRefreshSeconds = 0.2f;
  static constexpr float kRetrySeconds = 30.0f;
  static constexpr int kListSlots = 5;

  // --- Class-wide ---
  static engine::AppStatic<engine::Ref<CrossAds>> instance;
  // Raised at the start of every press of an icon-type picture, or of the banner.
  static engine::AppStatic<engine::Event<>> OnCrossAdIconClick;
  static engine::AppStatic<engine::Event<>> OnCrossAdBannerClick;
  // The in-app browser for the promoted web page; none: the page is not opened.
  static engine::AppStatic<std::shared_ptr<PromotedPageBrowser>> browser;

  // --- Settings ---
  std::string crossPromotionHost = "https://cross.velmora.example";
  std::string PackageName;
  CrossAd::Market Market = CrossAd::Market::Bazaar;
  bool BannerActive = false, IconActive = false, VerticalActive = false, HorizontalActive = false,
       QuadActive = false;
  std::string BannerScenes, IconScenes, VerticalScenes, HorizontalScenes, QuadScenes;
  std::string BannerScenesName, IconScenesName, VerticalScenesName, HorizontalScenesName;

  // --- State ---
  std::string HostUrl;
  std::vector<ads> iconList, bannerList, videoList, quadList;
  std::string webviewurl;
  int32_t webview_orientation = 0;
  engine::ScreenOrientation int_orientation = engine::ScreenOrientation::LandscapeLeft;
  bool ourAdsBannerDownloaded = false, ourAdsIconDownloaded = false, ourAdsVerticalDownloaded = false,
       ourAdsHorizontalDownloaded = false;
  bool QuadShow = false;

  // Scene objects, looked up at start-up.
  engine::Ref<engine::GameObject> AdsCanvas, Banner, Icon, Vertical, Horizontal;
  engine::Ref<engine::GameObject> QuadObj, QuadPagesObj, QuadpanelObj, Quad_image;

  // Quad pager state.
  std::vector<engine::Ref<engine::GameObject>> Quadpage;
  std::vector<engine::Ref<engine::GameObject>> QuadItem;
  bool QuadPadeIsMoving = false;
  bool quadpaged = false;

  // --- Operations ---
  void getAds_v2();
  void callSetAds();
  void SetOurAdsBanner();
  void SetOurAdsIcon();
  void SetOurAdsVertical();
  void SetOurAdsHorizontal();
  void SetOurAdsQuad();
  // A built pager shown on the scene at this build index when its flags name it, hidden otherwise.
  void ShowQuadOn(int scene);
  void StartSetOurAdsBanner_v2();
  void StartSetOurAdsIcon_v2();
  void StartSetOurAdsVertical();
  void StartSetOurAdsHorizontal();
  engine::Routine StartLoadAdsBanner(int32_t id, std::string url, std::string icon);
  engine::Routine StartLoadAdsIcon(int32_t id, std::string url, std::string icon);
  engine::Routine StartLoadAdsVertical(int32_t index, int32_t id, std::string url, std::string icon);
  engine::Routine StartLoadAdsHorizontal(int32_t index, int32_t id, std::string url, std::string icon);
  void OurAdsBannerShow();
  void OurAdsBannerHide();
  void OurAdsIconShow();
  void OurAdsIconHide();
  void OurAdsVerticalHide();
  void OurAdsHorizontalHide();
  void OpenAppUrl();
  // For another component or a control that opens any address this way; nothing in the app calls it yet.
  void OpenUrl(std::string url, bool isLandscape);
  void OnMessageFromJS(std::string jsMessage);
  void ChangedActiveScene(const engine::Scene& current, const engine::Scene& next);

  // --- Quad pager ---
  struct QuadPlace {
    float x = 0, y = 0, side = 0;
    friend bool operator==(const QuadPlace&, const QuadPlace&) = default;
  };
  engine::Routine StartSetOurAdsQuad();
  engine::Routine StartLoadAdsQuad(int32_t page, int32_t index, int32_t id, std::string url, std::string icon);
  static QuadPlace GetQuadItemPos(int32_t page, int32_t index);
  void quadpaged_();
  void NextQuadPage_();
  void PrevQuadPage();
  void NextQuadPage();
  void PrevQuadPage_();

 protected:
  void Awake() override;
  void Start() override;

 private:
  enum class Kind { Banner, Icon, Vertical, Horizontal, Quad };
  void OnAdsList(const ServerResponse& response);
  void RestartRefresh();
  void SendShowEvent(const ads& record);
  void SetPressAction(engine::GameObject* button, const ads& record, Kind kind);
  void OnPress(ads record, Kind kind);
  // The picture of `icon`: from memory, else the data folder, else the host (then kept in both).
  engine::Routine LoadPicture(std::string icon, std::shared_ptr<std::shared_ptr<engine::Texture>> out);
  std::shared_ptr<engine::Texture> HeldPicture(const std::string& icon, std::string_view bytes) const;
  void Remember(const std::string& icon, std::string_view bytes, std::shared_ptr<engine::Texture> texture);
  engine::Routine LoadListSlot(Kind kind, int32_t index, ads record);
  int ActiveBuildIndex() const;
  void MovePages(float by);

  engine::TimerHandle refresh_;
  engine::TimerHandle quadPaging_;
  bool listRead_ = false;
  bool listAnswered_ = false;  // a list answer (possibly without data) has come
  // Rest heights of the list slots, taken when the display starts, so an overlapping load never reads a
  // slot mid-slide as its rest.
  std::vector<float> verticalRest_, horizontalRest_;
  // The last decoded picture of each file name with its bytes' size and hash, so a refresh that downloads
  // the same bytes again does not decode them again; the oldest goes first beyond kMaxHeldPictures.
  struct HeldBytes {
    size_t size = 0;
    size_t digest = 0;
    std::shared_ptr<engine::Texture> texture;
  };
  static constexpr size_t kMaxHeldPictures = 64;
  std::map<std::string, HeldBytes> pictures_;
  std::deque<std::string> pictureOrder_;
};

}  // namespace CrossAd
