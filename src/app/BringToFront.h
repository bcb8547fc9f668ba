#pragma once

#include <QScreen>
#include <QWidget>

#include <algorithm>

// Moves a shown window that reaches past its screen's available area back
// inside it; a window placed for a larger screen opens inside this one. Its
// frame is known once it is shown.
inline void KeepInsideScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top())
        window->move(x, y);
}

// Shows a window and brings it in front of the others; a minimised window
// comes back as it was before.
inline void BringToFront(QWidget *window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    const bool opening = !window->isVisible();
    window->show();
    if (opening)
        KeepInsideScreen(window);
    window->raise();
    window->activateWindow();
}

// Brings the single window of a class to the front, creating it if needed.
template <typename Window>
Window *ShowInstance()
{
    Window *window = Window::Instance();
    BringToFront(window);
    return window;
}
