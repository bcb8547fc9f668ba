// The servo tester as owner of the serial port: the port list, connecting
// and disconnecting, sending, capturing replies, and closing.

#include "servo/ServoWin.h"

#include "app/App.h"
#include "common/Checksum.h"
#include "common/GlobalState.h"
#include "common/Localize.h"
#include "common/seams/SerialPorts.h"
#include "common/seams/UserMessages.h"
#include "servo/ReplyFraming.h"
#include "servo/SerialLink.h"
#include "servo/ServoReturnWin.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>

void ServoWin::MakeSerialPortPopupMenu()
{
    const QStringList names = SerialPorts::Current().PortNames();
    const bool mirror = Globals().PoseMotionWinOpen && sPosePortPM;
    {
        // Filling a menu selects its first row; the choice is made once below.
        const QSignalBlocker blocker(PortPM);
        PortPM->clear();
        for (const QString &name : names)
            PortPM->addItem(name, name);
    }
    if (mirror) {
        const QSignalBlocker blocker(sPosePortPM.data());
        sPosePortPM->clear();
        for (const QString &name : names)
            sPosePortPM->addItem(name, name);
    }
    if (PortPM->count() > 0) {
        PortPM->setCurrentIndex(0);
        PortPM_Change();
    }
    if (mirror && sPosePortPM && sPosePortPM->count() > 0)
        sPosePortPM->setCurrentIndex(0);
}

void ServoWin::PortPM_Change()
{
    const int row = PortPM->currentIndex();
    if (row < 0)
        return;
    Globals().SelectedSerialPort = PortPM->itemData(row).toString();
    if (Globals().PoseMotionWinOpen && sPosePortPM && row < sPosePortPM->count()
        && sPosePortPM->currentIndex() != row)
        sPosePortPM->setCurrentIndex(row);
}

void ServoWin::PushButton11_Action() { MakeSerialPortPopupMenu(); }

void ServoWin::ConnectBtn_Action()
{
    if (mConnected)
        DoDisconnect();
    else
        DoConnect();
}

void ServoWin::DoConnect()
{
    const qint32 baudRate = BaudPM->currentText().trimmed().toInt();
    if (MySerial->Open(Globals().SelectedSerialPort, baudRate)) {
        ConnectedTimer.start();
        return;
    }
    // A pending connect lost its port to this attempt: it cannot come up.
    if (!mConnected)
        ConnectedTimer.stop();
    mConnected = false;
    UserMessages::Current().ShowMessage(this, QStringLiteral("Open error..."));
}

void ServoWin::DoDisconnect() { ConnectedTimer.start(); }

void ServoWin::ConnectedTimer_Action()
{
    if (mConnected) {
        MySerial->Close();
        SetConnectCaptions(Localize::kConnect());
        mConnected = false;
        PagePanel1->setEnabled(false);
    } else {
        mConnected = true;
        SetConnectCaptions(Localize::kDisconnect());
        PagePanel1->setEnabled(true);
    }
}

void ServoWin::SetConnectCaptions(const QString &caption)
{
    ConnectBtn->setText(caption);
    if (Globals().PoseMotionWinOpen && sPoseConnectBtn)
        sPoseConnectBtn->setText(caption);
}

void ServoWin::LinkLost(const QString &portName)
{
    ConnectedTimer.stop();
    ReturnTimer.stop();
    mConnected = false;
    SetConnectCaptions(Localize::kConnect());
    PagePanel1->setEnabled(false);
    UserMessages::Current().ShowMessage(
        this, QStringLiteral("The serial port %1 is gone; the link is down.").arg(portName));
}

void ServoWin::DoSend(const QByteArray &packet)
{
    if (packet.isEmpty())
        return;
    MySerial->Write(MakeCheckSum(packet));
}

void ServoWin::MySerial_DataAvailable() { ReturnTimer.start(); }

void ServoWin::ReturnTimer_Action()
{
    const QByteArray received = MySerial->Peek();
    // Echoes before a reply can never become part of one; dropping them keeps
    // the buffer from growing through a long session.
    MySerial->Discard(ReplyFraming::DiscardablePrefix(received));
    if (const std::optional<QByteArray> packet = ReplyFraming::FindReturnPacket(received)) {
        const int flag = mRequest;
        App::Current().GetReturn(flag, *packet);
        emit ReplyDelivered(flag, *packet);
    }
}

void ServoWin::closeEvent(QCloseEvent *event)
{
    for (QTimer *timer : {&ConnectedTimer, &ReturnTimer, &IDChangeTimer, &TestTimer, &SetIDTimer,
                          &CheckServoTimer})
        timer->stop();
    MySerial->Close();
    if (ServoReturnWin *readBack = ServoReturnWin::OpenInstance())
        readBack->close();
    event->accept();
}
