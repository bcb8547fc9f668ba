#include "common/LinkState.h"

void LinkState::SetPorts(const QStringList &names)
{
    mPorts = names;
    emit PortsChanged();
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
    SetTorque(std::nullopt);
    emit LinkChanged();
}

void LinkState::TorqueSent(bool on)
{
    if (mConnected)
        SetTorque(on);
}

void LinkState::SetChosenPort(const QString &name)
{
    if (name == mChosenPort)
        return;
    mChosenPort = name;
    emit ChosenPortChanged();
}

void LinkState::SetTorque(std::optional<bool> torque)
{
    if (torque == mTorque)
        return;
    mTorque = torque;
    emit TorqueChanged();
}
