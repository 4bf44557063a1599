#pragma once
// The window's geometry rules, free of SDL so that they can be tested alone: where the first window goes on
// a screen, and where the app's frame lies inside the window.
#include <optional>
#include <string>

namespace window {

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Box&) const = default;
  bool Contains(const Box& inner) const {
    return inner.x >= x && inner.y >= y && inner.x + inner.width <= x + width && inner.y + inner.height <= y + height;
  }
};

// What the window manager adds around the window's inside (title bar, frame), in pixels.
struct Borders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// The app's frame in a window of outW x outH: the largest box of the frame's shape (width / height), centred.
// The rest are bars that nothing is drawn on.
Box FitFrame(int outW, int outH, double aspect);

// The first window's inside: the remembered one when it still lies, with its borders, inside the usable area
// (and is at least minW x minH); otherwise the preferred size, shrunk (never grown) to fit the usable area less
// the borders with the preferred shape kept, centred in it.
Box PlaceFirstWindow(const Box& usable, const Borders& borders, int preferredW, int preferredH, int minW, int minH,
                     const std::optional<Box>& remembered);

// The remembered window in its small file (JSON: x, y, width, height). Absent, with the reason in *error,
// when the text is not such an object with sides of 1 to 16384 pixels and a position within +-65536.
std::optional<Box> ReadRememberedWindow(const std::string& text, std::string* error);
std::string WriteRememberedWindow(const Box& box);

}  // namespace window
