#pragma once

#include <QWidget>

// Shows a window and brings it in front of the others.
inline void BringToFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}
