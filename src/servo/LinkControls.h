#pragma once

#include <QObject>

class LinkState;
class QAbstractButton;
class QComboBox;

// Keeps one window's port menu and Connect button showing the link: the
// menu lists the ports with the chosen one selected and is locked while the
// port is open; the button reads "Disconnect" while the link is up, else
// "Connect". It sets the menu's rows and selection with its signals blocked,
// so the window's own change handler sees only choices made there. Either
// control may be made first and go first: it lives with the menu and lets go
// of the button when that goes.
class LinkControls final : public QObject
{
    Q_OBJECT
public:
    LinkControls(QComboBox *portMenu, QAbstractButton *connectButton);

    // Selects the chosen port again (after a refused choice).
    void ShowChosenPort();

private:
    void ShowPorts();
    void ShowLink();

    QComboBox *mPortMenu;
    QAbstractButton *mConnectButton;
};
