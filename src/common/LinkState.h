#pragma once

#include "common/TorqueWrite.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// The serial link as every window shows it: the port list, the port chosen
// for the next connect, the baud rate, whether the port is open and whether
// the link is up, and the torque state the pose editor shows, as every
// window's commands on the link left it. The servo
// tester, which owns the port, reports what happens to it here; the port
// menus, Connect buttons and torque label follow the signals. It lives in the
// shared state, so it outlives the tester.
class LinkState final : public QObject
{
    Q_OBJECT
public:
    static constexpr qint32 kDefaultBaudRate = 115200;

    // The system's ports, in their order.
    const QStringList &Ports() const { return mPorts; }
    // A rebuilt list. While the port is open the open port stays chosen
    // (whether listed or not); otherwise the first port is chosen. With no
    // ports the choice stays as it was.
    void SetPorts(const QStringList &names);
    // The list a servo tester finds as it opens: a port chosen earlier in the
    // run stays chosen while it is listed; otherwise as SetPorts.
    void SetPortsKeepingChoice(const QStringList &names);

    // The port the next connect opens; empty for none.
    const QString &ChosenPort() const { return mChosenPort; }
    // Refused (false) while the port is open: the menus show the open port.
    bool ChoosePort(const QString &name);

    qint32 BaudRate() const { return mBaudRate; }
    void SetBaudRate(qint32 bitsPerSecond) { mBaudRate = bitsPerSecond; }

    // The port has been opened: a connect is under way.
    void PortOpened(const QString &name);
    // The connect completed: the link is up.
    void LinkUp();
    // The port has been closed (disconnect, failed open, device gone, the
    // tester closed): the link is down and the servos' torque is unknown.
    void PortClosed();

    bool IsPortOpen() const { return mPortOpen; }
    bool IsConnected() const { return mConnected; }

    // The torque every servo commanded on the link as it is now was last
    // sent, whichever window sent it: off before any link; unknown (nothing)
    // once the link has changed, since nothing vouches for the servos then,
    // until the next command; unknown too while those servos were last sent
    // different states (a command to some of them only) or one of them
    // cannot be known, and after a command that left every servo unknown (a
    // restart sent to all) until a command to every servo says otherwise:
    // a servo never named since is still unknown.
    std::optional<bool> Torque() const { return mTorque; }
    // What one command on the link wrote to the servos' torque; recorded
    // only while the link is up.
    void TorqueWritten(const QList<TorqueWrite> &writes);

signals:
    void PortsChanged();
    void ChosenPortChanged();
    // The port opened or closed, or the link came up.
    void LinkChanged();
    void TorqueChanged();

private:
    void SetChosenPort(const QString &name);
    // The link changed: no torque sent before vouches for the servos.
    void ForgetTorque();
    void UpdateTorque();
    // The port opened or closed, or the link came up.
    void AnnounceLinkChange();

    QStringList mPorts;
    QString mChosenPort;
    qint32 mBaudRate = kDefaultBaudRate;
    bool mPortOpen = false;
    bool mConnected = false;
    // The last command on this link that every servo took, and what single
    // servos were sent since.
    struct EveryServoCommand
    {
        // None yet: only the servos commanded one by one count.
        bool sent = false;
        // What it left each servo at; nothing: each unknown (restarted).
        std::optional<bool> torque;
    };
    EveryServoCommand mEveryServo{true, false};
    QMap<quint8, std::optional<bool>> mServoTorque;
    std::optional<bool> mTorque = false;
};
