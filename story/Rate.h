#pragma once
// The story's rating prompt: a five-star popup that comes up by itself on the 2nd start of its scene and
// then every 10th start until the child has rated, or when a button asks for it.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/AppStatic.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"

namespace engine {
class Sprite;
}

class Rate : public engine::Component {
 public:
  std::array<engine::Ref<engine::Image>, 5> starRateImg{};  // left to right
  std::int32_t starRate = 0;                               // 0: none chosen
  engine::Ref<engine::GameObject> commentpopup;            // the box
  engine::Ref<engine::GameObject> commentpopupblackbg;     // the dimmed background, with an Image

  // The popup is up (set once its opening grow ends, cleared as soon as it starts closing, or when the
  // prompt that set it is disabled or destroyed, e.g. by a restart or a move back while it was up).
  static engine::AppStatic<bool> IsShowed;

  // Persisted: automatic checks so far ("wrenfold_close", -1 when never checked).
  int gamebox_close() const;
  void gamebox_close(int value);
  // Persisted: 1 once the child has rated ("wrenfold_comment").
  int CommentPrize() const;
  void CommentPrize(int value);

  // The automatic check made when the scene starts.
  void showcomment();
  // Opens the popup now and restarts the count.
  void Btnshowcomment();
  void hidecomment();
  // Chooses `id` stars (1 to 5).
  void RateStarBtn(std::int32_t id);
  // Sends the chosen rating: a store page for 4 or 5 stars, the thank-you state otherwise.
  void RegisterRate();

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The prompt whose opening set IsShowed; only it may clear the flag when it goes.
  static engine::AppStatic<engine::ObjectId> shownBy_;

  void Open();
  void ReleaseIsShowed();
  std::shared_ptr<engine::Sprite> starOff_;
  std::shared_ptr<engine::Sprite> starOn_;
};
