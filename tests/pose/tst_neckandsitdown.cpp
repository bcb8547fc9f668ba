/*
 * Checks the arithmetic of the neck pair and the sitting pose without a window or a servo bus. A
 * position is angle * direction + 1500, and the -1 and 1 handed around are the directions of the
 * turn (slot 13) and the tilt (slot 14). The limit tables are filled once before the first test,
 * because the range lookups depend on them.
 */
#include "PoseTestTables.h"

#include "common/NeckLimits.h"
#include "pose/NeckCoupling.h"
#include "pose/SitdownPose.h"

#include <QtTest>

class TestNeckAndSitdown : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InitLimitTables(); }

    // Slot 13's slider range follows slot 14's angle through the limit rows.
    void turnSlotRange_data()
    {
        // The row is floor(tilt / 10) + 22 and never below 0: -5 floors to -1 and gives row 21,
        // -211 floors to -22 and gives row 0. A division that cuts toward zero would put -5 in row
        // 22.
        QTest::addColumn<int>("tiltAngle");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::newRow("row 0 from -211 down") << -211 << 920 << 1580;
        QTest::newRow("row 1") << -210 << 930 << 1590;
        QTest::newRow("row 12 at -100") << -100 << 1010 << 1670;
        QTest::newRow("row 21 at -5") << -5 << 1080 << 1760;
        QTest::newRow("row 22 at 0") << 0 << 1090 << 1770;
        QTest::newRow("row 22 up to 9") << 9 << 1090 << 1770;
        QTest::newRow("row 26") << 40 << 1140 << 1810;
        QTest::newRow("row 30 at 80") << 80 << 1220 << 1850;
    }
    void turnSlotRange()
    {
        QFETCH(int, tiltAngle);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        const SliderRange range = TurnSlotRange(tiltAngle + 1500, -1, 1);
        QCOMPARE(range.minimum, minimum);
        QCOMPARE(range.maximum, maximum);
    }

    // Every neck angle lies inside slot 13's range for the tilt it gives.
    void neckAngleNeverPushesTheTurnSlot()
    {
        for (int angle = kNeckMinAngle; angle <= kNeckMaxAngle; ++angle) {
            const NeckPositions positions = PositionsForNeckAngle(angle, -1, 1);
            QCOMPARE(positions.turn, positions.tilt);
            const SliderRange range = TurnSlotRange(positions.tilt, -1, 1);
            QVERIFY2(positions.turn >= range.minimum && positions.turn <= range.maximum,
                     qPrintable(QString::number(angle)));
            QVERIFY(IsNeckCoupled(positions.turn, positions.tilt, -1, 1));
        }
        // At 220 the tilt angle is -220, so the turn's range is 920 to 1580 and 1280 lies inside
        // it.
        QCOMPARE(PositionsForNeckAngle(220, -1, 1).turn, 1280);
        QCOMPARE(PositionsForNeckAngle(-80, -1, 1).tilt, 1580);
    }

    void upDownCouplesToTheTilt()
    {
        QVERIFY(!IsNeckCoupled(1500, 1400, -1, 1));
        // The tilt leads: 1400 is a tilt of -100, the neck angle is its negative, and the turn has
        // to come to 1400 as well.
        const int angle = CoupledNeckAngle(1400, 1);
        QCOMPARE(angle, 100);
        QCOMPARE(angle * -1 + 1500, 1400);
        QVERIFY(IsNeckCoupled(1400, 1400, -1, 1));
    }

    void arrowsStayInRange_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("result");
        // -30 - 100 would be -130, so the result is held at the lower end.
        QTest::newRow("shift down from -30") << -30 << 100 << false << -80;
        QTest::newRow("up past the top") << 215 << 10 << true << 220;
        QTest::newRow("plain up") << 100 << 10 << true << 110;
        QTest::newRow("alt down") << 0 << 1 << false << -1;
    }
    void arrowsStayInRange()
    {
        QFETCH(int, angle);
        QFETCH(int, step);
        QFETCH(bool, up);
        QFETCH(int, result);
        QCOMPARE(SteppedNeckAngle(angle, step, up), result);
    }

    void sitdownTargets()
    {
        const MirrorTables tables = DefaultPoseTables();
        const auto angles = SitdownAngles();
        // Both slots have direction -1, so the angles behind these positions are -650 and 1150.
        QCOMPARE(angles[2] * tables.direction[2] + 1500, 2150);
        QCOMPARE(angles[3] * tables.direction[3] + 1500, 350);
        // IDs 1 and 12 to 24 sit as they stand at home.
        for (int slot : {0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23})
            QCOMPARE(angles[slot], tables.home[slot]);
    }
};

QTEST_APPLESS_MAIN(TestNeckAndSitdown)
#include "tst_neckandsitdown.moc"
