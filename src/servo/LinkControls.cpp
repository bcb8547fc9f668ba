/*
 * Mirrors the shared link state into one port menu and one button: each change signal of that
 * state runs the matching Show method, and the constructor runs them once itself so the controls
 * start out right.
 */
#include "servo/LinkControls.h"

#include "common/GlobalState.h"
#include "common/LinkState.h"
#include "common/Localize.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSignalBlocker>

LinkControls::LinkControls(QComboBox *portMenu, QAbstractButton *connectButton)
    : QObject(portMenu), mPortMenu(portMenu), mConnectButton(connectButton)
{
    connect(connectButton, &QObject::destroyed, this, [this] { mConnectButton = nullptr; });
    LinkState *link = Globals().Link.get();
    connect(link, &LinkState::PortsChanged, this, &LinkControls::ShowPorts);
    connect(link, &LinkState::ChosenPortChanged, this, &LinkControls::ShowChosenPort);
    connect(link, &LinkState::LinkChanged, this, &LinkControls::ShowLink);
    ShowPorts();
    ShowLink();
}

void LinkControls::ShowPorts()
{
    {
        const QSignalBlocker blocker(mPortMenu);
        mPortMenu->clear();
        for (const QString &name : Globals().Link->Ports())
            mPortMenu->addItem(name, name);
    }
    // clear() dropped the selection, so the chosen port is looked up again among the new rows.
    ShowChosenPort();
}

void LinkControls::ShowChosenPort()
{
    const QSignalBlocker blocker(mPortMenu);
    // A chosen port that is not among the rows gives -1, which leaves the menu with nothing
    // selected.
    mPortMenu->setCurrentIndex(mPortMenu->findData(Globals().Link->ChosenPort()));
}

void LinkControls::ShowLink()
{
    const LinkState &link = *Globals().Link;
    if (mConnectButton)
        mConnectButton->setText(link.IsConnected() ? Localize::kDisconnect() : Localize::kConnect());
    mPortMenu->setEnabled(!link.IsPortOpen());
}
