#pragma once

#include "app/WindowLifecycle.h"

#include <QPointer>

// Gives a window class its one open window. Instance() returns the open
// window, also while it is hidden, unchanged; when none is open it creates one,
// visible at once and deleted when it closes. A class with a window-open flag
// declares `static bool &OpenFlag();` and the flag then follows the window:
// set when it shows, cleared when it closes.
//
//   class ServoWin : public QMainWindow, public SingleInstance<ServoWin> { ... };
template <typename Window>
class SingleInstance
{
public:
    static Window *Instance()
    {
        if (!sOpen) {
            auto *window = new Window;
            sOpen = window;
            WindowLifecycle::Attach(window, OpenFlagSetter(), [] { sOpen = nullptr; });
            window->show();
        }
        return sOpen.data();
    }

    // The open window, or null; never creates one.
    static Window *OpenInstance() { return sOpen.data(); }
    static bool IsOpen() { return !sOpen.isNull(); }

private:
    static WindowLifecycle::FlagSetter OpenFlagSetter()
    {
        if constexpr (requires { Window::OpenFlag() = true; })
            return [](bool open) { Window::OpenFlag() = open; };
        else
            return {};
    }

    static inline QPointer<Window> sOpen;
};
