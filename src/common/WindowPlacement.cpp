#include "common/WindowPlacement.h"

#include <QMargins>

#include <algorithm>

namespace WindowPlacement {

namespace {

// Before the window manager has framed a new window, and on platforms without
// one (the offscreen platform, a bare X server), no frame is reported; this
// estimate stands in for it. Debian's GNOME desktop draws a title bar of
// about 37 pixels and thin borders, lighter window managers less. Too large an
// estimate only leaves a little room below the window; too small a one puts
// its bottom edge off the screen.
const QMargins kEstimatedFrame(4, 38, 4, 4);

QMargins FrameMargins(const QRect &content, const QRect &frame)
{
    const QMargins reported(content.left() - frame.left(), content.top() - frame.top(),
                            frame.right() - content.right(), frame.bottom() - content.bottom());
    return reported.isNull() ? kEstimatedFrame : reported;
}

} // namespace

QPoint ContentTopLeftInside(const QRect &area, const QRect &content, const QRect &frame)
{
    const QMargins margins = FrameMargins(content, frame);
    const QRect whole = content.marginsAdded(margins);
    const int left = std::max(area.left(), std::min(whole.left(), area.right() + 1 - whole.width()));
    const int top = std::max(area.top(), std::min(whole.top(), area.bottom() + 1 - whole.height()));
    return QPoint(left + margins.left(), top + margins.top());
}

} // namespace WindowPlacement
