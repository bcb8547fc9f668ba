// The servo tester as owner of the serial port: the port list, connecting
// and disconnecting, sending, capturing replies, and closing. What the link
// is doing goes into the shared link state, which every window shows.

#include "servo/ServoWin.h"

#include "app/App.h"
#include "common/Checksum.h"
#include "common/GlobalState.h"
#include "common/LinkState.h"
#include "common/Localize.h"
#include "common/seams/SerialPorts.h"
#include "common/seams/UserMessages.h"
#include "common/ui/TellWhenFree.h"
#include "servo/LinkControls.h"
#include "servo/ReplyFraming.h"
#include "servo/SerialLink.h"
#include "servo/ServoPacket.h"
#include "servo/ServoReturnWin.h"

#include <QCloseEvent>
#include <QComboBox>

namespace {

LinkState &Link() { return *Globals().Link; }

} // namespace

bool ServoWin::LinkIsUp(QWidget *asker)
{
    if (Link().IsConnected())
        return true;
    UserMessages::Current().ShowMessage(asker, Localize::kRobotNotConnected());
    return false;
}

void ServoWin::SendOnLink(const QByteArray &packet)
{
    // A link that is up has its tester open: the tester takes the link down
    // as it closes.
    if (Link().IsConnected())
        Instance()->DoSend(packet);
}

void ServoWin::MakeSerialPortPopupMenu()
{
    Link().SetPorts(SerialPorts::Current().PortNames());
}

void ServoWin::PortPM_Change()
{
    const int row = PortPM->currentIndex();
    if (row < 0)
        return;
    // While the port is open the menus keep showing it.
    if (!Link().ChoosePort(PortPM->itemData(row).toString()))
        mLinkControls->ShowChosenPort();
}

qint32 ServoWin::ChosenBaudRate() const
{
    return BaudPM->currentText().trimmed().toInt();
}

void ServoWin::PushButton11_Action() { MakeSerialPortPopupMenu(); }

void ServoWin::ConnectBtn_Action()
{
    if (Link().IsConnected())
        DoDisconnect();
    else
        DoConnect();
}

void ServoWin::DoConnect()
{
    const QString port = Link().ChosenPort();
    if (MySerial->Open(port, Link().BaudRate())) {
        Link().PortOpened(port);
        ConnectedTimer.start();
        return;
    }
    // The failed open closed the port a pending connect had opened, so that
    // connect has nothing left to complete.
    ConnectedTimer.stop();
    PortClosed();
    UserMessages::Current().ShowMessage(this, QStringLiteral("Open error..."));
}

void ServoWin::DoDisconnect() { ConnectedTimer.start(); }

void ServoWin::ConnectedTimer_Action()
{
    if (Link().IsConnected()) {
        MySerial->Close();
        PortClosed();
    } else if (MySerial->IsOpen()) {
        Link().LinkUp();
    }
}

void ServoWin::PortClosed()
{
    Link().PortClosed();
}

void ServoWin::LinkLost(const QString &portName)
{
    ConnectedTimer.stop();
    ReturnTimer.stop();
    PortClosed();
    // The port tells of the loss from inside its own signal, where a box's
    // event loop would deliver the port's later signals, and a close of
    // this window would delete the port, while it is still emitting: told
    // once the signal has returned. Noticed at whatever moment, perhaps in
    // the middle of a drag: told once nothing is held.
    const QString text = QStringLiteral("The serial port %1 is gone; the link is down.").arg(portName);
    QMetaObject::invokeMethod(this, [this, text] { TellWhenFree(this, text); }, Qt::QueuedConnection);
}

void ServoWin::DoSend(const QByteArray &packet)
{
    if (packet.isEmpty())
        return;
    MySerial->Write(MakeCheckSum(packet));
    // Whichever window sent it: the torque label shows what the servos were
    // last sent. A write that lost the link records nothing.
    Link().TorqueWritten(ServoPacket::TorqueWrites(packet));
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
    // The link goes with the port; the other windows show it down at once.
    PortClosed();
    if (ServoReturnWin *readBack = ServoReturnWin::OpenInstance())
        readBack->close();
    event->accept();
}
