// The display's life, its list and its periodic refresh, and the scene-change handling.
#include "ads/CrossAds.h"

#include "ads/CrossAdsLists.h"
#include "ads/CrossAdsUi.h"
#include "ads/CrossServerConnectionController.h"
#include "ads/WeightedPick.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/PathLookup.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/Registry.h"
#include "ads/CrossAdsRegistrations.h"

namespace pick = advertising::pick;
namespace ui = advertising::ui;

namespace CrossAd {

engine::AppStatic<engine::Ref<CrossAds>> CrossAds::instance;
engine::AppStatic<engine::Event<>> CrossAds::OnCrossAdIconClick;
engine::AppStatic<engine::Event<>> CrossAds::OnCrossAdBannerClick;
engine::AppStatic<std::shared_ptr<PromotedPageBrowser>> CrossAds::browser;

using engine::GameObject;

// The static reference decides which display lives. A reference whose display has been destroyed
// reads empty, so a display created after that takes the place over instead of removing itself.
void CrossAds::Awake() {
  CrossAds* current = instance.get().get();
  if (current && current != this) {
    engine::DestroyImmediate(gameObject());
    // Leave at once: the object that owns this component has just been destroyed, so no member may
    // be touched after that call.
    return;
  }
  instance = engine::Ref<CrossAds>(this);
  // The root is kept rather than this object alone, so the parents of the display survive the
  // scene change with it.
  engine::DontDestroyOnLoad(transform()->root()->gameObject());
  int_orientation = engine::Screen::orientation();
}

void CrossAds::Start() {
  // The look-up fills the references that the loop below reads, so it has to come first.
  engine::LookUpPaths(*transform(), "CrossAds",
                      {{"AdsCanvas", AdsCanvas},
                       {"AdsCanvas/Panel/Banner", Banner},
                       {"AdsCanvas/Panel/Icon", Icon},
                       {"AdsCanvas/Panel/vertical", Vertical},
                       {"AdsCanvas/Panel/Horizontal", Horizontal},
                       {"AdsCanvas/Panel/Quad", QuadObj},
                       {"AdsCanvas/Panel/Quad/Panel/Pages", QuadPagesObj},
                       {"AdsCanvas/Panel/Quad/Panel/Pages/Quadpanel", QuadpanelObj},
                       {"AdsCanvas/Panel/Quad/Panel/Pages/Quad_image", Quad_image}});
  // One height is stored for every slot, even a missing one (as 0), so that entry i of both
  // vectors stays the height of slot i. Skipping a missing slot 2 would hand its place to slot 3.
  for (int i = 0; i < kListSlots; ++i) {
    GameObject* v = ui::ChildObject(Vertical.get(), i);
    GameObject* h = ui::ChildObject(Horizontal.get(), i);
    verticalRest_.push_back(v ? ui::LocalXY(*v).y : 0.0f);
    horizontalRest_.push_back(h ? ui::LocalXY(*h).y : 0.0f);
  }
  // Subscribed before the list is asked for, so a scene change can start the refresh while the
  // answer is still on its way; listAnswered_ covers that case.
  engine::SceneManager::activeSceneChanged().Add(
      *this, [this](const engine::Scene& current, const engine::Scene& next) { ChangedActiveScene(current, next); });
  HostUrl = crossPromotionHost;
  getAds_v2();
}

// Every call ends in a request or in a timer that calls again. OnAdsList takes the answer and sets
// the same timer when the request failed, so the asking goes on until one succeeds.
void CrossAds::getAds_v2() {
  CrossServerConnectionController* client = CrossServerConnectionController::Instance.get().get();
  if (!client) {
    // The client may come with a later scene; ask again as after a failure.
    engine::Debug::LogWarning("CrossAds: no cross-promotion client; the list is asked for again in 30 s");
    Invoke(kRetrySeconds, [this] { getAds_v2(); });
    return;
  }
  // The answer may come after the display is gone. The reference then reads empty and the answer
  // is dropped, where a captured `this` would point to freed memory.
  engine::Ref<CrossAds> self(this);
  client->GetAdsJson_v2([self](const ServerResponse& response) {
    if (CrossAds* display = self.get()) display->OnAdsList(response);
  });
}

// A failure only sets the retry and leaves listAnswered_ as it was. A success without usable data
// still counts as an answer: the lists stay empty, but the refresh starts and the pager may be
// built.
void CrossAds::OnAdsList(const ServerResponse& response) {
  if (!response.Success) {
    Invoke(kRetrySeconds, [this] { getAds_v2(); });
    return;
  }
  listAnswered_ = true;
  // The records are appended, so a second reading would double every entry; listRead_ lets only
  // the first readable list in. It stays false when the reader returns nothing.
  if (response.Message.empty() && response.DataJson && !listRead_) {
    if (std::optional<CrossPromotionList> list = ReadCrossPromotionList(*response.DataJson)) {
      listRead_ = true;
      webviewurl = std::move(list->webviewurl);
      webview_orientation = list->webview_orientation;
      for (ads& a : list->iconList) iconList.push_back(std::move(a));
      for (ads& a : list->bannerList) bannerList.push_back(std::move(a));
      for (ads& a : list->videoList) videoList.push_back(std::move(a));
    }
  }
  RestartRefresh();
}

// The old timer is cancelled first, or each scene change would add another one and multiply the
// picks and their reports. Example: an answer at 5 s gives refreshes at 5.2 and 35.2 s; a scene
// change at 20 s replaces the second with 20.2 and then 50.2 s.
void CrossAds::RestartRefresh() {
  if (refresh_) CancelInvoke(refresh_);
  refresh_ = InvokeRepeating(kFirstRefreshSeconds, kRefreshSeconds, [this] { callSetAds(); });
}

int CrossAds::ActiveBuildIndex() const { return engine::SceneManager::GetActiveScene().buildIndex; }

void CrossAds::callSetAds() {
  const int scene = ActiveBuildIndex();
  // A built pager shows on the scenes its flags name and on no other: set only when its icons arrive, it
  // would stay hidden for the run, or over every later scene.
  if (QuadShow) ShowQuadOn(scene);
  // Anything but "1" hides a kind, so a scene that shows none of the five asks for nothing.
  const bool allInUse = BannerActive && IconActive && VerticalActive && HorizontalActive && QuadActive;
  if (allInUse && !ui::SceneFlagShows(BannerScenes, scene) && !ui::SceneFlagShows(IconScenes, scene) &&
      !ui::SceneFlagShows(VerticalScenes, scene) && !ui::SceneFlagShows(HorizontalScenes, scene) &&
      !ui::SceneFlagShows(QuadScenes, scene))
    return;
  SetOurAdsBanner();
  SetOurAdsIcon();
  SetOurAdsVertical();
  SetOurAdsHorizontal();
  // Built from the list, so not before its answer has come: a refresh of a scene change before it would
  // leave the pager empty for the whole run.
  if (QuadActive && !QuadShow && listAnswered_) {
    // Set before the build starts, so the next refresh does not build a second pager; from then on
    // callSetAds only shows or hides it.
    QuadShow = true;
    SetOurAdsQuad();
  }
}

void CrossAds::SetOurAdsBanner() {
  if (!BannerActive) return;
  // Cleared before the pick, so it stays false when no record can be picked and no load starts.
  ourAdsBannerDownloaded = false;
  StartSetOurAdsBanner_v2();
}

void CrossAds::SetOurAdsIcon() {
  if (!IconActive) return;
  ourAdsIconDownloaded = false;
  StartSetOurAdsIcon_v2();
}

void CrossAds::SetOurAdsVertical() {
  if (!VerticalActive) return;
  ourAdsVerticalDownloaded = false;
  StartSetOurAdsVertical();
}

void CrossAds::SetOurAdsHorizontal() {
  if (!HorizontalActive) return;
  ourAdsHorizontalDownloaded = false;
  StartSetOurAdsHorizontal();
}

// The answer is ignored, and without a client the report is dropped, so reporting never holds up a
// picture.
void CrossAds::SendShowEvent(const ads& record) {
  if (CrossServerConnectionController* client = CrossServerConnectionController::Instance.get().get())
    client->AdsShowEvent(record.id, record.icon, [](const ServerResponse&) {});
}

void CrossAds::StartSetOurAdsBanner_v2() {
  std::optional<ads> pick = pick::PickOne(bannerList, pick::EngineRandom());
  // Without a pick, this pass starts no load and sends no report.
  if (!pick) return;
  StartRoutine(StartLoadAdsBanner(pick->id, pick->url, pick->icon));
  SendShowEvent(*pick);
}

void CrossAds::StartSetOurAdsIcon_v2() {
  std::optional<ads> pick = pick::PickOne(iconList, pick::EngineRandom());
  if (!pick) return;
  StartRoutine(StartLoadAdsIcon(pick->id, pick->url, pick->icon));
  SendShowEvent(*pick);
}

void CrossAds::StartSetOurAdsVertical() {
  const std::vector<ads> picks = pick::PickSeveral(iconList, kListSlots, pick::EngineRandom());
  // The position in the picks is the slot number: three picks load slots 0 to 2, and this pass
  // leaves slots 3 and 4 alone. The routines take their texts by value because `picks` ends with
  // this method while they may still run.
  for (size_t i = 0; i < picks.size(); ++i) {
    SendShowEvent(picks[i]);
    StartRoutine(StartLoadAdsVertical(static_cast<int32_t>(i), picks[i].id, picks[i].url, picks[i].icon));
  }
}

void CrossAds::StartSetOurAdsHorizontal() {
  // A draw of its own from the same icon list, so the two lists need not show the same apps.
  const std::vector<ads> picks = pick::PickSeveral(iconList, kListSlots, pick::EngineRandom());
  for (size_t i = 0; i < picks.size(); ++i) {
    SendShowEvent(picks[i]);
    StartRoutine(StartLoadAdsHorizontal(static_cast<int32_t>(i), picks[i].id, picks[i].url, picks[i].icon));
  }
}

// Only hides, and at once. The pager is not handled here: its turn comes with the restarted
// refresh 0.2 s later, which goes by build index instead of by name.
void CrossAds::ChangedActiveScene(const engine::Scene&, const engine::Scene& next) {
  RestartRefresh();
  // A plain substring search: the scene "Menu" also counts as named in "MainMenu", and a scene
  // with an empty name counts as named in every list.
  auto named = [&](const std::string& names) { return names.find(next.name) != std::string::npos; };
  if (BannerActive && !named(BannerScenesName)) OurAdsBannerHide();
  if (IconActive && !named(IconScenesName)) OurAdsIconHide();
  if (HorizontalActive && !named(HorizontalScenesName)) OurAdsHorizontalHide();
  if (VerticalActive && !named(VerticalScenesName)) OurAdsVerticalHide();
}

}  // namespace CrossAd

