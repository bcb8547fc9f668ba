/*
 * Drives the block property panel of the RM4 editor through its controls and checks what reaches
 * the block, the block list, the document bytes and the saved file. A typical test opens a program
 * from a temporary card folder, selects or adds a block, types into a control, runs the panel
 * comparison by hand, presses Apply and then looks at the outcome. The comparison decides whether
 * Apply is enabled, so it has to run between typing and clicking. The message and dialog doubles,
 * the folder and the global tables are shared and set up anew for each run. Many tests end by
 * loading the saved bytes again, which must give the same values or the same bytes.
 */
#include "EditorWindows.h"
#include "../file/Rm4TestFiles.h"
#include "SeamDoubles.h"
#include "TimeRefusals.h"
#include "app/WindowMenu.h"
#include "common/GlobalState.h"
#include "common/InitGlobals.h"
#include "common/ShiftJis.h"
#include "rm4/editor/BlockListView.h"
#include "rm4/editor/BlockPropertyPanel.h"
#include "rm4/editor/BlockRow.h"
#include "rm4/editor/LedSwatch.h"
#include "rm4/editor/RM4Editor.h"
#include "rm4/file/Rm4Document.h"
#include "rm4/editor/Rm4Documents.h"
#include "rm4/file/WithCrLf.h"
#include "rm4/model/MEditClass.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QRandomGenerator>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <limits>

namespace {

// Every resolved jump of the document points at a section start in the
// bytes a save writes.
void VerifyAddressesTrue(const Rm4Document &doc)
{
    // Starts at 1 because entry 0 of mBlock has no row in the block list: list row 0 shows
    // mBlock.at(1). A failed check in here returns from this helper only, so the calling test runs
    // on, although it is already marked as failed.
    for (int i = 1; i < doc.mBlock.size(); ++i) {
        const MEditClass &block = *doc.mBlock.at(i);
        // mPos is a byte offset into the whole text, not a count of characters. Cutting the
        // block's own length from there must give exactly its section, so one double-byte name
        // counted as single characters would show up here.
        QCOMPARE(doc.NowSJIS().mid(block.mPos, block.mBlockSJISx.size()), block.mBlockSJISx);
        for (int j = 0; j < block.mJump.size(); ++j) {
            // A jump is stored as the byte offset of its target section. Any edit that changes the
            // length of an earlier section has to move it along.
            const qint32 address = block.mJump.at(j);
            QVERIFY2(doc.NowSJIS().mid(address, 7) == "<medit>",
                     qPrintable(QStringLiteral("block %1 jump %2 at %3").arg(block.mID).arg(j).arg(address)));
        }
    }
}

// Types a text into a panel control as the user would: "plb:row,column"
// is a cell of the servo list, any other name a field, size box or area.
void SetControl(BlockPropertyPanel &panel, const QString &control, const QString &text)
{
    // The servo cells are tried first, since they have no widget name of their own. The other
    // names are object names looked up among the panel's children, by widget type: line edit, then
    // combo box, then text area.
    if (control.startsWith(u"plb:")) {
        // "plb:0,3" splits into row 0 and column 3. Row 0 is servo 2, and the columns are 1 for
        // the angle, 2 for the power and 3 for the enable value.
        const QStringList at = control.mid(4).split(u',');
        panel.plb->topLevelItem(at.value(0).toInt())->setText(at.value(1).toInt(), text);
    } else if (auto *field = panel.findChild<QLineEdit *>(control)) {
        field->setText(text);
    } else if (auto *size = panel.findChild<QComboBox *>(control)) {
        // Sets the text as typed, without choosing a list entry, so that spellings such as " &h2 "
        // reach the check unchanged.
        size->setEditText(text);
    } else if (auto *area = panel.findChild<QPlainTextEdit *>(control)) {
        area->setPlainText(text);
    } else {
        // Ends the whole test program. With a mere return, a misspelt name in a data row would
        // leave the panel untouched and could pass for a correct result.
        qFatal("no control %s", qPrintable(control));
    }
}

// Reads a control by the same names that SetControl takes, in the same order of lookup. The name
// has to be that of an existing control, as the last lookup takes for granted that a text area is
// found.
QString ControlText(BlockPropertyPanel &panel, const QString &control)
{
    if (control.startsWith(u"plb:")) {
        const QStringList at = control.mid(4).split(u',');
        return panel.plb->topLevelItem(at.value(0).toInt())->text(at.value(1).toInt());
    }
    if (auto *field = panel.findChild<QLineEdit *>(control))
        return field->text();
    if (auto *size = panel.findChild<QComboBox *>(control))
        return size->currentText();
    return panel.findChild<QPlainTextEdit *>(control)->toPlainText();
}

// Opening the saved bytes and saving them again gives the same bytes.
void VerifyReadsBackAsSaved(const QByteArray &saved)
{
    Rm4Document reopened;
    // A document of its own is used, so nothing held by the open window can hide a difference
    // between what was written and what is read.
    reopened.Load(saved);
    QCOMPARE(reopened.NowSJIS(), saved);
}

} // namespace

// The property panel in the editor window, driven offscreen.
class TestRm4EditorPanel : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after each test function, and for a test with data
    // around each of its rows, also when the row failed. Messages or files of one row therefore
    // never reach the next.
    void init();
    void cleanup();
    void poseEditsApplyWithTrueAddresses();
    void waitTimeIsStoredInTicks();
    // Qt Test pairs a slot ending in _data with the slot of the same name without it. The first
    // fills a table once, the second then runs once per table row and reads the row's values with
    // QFETCH.
    void aRefusedNumberAppliesNothing_data();
    void aRefusedNumberAppliesNothing();
    void aTypedTimeIsKeptInItsSteps_data();
    void aTypedTimeIsKeptInItsSteps();
    void theLongestTimesShowAsStored();
    void calcOperatorAndPickList();
    void selectedFileIsShownBelowTheCardRoot();
    void eyeColoursAndPatterns();
    void nameLosesLineBreaksAsTyped();
    void everyTypeShowsWithoutDifference();
    void textsTheFileCannotHoldAreRefused_data();
    void textsTheFileCannotHoldAreRefused();
    void typedNumbersAreSavedAsTheValueTheCheckRead_data();
    void typedNumbersAreSavedAsTheValueTheCheckRead();
    void aValueTheFileHoldsNeverBlocksAnotherEdit_data();
    void aValueTheFileHoldsNeverBlocksAnotherEdit();
    void aCommentThatWouldNotReadBackIsRefused_data();
    void aCommentThatWouldNotReadBackIsRefused();
    void aFileOrNameThatWouldNotReadBackIsRefused_data();
    void aFileOrNameThatWouldNotReadBackIsRefused();
    void aHeldFileNameNeverBlocksARename_data();
    void aHeldFileNameNeverBlocksARename();
    void aConstantCalcKeepsItsOperationWord_data();
    void aConstantCalcKeepsItsOperationWord();
    void sameValuesTypedOtherwiseChangeNoByte_data();
    void sameValuesTypedOtherwiseChangeNoByte();

private:
    // The four helpers work on one file, card/PROG.RM4 in mDir: OpenProgram writes it and
    // SaveAndRead reads it back. A test can therefore have only one program of theirs open at a
    // time.
    RM4Editor *OpenTemplate();
    RM4Editor *OpenProgram(const QByteArray &bytes);
    QByteArray SaveAndRead(RM4Editor *editor);
    void AddAndSelect(RM4Editor *editor, int type, const QString &name);

    // Owns the folder that stands for the memory card and deletes it with its contents in
    // cleanup().
    std::unique_ptr<QTemporaryDir> mDir;
    // Collects the messages and beeps the editor would give the user, so no message box stops a
    // test. The list grows until a test clears it or the run ends.
    std::unique_ptr<RecordingUserMessages> mMessages;
    // Answers file dialogs from a list prepared by the test.
    std::unique_ptr<ScriptedFileDialogs> mDialogs;
};

void TestRm4EditorPanel::init()
{
    // The pick lists and pattern menu are filled from the global tables.
    ResetGlobals();
    // Has to come after ResetGlobals and before the first window. The tests themselves also read
    // the filled tables, such as MemMapLine for the address pick list and HomeData for a pasted
    // pose.
    InitGlobals();
    mMessages = std::make_unique<RecordingUserMessages>();
    mDialogs = std::make_unique<ScriptedFileDialogs>();
    mDir = std::make_unique<QTemporaryDir>();
    // Lies in the same folder as the program that OpenProgram writes. Names of files chosen in the
    // panel are expected relative to this folder.
    QVERIFY(WriteFile(mDir->filePath(QStringLiteral("card/STARTUP.XML")), "<xml/>"));
}

void TestRm4EditorPanel::cleanup()
{
    // The windows go first, while the message and dialog doubles still exist, so whatever a window
    // reports or asks on closing still reaches them. The folder goes last because the open
    // programs lie in it.
    CloseAllWindows();
    mDialogs.reset();
    mMessages.reset();
    mDir.reset();
}

