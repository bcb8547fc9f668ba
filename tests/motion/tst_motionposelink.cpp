/*
 * Drives MotionPoseLink against the shared PoseWin instance in both directions: rows and pose text
 * read out, then rows written in, with the globals reset before each test.
 */
#include "OpenWindows.h"

#include "common/GlobalState.h"
#include "common/InitGlobals.h"
#include "motion/MotionPoseLink.h"
#include "pose/PoseWin.h"

#include <QCheckBox>
#include <QSlider>
#include <QtTest>

// The motion editor reads the pose editor's rows and sets them.
class TestMotionPoseLink : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetGlobals();
        InitGlobals();
    }
    void cleanup()
    {
        CloseAllWindows();
    }

    void readsTheCheckedRowsAndThePoseText()
    {
        PoseWin *pose = PoseWin::Instance();
        // Sets every row, so the result does not depend on which rows start out checked.
        for (int slot = 0; slot < kServoSlotCount; ++slot)
            pose->ServoCB(slot)->setChecked(slot == 1 || slot == 16);
        const std::array<bool, 24> checked = MotionPoseLink::CheckedSlots();
        for (int slot = 0; slot < kServoSlotCount; ++slot)
            QCOMPARE(checked[slot], slot == 1 || slot == 16);
        QCOMPARE(MotionPoseLink::PoseText(), pose->MakeTextPoseData());
        // A missing text becomes an empty string here and fails the prefix check.
        QVERIFY(MotionPoseLink::PoseText().value_or(QString()).startsWith("Move(x,"));
    }

    void applySetsRowsAndLeavesUncheckedSlidersAlone()
    {
        PoseWin *pose = PoseWin::Instance();
        const int untouched = pose->ServoSL(2)->value();
        // Row 2 is unchecked, so its 100 must not reach the slider; slot 30 lies beyond the 24
        // slots and has no row to set.
        MotionPoseLink::Apply({{0, true, 1600}, {2, false, 100}, {30, true, 1500}});
        QVERIFY(pose->ServoCB(0)->isChecked());
        QCOMPARE(pose->ServoSL(0)->value(), 1600);
        QVERIFY(!pose->ServoCB(2)->isChecked());
        QCOMPARE(pose->ServoSL(2)->value(), untouched);
    }
};

QTEST_MAIN(TestMotionPoseLink)
#include "tst_motionposelink.moc"
