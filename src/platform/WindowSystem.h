#pragma once

class QWindow;

namespace platform {

// True when the window system keeps the shown window in the layer above the normal windows: under
// X11 as the window manager has it on the window (_NET_WM_STATE_ABOVE), which it grants or takes
// back on its own; elsewhere as the platform window's flags have it. False for a window not yet
// made. It reads the window's own handle and makes none.
bool windowSystemKeepsAbove(const QWindow* window);

}  // namespace platform
