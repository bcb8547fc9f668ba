#include "../file/Rm4TestFiles.h"
#include "SeamDoubles.h"
#include "common/GlobalState.h"
#include "rm4/editor/BlockListView.h"
#include "rm4/editor/RM4Editor.h"
#include "rm4/editor/Rm4InfoPanes.h"
#include "rm4/model/MEditClass.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Types into the find field and lets both timers run to the end of the walk.
void Search(RM4Editor &editor, const QString &text)
{
    editor.SearchEF->setText(text);
    editor.mInfoPanes->FindTimer_Action();
    for (int ticks = 0; editor.FindingTimer.isActive() && ticks < 1000; ++ticks)
        editor.mInfoPanes->FindingTimer_Action();
}

void ChooseResult(RM4Editor &editor, int row)
{
    editor.flb->clearSelection();
    editor.flb->setCurrentItem(editor.flb->topLevelItem(row));
}

QString SelectedName(RM4Editor &editor)
{
    return editor.mTarget ? editor.mTarget->mNameUTF : QString();
}

} // namespace

class TestRm4EditorFind : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetGlobals();
        mMessages = std::make_unique<RecordingUserMessages>();
    }
    void cleanup() { mMessages.reset(); }

    // The double-byte START name shifts END by two bytes against a count in
    // characters: its "<medit>" must still name END and select its row.
    void resultSelectsItsBlock()
    {
        RM4Editor editor;
        editor.ShowData(QString(), Fixture("double-byte-start.RM4"));
        // The text pane is filled by the first search, not by opening.
        QVERIFY(editor.FindResEF->document()->isEmpty());
        Search(editor, "<medit>");
        QCOMPARE(editor.flb->topLevelItemCount(), 3);
        QCOMPARE(editor.InfoPP->currentIndex(), 2);
        QCOMPARE(editor.lb->SelectionIndex(), -1);  // the first result is the header's

        ChooseResult(editor, 2);
        QCOMPARE(editor.flb->topLevelItem(2)->text(Rm4InfoPanes::IdColumn), QString("2"));
        QCOMPARE(editor.lb->SelectionIndex(), 1);
        QCOMPARE(editor.mTarget, editor.mDoc.mBlock.at(2));
        QVERIFY(editor.blockEF->toPlainText().contains("END"));
        QCOMPARE(editor.FindResEF->textCursor().selectedText(), QString("<medit>"));

        // Back on the block text page, the selected block's text is there.
        QTest::mouseClick(editor.InfoBtn1, Qt::LeftButton);
        QCOMPARE(editor.InfoPP->currentIndex(), 1);
        QCOMPARE(editor.InfoPP->currentWidget(), editor.blockEF);
    }

    // A result in the header section marks the text and leaves the chosen
    // block as it was.
    void headerResultKeepsTheSelection()
    {
        RM4Editor editor;
        editor.ShowData(QString(), Fixture("double-byte-start.RM4"));
        Search(editor, "<medit>");
        editor.lb->SelectOnly(1);
        ChooseResult(editor, 1);
        QCOMPARE(editor.lb->SelectionIndex(), 0);
        ChooseResult(editor, 0);
        QCOMPARE(editor.flb->topLevelItem(0)->text(Rm4InfoPanes::IdColumn), QString("0"));
        QCOMPARE(editor.lb->SelectionIndex(), 0);
        QCOMPARE(editor.mTarget, editor.mDoc.mBlock.at(1));
        QCOMPARE(editor.FindResEF->textCursor().selectedText(), QString("<medit>"));
        QCOMPARE(editor.FindResEF->textCursor().blockNumber(), 0);
    }

    // A block moved after the search is still the one its result selects.
    void movedBlockIsFollowed()
    {
        RM4Editor editor;
        editor.ShowData(QString(), Fixture("template.RM4"));
        Search(editor, "POSE 0");
        QVERIFY(editor.flb->topLevelItemCount() > 0);
        editor.lb->SelectOnly(2);
        QCOMPARE(SelectedName(editor), QString("POSE 0"));
        editor.UpBB_Action();
        QCOMPARE(editor.lb->SelectionIndex(), 1);
        editor.lb->SelectOnly(0);

        ChooseResult(editor, 0);
        QCOMPARE(editor.lb->SelectionIndex(), 1);
        QCOMPARE(SelectedName(editor), QString("POSE 0"));
    }

    // A search, then the block deleted, then its result chosen: nothing is
    // selected in its place and nothing reads past the list.
    void deletedBlockSelectsNothing()
    {
        RM4Editor editor;
        editor.ShowData(QString(), Fixture("template.RM4"));
        Search(editor, "POSE 0");
        const int results = editor.flb->topLevelItemCount();
        QVERIFY(results > 0);
        editor.lb->SelectOnly(2);
        mMessages->mConfirmAnswer = true;
        editor.DeleteBB_Action();
        QCOMPARE(editor.lb->RowCount(), 2);
        QCOMPARE(editor.lb->SelectionIndex(), -1);

        for (int row = 0; row < results; ++row) {
            ChooseResult(editor, row);
            QCOMPARE(editor.lb->SelectionIndex(), -1);
            QVERIFY(!editor.mTarget);
        }
    }

private:
    std::unique_ptr<RecordingUserMessages> mMessages;
};

QTEST_MAIN(TestRm4EditorFind)
#include "tst_rm4editorfind.moc"