RM4Editor *TestRm4EditorPanel::OpenTemplate()
{
    // The template has three listed blocks, and the one in row 2 is the pose named "POSE 0". Tests
    // that use fixed row numbers or replace text in it depend on this.
    return OpenProgram(Fixture(QStringLiteral("template.RM4")));
}

RM4Editor *TestRm4EditorPanel::OpenProgram(const QByteArray &bytes)
{
    const QString path = mDir->filePath(QStringLiteral("card/PROG.RM4"));
    // QVERIFY cannot be used here: on failure it returns without a value, which a function
    // returning a pointer does not allow. Going on would open a program that was not written.
    if (!WriteFile(path, bytes))
        qFatal("cannot write the program");
    return OpenRM4File(path);
}

QByteArray TestRm4EditorPanel::SaveAndRead(RM4Editor *editor)
{
    // When nothing was saved, the file still holds the bytes written at opening, and a test that
    // expects unchanged bytes would pass on them. The returned text equals no program, so such a
    // comparison fails.
    if (!editor->_FileSave_Action())
        return QByteArray("<not saved>");
    return ReadFile(mDir->filePath(QStringLiteral("card/PROG.RM4")));
}

void TestRm4EditorPanel::AddAndSelect(RM4Editor *editor, int type, const QString &name)
{
    // AddNewBlock takes its input from mAddType and mAddName, so both must be set before the call.
    // Afterwards the new block is the selected one and its page is shown, which lets callers go
    // straight on to the panel.
    editor->mAddType = type;
    editor->mAddName = name;
    editor->AddNewBlock();
    QVERIFY(editor->mTarget);
    QCOMPARE(editor->mTarget->mType, type);
}

void TestRm4EditorPanel::poseEditsApplyWithTrueAddresses()
{
    RM4Editor *editor = OpenTemplate();
    BlockPropertyPanel &p = *editor->BlockPP;
    int poseRow = -1;
    // The type is read as a number from the item's user data, not from the shown text. The loop
    // does not stop at a match, so poseRow ends on the last pose of the template.
    for (int row = 0; row < editor->lb->RowCount(); ++row) {
        if (editor->lb->Row(row)->data(kColType, Qt::UserRole).toInt() == kBlockPose)
            poseRow = row;
    }
    QVERIFY(poseRow >= 0);
    editor->lb->SelectOnly(poseRow);
    QCOMPARE(p.currentIndex(), int(BlockPropertyPanel::PosePage));
    QVERIFY(!editor->ApplyPB->isHidden());
    // The servo list has 20 rows for servos 2 to 21, so the servo number is the row plus 2. Row 0
    // is servo 2 and row 19 is servo 21.
    QCOMPARE(p.plb->topLevelItemCount(), 20);
    QCOMPARE(p.plb->topLevelItem(0)->text(0), QStringLiteral("2"));
    QCOMPARE(p.plb->topLevelItem(19)->text(0), QStringLiteral("21"));
    // Showing a block starts the comparison timer too. The test calls its action instead of
    // waiting, and a block that was only shown must leave Apply disabled.
    QVERIFY(editor->CheckPanelTimer.isActive());
    editor->CheckPanelTimer_Action();
    QVERIFY(!editor->ApplyPB->isEnabled());

    // Every edit restarts the one 300 ms comparison.
    editor->CheckPanelTimer.stop();
    const QString speed = p.PoseSpeedEF->text();
    // A shown time is a whole number of 20 ms ticks, so 10 ms more is rounded down to the same
    // count: 200 ms and 210 ms are both 10 ticks.
    p.PoseSpeedEF->setText(QString::number(speed.toInt() + 10));
    QVERIFY(editor->CheckPanelTimer.isActive());
    QVERIFY(editor->CheckPanelTimer.isSingleShot());
    QCOMPARE(editor->CheckPanelTimer.interval(), 300);
    editor->CheckPanelTimer_Action();
    QVERIFY(!editor->ApplyPB->isEnabled()); // 10 ms more is the same tick
    // The speed goes back to its old text first, so that the eye colour is the only difference the
    // next comparison can find.
    p.PoseSpeedEF->setText(speed);
    p.LEDEF[1]->setText(QStringLiteral("00FF00"));
    // The swatch follows the field as it is typed in, before the comparison and before Apply.
    QCOMPARE(p.LEDRT[1]->FillColor(), QColor(0, 255, 0));
    editor->CheckPanelTimer_Action();
    QVERIFY(editor->ApplyPB->isEnabled());
    // QColor::name() gives "#rrggbb", while the field shows six capital digits without the "#".
    // Typing the stored colour back must disable Apply again, as the comparison is with the block
    // and not with whether something was typed.
    p.LEDEF[1]->setText(editor->mTarget->mLEDEyeRC.name().mid(1).toUpper());
    editor->CheckPanelTimer_Action();
    QVERIFY(!editor->ApplyPB->isEnabled());

    p.plb->topLevelItem(0)->setText(1, QStringLiteral("-20"));
    editor->CheckPanelTimer_Action();
    QVERIFY(editor->ApplyPB->isEnabled());
    // The angle and the Return tick are applied together by one click, so both have to arrive in
    // the block from the same Apply.
    editor->ReturnCB->click();
    editor->ApplyPB->click();
    // mServo is indexed by servo number, so the cell in row 0 lands in element 2.
    QCOMPARE(editor->mTarget->mServo[2], qint16(-20));
    QVERIFY(editor->mTarget->mReturn);
    // A returning block has no exits: its jump list must be emptied, and the list shows "Return"
    // in the Next column in place of a target.
    QVERIFY(editor->mTarget->mJumpID.isEmpty());
    QVERIFY(!editor->ApplyPB->isEnabled());
    QCOMPARE(editor->lb->Row(poseRow)->text(kColNext), QStringLiteral("Return"));
    VerifyAddressesTrue(editor->mDoc);
    QVERIFY(editor->IsDirty(false));

    // Shown again from the stored block: nothing differs but the Next item
    // the show must pick for a block that returns.
    QCOMPARE(p.plb->topLevelItem(0)->text(1), QStringLiteral("-20"));

    // A block added behind the returning one keeps every address true.
    AddAndSelect(editor, kBlockWait, QStringLiteral("(( Wait ))"));
    VerifyAddressesTrue(editor->mDoc);
}

void TestRm4EditorPanel::waitTimeIsStoredInTicks()
{
    RM4Editor *editor = OpenTemplate();
    AddAndSelect(editor, kBlockWait, QStringLiteral("(( Wait ))"));
    BlockPropertyPanel &p = *editor->BlockPP;
    QCOMPARE(p.currentIndex(), int(BlockPropertyPanel::WaitPage));
    // 1010 / 20 is 50 with 10 left over. The remainder is dropped, the block holds 50 ticks, and
    // the field is filled again from the block and shows 50 * 20 = 1000.
    p.WaitTimeEF->setText(QStringLiteral("1010"));
    // click() does nothing on a disabled button, so the comparison must run first and enable
    // Apply.
    editor->CheckPanelTimer_Action();
    QVERIFY(editor->ApplyPB->isEnabled());
    editor->ApplyPB->click();
    QCOMPARE(editor->mTarget->mWaitData, 50);
    QCOMPARE(p.WaitTimeEF->text(), QStringLiteral("1000"));
    editor->CheckPanelTimer_Action();
    QVERIFY(!editor->ApplyPB->isEnabled());
    VerifyAddressesTrue(editor->mDoc);
}

void TestRm4EditorPanel::aRefusedNumberAppliesNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The row names give the wrong value that a careless conversion would store. For a text that
    // is no number, that would be 0.
    QTest::newRow("WAIT abc, not 0 ms") << int(kBlockWait) << "WaitTimeEF" << "abc" << kWaitRefusal;
    // 99999999999 / 20 is about 5000 million ticks, more than the 2147483647 a 32-bit count can
    // hold. It must be refused, not cut to that limit.
    QTest::newRow("WAIT 99999999999, not 2147483647 ticks")
        << int(kBlockWait) << "WaitTimeEF" << "99999999999" << kWaitRefusal;
    // -700 / 20 is -35, which is 0xffdd in an unsigned 16-bit word and would be read as a very
    // long time.
    QTest::newRow("POSE speed -700, not 0xffdd") << int(kBlockPose) << "PoseSpeedEF" << "-700" << kSpeedRefusal;
    QTest::newRow("POSE speed 519.9, a fraction the message does not take")
        << int(kBlockPose) << "PoseSpeedEF" << "519.9" << kSpeedRefusal;
    QTest::newRow("Compare constant abc, not 0")
        << int(kBlockComp) << "CompVarTF(1)" << "abc"
        << "Compare operand 2 constant: a whole number from -32768 to 65535.";
    // 3840 is 0x0F00 and thus within the range, but an address counts only when written with 0x.
    QTest::newRow("Calc result address 3840")
        << int(kBlockCalc) << "CalcVarTF(2)" << "3840"
        << "Calc result address: a memory address from 0x0000 to 0xFFFF, written with 0x.";
    const QString enable = QStringLiteral("Servo 2 Enable: a whole number from 0 to 65535.");
    // 70000 - 65536 = 4464, the value that would remain if the number were cut to 16 bits.
    QTest::newRow("Enable 70000, not 4464") << int(kBlockPose) << "plb:0,3" << "70000" << enable;
    QTest::newRow("Enable abc, not 0") << int(kBlockPose) << "plb:0,3" << "abc" << enable;
}

