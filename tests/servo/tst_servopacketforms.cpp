/*
 * Pins down the exact bytes of servo packets and the torque states read back out of them. The form
 * rows build a packet, let MakeCheckSum complete it and compare it with fixed hex, while the
 * torque rows feed built and hand-written packets to TorqueWrites. The other tests cover size
 * limits, time units and baud codes.
 */
#include "common/Checksum.h"
#include "servo/ServoPacket.h"

#include <QtTest>

using namespace ServoPacket;

// Every packet form, built and completed as DoSend completes it, against the
// exact bytes a servo must receive.
class TestServoPacketForms : public QObject
{
    Q_OBJECT
private slots:
    void forms_data()
    {
        QTest::addColumn<QByteArray>("built");
        QTest::addColumn<QByteArray>("sent");
        auto row = [](const char *name, const QByteArray &built, const char *hex) {
            QTest::newRow(name) << built << QByteArray::fromHex(hex);
        };
        row("torque on", TorqueOn(1), "FAAF01002401010124");
        row("torque off", TorqueOff(1), "FAAF01002401010025");
        // Words go low byte first: 1000 is hex 03E8, sent as E8 03. The checksum is the XOR of
        // everything after FA AF: 01^00^1E^02^01^E8^03 = F7.
        row("goal +100.0", GoalPosition(1, 1000), "FAAF01001E0201E803F7");
        row("goal -100.0", GoalPosition(1, -1000), "FAAF01001E020118FCF8");
        row("goal -140.0", GoalPosition(1, -1400), "FAAF01001E020188FA6E");
        row("goal +140.0", GoalPosition(1, 1400), "FAAF01001E0201780561");
        row("goal 0", GoalPosition(1, 0), "FAAF01001E020100001C");
        row("write to ROM", WriteToRom(1), "FAAF0140FF0000BE");
        row("restart", Restart(1), "FAAF0120FF0000DE");
        row("initialise", Initialize(1), "FAAF0110FFFF0011");
        row("ROM request to all", ReturnRequest(kAllServos, kRequestRom0To29), "FAAFFF03000001FD");
        row("RAM 42-59 request", ReturnRequest(1, kRequestRam42To59), "FAAF010900000109");
        row("ID change, one servo on the bus", IdChange(kAllServos, 2), "FAAFFF0004010102F9");
        row("ID change of servo 1", IdChange(1, 2), "FAAF01000401010207");
        row("set-ID for 12", IdChange(kAllServos, 12), "FAAFFF000401010CF7");
        row("direction reverse", Direction(1, 1), "FAAF01000501010105");
        row("baud 115200", BaudRate(1, 7), "FAAF01000601010700");
        // In a long packet the length counts each servo's ID along with its data, so 02 is an ID
        // and one state byte; the 03 after it is the number of servos.
        row("torque long", TorqueLong({{1, true}, {2, true}, {3, true}}),
            "FAAF000024020301010201030124");
        row("goal long +10.0", GoalLong({{1, 100}, {2, 100}, {3, 100}}),
            "FAAF00001E03030164000264000364007A");
        row("move long", MoveLong({{2, 0, 50}, {3, 1000, 50}}),
            "FAAF00001E0502020000320003E8033200F3");
        row("empty list", TorqueLong({}), "FAAF000024020026");
    }
    void forms()
    {
        QFETCH(QByteArray, built);
        QFETCH(QByteArray, sent);
        // The checksum replaces the last byte, so a form built without a spare byte there would
        // lose data instead of growing.
        QCOMPARE(built.size(), sent.size());
        QCOMPARE(MakeCheckSum(built).toHex(' '), sent.toHex(' '));
    }

    void tooManyServosBuildNothing()
    {
        QList<TorqueEntry> servos(255, TorqueEntry{1, true});
        // The servo count is a single byte, so 255 entries are the most: 8 fixed bytes plus an ID
        // and a state for each. Repeated IDs still count.
        QCOMPARE(TorqueLong(servos).size(), 8 + 2 * 255);
        servos << TorqueEntry{2, false};
        QVERIFY(TorqueLong(servos).isEmpty());
        // A block must match the given length; one byte against 2 builds nothing.
        QVERIFY(Long(0x24, 2, {QByteArray("\x01")}).isEmpty());
    }

