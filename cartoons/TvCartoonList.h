#pragma once
// The cartoons scene's list of the mini TV's cartoons: one entry per clip of the TV list (up to maxEntries),
// built from a piece as the list arrives; choosing one opens that clip's full cartoon in the menu hub, which
// returns here when left. It also lets a control play a clip on the mini TV now.
#include <cstddef>
#include <cstdint>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/scenefile/FieldCodec.h"

namespace engine {
class Transform;
}

class TvCartoonList : public engine::Component {
 public:
  // Where the entries go (a layout group lines them up) and the piece each is made from: a button, with an
  // optional text child "Label" that shows the entry's number.
  engine::Ref<engine::Transform> content;
  engine::scenefile::PieceFactory entryTemplate;
  int32_t maxEntries = 6;

  // Opens the full cartoon of the list's clip `index` (0-based) in the hub; out of range does nothing.
  void Open(int32_t index);
  // Plays a random clip on the mini TV (shown in the scenes the cartoon promotion lists).
  void PlayTv();

 protected:
  void Update() override;

 private:
  void Rebuild(std::size_t count);

  std::size_t built_ = 0;
};
