/*
 * Tracks the chosen port, the stages of the serial link and the torque last sent to the servos,
 * and signals changes to listeners. A link passes through PortOpened, LinkUp and PortClosed; calls
 * that change no stage announce nothing. Each stage change forgets the torque before LinkChanged
 * goes out, so its listeners never read a value from the stage before.
 */
#include "common/LinkState.h"

void LinkState::SetPorts(const QStringList &names)
{
    mPorts = names;
    emit PortsChanged();
    // While a port is open the choice stays, even if the new list lacks it.
    if (!mPortOpen && !names.isEmpty())
        SetChosenPort(names.constFirst());
}

void LinkState::SetPortsKeepingChoice(const QStringList &names)
{
    if (!names.contains(mChosenPort)) {
        SetPorts(names);
        return;
    }
    mPorts = names;
    emit PortsChanged();
}

bool LinkState::ChoosePort(const QString &name)
{
    // An open port cannot be swapped; asking for the one already chosen still succeeds.
    if (mPortOpen)
        return name == mChosenPort;
    SetChosenPort(name);
    return true;
}

void LinkState::PortOpened(const QString &name)
{
    SetChosenPort(name);
    if (mPortOpen)
        return;
    mPortOpen = true;
    AnnounceLinkChange();
}

void LinkState::LinkUp()
{
    if (!mPortOpen || mConnected)
        return;
    mConnected = true;
    AnnounceLinkChange();
}

void LinkState::PortClosed()
{
    if (!mPortOpen && !mConnected)
        return;
    mPortOpen = false;
    mConnected = false;
    AnnounceLinkChange();
}

void LinkState::AnnounceLinkChange()
{
    ForgetTorque();
    emit LinkChanged();
}

void LinkState::TorqueWritten(const QList<TorqueWrite> &writes)
{
    if (!mConnected || writes.isEmpty())
        return;
    for (const TorqueWrite &write : writes) {
        if (write.id == kEveryServo) {
            // A write to every servo overrides earlier single ones, so they are dropped. Single
            // writes later in the list then count as exceptions, which makes the order matter.
            mEveryServo = {true, write.on};
            mServoTorque.clear();
        } else {
            mServoTorque.insert(write.id, write.on);
        }
    }
    UpdateTorque();
}

void LinkState::ForgetTorque()
{
    mEveryServo = {};
    mServoTorque.clear();
    UpdateTorque();
}

void LinkState::UpdateTorque()
{
    // Every servo left unknown, a servo whose state is not known, or two
    // servos sent different states, leave nothing to claim.
    std::optional<bool> torque = mEveryServo.torque;
    // With no write to every servo, single servos alone can supply the value: 3 on and 5 on give
    // on, and turning 5 off then leaves no common value.
    bool known = !mEveryServo.sent || torque.has_value();
    for (const std::optional<bool> &servo : std::as_const(mServoTorque)) {
        if (!known || !servo || (torque && *torque != *servo)) {
            known = false;
            break;
        }
        torque = servo;
    }
    if (!known)
        torque.reset();
    if (torque == mTorque)
        return;
    mTorque = torque;
    emit TorqueChanged();
}

void LinkState::SetChosenPort(const QString &name)
{
    if (name == mChosenPort)
        return;
    mChosenPort = name;
    emit ChosenPortChanged();
}