// One refused field: one message, and neither it nor the other edited
// field reaches the block, its list row or the document.
void TestRm4EditorPanel::aRefusedNumberAppliesNothing()
{
    QFETCH(int, type);
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QString, message);
    RM4Editor *editor = OpenTemplate();
    AddAndSelect(editor, type, QStringLiteral("block"));
    BlockPropertyPanel &p = *editor->BlockPP;
    // The document and the list row are noted after the block is added and before anything is
    // typed, so they can be compared with the state after the refused Apply.
    const QByteArray document = editor->mDoc.NowSJIS();
    const int row = editor->lb->SelectionIndex();
    const QString listed = editor->lb->Row(row)->text(kColSpeed) + editor->lb->Row(row)->text(kColName);
    // This second edit is valid by itself. It must not be applied either, so Apply has to check
    // all fields before it stores one.
    editor->BlockNameEF->setText(QStringLiteral("renamed"));
    SetControl(p, control, text);
    editor->CheckPanelTimer_Action();
    editor->ApplyPB->click();
    // The whole list is compared, so a second message for the same Apply would fail the test as
    // well.
    QCOMPARE(mMessages->mMessages, QStringList{message});
    QCOMPARE(editor->mDoc.NowSJIS(), document);
    QCOMPARE(editor->mTarget->mNameUTF, QStringLiteral("block"));
    QCOMPARE(editor->lb->Row(row)->text(kColSpeed) + editor->lb->Row(row)->text(kColName), listed);
    // The refused text stays in its field for the user to correct. As the panel still differs from
    // the block, Apply stays enabled.
    QCOMPARE(ControlText(p, control), text);
    QVERIFY(editor->ApplyPB->isEnabled());
}

// A time typed in ms is kept in the block's 20 ms ticks, rounded down, as
// the refusal of its field says: the block, its list row and the field all
// hold the rounded time once applied.
void TestRm4EditorPanel::aTypedTimeIsKeptInItsSteps_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("column"); // of the list row that shows the time
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("ticks");
    QTest::addColumn<QString>("kept"); // in ms
    QTest::addColumn<QString>("message"); // for a time the field does not take
    QTest::newRow("WAIT 15 ms, kept as 0 ms")
        << int(kBlockWait) << "WaitTimeEF" << int(kColData) << "15" << qint64(0) << "0" << kWaitRefusal;
    // 99999999 / 20 is 4999999 with 19 left over, and 4999999 * 20 = 99999980. The loss is less
    // than one tick even for a long time.
    QTest::newRow("WAIT 99999999 ms, kept as 99999980 ms") << int(kBlockWait) << "WaitTimeEF" << int(kColData)
                                                          << "99999999" << qint64(4999999) << "99999980"
                                                          << kWaitRefusal;
    QTest::newRow("POSE speed 10 ms, kept as 0 ms")
        << int(kBlockPose) << "PoseSpeedEF" << int(kColSpeed) << "10" << qint64(0) << "0" << kSpeedRefusal;
}

void TestRm4EditorPanel::aTypedTimeIsKeptInItsSteps()
{
    QFETCH(int, type);
    QFETCH(QString, control);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(qint64, ticks);
    QFETCH(QString, kept);
    QFETCH(QString, message);
    RM4Editor *editor = OpenTemplate();
    AddAndSelect(editor, type, QStringLiteral("block"));
    BlockPropertyPanel &p = *editor->BlockPP;
    // What Apply tells of a typed time.
    const auto applied = [&](const QString &text) {
        // Cleared on every call, so the returned list holds only what this one Apply said.
        mMessages->mMessages.clear();
        SetControl(p, control, text);
        editor->CheckPanelTimer_Action();
        editor->ApplyPB->click();
        return mMessages->mMessages;
    };
    // The refusal comes first on purpose: the accepted time is then typed over a refused one, and
    // nothing of the failed Apply may get in its way.
    QCOMPARE(applied(QStringLiteral("-20")), QStringList{message});
    QCOMPARE(applied(typed), QStringList());
    // The two times live in fields of different types, a wait count and a speed. Both are widened
    // to 64 bits so that one column of expected ticks serves both.
    QCOMPARE(type == kBlockWait ? qint64(editor->mTarget->mWaitData) : qint64(editor->mTarget->mSpeed), ticks);
    QCOMPARE(editor->lb->Row(editor->lb->SelectionIndex())->text(column), kept + QStringLiteral("ms"));
    QCOMPARE(ControlText(p, control), kept);
    editor->CheckPanelTimer_Action();
    QVERIFY(!editor->ApplyPB->isEnabled());
}

// The largest times the fields take are stored, listed and shown whole.
void TestRm4EditorPanel::theLongestTimesShowAsStored()
{
    RM4Editor *editor = OpenTemplate();
    BlockPropertyPanel &p = *editor->BlockPP;
    AddAndSelect(editor, kBlockPose, QStringLiteral("pose"));
    // 1310700 / 20 = 65535, the largest value of the 16-bit speed.
    p.PoseSpeedEF->setText(QStringLiteral("1310700"));
    editor->CheckPanelTimer_Action();
    editor->ApplyPB->click();
    QCOMPARE(editor->mTarget->mSpeed, quint16(0xFFFF));
    const int row = editor->lb->SelectionIndex();
    const QString listed = editor->lb->Row(row)->text(kColSpeed);
    QCOMPARE(listed, QStringLiteral("1310700ms"));
    // The column must hold the longest possible text with 8 pixels to spare. A wider font or a
    // narrower column would cut the time off.
    QVERIFY(editor->lb->fontMetrics().horizontalAdvance(listed) + 8 <= editor->lb->columnWidth(kColSpeed));
    QCOMPARE(p.PoseSpeedEF->text(), QStringLiteral("1310700"));
    QVERIFY(p.PoseSpeedEF->fontMetrics().horizontalAdvance(p.PoseSpeedEF->text()) + 8 <= p.PoseSpeedEF->width());

    AddAndSelect(editor, kBlockWait, QStringLiteral("wait"));
    // 42949672940 / 20 = 2147483647, the largest signed 32-bit count. The time in ms is itself far
    // beyond 32 bits, so it must be read and shown with 64-bit arithmetic.
    p.WaitTimeEF->setText(QStringLiteral("42949672940"));
    editor->CheckPanelTimer_Action();
    editor->ApplyPB->click();
    QCOMPARE(editor->mTarget->mWaitData, std::numeric_limits<qint32>::max());
    QCOMPARE(p.WaitTimeEF->text(), QStringLiteral("42949672940"));
    QVERIFY(p.WaitTimeEF->fontMetrics().horizontalAdvance(p.WaitTimeEF->text()) + 8 <= p.WaitTimeEF->width());
    QVERIFY(mMessages->mMessages.isEmpty());
}

