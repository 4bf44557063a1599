/*
 * Runs the rating popup: decides at scene start whether to open it, animates it, and turns the
 * chosen stars into a store visit or a thank-you. Start makes the automatic check and a button can
 * skip it; both ways lead through Open. RateStarBtn stores the choice that RegisterRate later acts
 * on. The start count and the rated mark live in the prefs and outlast the scene, while IsShowed
 * and shownBy_ are shared between prompts and change together. Opening and closing finish in later
 * frames, so each kills the other's running tweens first.
 */
#include "story/Rate.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/Vector.h"
#include "engine/media/Resources.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/tween/Tween.h"
#include "platform/Services.h"
#include "engine/scenefile/Registry.h"
#include "story/Registrations.h"

using engine::GameObject;
using engine::Vector3;

namespace {
constexpr const char* kCloseKey = "wrenfold_close";
constexpr const char* kCommentKey = "wrenfold_comment";
constexpr const char* kStarOff = "Texture/comment/star icon off";
constexpr const char* kStarOn = "Texture/comment/star icon on";
constexpr const char* kStorePage = "myket://details?id=";

Vector3 Uniform(float s) { return {s, s, s}; }
}  // namespace

engine::AppStatic<bool> Rate::IsShowed{false};
engine::AppStatic<engine::ObjectId> Rate::shownBy_;

int Rate::gamebox_close() const { return engine::Prefs::GetInt(kCloseKey, -1); }

void Rate::gamebox_close(int value) {
  engine::Prefs::SetInt(kCloseKey, value);
  engine::Prefs::Save();
}

int Rate::CommentPrize() const { return engine::Prefs::GetInt(kCommentKey, 0); }

void Rate::CommentPrize(int value) {
  engine::Prefs::SetInt(kCommentKey, value);
  engine::Prefs::Save();
}

void Rate::Awake() {
  starOff_ = engine::Resources::LoadSprite(kStarOff);
  starOn_ = engine::Resources::LoadSprite(kStarOn);
}

void Rate::Start() { showcomment(); }

// When both of these run, the second finds shownBy_ already cleared and returns.
void Rate::OnDisable() { ReleaseIsShowed(); }
void Rate::OnDestroy() { ReleaseIsShowed(); }

void Rate::ReleaseIsShowed() {
  if (shownBy_.get() != id()) return;  // another prompt's popup, or none, is up
  IsShowed = false;
  shownBy_ = engine::ObjectId{};
}

void Rate::showcomment() {
  // -1 % 10 is -1, so the very first start never opens it.
  if (CommentPrize() == 0 && gamebox_close() % 10 == 0) Open();
  // Counted after the check, and also once rated. The 2nd start reads 0, opens and stores 1; the
  // 12th reads 10 and opens again.
  gamebox_close(gamebox_close() + 1);
}

void Rate::Btnshowcomment() {
  Open();
  // With 1 stored, the next nine starts only count up to 10, and the tenth opens the popup by
  // itself.
  gamebox_close(1);
}

void Rate::Open() {
  if (GameObject* bg = commentpopupblackbg.get()) {
    engine::Tweens::Kill(*bg);  // a close still running must not undo this
    // hidecomment leaves the background at zero scale, where a fade alone would stay invisible.
    bg->transform().SetLocalScale(Vector3::one());
    if (auto* image = bg->GetComponent<engine::Image>()) engine::Tweens::Fade(*image, 0.4f, 0.3f);
    else engine::Debug::LogWarning("Rating popup background '" + bg->name() + "' has no image to fade");
  } else {
    engine::Debug::LogWarning("Rating popup has no background set");
  }
  GameObject* box = commentpopup.get();
  if (!box) {
    engine::Debug::LogWarning("Rating popup has no box set");
    return;
  }
  engine::Tweens::Kill(*box);
  // The callback runs 0.3 s later, when the box or this prompt may be gone, so it holds Refs and
  // checks them instead of raw pointers.
  engine::Ref<GameObject> boxRef(box);
  engine::Ref<Rate> self(this);
  engine::Tweens::Scale(*box, Uniform(1.2f), 0.3f).OnComplete([boxRef, self] {
    if (GameObject* b = boxRef.get()) engine::Tweens::Scale(*b, Vector3::one(), 0.1f);
    // A prompt that went meanwhile could never clear the flag again.
    Rate* rate = self.get();
    if (!rate || !rate->isActiveAndEnabled()) return;
    IsShowed = true;
    shownBy_ = rate->id();
  });
}

