#include "SeamDoubles.h"
#include "SimulatedServoBus.h"
#include "TesterOnBus.h"

#include "common/GlobalState.h"
#include "common/LinkState.h"
#include "common/seams/SerialPorts.h"
#include "servo/LinkControls.h"
#include "servo/SerialLink.h"
#include "servo/ServoPacket.h"
#include "servo/ServoReturnWin.h"
#include "servo/ServoWin.h"

#include <QComboBox>
#include <QPushButton>
#include <QSerialPort>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

using namespace TesterOnBus;

namespace {

// The system's ports as they are, except that opening fails while mRefuse is
// set (a port taken by another program, an adapter pulled between presses).
// Like every opening, a refused one closes an open port first.
class RefusingSerialPorts final : public SerialPorts
{
public:
    RefusingSerialPorts() : mReal(SerialPorts::Current()) { SerialPorts::Install(this); }
    ~RefusingSerialPorts() override { SerialPorts::Install(nullptr); }
    QStringList PortNames() override { return mReal.PortNames(); }
    bool Open(QSerialPort &port, const QString &name, qint32 baudRate) override
    {
        if (!mRefuse)
            return mReal.Open(port, name, baudRate);
        if (port.isOpen())
            port.close();
        return false;
    }

    bool mRefuse = false;

private:
    SerialPorts &mReal;
};

} // namespace

