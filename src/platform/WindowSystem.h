#pragma once

class QWindow;

namespace platform {

// True when the window system keeps the shown window in the layer above the normal windows: under
// X11 as the window manager has it on the window (_NET_WM_STATE_ABOVE), which it grants or takes
// back on its own; elsewhere as the platform window's flags have it. False for a window not yet
// made. It reads the window's own handle and makes none.
bool windowSystemKeepsAbove(const QWindow* window);

// Gives the keyboard to the shown window at once, as a program may between its own windows while one
// of them has it, without asking the window manager; `time` is that of the user's action in the
// window system's clock, 0 when unknown. A window not on screen is left as it is.
void giveKeyboard(const QWindow* window, unsigned long time);

}  // namespace platform
