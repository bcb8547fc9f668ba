#pragma once

#include "app/WindowMenu.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

// Closes every window a test opened and lets them be deleted, so the next
// test starts without any.
inline void CloseAllWindows()
{
    for (WindowMenuItem *entry : WindowMenuEntries()) {
        if (QWidget *window = entry->Window())
            window->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
