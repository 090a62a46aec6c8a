#pragma once
// The window in front, as the window manager reports it (_NET_ACTIVE_WINDOW, falling
// back to the window that has the input focus), and its rectangles on the screen.

#include <QRect>

#include <optional>

namespace pelorin {

struct ForegroundWindow
{
    QRect frame;  // the whole window with the frame and title bar the window manager draws
    QRect client; // the program's own area inside the frame
};

// Screen coordinates of the X display. std::nullopt when no window is in front or the
// display is not X11; raises pelorin::Error when the window vanished while it was read.
std::optional<ForegroundWindow> foregroundWindow();

} // namespace pelorin
