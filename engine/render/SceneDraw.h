#pragma once
// Reads the running engine's scene into a draw list: the sprites through the main camera (by sorting order,
// then farther first, then in creation order), then every screen-overlay canvas by its sorting order, each
// drawn parent before children in sibling order, with canvas-group alpha multiplied down the tree. It only
// reads: no layout, state or object changes.
#include "engine/render/DrawList.h"

namespace engine {

// Longest label text drawn; longer text is cut at a character boundary, so a huge server message costs
// no more than a page.
inline constexpr std::size_t kMaxDrawnTextBytes = 16 * 1024;
// Largest font size in pixels.
inline constexpr int kMaxFontPixels = 512;

// Appends the scene's commands to `list` and sets its size to the screen's.
void BuildSceneDrawList(DrawList& list);

}  // namespace engine
