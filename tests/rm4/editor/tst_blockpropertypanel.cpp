/*
 * Checks a property panel both alone and inside an editor window: what a new one shows, how its
 * controls follow a change of height, and which of them react to input. Every test builds its own
 * panel or editor on the stack, so no widget state passes from one test to the next. The resize
 * test records geometries, grows the panel and compares. The window test loads a fixture, selects
 * a row if asked, and measures the panel in the coordinates of the central widget.
 */
#include "rm4/editor/BlockPropertyPanel.h"

#include "../file/Rm4TestFiles.h"
#include "SeamDoubles.h"
#include "common/GlobalState.h"
#include "rm4/editor/BlockListView.h"
#include "rm4/editor/LedSwatch.h"
#include "rm4/editor/PictureCanvas.h"
#include "rm4/editor/RM4Editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Holds a geometry taken before the resize; the widget pointer is not owned and must not outlive
// the panel.
struct Before
{
    QWidget *Widget;
    QRect Geometry;
};

} // namespace

class TestBlockPropertyPanel : public QObject
{
    Q_OBJECT

private slots:
    void startsOnTheEmptyPage()
    {
        BlockPropertyPanel panel;
        QCOMPARE(panel.count(), 8);
        QCOMPARE(panel.currentIndex(), int(BlockPropertyPanel::NotEofPage));
        QVERIFY(panel.currentWidget()->children().isEmpty());
    }