void TestRm4EditorPanel::calcOperatorAndPickList()
{
    RM4Editor *editor = OpenTemplate();
    AddAndSelect(editor, kBlockCalc, QStringLiteral("%  Calc  %"));
    BlockPropertyPanel &p = *editor->BlockPP;
    QCOMPARE(p.currentIndex(), int(BlockPropertyPanel::CalcPage));
    QCOMPARE(p.CalcOpePM->count(), 9);
    QCOMPARE(p.CalcOpePM->itemText(8), QStringLiteral("XOR"));

    // The calc controls are numbered 0 for operand 1, 1 for operand 2 and 2 for the result. Entry
    // 0 of the operator list means no operator, so there is no second operand to type and its
    // controls are disabled.
    p.CalcOpePM->setCurrentIndex(0);
    QVERIFY(!p.CalcVarTF[1]->isEnabled() && !p.CalcSizeCB[1]->isEnabled() && !p.CalcVarPM[1]->isEnabled());
    p.CalcOpePM->setCurrentIndex(1);
    QVERIFY(p.CalcVarTF[1]->isEnabled() && p.CalcSizeCB[1]->isEnabled() && p.CalcVarTypePM[1]->isEnabled());
    // The type goes to 1, a memory address, and back to 0, a constant. A combo box reports only a
    // real change of index, so setting 0 when it is already 0 would not make the panel react. A
    // constant needs no size, hence the disabled size box.
    p.CalcVarTypePM[1]->setCurrentIndex(1);
    p.CalcVarTypePM[1]->setCurrentIndex(0);
    QVERIFY(!p.CalcSizeCB[1]->isEnabled());

    // A line of the memory map holds address, size and name, separated by commas. The pick list
    // has one entry per line, so the index of the line is also the index of the entry.
    const int k = int(Globals().MemMapLine.indexOf(QStringLiteral("0x0B43,1,IPBusy")));
    QVERIFY(k >= 0);
    QCOMPARE(p.CalcVarPM[1]->count(), Globals().MemMapLine.size());
    // activated is the signal of a choice made by the user, and setCurrentIndex does not send it,
    // so the test sends it itself. The choice must fill in address 0x0B43 and size 1 and switch
    // operand 2 from constant to memory.
    emit p.CalcVarPM[1]->activated(k);
    QCOMPARE(p.CalcVarTF[1]->text(), QStringLiteral("0x0B43"));
    QCOMPARE(p.CalcSizeCB[1]->currentText(), QStringLiteral("1"));
    QCOMPARE(p.CalcVarTypePM[1]->currentIndex(), 1);
    QVERIFY(p.CalcSizeCB[1]->isEnabled());
    // The pick list works as a menu: once the fields are filled, it goes back to having nothing
    // chosen.
    QCOMPARE(p.CalcVarPM[1]->currentIndex(), -1);

    p.CalcOpePM->setCurrentIndex(8);
    editor->CheckPanelTimer_Action();
    QVERIFY(editor->ApplyPB->isEnabled());
    // With an operator, operand 1 is read from memory: the new block's
    // constant 5 is no address, so Apply refuses it until one is given.
    editor->ApplyPB->click();
    QCOMPARE(mMessages->mMessages, QStringList{QStringLiteral(
                 "Calc operand 1 address: a memory address from 0x0000 to 0xFFFF, written with 0x.")});
    // The operator was valid but was not stored, as the refused address stops the whole Apply.
    QCOMPARE(editor->mTarget->mCalcOpeNum, 0);
    p.CalcVarTF[0]->setText(QStringLiteral("0x0F00"));
    // No new comparison is needed before this click, because a refused Apply leaves the button
    // enabled.
    editor->ApplyPB->click();
    QCOMPARE(editor->mTarget->mCalcVar[0], QStringLiteral("0x0F00"));
    QCOMPARE(editor->mTarget->mCalcOpeNum, 8);
    // Type 4 here stands for two operands read from memory. Types 1 and 3 are those with a
    // constant in operand 1 and operand 2.
    QCOMPARE(editor->mTarget->mCalcType, 4);
    QCOMPARE(editor->mTarget->mCalcVar[1], QStringLiteral("0x0B43"));
    QCOMPARE(p.CalcOpePM->currentIndex(), 8);
    editor->CheckPanelTimer_Action();
    QVERIFY(!editor->ApplyPB->isEnabled());
    VerifyAddressesTrue(editor->mDoc);
}

void TestRm4EditorPanel::selectedFileIsShownBelowTheCardRoot()
{
    RM4Editor *editor = OpenTemplate();
    AddAndSelect(editor, kBlockPlay, QStringLiteral(" <<  SOUND  >> "));
    BlockPropertyPanel &p = *editor->BlockPP;
    // The file blocks share controls that are shown or hidden by type: a Play block offers the
    // wait box and has no use for a memory address.
    QVERIFY(!p.BusyWaitCB[1]->isHidden());
    QVERIFY(p.RWVarEF->isHidden());
    const QString inside = mDir->filePath(QStringLiteral("card/voice/001a.wav"));
    QVERIFY(WriteFile(inside, "RIFF"));
    const QString outside = mDir->filePath(QStringLiteral("other.wav"));
    QVERIFY(WriteFile(outside, "RIFF"));

    // The answers are used up in order: a file below the card folder, one beside it, and an empty
    // name, which means the dialog was cancelled.
    mDialogs->mAnswers << inside << outside << QString();
    editor->SelectPB_Action();
    // The path up to the card folder is dropped and the separator becomes a yen sign, so
    // card/voice/001a.wav turns into "voice¥001a.wav".
    const QString expected = QStringLiteral("voice\u00A5001a.wav");
    QCOMPARE(p.FileNameEF->toPlainText(), expected);
    editor->SelectPB_Action();
    // A file outside the card folder has no name the program could use. The editor beeps, shows no
    // message and keeps the file named before.
    QCOMPARE(mMessages->mBeeps, 1);
    QCOMPARE(p.FileNameEF->toPlainText(), expected);
    editor->SelectPB_Action(); // cancelled
    QCOMPARE(p.FileNameEF->toPlainText(), expected);

    editor->CheckPanelTimer_Action();
    editor->ApplyPB->click();
    QCOMPARE(editor->mTarget->mExecFile, expected);
    // The yen sign is the single byte 0x5C in the saved text.
    QVERIFY(editor->mDoc.NowSJIS().contains("voice\\001a.wav"));
    VerifyAddressesTrue(editor->mDoc);
}

void TestRm4EditorPanel::eyeColoursAndPatterns()
{
    RM4Editor *editor = OpenTemplate();
    AddAndSelect(editor, kBlockPose, QStringLiteral("POSE XXX"));
    BlockPropertyPanel &p = *editor->BlockPP;
    QCOMPARE(p.EyeLedBB->menu()->actions().size(), 64);

    // Pattern 39 gives the eyes different colours, red on the left and white on the right, so the
    // box for using one colour on both must become clear.
    p.EyeLedBB->menu()->actions().at(39)->trigger();
    QCOMPARE(p.LEDEF[0]->text(), QStringLiteral("FF0000"));
    QCOMPARE(p.LEDEF[1]->text(), QStringLiteral("FFFFFF"));
    QVERIFY(!p.LedEyeBothCB->isChecked());
    QCOMPARE(p.LEDRT[0]->FillColor(), QColor(255, 0, 0));

    // A cancelled picker changes nothing.
    QStringList prompts;
    // Replaces the colour dialog, which would wait for a user. An invalid QColor is the answer of
    // a cancelled dialog, and the noted prompt shows that swatch 1 is the right eye.
    editor->ChooseColor = [&prompts](const QColor &, const QString &prompt) {
        prompts << prompt;
        return QColor();
    };
    emit p.LEDRT[1]->Pressed();
    QCOMPARE(prompts, QStringList{QStringLiteral("Select Right eye's color...")});
    QCOMPARE(editor->mPanel.mLeds.mLEDEyeRC, QColor(255, 255, 255));
    // The pattern number must stay too: a cancelled choice must not turn pattern 39 into a colour
    // of the user's own.
    QCOMPARE(editor->mPanel.mLeds.mPattern, 39);

    p.LedEyeBothCB->click();
    editor->ChooseColor = [](const QColor &, const QString &) { return QColor(0x7F, 0, 0); };
    // With the box for both eyes ticked, the colour chosen for the left eye must reach the right
    // eye as well. A colour picked by hand belongs to no pattern, so the pattern number becomes 0.
    emit p.LEDRT[0]->Pressed();
    QCOMPARE(editor->mPanel.mLeds.mLEDEyeRC, QColor(0x7F, 0, 0));
    QCOMPARE(p.LEDEF[1]->text(), QStringLiteral("7F0000"));
    QCOMPARE(editor->mPanel.mLeds.mPattern, 0);

    // A new POSE block has its mouth off.
    QVERIFY(!p.LedMOnCB->isChecked());
    QCOMPARE(p.LEDEF[2]->text(), QStringLiteral("00"));
    QCOMPARE(p.LEDRT[2]->FillColor(), QColor(Qt::black));
    p.LedMOnCB->click();
    // The mouth has a brightness and no colour: the field shows the hexadecimal 20, stored as 32,
    // while the swatch is painted full red to show that it is lit.
    QCOMPARE(p.LEDEF[2]->text(), QStringLiteral("20"));
    QCOMPARE(p.LEDRT[2]->FillColor(), QColor(255, 0, 0));
    editor->CheckPanelTimer_Action();
    editor->ApplyPB->click();
    // The left eye is stored as separate red, green and blue numbers, so 7F0000 becomes 127, 0, 0.
    QCOMPARE(editor->mTarget->mLEDEyeL, (std::array<qint32, 3>{0x7F, 0, 0}));
    QCOMPARE(editor->mTarget->mLEDMouth[0], 32);
    QCOMPARE(editor->mTarget->mLEDMouthCx, QColor(255, 0, 0));
    // Shown again: the near-red eyes keep their colour, the mouth is on.
    QCOMPARE(p.LEDEF[0]->text(), QStringLiteral("7F0000"));
    QVERIFY(p.LedMOnCB->isChecked());
    editor->CheckPanelTimer_Action();
    QVERIFY(!editor->ApplyPB->isEnabled());
}

void TestRm4EditorPanel::nameLosesLineBreaksAsTyped()
{
    RM4Editor *editor = OpenTemplate();
    editor->lb->SelectOnly(0);
    // The break is taken out while typing and nothing is put in its place, so the two lines join
    // without a blank. The comparison and Apply already see the one-line name.
    editor->BlockNameEF->setPlainText(QStringLiteral("new\nname"));
    QCOMPARE(editor->BlockNameEF->toPlainText(), QStringLiteral("newname"));
    editor->CheckPanelTimer_Action();
    QVERIFY(editor->ApplyPB->isEnabled());
    editor->ApplyPB->click();
    QCOMPARE(editor->mTarget->mNameUTF, QStringLiteral("newname"));
    QCOMPARE(editor->lb->Row(0)->text(kColName), QStringLiteral("newname"));
}

