#include "common/WindowPlacement.h"

#include <algorithm>

namespace WindowPlacement {

namespace {

// Before the window manager has framed a new window (on X11 it does so only
// after the window is shown, and the offscreen platform or a bare X server
// never does), no frame is reported; this estimate then stands in for it.
// Debian's GNOME desktop draws a title bar of about 37 pixels and thin
// borders, lighter window managers less. Too large an estimate only leaves a
// little room below the window; too small a one puts its bottom edge off the
// screen.
constexpr int kEstimatedTitleBar = 38;
constexpr int kEstimatedBorder = 4;

// One axis: the content starts at `start` and is `length` long, with `before`
// and `after` frame pixels around it; the area runs from `first` to `last`.
int Place(int start, int length, int before, int after, int first, int last, bool estimated)
{
    const int frameStart = start - before;
    const int frameEnd = start + length + after - 1;
    // A window not yet framed is not yet placed either: the window manager
    // puts it where it fits. It is moved only when it would run past the far
    // edge or starts before the near one.
    if (estimated && start >= first && frameEnd <= last)
        return start;
    const int frameLength = frameEnd - frameStart + 1;
    return std::max(first, std::min(frameStart, last + 1 - frameLength)) + before;
}

} // namespace

QPoint ContentTopLeftInside(const QRect &area, const QRect &content, const QRect &frame)
{
    const bool estimated = frame == content;
    const int left = estimated ? kEstimatedBorder : content.left() - frame.left();
    const int right = estimated ? kEstimatedBorder : frame.right() - content.right();
    const int top = estimated ? kEstimatedTitleBar : content.top() - frame.top();
    const int bottom = estimated ? kEstimatedBorder : frame.bottom() - content.bottom();
    return QPoint(Place(content.left(), content.width(), left, right, area.left(), area.right(),
                        estimated),
                  Place(content.top(), content.height(), top, bottom, area.top(), area.bottom(),
                        estimated));
}

} // namespace WindowPlacement
