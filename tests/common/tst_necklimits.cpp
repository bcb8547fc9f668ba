/*
 * Checks the lower and upper limits that GetLimitMin and GetLimitMax give for an angle. The limit
 * tables live in the shared globals and are filled once before the first test, which is enough
 * because the tests only read them.
 */
#include "common/GlobalState.h"
#include "common/NeckLimits.h"

#include <QtTest>

#include <limits>

class TestNeckLimits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InitLimitTables(); }

    // Negative angles round toward minus infinity, and the ends clamp.
    void bounds_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        // The expected entry is floor(angle / 10) + 22, held within 0 to 30. For -11 that is -2 +
        // 22 = 20, where a division that truncates toward zero would land on 21.
        QTest::newRow("0") << 0 << -270 << 410;
        QTest::newRow("9 stays in entry 22") << 9 << -270 << 410;
        QTest::newRow("10 is entry 23") << 10 << -280 << 400;
        QTest::newRow("-5 is entry 21") << -5 << -260 << 420;
        QTest::newRow("-10 is entry 21") << -10 << -260 << 420;
        QTest::newRow("-11 is entry 20") << -11 << -250 << 430;
        QTest::newRow("-210 is entry 1") << -210 << -90 << 570;
        QTest::newRow("-211 is entry 0") << -211 << -80 << 580;
        QTest::newRow("-3000 clamps to entry 0") << -3000 << -80 << 580;
        QTest::newRow("80 is entry 30") << 80 << -350 << 280;
        QTest::newRow("3000 clamps to entry 30") << 3000 << -350 << 280;
        // The extremes of int must reach the end entries as well, so no step before the clamp may
        // overflow.
        QTest::newRow("int max") << std::numeric_limits<int>::max() << -350 << 280;
        QTest::newRow("int min") << std::numeric_limits<int>::min() << -80 << 580;
    }
    void bounds()
    {
        QFETCH(int, angle);
        QFETCH(int, min);
        QFETCH(int, max);
        QCOMPARE(GetLimitMin(angle), min);
        QCOMPARE(GetLimitMax(angle), max);
    }

    // Where the runs of the tables meet, entries repeat.
    void runsMeet()
    {
        // These read the tables directly, so a fill that slips by one entry shows here apart from
        // the angle arithmetic.
        QCOMPARE(Globals().LimitMinTable[11], -17);
        QCOMPARE(Globals().LimitMinTable[12], -17);
        QCOMPARE(Globals().LimitMaxTable[16], 46);
        QCOMPARE(Globals().LimitMaxTable[17], 46);
    }
};

QTEST_APPLESS_MAIN(TestNeckLimits)
#include "tst_necklimits.moc"