// Blocks of every type, saved and read back: showing one finds nothing to
// apply, even a new Compare block whose False exit leads to START.
void TestRm4EditorPanel::everyTypeShowsWithoutDifference()
{
    RM4Editor *editor = OpenTemplate();
    for (int type : {kBlockPose, kBlockComp, kBlockCalc, kBlockCall, kBlockPlay, kBlockRead, kBlockWrite,
                     kBlockRem, kBlockWait})
        AddAndSelect(editor, type, QStringLiteral("block %1").arg(type));
    // Taken from the document in memory, so the blocks go through writing and reading once before
    // they are shown. A difference between the stored form and the panel's form can only appear
    // that way.
    const QByteArray saved = editor->mDoc.NowSJIS();
    // The pointer is not used again for this window: it is set below to the one that opens the new
    // file.
    editor->close();
    const QString path = mDir->filePath(QStringLiteral("card/ALL.RM4"));
    QVERIFY(WriteFile(path, saved));
    editor = OpenRM4File(path);
    for (int row = 0; row < editor->lb->RowCount(); ++row) {
        editor->lb->SelectOnly(row);
        editor->CheckPanelTimer_Action();
        QVERIFY2(!editor->ApplyPB->isEnabled(), qPrintable(editor->lb->Row(row)->text(kColType)));
    }

    // The Compare block: its False pop-up shows ID 1, and Apply after a
    // rename keeps that jump.
    int compRow = 0;
    // The bound in the condition ends the search when there is no Compare block, and it is tested
    // first so that no row past the end is read.
    while (compRow < editor->lb->RowCount() && editor->lb->Row(compRow)->text(kColType) != u"Comp")
        ++compRow;
    editor->lb->SelectOnly(compRow);
    BlockPropertyPanel &p = *editor->BlockPP;
    QCOMPARE(p.FalsePM->currentText(), QStringLiteral("1"));
    const QList<int> jumps = editor->mTarget->mJumpID;
    // Element 1 of mJumpID is the False exit. value() gives 0 when the list is too short, so a
    // lost exit fails the comparison instead of reading past the list.
    QCOMPARE(jumps.value(1), 1);
    editor->BlockNameEF->setPlainText(QStringLiteral("renamed"));
    editor->CheckPanelTimer_Action();
    QVERIFY(editor->ApplyPB->isEnabled());
    QTest::mouseClick(editor->ApplyPB, Qt::LeftButton);
    QCOMPARE(editor->mTarget->mJumpID, jumps);
    QCOMPARE(editor->mTarget->mNameUTF, QStringLiteral("renamed"));
    QCOMPARE(p.FalsePM->currentText(), QStringLiteral("1"));
}

void TestRm4EditorPanel::textsTheFileCannotHoldAreRefused_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text"); // the file, or the REM comment
    // The expected characters are in the order in which they are found and separated by blanks.
    QTest::addColumn<QString>("refused"); // empty: applied
    QTest::addColumn<QByteArrayList>("written"); // what the file holds once applied

    QTest::newRow("name with a double quote") << int(kBlockPose) << "q\"uote" << "" << "\"" << QByteArrayList();
    QTest::newRow("name without a Shift-JIS form") << int(kBlockPose) << "E€éZ" << "" << "€ é" << QByteArrayList();
    // The name is searched before the comment and a character is told once: "€" comes from the
    // name, and the two quotes of the comment give a single one.
    QTest::newRow("REM comment, and the name too: one message")
        << int(kBlockRem) << "€uro" << "say \"hi\" 😀" << "€ \" 😀" << QByteArrayList();
    QTest::newRow("Call file") << int(kBlockCall) << "call" << "a\"b.RM4" << "\"" << QByteArrayList();
    QTest::newRow("Play file") << int(kBlockPlay) << "play" << "voice¥é.wav" << "é" << QByteArrayList();
    QTest::newRow("Read file") << int(kBlockRead) << "read" << "데이터.LOG" << "데 이 터" << QByteArrayList();
    QTest::newRow("Write file") << int(kBlockWrite) << "write" << "€.LOG" << "€" << QByteArrayList();
    // A control character cannot be seen in a message, so it is told by its code: U+000A for the
    // line break and U+0009 for a TAB.
    QTest::newRow("Call file with a line break, as Return types it")
        << int(kBlockCall) << "call" << "SUB\nX.RM4" << "U+000A" << QByteArrayList();
    QTest::newRow("Read file with a TAB") << int(kBlockRead) << "read" << "A\tB.LOG" << "U+0009" << QByteArrayList();
    QTest::newRow("name with a TAB") << int(kBlockWait) << "a\tb" << "" << "U+0009" << QByteArrayList();
    // A comment may have several lines, unlike a name or a file name. The line feed of the text
    // area is written as CR LF.
    QTest::newRow("REM comment of two lines") << int(kBlockRem) << "rem" << "line 1\nline 2" << ""
                                              << QByteArrayList{"<comment data=\"line 1\r\nline 2\" />"};
    // The byte texts are split because a hexadecimal escape takes in all hexadecimal digits that
    // follow: in one piece, the letter b or the digit 2 would become part of the escape before it.
    QTest::newRow("what input methods give is written as the table's characters")
        << int(kBlockRem) << "a〜b" << "1−2‖¢£¬" << ""
        << QByteArrayList{"name=\"a\x81\x60" "b\"", "<comment data=\"1\x81\x7C" "2\x81\x61\x81\x91\x81\x92\x81\xCA\""};
}

// A text that the file cannot hold as typed is refused with one message
// naming its characters; nothing of the panel is applied and the panel keeps
// what was typed, to be corrected.
void TestRm4EditorPanel::textsTheFileCannotHoldAreRefused()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, refused);
    QFETCH(QByteArrayList, written);
    RM4Editor *editor = OpenTemplate();
    AddAndSelect(editor, type, QStringLiteral("new"));
    // A copy, not a reference: it keeps the old values for the comparison even if Apply changes
    // the block.
    const MEditClass before = *editor->mTarget;
    const QByteArray document = editor->mDoc.NowSJIS();
    BlockPropertyPanel &p = *editor->BlockPP;
    editor->BlockNameEF->setPlainText(name);
    (type == kBlockRem ? p.ComEF : p.FileNameEF)->setPlainText(text);
    editor->CheckPanelTimer_Action();
    QVERIFY(editor->ApplyPB->isEnabled());
    editor->ApplyPB_Action();

    if (refused.isEmpty()) {
        QVERIFY(mMessages->mMessages.isEmpty());
        // The block keeps the characters as typed. Only the bytes of the document hold the table's
        // characters, so the panel shows the user's own text again.
        QCOMPARE(editor->mTarget->mNameUTF, name);
        for (const QByteArray &bytes : written)
            QVERIFY2(editor->mDoc.NowSJIS().contains(bytes), bytes.constData());
        return;
    }
    QCOMPARE(mMessages->mMessages,
             QStringList{QStringLiteral("These characters cannot be written to the robot's file: ") + refused});
    QCOMPARE(editor->mTarget->mNameUTF, before.mNameUTF);
    QCOMPARE(editor->mTarget->mExecFile, before.mExecFile);
    QCOMPARE(editor->mTarget->mComment, before.mComment);
    QCOMPARE(editor->mDoc.NowSJIS(), document);
    QCOMPARE(editor->BlockNameEF->toPlainText(), name);
    QCOMPARE((type == kBlockRem ? p.ComEF : p.FileNameEF)->toPlainText(), text);
}

