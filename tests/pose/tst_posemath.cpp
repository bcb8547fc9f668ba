/*
 * Pins down the pose editor's calculations without any window: slider ranges, the way from angle
 * to position and back, arrow steps, move times, and which IDs and angles count. The slot-based
 * functions read the direction and limits of a slot from the global tables, so InitGlobals() has
 * to run before the first test. Ranges are in slider positions with 1500 as angle 0; an angle is
 * always turned into a position first and then held in its range. Slots count from 0, IDs from 1.
 */
#include "common/GlobalState.h"
#include "common/InitGlobals.h"
#include "pose/PoseMath.h"

#include <QtTest>

#include <limits>

using namespace PoseMath;

class TestPoseMath : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InitGlobals(); }

    // The slider ranges every slot opens with, from its limits and direction.
    void openingRanges_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        // The index is ID - 1. Slot 13 has no fixed limits, and its entry is the range that
        // belongs to a neck tilt of 0; slots 0, 21, 22 and 23 have none either and open with the
        // full 0 to 3000.
        const int table[24][2] = {{0, 3000},    {460, 1630},  {530, 2470},  {350, 1820},  {1080, 2350},
                                  {1350, 2350}, {1370, 2540}, {530, 2470},  {350, 1820},  {1080, 2350},
                                  {650, 1650},  {550, 2450},  {650, 2350},  {1090, 1770}, {1280, 1580},
                                  {450, 2550},  {860, 2340},  {1450, 2400}, {450, 2550},  {660, 2140},
                                  {600, 1550},  {0, 3000},    {0, 3000},    {0, 3000}};
        for (int slot = 0; slot < 24; ++slot)
            QTest::addRow("ID %d", slot + 1) << slot << table[slot][0] << table[slot][1];
    }
    void openingRanges()
    {
        QFETCH(int, slot);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        const SliderRange range = OpeningRange(slot);
        QCOMPARE(range.minimum, minimum);
        QCOMPARE(range.maximum, maximum);
    }

    // Left/right partners have mirrored limits, so a mirrored angle fits.
    void partnersMirrored()
    {
        // For example ID 4 may go from -320 to 1150 and ID 9 from -1150 to 320. Changing the
        // limits of one partner without the other breaks this, and a mirrored pose would then be
        // held back on one side.
        const int pairs[][2] = {{1, 6}, {2, 7}, {3, 8}, {4, 9}, {5, 10}, {15, 18}, {16, 19}, {17, 20}};
        for (const auto &pair : pairs) {
            const AngleLimits a = *FixedAngleLimits(pair[0]);
            const AngleLimits b = *FixedAngleLimits(pair[1]);
            QCOMPARE(a.lower, -b.upper);
            QCOMPARE(a.upper, -b.lower);
        }
        // The result is a null pointer for these slots, so a caller has to test it before reading
        // the limits.
        for (int slot : {0, 13, 21, 22, 23})
            QVERIFY(!FixedAngleLimits(slot));
    }

    // The neck turn follows the tilt (ID 15, direction +1), whole degrees
    // floored for negative angles.
    void neckTurnRange_data()
    {
        QTest::addColumn<int>("tiltPosition");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::newRow("0") << 1500 << 1090 << 1770;
        QTest::newRow("80") << 1580 << 1220 << 1850;
        // -5 / 10 has to become -1 and not 0, or the range would be the 1090 to 1770 of a tilt of
        // 0.
        QTest::newRow("-5 floors to -1 degree") << 1495 << 1080 << 1760;
        QTest::newRow("-220") << 1280 << 920 << 1580;
    }
    void neckTurnRange()
    {
        QFETCH(int, tiltPosition);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        const SliderRange range = NeckTurnRange(tiltPosition);
        QCOMPARE(range.minimum, minimum);
        QCOMPARE(range.maximum, maximum);
    }

    void positionAndAngle_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<qint64>("angle");
        QTest::addColumn<int>("position");
        QTest::newRow("ID 17 home 600") << 16 << qint64(600) << 2100;
        QTest::newRow("ID 2 home 20") << 1 << qint64(20) << 1480;
        QTest::newRow("ID 20 home -600") << 19 << qint64(-600) << 900;
        QTest::newRow("ID 2 2000 held at minimum") << 1 << qint64(2000) << 460;
        QTest::newRow("ID 1 -1500") << 0 << qint64(-1500) << 0;
        // The extreme angles must not overflow on the way: 1500 plus the largest int does not fit
        // an int, and the smallest 64-bit value has no positive counterpart to which a -1 slot
        // could turn it. They have to end at the limit on the correct side.
        QTest::newRow("ID 1 int max") << 0 << qint64(std::numeric_limits<int>::max()) << 3000;
        QTest::newRow("ID 3 int min, direction -1") << 2 << qint64(std::numeric_limits<int>::min()) << 2470;
        QTest::newRow("ID 3 int64 min") << 2 << std::numeric_limits<qint64>::min() << 2470;
        QTest::newRow("ID 4 int64 max") << 3 << std::numeric_limits<qint64>::max() << 350;
    }
    void positionAndAngle()
    {
        QFETCH(int, slot);
        QFETCH(qint64, angle);
        QFETCH(int, position);
        QCOMPARE(PositionOfAngle(slot, angle, OpeningRange(slot)), position);
        // The way back gives the same angle only if the position was not held at a limit. ID 2 at
        // 20 returns from 1480 to 20, while 2000 ends at 460 and cannot return. Rows whose
        // position is the range's minimum are left out, even the exact -1500 of ID 1.
        if (angle >= -1500 && angle <= 1500 && position != OpeningRange(slot).minimum)
            QCOMPARE(AngleOfPosition(slot, position), int(angle));
    }

    void arrowSteps()
    {
        // The arguments are Shift, then Alt; Shift wins when both are down.
        QCOMPARE(ArrowStep(false, false), 10);
        QCOMPARE(ArrowStep(false, true), 1);
        QCOMPARE(ArrowStep(true, false), 100);
        QCOMPARE(ArrowStep(true, true), 100);
    }

    // Up raises the shown angle whatever the direction; neither passes a limit.
    void steppedPosition_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("newAngle");
        // ID 4 has direction -1, so up lowers the position: 1100 is position 400, a step of 100
        // would give 300, the range holds it at 350, and that is 1150.
        QTest::newRow("ID 4 1100 up 100 stops at 1150") << 3 << 1100 << 100 << true << 1150;
        QTest::newRow("ID 4 at 1150 up stays") << 3 << 1150 << 10 << true << 1150;
        QTest::newRow("ID 4 down 10") << 3 << 0 << 10 << false << -10;
        QTest::newRow("ID 5 (+1) up 1") << 4 << 0 << 1 << true << 1;
        QTest::newRow("ID 5 down stops at -420") << 4 << -400 << 100 << false << -420;
        QTest::newRow("ID 1 up at 1500 stays") << 0 << 1500 << 100 << true << 1500;
    }
    void steppedPosition()
    {
        QFETCH(int, slot);
        QFETCH(int, angle);
        QFETCH(int, step);
        QFETCH(bool, up);
        QFETCH(int, newAngle);
        const SliderRange range = OpeningRange(slot);
        const int from = PositionOfAngle(slot, angle, range);
        QCOMPARE(AngleOfPosition(slot, SteppedPosition(slot, from, step, up, range)), newAngle);
    }

    void moveTime_data()
    {
        QTest::addColumn<QString>("text");
        // A unit is 10 ms, and a whole time is cut down to full units: 455 gives 45. Since an
        // accepted time is unsigned 16-bit, -1 cannot clash with a real result.
        QTest::addColumn<int>("units"); // -1: refused
        QTest::newRow("400") << "400" << 40;
        QTest::newRow("455") << "455" << 45;
        QTest::newRow("99.9 is refused, not cut to 90 ms") << "99.9" << -1;
        QTest::newRow("455.5 is refused, not cut to 450 ms") << "455.5" << -1;
        QTest::newRow("400.0 is whole") << "400.0" << 40;
        QTest::newRow("blanks around") << " \t400 " << 40;
        QTest::newRow("0x is not a typed form") << "0x190" << -1;
        QTest::newRow("1000") << "1000" << 100;
        QTest::newRow("&h hexadecimal") << "&h3E8" << 100;
        QTest::newRow("655359 is the longest") << "655359" << 0xFFFF;
        QTest::newRow("empty is refused") << "" << -1;
        QTest::newRow("words are refused, not 0") << "fast" << -1;
        QTest::newRow("abc is refused, not 0") << "abc" << -1;
        QTest::newRow("-500 is refused, not 0") << "-500" << -1;
        QTest::newRow("-5 is refused, not FFFF") << "-5" << -1;
        QTest::newRow("700000 is refused, not wrapped") << "700000" << -1;
        QTest::newRow("655360 is refused, not 0") << "655360" << -1;
        // 99999999 ms is 9999999 units, and its low 16 bits are 38527; the check therefore has to
        // come before the narrowing to quint16.
        QTest::newRow("99999999 is refused, not 38527") << "99999999" << -1;
        QTest::newRow("huge is refused") << "99999999999999999999" << -1;
        QTest::newRow("inf is no number") << "inf" << -1;
    }
    void moveTime()
    {
        QFETCH(QString, text);
        QFETCH(int, units);
        const std::optional<quint16> time = MoveTimeOfText(text);
        QCOMPARE(time ? int(*time) : -1, units);
    }

    // Converting a NaN to an integer is undefined in C++, so this function needs its own answer
    // for it.
    void notANumberTime() { QCOMPARE(int(MoveTimeUnits(std::numeric_limits<double>::quiet_NaN())), 0); }

    void checkedIds()
    {
        std::array<bool, kServoSlotCount> checked{};
        QVERIFY(CheckedIds(checked).isEmpty());
        // The IDs come out in rising order, each one more than its slot.
        checked[0] = checked[23] = checked[4] = true;
        QCOMPARE(CheckedIds(checked), (QList<int>{1, 5, 24}));
    }

    void acceptedAnswers_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("angle");
        QTest::addColumn<bool>("accepted");
        // Both ends of the angle range, and the first and last ID, are still accepted.
        QTest::newRow("1, 1500") << 1 << 1500 << true;
        QTest::newRow("24, -1500") << 24 << -1500 << true;
        QTest::newRow("3, 1501") << 3 << 1501 << false;
        QTest::newRow("3, -1501") << 3 << -1501 << false;
        QTest::newRow("0") << 0 << 0 << false;
        QTest::newRow("25") << 25 << 0 << false;
    }
    void acceptedAnswers()
    {
        QFETCH(int, id);
        QFETCH(int, angle);
        QFETCH(bool, accepted);
        QCOMPARE(IsAcceptedAnswer(id, angle), accepted);
    }
};

QTEST_GUILESS_MAIN(TestPoseMath)
#include "tst_posemath.moc"