// The servo tester's link against the simulated servo bus over a real
// pseudo-terminal: port list, connect and disconnect, framed sending, reply
// capture, and a device that goes away.
class TestSerialLink : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetGlobals();
        mBus = std::make_unique<SimulatedServoBus>(QMap<quint8, qint16>{{1, 0}, {3, 900}});
        qputenv("KESTROVA_SERIAL_PORTS", mBus->slavePath().toLocal8Bit() + ":/dev/kestrova-none");
        mMessages = std::make_unique<RecordingUserMessages>();
    }
    void cleanup()
    {
        CloseTesterWindows();
        mMessages.reset();
        mBus.reset();
    }

    void portListHoldsTheEnvironmentsPaths()
    {
        ServoWin *win = ServoWin::Instance();
        const int row = win->PortPM->findData(mBus->slavePath());
        QVERIFY(row >= 0);
        QCOMPARE(win->PortPM->itemText(row), mBus->slavePath());
        QVERIFY(win->PortPM->findData(QStringLiteral("/dev/kestrova-none")) > row);
        QCOMPARE(win->PortPM->currentIndex(), 0);
        QCOMPARE(Globals().Link->ChosenPort(), win->PortPM->itemData(0).toString());

        win->PortPM->setCurrentIndex(row);
        QCOMPARE(Globals().Link->ChosenPort(), mBus->slavePath());
        win->PushButton11_Action(); // Scan brings the first port back
        QCOMPARE(win->PortPM->currentIndex(), 0);
        QCOMPARE(Globals().Link->ChosenPort(), win->PortPM->itemData(0).toString());
    }

    void connectThenDisconnectEachAfterTheirWait()
    {
        ServoWin *win = OpenTester();
        QCOMPARE(win->ConnectBtn->text(), QStringLiteral("Connect"));
        QVERIFY(!win->PagePanel1->isEnabled());

        win->ConnectBtn->click();
        QVERIFY(win->MySerial->IsOpen());
        QVERIFY(!Globals().Link->IsConnected());
        QVERIFY(win->ConnectedTimer.isActive());
        QCOMPARE(win->ConnectedTimer.interval(), 1500);
        QTRY_VERIFY_WITH_TIMEOUT(Globals().Link->IsConnected(), kPatienceMs);
        QCOMPARE(win->ConnectBtn->text(), QStringLiteral("Disconnect"));
        QVERIFY(win->PagePanel1->isEnabled());

        win->ConnectBtn->click();
        QVERIFY(Globals().Link->IsConnected());
        QVERIFY(win->MySerial->IsOpen());
        win->DoSend(ServoPacket::TorqueOn(1)); // still goes out while disconnecting
        QVERIFY(mBus->waitForPackets(1));
        QTRY_VERIFY_WITH_TIMEOUT(!Globals().Link->IsConnected(), kPatienceMs);
        QVERIFY(!win->MySerial->IsOpen());
        QCOMPARE(win->ConnectBtn->text(), QStringLiteral("Connect"));
        QVERIFY(!win->PagePanel1->isEnabled());
        QVERIFY(mMessages->mMessages.isEmpty());
    }

    void aPortThatDoesNotOpenShowsOpenError()
    {
        ServoWin *win = ServoWin::Instance();
        Globals().Link->ChoosePort(QStringLiteral("/dev/kestrova-none"));
        win->ConnectBtn_Action();
        QCOMPARE(mMessages->mMessages, QStringList{QStringLiteral("Open error...")});
        QVERIFY(!Globals().Link->IsConnected());
        QVERIFY(!win->ConnectedTimer.isActive());

        Globals().Link->ChoosePort(QString()); // no port chosen
        win->DoConnect();
        QCOMPARE(mMessages->mMessages.size(), 2);
        QVERIFY(!win->MySerial->IsOpen());
    }

    void connectAgainWhilePendingReopensQuietly()
    {
        ServoWin *win = OpenTester();
        win->DoConnect();
        win->BaudPM->setCurrentIndex(0);
        win->DoConnect();
        QVERIFY(mMessages->mMessages.isEmpty());
        QVERIFY(win->MySerial->IsOpen());
        QVERIFY(win->ConnectedTimer.isActive());
        win->ConnectedTimer_Action();
        QVERIFY(Globals().Link->IsConnected());
    }

    // The second open closes the port the first one opened before it fails,
    // so the pending connect has nothing left to complete: the link stays
    // down and says so once.
    void aSecondConnectThatFailsWhilePendingLeavesTheLinkDown()
    {
        RefusingSerialPorts ports;
        ServoWin *win = OpenTester();
        win->ConnectBtn->click();
        QVERIFY(win->MySerial->IsOpen());
        QVERIFY(win->ConnectedTimer.isActive());
        QCOMPARE(win->ConnectBtn->text(), QStringLiteral("Connect"));
        ports.mRefuse = true;
        win->ConnectBtn->click();
        QCOMPARE(mMessages->mMessages, QStringList{QStringLiteral("Open error...")});
        QVERIFY(!win->MySerial->IsOpen());
        QVERIFY(!win->ConnectedTimer.isActive());
        QVERIFY(!Globals().Link->IsConnected());
        QCOMPARE(win->ConnectBtn->text(), QStringLiteral("Connect"));
        QVERIFY(!win->PagePanel1->isEnabled());
        QVERIFY(win->PortPM->isEnabled());

        ports.mRefuse = false; // the next press connects as usual
        win->ConnectBtn->click();
        QVERIFY(win->ConnectedTimer.isActive());
        win->ConnectedTimer.stop();
        win->ConnectedTimer_Action();
        QVERIFY(Globals().Link->IsConnected());
        QCOMPARE(mMessages->mMessages.size(), 1);
    }

    void sendCompletesTheChecksum_data()
    {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<QByteArray>("arrives");
        QTest::newRow("placeholder replaced") << Hex("FAAF01001E0201C20177") << Hex("FAAF01001E0201C201DF");
        QTest::newRow("two bytes grow") << Hex("FAAF") << Hex("FAAF00");
        QTest::newRow("three bytes") << Hex("FAAF55") << Hex("FAAF00");
    }
    void sendCompletesTheChecksum()
    {
        QFETCH(QByteArray, packet);
        QFETCH(QByteArray, arrives);
        ServoWin *win = ConnectedTester();
        win->DoSend(packet);
        QVERIFY(mBus->waitForPackets(1));
        QCOMPARE(mBus->packets().at(0).bytes.toHex(' '), arrives.toHex(' '));
    }

    void closedPortSendsNothing()
    {
        ServoWin *win = OpenTester();
        win->DoSend(ServoPacket::TorqueOn(1));
        win->DoSend(QByteArray()); // an empty packet never goes out
        QVERIFY(!mBus->waitForPackets(1, kQuietWatchMs));
    }

    void returnRequestGetsOneDelivery()
    {
        ServoWin *win = ConnectedTester();
        QSignalSpy delivered(win, &ServoWin::ReplyDelivered);
        win->ServoIdCB->setEditText(QStringLiteral("3"));
        win->RequestPM->setCurrentIndex(3);
        win->DoReturnRequest();
        QCOMPARE(win->mRequest, 9);
        QVERIFY(mBus->waitForPackets(1));
        QCOMPARE(mBus->packets().at(0).bytes, Hex("FAAF03090000010B"));
        QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, kPatienceMs);
        QCOMPARE(delivered.at(0).at(0).toInt(), 9);
        const QByteArray reply = delivered.at(0).at(1).toByteArray();
        QCOMPARE(reply.size(), 26);
        QCOMPARE(reply.left(7), Hex("FDDF03002A1201"));
        QCOMPARE(reply.mid(7, 2), Hex("8403")); // present position 90.0 degrees
        QTest::qWait(kQuietWatchMs);
        QCOMPARE(delivered.size(), 1);
        QVERIFY(ServoReturnWin::IsOpen()); // the reply reached the read-back window
    }

    void aReplySplitByAPauseIsDeliveredOnce()
    {
        ServoWin *win = ConnectedTester();
        QSignalSpy delivered(win, &ServoWin::ReplyDelivered);
        mBus->splitReplies(10, 30);
        win->RequestPM->setCurrentIndex(0);
        win->DoReturnRequest();
        QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, kPatienceMs);
        QCOMPARE(delivered.at(0).at(0).toInt(), 3);
        QCOMPARE(delivered.at(0).at(1).toByteArray().size(), 38);
        QTest::qWait(kQuietWatchMs);
        QCOMPARE(delivered.size(), 1);
    }

    void aWrongChecksumIsIgnored()
    {
        ServoWin *win = ConnectedTester();
        QSignalSpy delivered(win, &ServoWin::ReplyDelivered);
        mBus->inject(Hex("FDDF03002A120184030000000000000000000000000000000000BE"));
        QTest::qWait(kQuietWatchMs);
        QCOMPARE(delivered.size(), 0);
    }

    void laterEchoesSpoilThenRestoreTheOldReply()
    {
        ServoWin *win = ConnectedTester();
        QSignalSpy delivered(win, &ServoWin::ReplyDelivered);
        win->RequestPM->setCurrentIndex(3);
        win->DoReturnRequest();
        QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, kPatienceMs);
        const QByteArray move = ServoPacket::MoveLong({{1, 900, 50}});
        win->DoSend(move);
        QVERIFY(mBus->waitForPackets(2));
        QTest::qWait(kQuietWatchMs);
        QCOMPARE(delivered.size(), 1);
        win->DoSend(move);
        QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 2, kPatienceMs);
        QCOMPARE(delivered.at(1).at(1).toByteArray().left(26), delivered.at(0).at(1).toByteArray());
    }

    void aReplyBeforeAnyRequestGoesOnWithFlagZero()
    {
        ServoWin *win = ConnectedTester();
        QSignalSpy delivered(win, &ServoWin::ReplyDelivered);
        mBus->inject(Hex("FDDF03002A120184030000000000000000000000000000000000BD"));
        QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, kPatienceMs);
        QCOMPARE(delivered.at(0).at(0).toInt(), 0);
    }

    void echoesDoNotPileUp()
    {
        ServoWin *win = ConnectedTester();
        for (int i = 0; i < 40; ++i)
            win->DoSend(ServoPacket::MoveLong({{1, qint16(i), 10}}));
        QVERIFY(mBus->waitForPackets(40));
        // Once the line is quiet, the echoes that can never be part of a reply are gone.
        QTRY_VERIFY_WITH_TIMEOUT(win->MySerial->Peek().isEmpty(), kPatienceMs);
    }

    void aDeviceThatGoesAwayTakesTheLinkDownOnce()
    {
        ServoWin *win = ConnectedTester();
        mBus->unplug();
        QTRY_VERIFY_WITH_TIMEOUT(!Globals().Link->IsConnected(), kPatienceMs);
        QVERIFY(!win->MySerial->IsOpen());
        QCOMPARE(win->ConnectBtn->text(), QStringLiteral("Connect"));
        QVERIFY(!win->PagePanel1->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(mMessages->mMessages.size(), 1, kPatienceMs);
        QVERIFY(mMessages->mMessages.at(0).contains(mBus->slavePath()));
        win->DoSend(ServoPacket::TorqueOn(1)); // nothing, and nothing breaks
        QTest::qWait(kQuietWatchMs);
        QCOMPARE(mMessages->mMessages.size(), 1);
    }

    // The port tells of the loss from inside its own signal. A box opened
    // there would run its event loop under the port's signal, which would
    // deliver the port's later signals (or a close of the tester, which
    // deletes the port) while the port still emits: the message opens once
    // the signal has returned to every receiver.
    void theLossIsToldAfterThePortsSignalReturns_data()
    {
        QTest::addColumn<bool>("bySend");
        QTest::newRow("found by the port's read") << false;
        QTest::newRow("found by a send") << true;
    }
    void theLossIsToldAfterThePortsSignalReturns()
    {
        QFETCH(bool, bySend);
        ServoWin *win = ConnectedTester();
        auto *port = win->MySerial->findChild<QSerialPort *>();
        QVERIFY(port);
        // Connected after the link's own receiver, so called after it.
        bool lossDelivered = false;
        connect(port, &QSerialPort::errorOccurred, this, [&lossDelivered](QSerialPort::SerialPortError error) {
            lossDelivered |= error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
        });
        QList<bool> toldAfterTheSignal;
        mMessages->mBoxOpenMs = 20;
        mMessages->mOnMessage = [&](const QString &) { toldAfterTheSignal << lossDelivered; };
        mBus->unplug();
        if (bySend) {
            win->DoSend(ServoPacket::TorqueOn(1));
            QVERIFY(!Globals().Link->IsConnected());
        }
        QTRY_COMPARE_WITH_TIMEOUT(toldAfterTheSignal.size(), 1, kPatienceMs);
        QCOMPARE(toldAfterTheSignal, QList<bool>{true});
        QVERIFY(!Globals().Link->IsConnected());
        QTest::qWait(kQuietWatchMs);
        QCOMPARE(mMessages->mMessages.size(), 1);
    }

    // Another window's port menu and Connect button, bound to the link,
    // follow the tester's every step; a choice made there is refused while
    // the port is open.
    void anotherWindowsLinkControlsFollow()
    {
        QComboBox ports;
        QPushButton connectButton;
        ServoWin *win = ServoWin::Instance();
        LinkControls controls(&ports, &connectButton);
        QCOMPARE(ports.count(), win->PortPM->count());
        QCOMPARE(ports.currentIndex(), 0);
        QCOMPARE(connectButton.text(), QStringLiteral("Connect"));
        const int row = win->PortPM->findData(mBus->slavePath());
        win->PortPM->setCurrentIndex(row);
        QCOMPARE(ports.currentIndex(), row);
        win->DoConnect();
        QVERIFY(!ports.isEnabled());
        QCOMPARE(connectButton.text(), QStringLiteral("Connect"));
        win->ConnectedTimer_Action();
        QCOMPARE(connectButton.text(), QStringLiteral("Disconnect"));
        win->PortPM->setCurrentIndex(0); // refused: the open port stays shown
        QCOMPARE(win->PortPM->currentIndex(), row);
        QCOMPARE(Globals().Link->ChosenPort(), mBus->slavePath());
        win->PushButton11_Action(); // Scan keeps the open port chosen
        QCOMPARE(ports.currentIndex(), row);
        QCOMPARE(win->PortPM->currentIndex(), row);
        win->DoDisconnect();
        win->ConnectedTimer_Action();
        QCOMPARE(connectButton.text(), QStringLiteral("Connect"));
        QVERIFY(ports.isEnabled());
        win->PushButton11_Action(); // down: Scan chooses the first port again
        QCOMPARE(ports.currentIndex(), 0);
    }

    // A window may make its Connect button before its port menu, so the
    // button can go first: the menu goes on following the link, and nothing
    // reaches for the button that is gone.
    void linkControlsDoNotNeedTheMenuMadeFirst()
    {
        ServoWin *win = ServoWin::Instance();
        QWidget window;
        auto *connectButton = new QPushButton(&window);
        auto *ports = new QComboBox(&window);
        new LinkControls(ports, connectButton);
        delete connectButton;
        win->PortPM->setCurrentIndex(win->PortPM->findData(mBus->slavePath()));
        win->DoConnect();
        win->ConnectedTimer_Action();
        QVERIFY(Globals().Link->IsConnected());
        QVERIFY(!ports->isEnabled());
        QCOMPARE(ports->currentText(), mBus->slavePath());
    }

    void closingTheTesterClosesThePort()
    {
        ServoWin *win = ConnectedTester();
        SerialLink *link = win->MySerial;
        QSignalSpy gone(link, &QObject::destroyed);
        win->close();
        QVERIFY(!ServoWin::IsOpen());
        QVERIFY(gone.size() == 1 || !link->IsOpen());
    }

private:
    // A tester with the simulated bus chosen as its port.
    ServoWin *OpenTester() { return OnBus(*mBus); }
    ServoWin *ConnectedTester() { return ConnectedOnBus(*mBus); }

    std::unique_ptr<SimulatedServoBus> mBus;
    std::unique_ptr<RecordingUserMessages> mMessages;
};

QTEST_MAIN(TestSerialLink)
#include "tst_seriallink.moc"