// Each form a field takes (decimal, "&h", "0x" where the field allows it,
// blanks around) is saved as the value the check read, in the block's own
// element; the saved program opens and saves as the same bytes.
void TestRm4EditorPanel::typedNumbersAreSavedAsTheValueTheCheckRead_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("saved");

    // 500 / 20 = 25, which is 0x19. The three rows type the time as 500, as &h1F4 and as 519,
    // which rounds down to the same tick.
    const QByteArray speed500 = "<mem_w size=\"2\" adr=\"0x0b00\">0x0019</mem_w>";
    QTest::newRow("speed decimal") << int(kBlockPose) << "PoseSpeedEF" << "500" << speed500;
    QTest::newRow("speed &h, blanks around") << int(kBlockPose) << "PoseSpeedEF" << " &h1F4 " << speed500;
    QTest::newRow("speed floors to its tick") << int(kBlockPose) << "PoseSpeedEF" << "519" << speed500;
    // In these lines the third value is the angle and the fourth the power of servo 2. Typed as
    // &h10 the angle becomes 0x0010, and the power stays at 0x0064, which is 100.
    QTest::newRow("angle &h") << int(kBlockPose) << "plb:0,1" << "&h10" << QByteArray("\t0x0000,0x0000,0x0010,0x0064,");
    // A negative angle is written as a 16-bit word: -5 is 65536 - 5 = 0xfffb.
    QTest::newRow("angle negative, blanks around") << int(kBlockPose) << "plb:0,1" << " -5 "
                                                   << QByteArray("\t0x0000,0x0000,0xfffb,0x0064,");
    QTest::newRow("power &h") << int(kBlockPose) << "plb:0,2" << "&h32"
                              << QByteArray("\t0x0000,0x0000,0x0000,0x0032,");
    QTest::newRow("enable decimal") << int(kBlockPose) << "plb:0,3" << "1"
                                    << QByteArray("<servoenable size=\"1\" data=\"1\"/>");
    QTest::newRow("enable &h, blanks around") << int(kBlockPose) << "plb:0,3" << " &h10 "
                                              << QByteArray("<servoenable size=\"1\" data=\"16\"/>");
    QTest::newRow("Compare constant decimal") << int(kBlockComp) << "CompVarTF(1)" << "-1"
                                              << QByteArray("<const data=\"-1\"/>");
    // 65552 is 65536 + 16, and 16 is the typed &h10. The element must hold the worked-out number,
    // as the typed spelling means nothing in the file.
    QTest::newRow("Compare constant &h, not the text &h10")
        << int(kBlockComp) << "CompVarTF(1)" << "&h10"
        << QByteArray("<vconst data=\"65552\"/>\r\n\t\t<vaddress");
    QTest::newRow("Compare constant &h in its own element") << int(kBlockComp) << "CompVarTF(1)" << "&h10"
                                                            << QByteArray("<const data=\"16\"/>");
    QTest::newRow("Compare constant with blanks and a sign") << int(kBlockComp) << "CompVarTF(1)" << " +7 "
                                                             << QByteArray("<const data=\"7\"/>");
    QTest::newRow("Compare constant 5.0") << int(kBlockComp) << "CompVarTF(1)" << "5.0"
                                          << QByteArray("<const data=\"5\"/>");
    QTest::newRow("Calc constant &h") << int(kBlockCalc) << "CalcVarTF(0)" << "&hA"
                                      << QByteArray("<const data=\"10\"/>");
    QTest::newRow("Compare size &h, blanks around") << int(kBlockComp) << "CompSizeCB(0)" << " &h2 "
                                                    << QByteArray("<mem_r size=\"2\" adr=\"0x0f00\"/>");
    // Addresses are kept in the spelling typed, capitals or not, while the constants above are
    // written anew as decimal numbers.
    QTest::newRow("Calc result address 0x") << int(kBlockCalc) << "CalcVarTF(2)" << "0x0F02"
                                            << QByteArray("adr=\"0x0F02\"/>\r\n</calc>");
    QTest::newRow("Read address 0x") << int(kBlockRead) << "RWVarEF" << "0x0f10"
                                     << QByteArray("adr=\"0x0f10\"/>");
    // &h7D0 is 2000, and 2000 / 20 gives 100 ticks, the same as for the decimal row below.
    QTest::newRow("wait &h, blanks around") << int(kBlockWait) << "WaitTimeEF" << "\t&h7D0 "
                                            << QByteArray("<wait data=\"100\"/>");
    QTest::newRow("wait decimal") << int(kBlockWait) << "WaitTimeEF" << "2000" << QByteArray("<wait data=\"100\"/>");
}

void TestRm4EditorPanel::typedNumbersAreSavedAsTheValueTheCheckRead()
{
    QFETCH(int, type);
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QByteArray, saved);
    RM4Editor *editor = OpenTemplate();
    AddAndSelect(editor, type, QStringLiteral("block"));
    SetControl(*editor->BlockPP, control, text);
    editor->CheckPanelTimer_Action();
    QVERIFY(editor->ApplyPB->isEnabled());
    editor->ApplyPB->click();
    QVERIFY2(mMessages->mMessages.isEmpty(), qPrintable(mMessages->mMessages.join(u'\n')));
    // Saves through the window and reads the file from disk, so the bytes have gone the whole way
    // that a user's save takes.
    const QByteArray bytes = SaveAndRead(editor);
    QVERIFY2(bytes.contains(saved), bytes.constData());
    VerifyReadsBackAsSaved(bytes);
    // Shown again, the field holds the value, so nothing is left to apply.
    editor->CheckPanelTimer_Action();
    QVERIFY(!editor->ApplyPB->isEnabled());
}

// A file may hold what the panel would refuse as typed: a name with a quote
// or a TAB. Another edit of the block, by Apply or by a pose pasted into it
// with Alt, is not refused for it, and the name is saved as it was read;
// only the edited element changes.
void TestRm4EditorPanel::aValueTheFileHoldsNeverBlocksAnotherEdit_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("paste"); // false: type 500 ms and Apply

    QTest::newRow("quote, speed applied") << QByteArray("say \"hi\"") << false;
    QTest::newRow("quote, pose pasted with Alt") << QByteArray("say \"hi\"") << true;
    QTest::newRow("TAB, speed applied") << QByteArray("a\tb") << false;
    QTest::newRow("TAB, pose pasted with Alt") << QByteArray("a\tb") << true;
}

void TestRm4EditorPanel::aValueTheFileHoldsNeverBlocksAnotherEdit()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, paste);
    QByteArray program = Fixture(QStringLiteral("template.RM4"));
    // The new name has another length than the old one. "POSE 0" is the last block, so no other
    // section starts elsewhere and the addresses in the text stay right.
    program.replace("name=\"POSE 0\"", "name=\"" + name + "\"");
    RM4Editor *editor = OpenProgram(program);
    // Opening must take the program as it is. If the bytes were already changed here, the
    // comparison at the end would say nothing about the edit.
    QCOMPARE(editor->mDoc.NowSJIS(), program);
    editor->lb->SelectOnly(2);
    QCOMPARE(editor->mTarget->mNameUTF, QString::fromLatin1(name));

    QByteArray expected = program;
    // The template's pose takes 0x000a, 10 ticks or 200 ms. 0x0019 is 25 ticks.
    expected.replace("0x000a</mem_w>", "0x0019</mem_w>"); // 500 ms
    if (paste) {
        // Servo 2 at 100 from its home angle, every other servo left out.
        QStringList fields(25, QStringLiteral("x"));
        // A Move text has 24 servo fields and then the time in ms, so field 1 is servo 2. Its
        // angle is given with the home angle added, which the paste takes off again, leaving 100.
        fields[1] = QString::number(100 + Globals().HomeData[1]);
        fields[24] = QStringLiteral("500");
        QApplication::clipboard()->setText(QStringLiteral("Move(") + fields.join(u',') + u')');
        // Makes the editor see Alt held down until this branch ends. With Alt the pose goes into
        // the selected block and no new one is added, as the count of 3 rows below confirms.
        FakeKeyboardState keys;
        keys.mAlt = true;
        QVERIFY(editor->_EditPaste_Action());
        const qsizetype firstImageLine = expected.indexOf("\t0x0000,0x0064,0x0000,");
        // 22 is the length of the text searched for: a TAB and three values of 7 characters with
        // their commas. The third value is the angle of servo 2, and 0x0064 is the pasted 100.
        expected.replace(firstImageLine, 22, "\t0x0000,0x0064,0x0064,");
    } else {
        editor->BlockPP->PoseSpeedEF->setText(QStringLiteral("500"));
        editor->CheckPanelTimer_Action();
        editor->ApplyPB->click();
    }
    QVERIFY2(mMessages->mMessages.isEmpty(), qPrintable(mMessages->mMessages.join(u'\n')));
    QCOMPARE(editor->lb->RowCount(), 3);
    QCOMPARE(int(editor->mTarget->mSpeed), 25);
    // Comparing the whole file shows that the edited element is the only change and that the name
    // kept its quote or TAB.
    QCOMPARE(SaveAndRead(editor), expected);
}

// A comment is saved only when it reads back as itself; its lines are kept.
void TestRm4EditorPanel::aCommentThatWouldNotReadBackIsRefused_data()
{
    QTest::addColumn<QString>("comment");
    QTest::addColumn<bool>("refused");
    // The comment's lines stand in the file as they are, so <medit> at the start of a line after
    // an empty one would be read as a new section. The two accepted rows show that neither an
    // empty line nor the tag is refused by itself.
    QTest::newRow("an empty line, then <medit>, would start a block") << "a\n\n<medit>\nb" << true;
    QTest::newRow("<return/> would make the block return") << "see <return/>" << true;
    QTest::newRow("lines with an empty one") << "a\n\nb\n" << false;
    QTest::newRow("tags that read as nothing") << "<medit> </medit> <jump>" << false;
}

