// The quad pager of the cross-promotion display: built once per run, one page per frame, from the icon
// list's records with a positive weight; its pages slide sideways in an endless carousel.
#include "ads/CrossAds.h"

#include <algorithm>

#include "ads/CrossAdsPictureCache.h"
#include "ads/CrossAdsUi.h"
#include "ads/QuadPagerLayout.h"
#include "ads/WeightedPick.h"
#include "engine/core/Log.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"

namespace pick = advertising::pick;
namespace ui = advertising::ui;

namespace CrossAd {

using engine::GameObject;
namespace ql = advertising::quad_layout;

namespace {
constexpr float kPageMoveSeconds = 0.5f;
// Slightly longer than the slide, so MovePages accepts the next move only once the pages have come
// to rest.
constexpr float kPageMoveGuardSeconds = 0.51f;
constexpr float kAutoPagingSeconds = 30.0f;
// The pool needs more records than the first page has places minus one, else the pager stays empty.
constexpr size_t kLeastPool = 6;
}  // namespace

void CrossAds::SetOurAdsQuad() {
  if (!QuadActive) return;
  ourAdsVerticalDownloaded = false;
  StartRoutine(StartSetOurAdsQuad());
  if (quadPaging_) CancelInvoke(quadPaging_);
  quadPaging_ = InvokeRepeating(kAutoPagingSeconds, kAutoPagingSeconds, [this] { quadpaged_(); });
}

CrossAds::QuadPlace CrossAds::GetQuadItemPos(int32_t page, int32_t index) {
  // The first page is a 3 by 3 grid with 240 between centres, whose upper left four cells hold one
  // picture of side 360. Taken as a centre, index 0 spans x from -290 to 70, clear of the right
  // column that begins at 160.
  if (page == 1) {
    switch (index) {
      case 0: return {-110, 110, 360};
      case 1: return {240, 240, 160};
      case 2: return {240, 0, 160};
      case 3: return {-240, -240, 160};
      case 4: return {0, -240, 160};
      case 5: return {240, -240, 160};
      default: break;
    }
  } else if (page >= 2 && index >= 0 && index < ql::kPageIcons) {
    static constexpr float kColumn[3] = {-240, 0, 240};
    static constexpr float kRow[3] = {240, 0, -240};
    // Rows fill from left to right and top to bottom: index 5 gives column 2 and row 1, so (240,
    // 0). The tables end at index 8, so kPageIcons must not exceed 9.
    return {kColumn[index % 3], kRow[index / 3], 160};
  }
  engine::Debug::LogError("biggar than range!");
  return {0, 0, 0};
}

engine::Routine CrossAds::StartSetOurAdsQuad() {
  const auto n = static_cast<int32_t>(iconList.size());
  const int32_t pages = ql::PageCount(n);
  Quadpage.clear();
  // The scene's own panel is page 1 in slot 0, so page k is found in slot k - 1.
  Quadpage.emplace_back(QuadpanelObj.get());
  for (int32_t k = 1; k < pages; ++k) {
    GameObject* copy = QuadpanelObj && QuadPagesObj ? ui::CopyUiObject(*QuadpanelObj, QuadPagesObj->transform())
                                                    : nullptr;
    if (copy) ui::SetLocalXY(*copy, {ql::kPageWidth * static_cast<float>(k), 0});
    Quadpage.emplace_back(copy);
  }
  QuadItem.assign(static_cast<size_t>(ql::ItemPlaces(n, pages)), nullptr);
  if (iconList.empty()) co_return;

  pick::WeightedPool<ads> pool(iconList);
  if (pool.empty()) co_return;
  // Five records leave the pool empty and both loops below unused; six just fill the first page.
  if (pool.size() < kLeastPool) pool.Clear();

  engine::RandomSource& random = pick::EngineRandom();
  // Page 1: six picks (fewer only when the pool is empty, which the check above leaves no room for).
  for (int32_t index = 0; index < ql::kFirstPageIcons && !pool.empty(); ++index) {
    std::optional<ads> pick = pool.PickAndRemove(random);
    quadList.push_back(*pick);
    // Not awaited: the loads run side by side and may finish in any order, so each is given its
    // page and index.
    StartRoutine(StartLoadAdsQuad(1, index, pick->id, pick->url, pick->icon));
  }
  co_await engine::NextFrame{};

  for (int32_t page = 2; !pool.empty(); ++page) {
    // With 8 records and nine places to a page, page 1 takes 6, page 2 the other 2, and its last
    // seven places show quadList[0] to quadList[6] again.
    size_t reused = 0;
    for (int32_t index = 0; index < ql::kPageIcons; ++index) {
      if (!pool.empty()) {
        std::optional<ads> pick = pool.PickAndRemove(random);
        quadList.push_back(*pick);
        StartRoutine(StartLoadAdsQuad(page, index, pick->id, pick->url, pick->icon));
      } else if (reused < quadList.size()) {
        // The pool ran out: the rest of the page shows the first records again, not listed a second time.
        const ads again = quadList[reused++];
        StartRoutine(StartLoadAdsQuad(page, index, again.id, again.url, again.icon));
      }
    }
    co_await engine::NextFrame{};
  }

  // Every icon loaded so far under its own page's panel.
  for (size_t total = 0; total < QuadItem.size(); ++total) {
    // Null for icons still loading; StartLoadAdsQuad puts those under their panel when they
    // arrive.
    GameObject* item = QuadItem[total].get();
    const auto page = static_cast<size_t>(ql::PageOfTotal(static_cast<int32_t>(total)));
    GameObject* panel = page - 1 < Quadpage.size() ? Quadpage[page - 1].get() : nullptr;
    if (item && panel && item->transform().parent() != &panel->transform())
      item->transform().SetParent(&panel->transform(), false);
  }
}

// The texts are taken by value because the routine outlives the caller's pick across its await.
engine::Routine CrossAds::StartLoadAdsQuad(int32_t page, int32_t index, int32_t id, std::string url,
                                           std::string icon) {
  const int32_t total = ql::TotalIndex(page, index);
  auto texture = std::make_shared<std::shared_ptr<engine::Texture>>();
  co_await LoadPicture(icon, texture);
  if (!*texture) co_return;
  // Looked up after the await, since a panel may have gone while the picture loaded.
  const auto pageSlot = static_cast<size_t>(page - 1);
  GameObject* panel = pageSlot < Quadpage.size() ? Quadpage[pageSlot].get() : nullptr;
  if (!panel || !Quad_image) {
    engine::Debug::LogWarning("Quad pager: no page panel or icon template for icon " + std::to_string(total));
    co_return;
  }
  GameObject* item = nullptr;
  if (page == 1 && index == 0) {
    // The icon template itself becomes the first icon; unlike the copies it is given no place from
    // GetQuadItemPos.
    item = Quad_image.get();
    item->transform().SetParent(&panel->transform(), false);
  } else {
    item = ui::CopyUiObject(*Quad_image, panel->transform());
    const QuadPlace place = GetQuadItemPos(page, index);
    ui::SetLocalXY(*item, {place.x, place.y});
    ui::SetSide(*item, place.side);
    item->SetName(std::to_string(total));
  }
  if (engine::Image* image = ui::PictureOf(item)) image->sprite = engine::Sprite::Create(*texture);
  if (total >= 0 && static_cast<size_t>(total) < QuadItem.size()) QuadItem[static_cast<size_t>(total)] = item;
  // The record takes id, icon, url while the parameters run id, url, icon; both texts are strings,
  // so a swap would still compile.
  SetPressAction(item, ads{id, icon, url}, Kind::Quad);

  // The pager follows its own scene flags (the vertical list has its own), here and at every refresh.
  ourAdsVerticalDownloaded = true;
  if (ui::SceneFlagShows(QuadScenes, ActiveBuildIndex())) {
    ui::SetActive(QuadObj.get(), true);
    item->SetActive(true);
  } else {
    ui::SetActive(QuadObj.get(), false);
  }
}

void CrossAds::ShowQuadOn(int scene) {
  const bool anyIcon = std::any_of(QuadItem.begin(), QuadItem.end(), [](const auto& icon) { return icon.get() != nullptr; });
  ui::SetActive(QuadObj.get(), anyIcon && ui::SceneFlagShows(QuadScenes, scene));
}

void CrossAds::quadpaged_() {
  // quadpaged is set by NextQuadPage_ and PrevQuadPage; while it is set the timer fires without
  // effect.
  if (!quadpaged) NextQuadPage();
}

void CrossAds::NextQuadPage_() {
  quadpaged = true;
  NextQuadPage();
}

// The underscore sits the other way round than in the next pair: PrevQuadPage sets quadpaged,
// PrevQuadPage_ only moves.
void CrossAds::PrevQuadPage() {
  quadpaged = true;
  PrevQuadPage_();
}

void CrossAds::MovePages(float by) {
  // A call during a slide is dropped, not queued: positions read halfway would send the pages to
  // places off the grid.
  if (QuadPadeIsMoving) return;
  QuadPadeIsMoving = true;
  GameObject* rightmost = nullptr;
  GameObject* leftmost = nullptr;
  for (const auto& ref : Quadpage) {
    GameObject* page = ref.get();
    if (!page) continue;
    const float x = ui::LocalXY(*page).x;
    if (!rightmost || x > ui::LocalXY(*rightmost).x) rightmost = page;
    if (!leftmost || x < ui::LocalXY(*leftmost).x) leftmost = page;
  }
  // With three pages of width W resting at -2W, -W and 0, a next move first shifts the leftmost by
  // the span 3W to W; the slide by -W then leaves pages at -2W, -W and 0 again. A single page
  // jumps to W and slides back to 0.
  const float span = ql::kPageWidth * static_cast<float>(Quadpage.size());
  // The compare is exact, so the pages must rest at whole multiples of the page width.
  if (by < 0 && rightmost && ui::LocalXY(*rightmost).x == 0.0f) {
    // The last page is on screen: the first one goes round behind the right edge.
    const engine::Vector2 p = ui::LocalXY(*leftmost);
    ui::SetLocalXY(*leftmost, {p.x + span, p.y});
  } else if (by > 0 && leftmost && ui::LocalXY(*leftmost).x == 0.0f) {
    const engine::Vector2 p = ui::LocalXY(*rightmost);
    ui::SetLocalXY(*rightmost, {p.x - span, p.y});
  }
  for (const auto& ref : Quadpage) {
    if (GameObject* page = ref.get()) {
      // Read after the wrap, so the page that went round slides in with the others.
      const engine::Vector2 p = ui::LocalXY(*page);
      ui::SlideTo(*page, {p.x + by, p.y}, kPageMoveSeconds);
    }
  }
  Invoke(kPageMoveGuardSeconds, [this] { QuadPadeIsMoving = false; });
}

void CrossAds::NextQuadPage() { MovePages(-ql::kPageWidth); }

void CrossAds::PrevQuadPage_() { MovePages(ql::kPageWidth); }

}  // namespace CrossAd