    void timeUnits_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<int>("units");
        QTest::newRow("500 ms") << qint64(500) << 50;
        QTest::newRow("floored") << qint64(509) << 50;
        QTest::newRow("negative") << qint64(-30) << 0;
        // A unit is 10 ms, so this would be 1,000,000 units and is held at 65535, the largest
        // word.
        QTest::newRow("beyond a word") << qint64(10'000'000) << 0xFFFF;
    }
    void timeUnits()
    {
        QFETCH(qint64, ms);
        QFETCH(int, units);
        QCOMPARE(int(GoalTimeUnits(ms)), units);
    }

    // What a packet leaves the servos' torque at, whichever window built it:
    // "id:state" pairs, "+" on, "-" off, "?" not known.
    void torqueWrites_data()
    {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<QString>("writes");
        auto row = [](const char *name, const QByteArray &packet, const char *writes) {
            QTest::newRow(name) << packet << QString::fromLatin1(writes);
        };
        row("torque on", TorqueOn(1), "1+");
        row("torque off to every servo", TorqueOff(kAllServos), "255-");
        row("torque long", TorqueLong({{2, true}, {5, false}}), "2+ 5-");
        row("torque long to no servo", TorqueLong({}), "");
        row("brake mode", WriteByte(3, kAddressTorque, 2), "3?");
        row("restart", Restart(3), "3?");
        row("initialise", Initialize(3), "3?");
        // Seven bytes from hex 1E reach address 24, so the last of them, 01, is the torque. The
        // checksum after it stays 00, as it plays no part here.
        row("goal and time up to the torque", QByteArray::fromHex("FAAF04001E07010000000000000100"), "4+");
        // Length 3 is the ID and two bytes, for addresses 23 and 24; the second byte gives the
        // state. fromHex skips the spaces.
        row("a long write of two bytes ending at the torque", QByteArray::fromHex("FAAF0000230302 07 0000 08 0001 00"),
            "7- 8+");
        row("goal", GoalPosition(1, 1000), "");
        row("move long", MoveLong({{2, 0, 50}}), "");
        row("write to ROM", WriteToRom(1), "");
        row("ID change", IdChange(1, 2), "");
        row("return request", ReturnRequest(1, kRequestRam42To59), "");
        row("a write that stops short of its length", QByteArray::fromHex("FAAF04001E07010000 00"), "");
        // Two blocks of two bytes are announced but only three bytes follow, so even servo 2's
        // whole block is not reported.
        row("a long packet shorter than its blocks", QByteArray::fromHex("FAAF00002402020201 00"), "");
        row("no header", QByteArray::fromHex("FAAE01002401010100"), "");
    }
    void torqueWrites()
    {
        QFETCH(QByteArray, packet);
        QFETCH(QString, writes);
        QStringList got;
        // An unknown state holds no value, so it must be ruled out before the state is read.
        for (const TorqueWrite &write : TorqueWrites(packet))
            got << QString::number(write.id) + (!write.on ? u'?' : *write.on ? u'+' : u'-');
        QCOMPARE(got.join(u' '), writes);
    }

    void baudCodes()
    {
        QCOMPARE(ServoBaudCode(9600), 0);
        QCOMPARE(ServoBaudCode(14400), 1);
        QCOMPARE(ServoBaudCode(28800), 3);
        QCOMPARE(ServoBaudCode(115200), 7);
        QCOMPARE(ServoBaudCode(230400), 9);
        // A rate that has no code gives -1, since 0 is already the code of 9600.
        QCOMPARE(ServoBaudCode(4800), -1);
    }
};

QTEST_APPLESS_MAIN(TestServoPacketForms)
#include "tst_servopacketforms.moc"