void TestRm4EditorPanel::aCommentThatWouldNotReadBackIsRefused()
{
    QFETCH(QString, comment);
    QFETCH(bool, refused);
    RM4Editor *editor = OpenTemplate();
    AddAndSelect(editor, kBlockRem, QStringLiteral("rem"));
    const QByteArray before = editor->mDoc.NowSJIS();
    const QString held = editor->mTarget->mComment;
    editor->BlockPP->ComEF->setPlainText(comment);
    editor->CheckPanelTimer_Action();
    editor->ApplyPB->click();
    if (refused) {
        QCOMPARE(mMessages->mMessages, QStringList{QStringLiteral(
                     "This comment cannot be written to the robot's file: it would not read back as typed.")});
        QCOMPARE(editor->mTarget->mComment, held);
        QCOMPARE(editor->mDoc.NowSJIS(), before);
        QCOMPARE(editor->BlockPP->ComEF->toPlainText(), comment);
        return;
    }
    QVERIFY(mMessages->mMessages.isEmpty());
    const QByteArray saved = SaveAndRead(editor);
    Rm4Document reopened;
    reopened.Load(saved);
    QCOMPARE(reopened.mBlock.size(), editor->mDoc.mBlock.size());
    // The text area gives single line feeds, but the file holds CR LF and the reader keeps it, so
    // the typed text is converted before it is compared.
    QCOMPARE(reopened.mBlock.last()->mComment, WithCrLf(comment));
    QCOMPARE(reopened.mBlock.last()->mReturn, false);
}

// A file name or a block name is saved only when it reads back as typed, as
// a comment is: the block the saved text gives back has the same exits and
// flags, and the text as typed. A refused text applies nothing and stays in
// its field, to be corrected; Return ticked with it changes nothing, as the
// file would still read a Return with the box clear.
void TestRm4EditorPanel::aFileOrNameThatWouldNotReadBackIsRefused_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("returns"); // Return ticked with it
    QTest::addColumn<QString>("refused"); // empty: taken

    const QString file =
        QStringLiteral("This file name cannot be written to the robot's file: it would not read back as typed.");
    // The file name stands as plain text inside the block, where a search for the Return tag would
    // find it.
    QTest::newRow("Call file: <return/> would make the block return")
        << int(kBlockCall) << "FileNameEF" << "SUB<return/>.RM4" << false << file;
    // Ticking Return would make the result look right today, but the name would still force a
    // Return once the box is cleared. It must be refused all the same.
    QTest::newRow("Call file: <return/>, Return ticked too")
        << int(kBlockCall) << "FileNameEF" << "SUB<return/>.RM4" << true << file;
    // The reader does not mind capitals when it looks for tags, so the check must not either.
    QTest::newRow("Play file: <RETURN/> in capitals")
        << int(kBlockPlay) << "FileNameEF" << "voice\u00a5A<RETURN/>.wav" << false << file;
    // The name is written between quotes, so the file would hold filename="DATA<fread filename=".
    // The closing quote then completes a second opening of the element, and the reader would take
    // the name from there.
    QTest::newRow("Read file: ending in its element's opening, it would be cut")
        << int(kBlockRead) << "FileNameEF" << "DATA<fread filename=" << false << file;
    QTest::newRow("Write file: <return/> would make the block return")
        << int(kBlockWrite) << "FileNameEF" << "a<return/>.LOG" << false << file;
    // The closing quote completes adr=" in the same way, and the reader would look for the address
    // inside the file name.
    QTest::newRow("Read file: ending in the address's opening, the address would be lost")
        << int(kBlockRead) << "FileNameEF" << "DATA adr=" << false << file;
    QTest::newRow("Write file: ending in ADR= in capitals")
        << int(kBlockWrite) << "FileNameEF" << "LOG<jump ADR=" << false << file;
    QTest::newRow("Call file: tags that read as nothing")
        << int(kBlockCall) << "FileNameEF" << "<medit></medit><jump><play filename=.RM4" << true << "";
    // Only the opening of the block's own element does harm. That of a Call element in a Play
    // block is never searched for.
    QTest::newRow("Play file: another element's opening at its end")
        << int(kBlockPlay) << "FileNameEF" << "a<call filename=" << false << "";
    // A block name may hold any of these texts, so the check for file names must not be used for
    // names as it stands.
    QTest::newRow("name: element texts stay on the tag's line")
        << int(kBlockCall) << "BlockNameEF" << "<return/> <medit> <block name=" << false << "";
}

void TestRm4EditorPanel::aFileOrNameThatWouldNotReadBackIsRefused()
{
    QFETCH(int, type);
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(bool, returns);
    QFETCH(QString, refused);
    RM4Editor *editor = OpenTemplate();
    AddAndSelect(editor, type, QStringLiteral("block"));
    const QByteArray before = editor->mDoc.NowSJIS();
    const MEditClass held = *editor->mTarget;
    // SetControl searches the panel's children only, while the name field is reached through the
    // editor.
    if (control == u"BlockNameEF")
        editor->BlockNameEF->setPlainText(text);
    else
        SetControl(*editor->BlockPP, control, text);
    if (returns)
        editor->ReturnCB->setChecked(true);
    editor->CheckPanelTimer_Action();
    QVERIFY(editor->ApplyPB->isEnabled());
    QTest::mouseClick(editor->ApplyPB, Qt::LeftButton);
    if (!refused.isEmpty()) {
        QCOMPARE(mMessages->mMessages, QStringList{refused});
        QCOMPARE(editor->mTarget->mNameUTF, held.mNameUTF);
        QCOMPARE(editor->mTarget->mExecFile, held.mExecFile);
        QCOMPARE(editor->mTarget->mComment, held.mComment);
        QCOMPARE(editor->mTarget->mReturn, held.mReturn);
        QCOMPARE(editor->mDoc.NowSJIS(), before);
        const QString shown = control == u"BlockNameEF" ? editor->BlockNameEF->toPlainText()
                                                        : ControlText(*editor->BlockPP, control);
        QCOMPARE(shown, text);
        return;
    }
    QVERIFY2(mMessages->mMessages.isEmpty(), qPrintable(mMessages->mMessages.join(u'\n')));
    const QByteArray saved = SaveAndRead(editor);
    Rm4Document reopened;
    reopened.Load(saved);
    QCOMPARE(reopened.mBlock.size(), editor->mDoc.mBlock.size());
    // The new block was added at the end of the program, so it is the last one read as well.
    const MEditClass &read = *reopened.mBlock.last();
    QCOMPARE(control == u"BlockNameEF" ? read.mNameUTF : read.mExecFile, text);
    QCOMPARE(read.mReturn, returns);
    // Tags within the text must not add or remove an exit: the block read back has as many jumps
    // as the one in the editor.
    QCOMPARE(read.mJump.size(), editor->mTarget->mJump.size());
    VerifyReadsBackAsSaved(saved);
}

// A file name the program already holds is not checked when the user edits
// something else of its block, even one that would not read back as it
// stands: the rename is applied, and the file name is saved as it was read.
void TestRm4EditorPanel::aHeldFileNameNeverBlocksARename_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("held");

    QTest::newRow("Call file holding <return/>") << int(kBlockCall) << "SUB<return/>.RM4";
    QTest::newRow("Write file holding <RETURN/>") << int(kBlockWrite) << "a<RETURN/>.LOG";
}

void TestRm4EditorPanel::aHeldFileNameNeverBlocksARename()
{
    QFETCH(int, type);
    QFETCH(QString, held);
    Rm4Document program;
    program.Load(Fixture(QStringLiteral("template.RM4")));
    // The program is built in a document without a window, because the panel would refuse the name
    // this test needs the file to hold.
    program.AddNewBlock(type, QStringLiteral("block"), nullptr);
    const QString written = program.mBlock.last()->mExecFile;
    QByteArray bytes = program.NowSJIS();
    // replace() does nothing without a word when the text is absent. This check makes sure that
    // the new block's default file name is there to be replaced.
    QVERIFY(bytes.contains(ToSJIS(written)));
    bytes.replace(ToSJIS(written), ToSJIS(held));
    RM4Editor *editor = OpenProgram(bytes);
    // Opening tells that a save writes the block's Return line anew.
    mMessages->mMessages.clear();
    editor->lb->SelectOnly(editor->lb->RowCount() - 1);
    QCOMPARE(editor->mTarget->mType, type);
    // Reading must keep the name as the file holds it, even though the tag inside it is also taken
    // as a Return.
    QCOMPARE(editor->mTarget->mExecFile, held);

    // Only the name differs from the stored block, so Apply has no reason to check the file name.
    editor->BlockNameEF->setPlainText(QStringLiteral("renamed"));
    editor->CheckPanelTimer_Action();
    QTest::mouseClick(editor->ApplyPB, Qt::LeftButton);
    QVERIFY2(mMessages->mMessages.isEmpty(), qPrintable(mMessages->mMessages.join(u'\n')));
    QCOMPARE(editor->mTarget->mNameUTF, QStringLiteral("renamed"));
    Rm4Document reopened;
    reopened.Load(SaveAndRead(editor));
    QCOMPARE(reopened.mBlock.last()->mNameUTF, QStringLiteral("renamed"));
    QCOMPARE(reopened.mBlock.last()->mExecFile, held);
}

