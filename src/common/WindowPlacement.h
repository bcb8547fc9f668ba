#pragma once

#include <QPoint>
#include <QRect>

// Keeping a new window on the screen, as rectangle sums on its content and on
// the frame (title bar and borders) that the window manager puts around it.
namespace WindowPlacement {

// Where the window's content goes so that the whole window, frame included,
// lies in the available `area`: moved back as little as needed. A window
// wider or taller than the area keeps its left or top frame edge (and so its
// title bar) at the area's. `frame` is the frame as the platform reports it;
// one equal to the content means the window has not been framed yet.
QPoint ContentTopLeftInside(const QRect &area, const QRect &content, const QRect &frame);

} // namespace WindowPlacement