void Rate::hidecomment() {
  IsShowed = false;
  shownBy_ = engine::ObjectId{};
  if (GameObject* bg = commentpopupblackbg.get()) {
    engine::Tweens::Kill(*bg);
    engine::Ref<GameObject> bgRef(bg);
    if (auto* image = bg->GetComponent<engine::Image>()) {
      engine::Tweens::Fade(*image, 0.0f, 0.3f).OnComplete([bgRef] {
        // Shrunk only after the fade, or the background would vanish at once.
        if (GameObject* b = bgRef.get()) b->transform().SetLocalScale(Vector3::zero());
      });
    } else {
      bg->transform().SetLocalScale(Vector3::zero());
    }
  }
  if (GameObject* box = commentpopup.get()) {
    engine::Tweens::Kill(*box);  // an opening still running would set IsShowed again
    engine::Ref<GameObject> boxRef(box);
    // The box swells to 1.2 for 0.1 s, then shrinks away in another 0.1 s.
    engine::Tweens::Scale(*box, Uniform(1.2f), 0.1f).OnComplete([boxRef] {
      if (GameObject* b = boxRef.get()) engine::Tweens::Scale(*b, Vector3::zero(), 0.1f);
    });
  }
}

void Rate::RateStarBtn(std::int32_t id) {
  starRate = id;
  // Only the number of lit stars is clamped; starRate keeps `id` as given. An id of 3 lights
  // indexes 0 to 2, and 7 lights all five.
  const auto on = static_cast<size_t>(std::clamp<std::int32_t>(id, 0, static_cast<std::int32_t>(starRateImg.size())));
  for (size_t i = 0; i < starRateImg.size(); ++i) {
    engine::Image* image = starRateImg[i].get();
    if (!image) continue;
    image->sprite = i < on ? starOn_ : starOff_;
  }
}

void Rate::RegisterRate() {
  // Sending without a choice records nothing, so the automatic prompt keeps coming.
  if (starRate == 0) return;
  // Stored before the branch, so a low rating ends the automatic prompt too, and saved before the
  // store page opens.
  CommentPrize(1);
  if (starRate > 3) {
    platform::Services::system().OpenURL(kStorePage + platform::Services::system().PackageId());
    return;
  }
  // The thank-you state lives in the scene's popup; badstar starts hidden, so look it up from the root.
  GameObject* root = GameObject::Find("CommentPopup");
  engine::Transform* box1 = root ? root->transform().Find("Popup/box1") : nullptr;
  engine::Transform* badstar = root ? root->transform().Find("Popup/badstar") : nullptr;
  if (box1) box1->gameObject()->SetActive(false);
  else engine::Debug::LogWarning("Rating popup: CommentPopup/Popup/box1 not found");
  if (badstar) badstar->gameObject()->SetActive(true);
  else engine::Debug::LogWarning("Rating popup: CommentPopup/Popup/badstar not found");
}

// A free function, separate from the method Rate::RegisterRate that it binds for the popup's
// button.
void RegisterRate(engine::scenefile::Registry& r) {
  r.Register<Rate>("Rate")
      .Field("starRateImg", &Rate::starRateImg)
      .Field("starRate", &Rate::starRate)
      .Field("commentpopup", &Rate::commentpopup)
      .Field("commentpopupblackbg", &Rate::commentpopupblackbg)
      .Method("showcomment", &Rate::showcomment)
      .Method("Btnshowcomment", &Rate::Btnshowcomment)
      .Method("hidecomment", &Rate::hidecomment)
      .Method("RateStarBtn", &Rate::RateStarBtn)
      .Method("RegisterRate", &Rate::RegisterRate);
}