    // Growing taller: the lists and the comment stretch, the controls under
    // the POSE list and the Call/Play busy-wait box move down with the bottom
    // edge, and whatever hangs from the top stays.
    void growingTaller()
    {
        BlockPropertyPanel panel;
        // Qt holds back resize events of a hidden widget, so the panel is shown and exposed at its
        // design size before any geometry is recorded.
        panel.resize(BlockPropertyPanel::kDesignSize);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));

        const QList<QWidget *> stretching{panel.plb, panel.ComEF};
        const QList<QWidget *> moving{panel.PoseSpeedEF, panel.pcv, panel.LedLB[0],
                                      panel.LEDRT[2], panel.EyeLedBB, panel.LedMOnCB,
                                      panel.RWVarLB, panel.BusyWaitCB[1], panel.LEDEF[2]};
        // LedPtnCV[0] belongs here although pcv moves: geometry() is relative to the parent, and
        // its parent is pcv, so the two travel together.
        const QList<QWidget *> staying{panel.FileNameEF, panel.RWVarEF, panel.RWVarPM,
                                       panel.CompSizeCB[1], panel.CalcSizeCB[1],
                                       panel.BusyWaitCB[0], panel.WaitTimeEF, panel.LedPtnCV[0]};
        QList<Before> before;
        for (QWidget *widget : stretching + moving + staying)
            before.append({widget, widget->geometry()});

        constexpr int kTaller = 57;
        panel.resize(panel.width(), panel.height() + kTaller);

        // For example, a stretching widget at top 100 with height 200 must end at top 100 with
        // height 257, and a moving one at top 300 must end at 357.
        for (const Before &was : before) {
            const QRect now = was.Widget->geometry();
            const QByteArray name = was.Widget->objectName().toLatin1();
            QVERIFY2(now.x() == was.Geometry.x() && now.width() == was.Geometry.width(),
                     name.constData());
            if (stretching.contains(was.Widget)) {
                QVERIFY2(now.top() == was.Geometry.top(), name.constData());
                QVERIFY2(now.height() == was.Geometry.height() + kTaller, name.constData());
            } else if (moving.contains(was.Widget)) {
                QVERIFY2(now.top() == was.Geometry.top() + kTaller, name.constData());
                QVERIFY2(now.height() == was.Geometry.height(), name.constData());
            } else {
                QVERIFY2(now == was.Geometry, name.constData());
            }
        }
    }

    void secondOperandStartsUnused()
    {
        BlockPropertyPanel panel;
        QCOMPARE(panel.CalcOpePM->currentText(), QString::fromUtf8("なし"));
        // The element type is spelled out because pointers to different widget classes give the
        // compiler no common type to deduce.
        for (QWidget *unused : std::initializer_list<QWidget *>{
                 panel.CalcVarTF[1], panel.CalcVarPM[1], panel.CalcVarTypePM[1],
                 panel.BlockPanelLB[10], panel.CalcSizeCB[1]})
            QVERIFY2(!unused->isEnabled(), qPrintable(unused->objectName()));
        for (QWidget *used : std::initializer_list<QWidget *>{
                 panel.CalcVarTF[0], panel.CalcVarTF[2], panel.CalcSizeCB[0], panel.CalcOpePM})
            QVERIFY2(used->isEnabled(), qPrintable(used->objectName()));
    }

    void poseCanvasHasItsPicture()
    {
        BlockPropertyPanel panel;
        QVERIFY(!panel.pcv->Backdrop().isNull());
        QCOMPARE(panel.LedPtnCV[0]->parentWidget(), panel.pcv);
    }

    // In a new editor window the panel has its designed place and size,
    // whichever header controls a selected block shows: its pages' controls
    // are placed for that, and on a shorter panel the ones anchored to its
    // bottom would run into those anchored to its top.
    void standsInItsPlaceInTheWindow_data()
    {
        // Rows count from 0 in the block list; -1 skips the selection altogether.
        QTest::addColumn<int>("row");
        QTest::newRow("nothing selected") << -1;
        QTest::newRow("START") << 0;
        QTest::newRow("POSE") << 2;
    }
    // QRect::bottom() is the last pixel row inside a rectangle, so the final difference of 4
    // allows at most 3 free pixels between the two labels.
    void standsInItsPlaceInTheWindow()
    {
        QFETCH(int, row);
        ResetGlobals();
        // Declared before the editor, so it is destroyed after it.
        RecordingUserMessages messages;
        RM4Editor editor;
        editor.ShowData(QString(), Fixture(QStringLiteral("template.RM4")));
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        if (row >= 0)
            editor.lb->SelectOnly(row);
        // Qt posts layout requests as events, so they have to run before positions are measured.
        QCoreApplication::processEvents();

        const QWidget *content = editor.centralWidget();
        // A widget's own position is relative to its parent, so the origin is mapped to the
        // central widget first.
        const QRect placed(editor.BlockPP->mapTo(content, QPoint(0, 0)), editor.BlockPP->size());
        QCOMPARE(placed.topLeft(), QPoint(730, 137));
        QCOMPARE(placed.width(), BlockPropertyPanel::kDesignSize.width());
        QVERIFY2(placed.height() >= BlockPropertyPanel::kDesignSize.height(),
                 qPrintable(QString::number(placed.height())));
        // QRect::right() is left + width - 1, hence the -1: the panel must end flush with the
        // content's right edge.
        QCOMPARE(placed.right(), content->width() - 1);
        // The header's own controls stay packed at its top.
        if (row >= 0)
            QVERIFY(editor.IDNumLB->y() - editor.TypeLB->geometry().bottom() <= 4);
    }

    void disabledSwatchIgnoresPresses()
    {
        BlockPropertyPanel panel;
        // The left eye swatch is the counter-check: its one signal proves that simulated presses
        // arrive, so the mouth's zero means the press was ignored.
        QSignalSpy mouth(panel.LEDRT[2], &LedSwatch::Pressed);
        QSignalSpy leftEye(panel.LEDRT[0], &LedSwatch::Pressed);
        QTest::mousePress(panel.LEDRT[2], Qt::LeftButton);
        QTest::mousePress(panel.LEDRT[0], Qt::LeftButton);
        QCOMPARE(mouth.count(), 0);
        QCOMPARE(leftEye.count(), 1);
    }
};

QTEST_MAIN(TestBlockPropertyPanel)
#include "tst_blockpropertypanel.moc"