// A constant Calc whose operation word carries an operator code, or whose
// text names an operator it writes in the word alone, shows nothing to
// apply; another edit keeps the word, and the program saves as it opens.
void TestRm4EditorPanel::aConstantCalcKeepsItsOperationWord_data()
{
    QTest::addColumn<QByteArray>("word");          // as the file holds it
    QTest::addColumn<QByteArray>("operatorLine"); // after the constant
    QTest::addColumn<QByteArray>("savedWord");

    // 327682 is 327680 + 2: the word of a plain constant with operator code 2 added.
    QTest::newRow("the word carries code 2") << QByteArray("327682") << QByteArray() << QByteArray("327682");
    // Here the operator is given as an element of its own and the word carries no code. A save
    // puts both into the word, 327680 + 2 for <sub/>, and leaves the element out.
    QTest::newRow("an operator element") << QByteArray("327680") << QByteArray("\t<sub/>\r\n")
                                         << QByteArray("327682");
}

void TestRm4EditorPanel::aConstantCalcKeepsItsOperationWord()
{
    QFETCH(QByteArray, word);
    QFETCH(QByteArray, operatorLine);
    QFETCH(QByteArray, savedWord);
    // The Calc is the program's last section: a line added to it moves no
    // other section.
    Rm4Document program;
    program.Load(Fixture(QStringLiteral("template.RM4")));
    program.AddNewBlock(kBlockCalc, QStringLiteral("calc"), nullptr);
    QCOMPARE(program.mBlock.last()->mType, int(kBlockCalc));
    QByteArray bytes = program.NowSJIS();
    // Both texts are replaced below, and a missing one would leave the program unchanged without
    // any sign. The test would then pass without testing anything.
    QVERIFY(bytes.contains("<varcalc size=\"2\" data=\"327680\" ") && bytes.contains("<const data=\"5\"/>"));
    bytes.replace("data=\"327680\"", "data=\"" + word + "\"");
    bytes.replace("<const data=\"5\"/>\r\n", "<const data=\"5\"/>\r\n" + operatorLine);
    RM4Editor *editor = OpenProgram(bytes);
    // A save drops the operator line: opening tells so, and only then.
    QCOMPARE(mMessages->mMessages.size(), operatorLine.isEmpty() ? 0 : 1);
    mMessages->mMessages.clear();
    // Where nothing was reported, the document must equal the opened bytes. With an operator line
    // it cannot, as the document already leaves that line out.
    if (operatorLine.isEmpty())
        QCOMPARE(editor->mDoc.NowSJIS(), bytes);

    const int row = editor->lb->RowCount() - 1;
    editor->lb->SelectOnly(row);
    QCOMPARE(editor->mTarget->mType, int(kBlockCalc));
    editor->CheckPanelTimer_Action();
    QVERIFY(!editor->ApplyPB->isEnabled());
    editor->BlockNameEF->setPlainText(QStringLiteral("renamed"));
    editor->CheckPanelTimer_Action();
    QTest::mouseClick(editor->ApplyPB, Qt::LeftButton);
    QVERIFY2(mMessages->mMessages.isEmpty(), qPrintable(mMessages->mMessages.join(u'\n')));
    QCOMPARE(editor->mTarget->mNameUTF, QStringLiteral("renamed"));

    const QByteArray saved = SaveAndRead(editor);
    QVERIFY2(saved.contains("<varcalc size=\"2\" data=\"" + savedWord + "\" "), saved.constData());
    QVERIFY(!saved.contains("<sub/>"));
    VerifyReadsBackAsSaved(saved);
}

// Seeded: every fixture, and a program with a block of every type; in each
// block some typed-number fields get the value they hold in another
// spelling the check takes (blanks around, "&h", a sign, a fraction that
// reads as the same stored value). Applying changes no byte of the program,
// and the saved program opens and saves as the same bytes.
void TestRm4EditorPanel::sameValuesTypedOtherwiseChangeNoByte_data()
{
    QTest::addColumn<QByteArray>("program");
    // The fixture folder comes from a macro set at build time and is joined to "/rm4" by the
    // compiler. Every RM4 file in it becomes a row by itself, so a new fixture is tested without a
    // change here.
    const QDir fixtures(QStringLiteral(KESTROVA_FIXTURES "/rm4"));
    for (const QString &name : fixtures.entryList({QStringLiteral("*.RM4")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << Fixture(name);

    Rm4Document every;
    every.Load(Fixture(QStringLiteral("template.RM4")));
    // These are the types with typed numbers, the same ones as in the switch of the test. A
    // further type with a number field has to be added in both places.
    for (int type : {kBlockPose, kBlockComp, kBlockCalc, kBlockWait})
        every.AddNewBlock(type, QStringLiteral("block %1").arg(type), every.mBlock.last());
    QTest::newRow("a block of every type with numbers") << every.NowSJIS();
}

void TestRm4EditorPanel::sameValuesTypedOtherwiseChangeNoByte()
{
    QFETCH(QByteArray, program);
    // The messages are not cleared after opening, and the first Apply expects none. A fixture with
    // a message on opening would therefore fail there.
    RM4Editor *editor = OpenProgram(program);
    BlockPropertyPanel &p = *editor->BlockPP;
    const QByteArray opened = editor->mDoc.NowSJIS();
    // The fixed seed gives the same controls and spellings on every run, so a failure can be
    // repeated.
    QRandomGenerator random(33);
    for (int row = 0; row < editor->lb->RowCount(); ++row) {
        editor->lb->SelectOnly(row);
        const MEditClass &block = *editor->mTarget;
        QStringList controls;
        switch (block.mType) {
        case kBlockPose:
            controls << QStringLiteral("PoseSpeedEF");
            // 60 cells are 20 servo rows with 3 columns: cell 0 is "plb:0,1" and cell 59 is
            // "plb:19,3". Column 0 holds the servo number and is left out.
            for (int cell = 0; cell < 60; ++cell)
                controls << QStringLiteral("plb:%1,%2").arg(cell / 3).arg(cell % 3 + 1);
            break;
        case kBlockComp:
            controls << QStringLiteral("CompSizeCB(0)");
            // Operand 2 holds a number only with this type; otherwise the field has an address,
            // which has no other spelling to try.
            if (block.mCalcType == 1)
                controls << QStringLiteral("CompVarTF(1)");
            break;
        case kBlockCalc:
            controls << QStringLiteral("CalcSizeCB(2)");
            // A Calc has its constant in operand 1 with type 1 and in operand 2 with type 3. With
            // the other types only the size of the result is a number to respell.
            if (block.mCalcType == 1)
                controls << QStringLiteral("CalcVarTF(0)");
            if (block.mCalcType == 3)
                controls << QStringLiteral("CalcVarTF(1)");
            break;
        case kBlockWait:
            controls << QStringLiteral("WaitTimeEF");
            break;
        default:
            // Goes on with the next row of the list, since a block of this type has no field to
            // respell.
            continue;
        }
        for (int pick = 0; pick < 6; ++pick) {
            const QString control = controls.at(random.bounded(int(controls.size())));
            const QString shown = ControlText(p, control);
            const bool time = control == u"PoseSpeedEF" || control == u"WaitTimeEF"; // ms, stored in 20 ms ticks
            bool whole = false;
            const qint64 value = shown.toLongLong(&whole);
            // Blanks are typed where the field is empty. They must count as no entry and not as 0.
            QString typed = QStringLiteral(" \t ");
            if (whole) {
                const QString decimal = QString::number(value);
                // A shown 200 can become " 200", "&hc8", "+200", "200.0" or "200.00". For a time
                // the last is 219 instead, which still rounds down to 10 ticks. A negative value
                // has no "&h" or "+" form and keeps its plain digits there.
                const QStringList spellings{
                    QStringLiteral(" %1\t").arg(decimal),
                    value >= 0 ? QStringLiteral("&h%1").arg(value, 0, 16) : decimal,
                    value >= 0 ? u'+' + decimal : decimal,
                    decimal + QStringLiteral(".0"),
                    time ? QString::number(value + 19) : decimal + QStringLiteral(".00"),
                };
                typed = spellings.at(random.bounded(int(spellings.size())));
            } else {
                QVERIFY2(shown.isEmpty(), qPrintable(control + u' ' + shown)); // an enable cell without entry
            }
            SetControl(p, control, typed);
            // Called directly, not by a click: the values are the same, so the button may be
            // disabled and would ignore the click.
            editor->ApplyPB_Action();
            QVERIFY2(mMessages->mMessages.isEmpty(), qPrintable(control + u' ' + typed));
            // Checked after each Apply, so the failure names the control and the spelling at
            // fault, which a check at the end could not tell.
            QVERIFY2(editor->mDoc.NowSJIS() == opened, qPrintable(control + u' ' + typed));
        }
    }
    const QByteArray saved = SaveAndRead(editor);
    // Compared with the document as it was after opening, so a change made by reading alone would
    // not be blamed on the edits.
    QCOMPARE(saved, opened);
    VerifyReadsBackAsSaved(saved);
}

// Makes the main function with a QApplication, which widgets need. The .moc file has to be
// included below because the class with Q_OBJECT stands in this source file and not in a header.
QTEST_MAIN(TestRm4EditorPanel)
#include "tst_rm4editorpanel.moc"
