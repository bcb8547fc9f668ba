#include "common/GlobalState.h"

#include <QtTest>

// Tests share one process-wide state; ResetGlobals must undo whatever a
// previous case left behind, including the tables InitGlobals fills.
class TestGlobalState : public QObject
{
    Q_OBJECT
private slots:
    void resetRestoresStartValues()
    {
        GlobalState &state = Globals();
        state.PoseMotionWinOpen = true;
        state.UntitledCount = 3;
        state.HartFolder = QStringLiteral("/card");
        state.HomeData[23] = 450;
        state.MemMapLine.append(QStringLiteral("line"));
        state.LEDPict[2][63] = QImage(7, 5, QImage::Format_RGB32);

        ResetGlobals();

        QCOMPARE(&Globals(), &state);
        QVERIFY(!state.PoseMotionWinOpen);
        QCOMPARE(state.UntitledCount, 0);
        QVERIFY(state.HartFolder.isEmpty());
        QCOMPARE(state.HomeData[23], 0);
        QVERIFY(state.MemMapLine.isEmpty());
        QVERIFY(state.LEDPict[2][63].isNull());
        QVERIFY(!state.BlockClipboard.mBlock);
    }
};

QTEST_APPLESS_MAIN(TestGlobalState)
#include "tst_globalstate.moc"
