#pragma once

#include <QWidget>

// Shows a window and brings it in front of the others; a minimised window
// comes back as it was before.
inline void BringToFront(QWidget *window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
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
