/*
 * Checks the checksum of servo packets, the joining of two bytes into a signed value, and the
 * texts shown for reply values. A packet's last byte is its checksum: MakeCheckSum fills it in and
 * CheckSumOK compares it, and the tests run the first one's results through the second. The text
 * tests compare UTF-8 bytes.
 */
#include "common/Checksum.h"
#include "common/ReplyValueTexts.h"

#include <QtTest>

class TestServoPacket : public QObject
{
    Q_OBJECT
private slots:
    void makeCheckSum_data()
    {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<QByteArray>("completed");
        // The checksum is the XOR of the bytes after the first two and before the last: 03 ^ 04 =
        // 07, and 07 ^ 05 = 02. The old last byte does not count, so FF and 00 as placeholders
        // give the same result.
        QTest::newRow("placeholder FF") << QByteArray::fromHex("0102030405FF") << QByteArray::fromHex("010203040502");
        QTest::newRow("placeholder 00") << QByteArray::fromHex("010203040500") << QByteArray::fromHex("010203040502");
        QTest::newRow("header not summed") << QByteArray::fromHex("FAAF0100") << QByteArray::fromHex("FAAF0101");
        // Nothing lies between the two header bytes and the checksum here, so the XOR is 0 and
        // replaces 77.
        QTest::newRow("three bytes") << QByteArray::fromHex("FAAF77") << QByteArray::fromHex("FAAF00");
        // A packet shorter than three bytes has no checksum place yet, so one zero byte is
        // appended; an empty one grows to a single byte, not to three.
        QTest::newRow("two bytes grow") << QByteArray::fromHex("FAAF") << QByteArray::fromHex("FAAF00");
        QTest::newRow("empty grows") << QByteArray() << QByteArray::fromHex("00");
    }
    void makeCheckSum()
    {
        QFETCH(QByteArray, packet);
        QFETCH(QByteArray, completed);
        const QByteArray result = MakeCheckSum(packet);
        QCOMPARE(result, completed);
        // Even the shortest results, down to the lone 00 made from an empty packet, must pass the
        // check.
        QVERIFY(CheckSumOK(result));
    }

    void checkSumOK_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        QTest::newRow("good") << QByteArray::fromHex("010203040502") << true;
        QTest::newRow("last 03") << QByteArray::fromHex("010203040503") << false;
        QTest::newRow("last 00") << QByteArray::fromHex("010203040500") << false;
        // An empty reply has no checksum byte to compare, so it is refused rather than read out of
        // bounds.
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("three bytes, 00") << QByteArray::fromHex("FDDF00") << true;
        QTest::newRow("three bytes, 01") << QByteArray::fromHex("FDDF01") << false;
    }
    void checkSumOK()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        QCOMPARE(CheckSumOK(reply), ok);
    }

    void makeShortValue_data()
    {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("value");
        // The low byte comes first: 0x03 * 256 + 0x84 = 768 + 132 = 900.
        QTest::newRow("900") << 0x84 << 0x03 << 900;
        // The top bit of the high byte is the sign, so 0x8000 is the smallest 16-bit value and not
        // 32768.
        QTest::newRow("-32768") << 0x00 << 0x80 << -32768;
        QTest::newRow("-1") << 0xFF << 0xFF << -1;
        QTest::newRow("32767") << 0xFF << 0x7F << 32767;
    }
    void makeShortValue()
    {
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, value);
        QCOMPARE(int(MakeShortValue(quint8(low), quint8(high))), value);
    }

    void replyTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("utf8");
        // The delay is 100 + 50 * n microseconds, so 255 gives 12850. Spelling out C2 B5 pins the
        // micro sign U+00B5, which looks the same as the Greek letter mu but has other bytes.
        QTest::newRow("delay 0 with micro sign") << GetReturnDelayString(0) << QByteArray("100\xC2\xB5s");
        QTest::newRow("delay 1") << GetReturnDelayString(1) << QByteArray("150\xC2\xB5s");
        QTest::newRow("delay 255") << GetReturnDelayString(255) << QByteArray("12850\xC2\xB5s");
        QTest::newRow("baud 0") << GetBaudRateString(0) << QByteArray("9600bps");
        QTest::newRow("baud 7") << GetBaudRateString(7) << QByteArray("115200bps");
        QTest::newRow("baud 9") << GetBaudRateString(9) << QByteArray("230400bps");
        // Indexes past the last rate and below 0 both give an empty text, so the lookup has to
        // test both ends.
        QTest::newRow("baud 10") << GetBaudRateString(10) << QByteArray();
        QTest::newRow("baud -1") << GetBaudRateString(-1) << QByteArray();
        QTest::newRow("torque 0") << GetTorqueModeString(0) << QByteArray("OFF");
        QTest::newRow("torque 2") << GetTorqueModeString(2) << QByteArray("Break");
        QTest::newRow("torque 3") << GetTorqueModeString(3) << QByteArray();
        QTest::newRow("forward") << GetReverseString(0) << QByteArray("Forward");
        QTest::newRow("reverse 1") << GetReverseString(1) << QByteArray("Reverse");
        QTest::newRow("reverse 2") << GetReverseString(2) << QByteArray("Reverse");
    }
    void replyTexts()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, utf8);
        QCOMPARE(text.toUtf8(), utf8);
    }
};

QTEST_APPLESS_MAIN(TestServoPacket)
#include "tst_servopacket.moc"
