#pragma once

#include "common/WindowPlacement.h"

#include <QScreen>
#include <QWidget>

// Moves a shown window that reaches past its screen's available area back
// inside it, title bar and borders included; a window placed for a larger
// screen opens inside this one, and one taller than the screen opens with its
// title bar at the top. The content is placed, not the frame, so that a frame
// that is only estimated (not yet drawn) ends up where it was reckoned to be.
inline void KeepInsideScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect content = window->geometry();
    const QPoint place = WindowPlacement::ContentTopLeftInside(screen->availableGeometry(), content,
                                                                window->frameGeometry());
    if (place != content.topLeft())
        window->setGeometry(QRect(place, content.size()));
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
