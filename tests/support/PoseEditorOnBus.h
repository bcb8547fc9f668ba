#pragma once

#include "OpenWindows.h"
#include "SeamDoubles.h"
#include "SimulatedServoBus.h"
#include "TesterOnBus.h"

#include "common/InitGlobals.h"
#include "pose/PoseWin.h"
#include "servo/ServoWin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>

#include <memory>

// What the pose editor's window tests share: a pose editor connected to the
// simulated servo bus, and waiting for packets with the event loop running.

// Generous: the machine may be busy; nothing here waits this long when right.
inline constexpr int kPatienceMs = 10000;
// How long to watch for something that must not happen.
inline constexpr int kQuietWatchMs = 300;

// What the time field takes, as the pose editor says when it refuses a time.
inline const QString kMoveTimeRefusal =
    QStringLiteral("Move time: a whole number of milliseconds from 0 to 655350, kept in 10 ms steps.");

inline QByteArray Hex(const char *hex) { return QByteArray::fromHex(hex); }

inline QList<QByteArray> Bytes(const QList<SimulatedServoBus::Packet> &packets)
{
    QList<QByteArray> bytes;
    for (const auto &packet : packets)
        bytes << packet.bytes;
    return bytes;
}

// Waits, with the event loop running, until `count` packets have reached
// the bus (the angle read goes on in the servo tester's timers).
inline bool PacketsArrived(SimulatedServoBus &bus, int count, int timeoutMs = kPatienceMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (bus.packets().size() < count) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        bus.waitForPackets(count, 5);
    }
    return true;
}

// A pose editor connected to the bus, with only the rows of `ids` checked.
inline PoseWin *ConnectedPoseEditor(SimulatedServoBus &bus, const QList<int> &ids)
{
    PoseWin *win = PoseWin::Instance();
    TesterOnBus::ConnectedOnBus(bus);
    for (int slot = 0; slot < 24; ++slot)
        win->ServoCB(slot)->setChecked(ids.contains(slot + 1));
    win->Timer1.stop();
    win->Timer2.stop();
    bus.clearPackets();
    return win;
}

// What each pose window test starts from and leaves behind: fresh shared
// state, the simulated bus with the given servos named as a serial port,
// recording seams, and no window open afterwards.
class PoseEditorOnBusFixture
{
protected:
    void StartOnBus(const QMap<quint8, qint16> &servos)
    {
        ResetGlobals();
        InitGlobals();
        mBus = std::make_unique<SimulatedServoBus>(servos);
        qputenv("KESTROVA_SERIAL_PORTS", mBus->slavePath().toLocal8Bit());
        mKeys = std::make_unique<FakeKeyboardState>();
        mMessages = std::make_unique<RecordingUserMessages>();
    }
    void FinishOnBus()
    {
        CloseAllWindows();
        mKeys.reset();
        mMessages.reset();
        mBus.reset();
    }

    bool Arrived(int count, int timeoutMs = kPatienceMs) { return PacketsArrived(*mBus, count, timeoutMs); }
    PoseWin *ConnectedPoseEditor(const QList<int> &ids) { return ::ConnectedPoseEditor(*mBus, ids); }

    std::unique_ptr<SimulatedServoBus> mBus;
    std::unique_ptr<FakeKeyboardState> mKeys;
    std::unique_ptr<RecordingUserMessages> mMessages;
};
