/*
 * Checks the plain functions behind a servo tester: turning typed hex text into packet bytes,
 * choosing LEDs for an ID, stepping an ID round a ring, reading a test angle and planning a
 * rotation test. The larger tests are table-driven: Qt Test runs the slot ending in _data first,
 * then calls its partner once per row, where QFETCH takes the columns by name and type. The tests
 * share no state, so their order does not matter.
 */
#include "servo/FreePacketText.h"
#include "servo/HardwareTester.h"

#include <QtTest>

using namespace HardwareTester;

// The free-packet text and the rules of the on-screen hardware tester.
class TestTesterRules : public QObject
{
    Q_OBJECT
private slots:
    void freePacket_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("sid");
        QTest::addColumn<QByteArray>("bytes"); // empty: send nothing
        // The third byte gives way to the servo number, here 01 to 03, while the bytes after it go
        // out as typed: the last one stays DF.
        QTest::newRow("default text, servo 3") << "FA AF 01 00 1E 02 01 C2 01 DF" << 3
                                               << QByteArray::fromHex("FAAF03001E0201C201DF");
        QTest::newRow("untidy lower case") << "  fa af 01 00 24  01 01 01 00 " << 1
                                           << QByteArray::fromHex("FAAF010024010101" "00");
        QTest::newRow("ID 00 kept") << "FA AF 00 00 24 02 01 05 01 00" << 7
                                    << QByteArray::fromHex("FAAF00002402010501" "00");
        QTest::newRow("two fields") << "FA AF" << 1 << QByteArray::fromHex("FAAF");
        // Reading a field stops at the first character that is no hex digit: zz gives 00, but 3g
        // keeps its 3 and gives 03.
        QTest::newRow("not hexadecimal reads 00") << "FA AF 01 zz 3g" << 1
                                                  << QByteArray::fromHex("FAAF010003");
        QTest::newRow("field above FF") << "FA AF 01 100" << 1 << QByteArray();
        QTest::newRow("empty") << "   " << 1 << QByteArray();
        QTest::newRow("servo above 255") << "FA AF 01 00" << 300 << QByteArray();
        // A typed ID of 00 is kept, so the servo number is not needed and 300 does not matter;
        // with ID 01 the same number yields no packet.
        QTest::newRow("servo above 255, ID 00") << "FA AF 00 00" << 300
                                                << QByteArray::fromHex("FAAF0000");
    }
    void freePacket()
    {
        QFETCH(QString, text);
        QFETCH(int, sid);
        QFETCH(QByteArray, bytes);
        const std::optional<QByteArray> packet = FreePacketBytes(text, sid);
        // An empty expected array means no packet at all, so a returned packet of zero bytes would
        // fail here.
        QCOMPARE(packet.has_value(), !bytes.isEmpty());
        if (packet)
            QCOMPARE(packet->toHex(' '), bytes.toHex(' '));
    }

    void leds_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("tens");  // 0: no tens LED
        QTest::addColumn<int>("units"); // -1: none lit
        QTest::newRow("1") << 1 << 0 << 1;
        QTest::newRow("7") << 7 << 0 << 7;
        QTest::newRow("10") << 10 << 1 << 0;
        QTest::newRow("20") << 20 << 2 << 0;
        QTest::newRow("25") << 25 << 2 << 5;
        QTest::newRow("30") << 30 << 3 << 0;
        QTest::newRow("39") << 39 << 3 << 9;
        QTest::newRow("40 dark") << 40 << 0 << -1;
        QTest::newRow("255 dark") << 255 << 0 << -1;
        QTest::newRow("-1 dark") << -1 << 0 << -1;
    }
    void leds()
    {
        QFETCH(int, id);
        QFETCH(int, tens);
        QFETCH(int, units);
        const Leds leds = LedsForId(id);
        // The loop starts at 1 because a tens digit of 0 has no LED: ID 7 must leave tens 1 to 3
        // dark, while ID 10 must light units 0.
        for (int i = 1; i < 4; ++i)
            QCOMPARE(leds.tens[i], i == tens);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(leds.units[i], i == units);
    }

    // IDs 1 to 39 form a ring, so 39 steps up to 1 and 1 steps down to 39. An ID above the ring
    // simply counts on, 100 to 101.
    void upDownRing()
    {
        QCOMPARE(StepId(1, true), 2);
        QCOMPARE(StepId(39, true), 1);
        QCOMPARE(StepId(1, false), 39);
        QCOMPARE(StepId(10, false), 9);
        QCOMPARE(StepId(9, true), 10);
        QCOMPARE(StepId(100, true), 101);
        QCOMPARE(StepId(0, false), 39);
    }

    void testAngle()
    {
        QCOMPARE(ParseTestAngle(u"\u00B130").direction, QChar(0x00B1));
        QCOMPARE(ParseTestAngle(u"\u00B130").degrees, 30);
        QCOMPARE(ParseTestAngle(u"+150").degrees, 150);
        QCOMPARE(ParseTestAngle(u"-90").direction, QChar(u'-'));
        QCOMPARE(ParseTestAngle(u"").degrees, 0);
    }

    void rotationSteps_data()
    {
        QTest::addColumn<QChar>("direction");
        QTest::addColumn<QList<int>>("actions");
        QTest::addColumn<QList<int>>("delays");
        using A = TestAction;
        QTest::newRow("both ways") << QChar(0x00B1)
            << QList<int>{int(A::TorqueOn), int(A::TurnPlus), int(A::TurnMinus), int(A::Centre), int(A::TorqueOff)}
            << QList<int>{100, 500, 1000, 500, 100};
        // An unwanted direction keeps its place as Nothing with a delay of 1, so the step numbers
        // stay the same. TurnMinus waits 1000 after a plus turn, but 500 on its own.
        QTest::newRow("plus only") << QChar(u'+')
            << QList<int>{int(A::TorqueOn), int(A::TurnPlus), int(A::Nothing), int(A::Centre), int(A::TorqueOff)}
            << QList<int>{100, 500, 1, 500, 100};
        QTest::newRow("minus only") << QChar(u'-')
            << QList<int>{int(A::TorqueOn), int(A::Nothing), int(A::TurnMinus), int(A::Centre), int(A::TorqueOff)}
            << QList<int>{100, 1, 500, 500, 100};
    }
    void rotationSteps()
    {
        QFETCH(QChar, direction);
        QFETCH(QList<int>, actions);
        QFETCH(QList<int>, delays);
        // Steps count from 1 and the lists from 0. Each list needs an entry for every step,
        // because at() asserts on an index out of range.
        for (int step = 1; step <= kRotationTestSteps; ++step) {
            const TestStep s = RotationTestStep(step, direction);
            QCOMPARE(int(s.action), actions.at(step - 1));
            QCOMPARE(s.nextDelayMs, delays.at(step - 1));
        }
    }

    void settableIds()
    {
        QVERIFY(!IsSettableId(0));
        QVERIFY(IsSettableId(1));
        QVERIFY(IsSettableId(127));
        QVERIFY(!IsSettableId(128));
        QVERIFY(!IsSettableId(255));
    }
};

QTEST_APPLESS_MAIN(TestTesterRules)
#include "tst_testerrules.moc"
