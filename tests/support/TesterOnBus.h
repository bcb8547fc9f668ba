#pragma once

#include "SimulatedServoBus.h"

#include "servo/ServoReturnWin.h"
#include "servo/ServoWin.h"

#include <QByteArray>
#include <QComboBox>

// Shared by the tests that run the servo tester against the simulated bus.
namespace TesterOnBus {

// Generous: the machine may be busy; nothing here waits this long when right.
inline constexpr int kPatienceMs = 5000;
// How long to watch for something that must not happen.
inline constexpr int kQuietWatchMs = 300;

inline QByteArray Hex(const char *hex) { return QByteArray::fromHex(hex); }

// The servo tester with the bus chosen as its port (the bus's path must be
// in KESTROVA_SERIAL_PORTS before the tester opens).
inline ServoWin *OnBus(const SimulatedServoBus &bus)
{
    ServoWin *win = ServoWin::Instance();
    win->PortPM->setCurrentIndex(win->PortPM->findData(bus.slavePath()));
    return win;
}

// The same, connected without the wait of a real connect.
inline ServoWin *ConnectedOnBus(const SimulatedServoBus &bus)
{
    ServoWin *win = OnBus(bus);
    win->DoConnect();
    win->ConnectedTimer.stop();
    win->ConnectedTimer_Action();
    return win;
}

inline void CloseTesterWindows()
{
    if (ServoWin *win = ServoWin::OpenInstance())
        win->close();
    if (ServoReturnWin *readBack = ServoReturnWin::OpenInstance())
        readBack->close();
}

} // namespace TesterOnBus