void RegisterCrossAds(engine::scenefile::Registry& r) {
  using C = CrossAd::CrossAds;
  // The texts are the names under which members are registered, separate from the C++ names, so
  // renaming a member must leave its text alone. Of the paging methods, only NextQuadPage_ and
  // PrevQuadPage are registered; the underscore matters.
  r.Register<C>("CrossAds")
      .Field("crossPromotionHost", &C::crossPromotionHost)
      .Field("PackageName", &C::PackageName)
      .EnumField("Market", &C::Market,
                 {{"Bazaar", CrossAd::Market::Bazaar},
                  {"Myket", CrossAd::Market::Myket},
                  {"Googleplay", CrossAd::Market::Googleplay},
                  {"gamedistribution", CrossAd::Market::gamedistribution},
                  {"yandex", CrossAd::Market::yandex}})
      .Field("BannerActive", &C::BannerActive)
      .Field("IconActive", &C::IconActive)
      .Field("VerticalActive", &C::VerticalActive)
      .Field("HorizontalActive", &C::HorizontalActive)
      .Field("QuadActive", &C::QuadActive)
      .Field("BannerScenes", &C::BannerScenes)
      .Field("IconScenes", &C::IconScenes)
      .Field("VerticalScenes", &C::VerticalScenes)
      .Field("HorizontalScenes", &C::HorizontalScenes)
      .Field("QuadScenes", &C::QuadScenes)
      .Field("BannerScenesName", &C::BannerScenesName)
      .Field("IconScenesName", &C::IconScenesName)
      .Field("VerticalScenesName", &C::VerticalScenesName)
      .Field("HorizontalScenesName", &C::HorizontalScenesName)
      .Method("OpenAppUrl", &C::OpenAppUrl)
      .Method("NextQuadPage_", &C::NextQuadPage_)
      .Method("PrevQuadPage", &C::PrevQuadPage)
      .Method("OurAdsBannerShow", &C::OurAdsBannerShow)
      .Method("OurAdsBannerHide", &C::OurAdsBannerHide)
      .Method("OurAdsIconShow", &C::OurAdsIconShow)
      .Method("OurAdsIconHide", &C::OurAdsIconHide)
      .Method("OurAdsVerticalHide", &C::OurAdsVerticalHide)
      .Method("OurAdsHorizontalHide", &C::OurAdsHorizontalHide);
}
