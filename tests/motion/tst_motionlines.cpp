/*
 * Checks the conversion between script lines and the values behind them. TorqueLine and PlayLine
 * build a line from values, while ReadPoseApply goes the other way and turns the Move( ) found in
 * a text into one setting for each of 24 slots, or into nothing when the text does not fit.
 */
#include "motion/MotionLines.h"

#include <QtTest>

using MotionLines::SlotSetting;

namespace {

std::array<int, 24> Directions()
{
    // Neighbouring slots get opposite signs, so a direction that is ignored or shifted by one
    // shows up.
    std::array<int, 24> directions;
    for (size_t i = 0; i < directions.size(); ++i)
        directions[i] = i % 2 ? -1 : 1;
    return directions;
}

} // namespace

class TestMotionLines : public QObject
{
    Q_OBJECT
private slots:
    void torqueLine()
    {
        std::array<bool, 24> parts{};
        parts[1] = true;
        // A marked part is written as 1 for ON and 0 for OFF, an unmarked one as x.
        QCOMPARE(MotionLines::TorqueLine(true, parts),
                 QString("TorqueON(x,1,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x)"));
        parts[0] = true;
        parts[23] = true;
        QCOMPARE(MotionLines::TorqueLine(false, parts),
                 QString("TorqueOFF(0,0,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,0)"));
    }

    void playLine()
    {
        QCOMPARE(MotionLines::PlayLine("/media/u/CARD/voice/a.wav"), QString("PLAY(/media/u/CARD/voice/a.wav,1000)"));
    }

    void poseApply()
    {
        // Slot 0 direction +1, slot 1 direction -1.
        const QString text = "…Move(100,-250,x,X,12abc,2.5," + QString("0,").repeated(18) + "500)rest";
        // The slider value is field x direction + 1500: 100 gives 1600 in slot 0, and -250 x -1
        // gives 1750 in slot 1. The 25th field, 500, sets no slot.
        const auto settings = MotionLines::ReadPoseApply(text, Directions());
        QVERIFY(settings);
        QCOMPARE(settings->size(), 24);
        auto check = [&](int slot, bool checked, int value) {
            const SlotSetting &s = settings->at(slot);
            QCOMPARE(s.mSlot, slot);
            QCOMPARE(s.mChecked, checked);
            if (checked)
                QCOMPARE(s.mSliderValue, value);
        };
        check(0, true, 1600);
        check(1, true, 1750);
        check(2, false, 0);
        check(3, false, 0);
        // Only the leading number of 12abc counts.
        check(4, true, 1512);
        check(5, true, 1498); // 2.5 x -1 + 1500 = 1497.5, half away from zero
        check(23, true, 1500);
    }

    void poseApplyRefuses_data()
    {
        QTest::addColumn<QString>("text");
        // All 25 fields are present, so only the letter case can cause the refusal.
        QTest::newRow("other letter case") << "move(" + QString("0,").repeated(24) + "1)";
        QTest::newRow("24 fields") << "Move(" + QString("0,").repeated(23) + "1)";
        QTest::newRow("no Move") << "TorqueON(1,1)";
        // Counting stops at the first closing bracket, which leaves 2 fields.
        QTest::newRow("fields after ) do not count") << "Move(1,2)" + QString(",0").repeated(30);
    }
    void poseApplyRefuses()
    {
        QFETCH(QString, text);
        QVERIFY(!MotionLines::ReadPoseApply(text, Directions()));
    }

    // More fields than slots: the extra ones name no slot and are ignored.
    void poseApplyNeverPastSlot23()
    {
        // Of these 41 fields the first 24 are used, matching the 24 directions.
        const auto settings = MotionLines::ReadPoseApply("Move(" + QString("7,").repeated(40) + "1)", Directions());
        QVERIFY(settings);
        QCOMPARE(settings->size(), 24);
        QCOMPARE(settings->last().mSlot, 23);
    }
};

QTEST_APPLESS_MAIN(TestMotionLines)
#include "tst_motionlines.moc"
