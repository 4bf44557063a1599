#pragma once
// The keyboard focus drawn over the app: a thick two-tone ring around the focused control, seen on any
// background.
#include "engine/render/DrawList.h"

namespace window {

// Appends the ring of engine::KeyboardFocus to `list` (window pixels); nothing without a focus.
void AppendFocusRing(engine::DrawList& list);

}  // namespace window
