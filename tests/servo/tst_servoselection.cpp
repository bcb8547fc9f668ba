/*
 * Pins down how the text of the servo ID field is read. A space, even a trailing one, makes the
 * text a list of IDs; without one it is a single number, raised to 1 if it is lower. NumberAtStart
 * reads a number without that floor. Each row goes through IsIdList first and then through the one
 * reader that fits its mode.
 */
#include "servo/ServoSelection.h"

#include <QtTest>

using namespace ServoSelection;

class TestServoSelection : public QObject
{
    Q_OBJECT
private slots:
    void idText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("sid");          // 0: ID-list mode
        QTest::addColumn<QList<quint8>>("ids"); // list mode only, element 0 unused
        QTest::newRow("7") << "7" << 7 << QList<quint8>{};
        QTest::newRow("empty") << "" << 1 << QList<quint8>{};
        QTest::newRow("letters") << "abc" << 1 << QList<quint8>{};
        QTest::newRow("0") << "0" << 1 << QList<quint8>{};
        QTest::newRow("-3") << "-3" << 1 << QList<quint8>{};
        QTest::newRow("300 kept") << "300" << 300 << QList<quint8>{};
        QTest::newRow("255") << "255" << 255 << QList<quint8>{};
        QTest::newRow("a TAB is no space") << "5\t7" << 5 << QList<quint8>{};
        QTest::newRow("5 7 9") << "5 7 9" << 0 << QList<quint8>{0, 5, 7, 9};
        QTest::newRow("trailing space") << "5 " << 0 << QList<quint8>{0, 5, 0};
        QTest::newRow("two spaces") << "5  7" << 0 << QList<quint8>{0, 5, 0, 7};
        // 300 is 12C hex, and its low byte 2C is 44. A single ID of 300 is kept whole instead, as
        // the row above shows.
        QTest::newRow("low 8 bits") << "3 300" << 0 << QList<quint8>{0, 3, 44};
        // -3 wraps to 256 - 3 = 253, and a field without a number gives 0: the floor of 1 holds
        // for single IDs only.
        QTest::newRow("negative field") << "-3 x" << 0 << QList<quint8>{0, 253, 0};
        QTest::newRow("&h0C") << "&h0C" << 12 << QList<quint8>{};
        QTest::newRow("&HFF") << "&HFF" << 255 << QList<quint8>{};
        QTest::newRow("hexadecimal list") << "&h2 &h1F 4" << 0 << QList<quint8>{0, 2, 31, 4};
    }
    void idText()
    {
        QFETCH(QString, text);
        QFETCH(int, sid);
        QFETCH(QList<quint8>, ids);
        QCOMPARE(IsIdList(text), sid == 0);
        if (sid == 0)
            QCOMPARE(IdList(text), ids);
        else
            QCOMPARE(SingleId(text), sid);
    }

    void rereadHasNoFloor()
    {
        QCOMPARE(NumberAtStart(u"0"), 0);
        QCOMPARE(NumberAtStart(u"24"), 24);
        // A number too large for int stops at the largest int and does not wrap round.
        QCOMPARE(NumberAtStart(u"99999999999"), std::numeric_limits<int>::max());
        QCOMPARE(NumberAtStart(u"&h18"), 24);
        QCOMPARE(NumberAtStart(u"&h0"), 0);
    }
};

QTEST_APPLESS_MAIN(TestServoSelection)
#include "tst_servoselection.moc"
