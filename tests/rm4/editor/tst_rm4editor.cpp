/*
 * Drives whole editor windows through their handlers and compares the block list, the document and
 * the files on disk. Each test gets a fresh temporary card folder and doubles that answer
 * questions and file dialogs, and cleanup closes the windows before these go. Most tests write a
 * fixture to the card, open it, select a row and call the handler a button or menu item would
 * call. List row n stands for entry n + 1 of the document's blocks. Timer handlers are often
 * called directly, so that a test need not wait.
 */
#include "EditorWindows.h"
#include "NewBlockDialogScript.h"
#include "../file/Rm4TestFiles.h"
#include "SeamDoubles.h"
#include "app/MenuBar1.h"
#include "app/ToolWin.h"
#include "app/WindowMenu.h"
#include "common/GlobalState.h"
#include "common/TextHelpers.h"
#include "pose/PoseWin.h"
#include "rm4/editor/BlockListRules.h"
#include "rm4/editor/BlockListView.h"
#include "rm4/editor/BlockPropertyPanel.h"
#include "rm4/editor/BlockRow.h"
#include "rm4/editor/RM4Editor.h"
#include "rm4/editor/Rm4InfoPanes.h"
#include "rm4/editor/Rm4Documents.h"
#include "rm4/model/MEditClass.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QLabel>
#include <QTextEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QLineEdit>
#include <QTreeWidget>
#include <QStackedWidget>
#include <QLayout>
#include <QtTest>

namespace {

// Texts are read from the list widget, not the document, so a comparison also fails when the list
// was not refreshed. Empty cells stay in as empty strings, which keeps positions equal to row
// numbers.
QStringList Column(RM4Editor *editor, int column)
{
    QStringList texts;
    for (int row = 0; row < editor->lb->RowCount(); ++row)
        texts << editor->lb->Row(row)->text(column);
    return texts;
}

// Gives the middle of the fourth column: the widths of the three columns before it plus half its
// own. With widths 40, 60, 100 and 80 that is 200 + 40 = 240.
int NextCellX(RM4Editor *editor)
{
    const QList<int> widths = editor->lb->ColumnWidths();
    return widths[0] + widths[1] + widths[2] + widths[3] / 2;
}

} // namespace

// The editor window driven through its handlers, offscreen.
class TestRm4Editor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensHiddenUntilLoadedAndListsBlocks();
    void selectionSetsButtonsColoursAndHistory();
    void doubleClickOnJumpSelectsTarget();
    void doubleClickOnCallOpensSecondEditor_data();
    void doubleClickOnCallOpensSecondEditor();
    void doubleClickOnPoseShowsItInThePoseEditor();
    void saveWritesTextAndBackup();
    void failedSaveStaysDirty();
    void failedSaveAsKeepsFileAndTitle();
    void saveAsNewDocument();
    void saveAsAsksBeforeReplacingANameTheDialogDidNotSee();
    void saveAsDialogAsksAboutTheNameWithItsExtension();
    void saveStopsWhenTheBackupCannotBeMade();
    void deleteAsksAndRedirects();
    void deleteRemovesTheConfirmedBlockWhileTheOrderCheckRuns();
    void startAndEofAreNeverDeleted();
    void panelAndRowCommandsFollowTheSelection_data();
    void panelAndRowCommandsFollowTheSelection();
    void downAboveEofIsPutBackInOrder();
    void draggedStartGoesBackToTheTop();
    void newBlockGoesAboveEofAndIsSelected();
    void revertReselectsClampedRow();
    void menuFollowsFrontDocument();
    void cardButtonOpensTheCardPage();
    void focusStartsInTheBlockList();
    void headerLabelsShowTheirWholeText();
    void pasteFollowsTheClipboardWithoutAMenuOpened();
    void findResultSelectsItsBlockUntilDeleted();
    void resizingKeepsInfoPaneAndCentresHistoryButtons();
    void propertyPanelKeepsItsPlaceWhateverTheHeaderShows();

private:
    RM4Editor *Open(const QString &path);
    QString CardFile(const QString &name, const QByteArray &bytes);

    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<RecordingUserMessages> mMessages;
    std::unique_ptr<ScriptedFileDialogs> mDialogs;
};

void TestRm4Editor::init()
{
    // Runs before each test and each data row, so settings changed by one can't reach the next.
    ResetGlobals();
    mDir = std::make_unique<QTemporaryDir>();
    // The tests treat this card folder as the root: window titles such as "/PROG.RM4" count from
    // here, and a file beside the folder is outside the card.
    QVERIFY(WriteFile(mDir->filePath(QStringLiteral("card/STARTUP.XML")), "<xml/>"));
    mMessages = std::make_unique<RecordingUserMessages>();
    mDialogs = std::make_unique<ScriptedFileDialogs>();
}

void TestRm4Editor::cleanup()
{
    // Windows are closed while the doubles still stand, so a question raised on closing gets a
    // scripted answer and does not wait for a person. The folder goes last because open documents
    // refer to files in it. Some tests have released doubles already; resetting an empty pointer
    // does nothing.
    CloseAllWindows();
    mDialogs.reset();
    mMessages.reset();
    mDir.reset();
}

QString TestRm4Editor::CardFile(const QString &name, const QByteArray &bytes)
{
    const QString path = mDir->filePath(QStringLiteral("card/") + name);
    // QVERIFY returns without a value and can't be used in a function that returns a string, so a
    // failed write aborts the run.
    if (!WriteFile(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

RM4Editor *TestRm4Editor::Open(const QString &path)
{
    return OpenRM4File(path);
}

void TestRm4Editor::opensHiddenUntilLoadedAndListsBlocks()
{
    // Built directly rather than through OpenRM4File, to see the state between construction and
    // ShowData.
    RM4Editor editor;
    QVERIFY(!editor.isVisible());
    // A hidden window has not been laid out yet; activating the layout gives the central widget
    // its size without showing anything.
    editor.layout()->activate();
    QCOMPARE(editor.centralWidget()->size(), QSize(950, 620));
    const QString path = CardFile(QStringLiteral("PROG.RM4"), Fixture(QStringLiteral("minimal.RM4")));
    editor.ShowData(path, ReadFile(path));
    QVERIFY(editor.isVisible());
    QCOMPARE(editor.windowTitle(), QStringLiteral("/PROG.RM4"));
    QCOMPARE(Column(&editor, kColID), (QStringList{"001", "002", "003"}));
    QCOMPARE(Column(&editor, kColType), (QStringList{"START", "END", "EOF"}));
    // The Next column names the target as "ID" and its number. START leads to ID2, the END block,
    // while END and EOF lead nowhere.
    QCOMPARE(Column(&editor, kColNext), (QStringList{"ID2", "", ""}));
    // -1 stands for no row here, and for an empty history in the next check.
    QCOMPARE(editor.mNowSelect, -1);
    QCOMPARE(editor.mHistory.mForeBackNum, -1);
    QVERIFY(!editor.mTarget);
    // The button and the dirty state differ at this point: a program just loaded counts as dirty,
    // yet the Save button is off.
    QVERIFY(!editor.SaveBB->isEnabled());
    QVERIFY(editor.IsDirty(false));
    QVERIFY(editor.SaveFolderBB->isEnabled());
}

void TestRm4Editor::selectionSetsButtonsColoursAndHistory()
{
    RM4Editor *editor = Open(CardFile(QStringLiteral("PROG.RM4"), Fixture(QStringLiteral("template.RM4"))));
    QVERIFY(editor);
    // START has to stay first, so it can't be moved or deleted, and the row it jumps to is
    // coloured as the next target.
    editor->lb->SelectOnly(0); // START -> POSE 0 (row 2)
    QVERIFY(!editor->UpBB->isEnabled());
    QVERIFY(!editor->DownBB->isEnabled());
    QVERIFY(!editor->DeleteBB->isEnabled());
    QCOMPARE(editor->lb_CellBackgroundPaint(2, 0), BlockListRules::kNextTarget);
    QCOMPARE(editor->lb_CellBackgroundPaint(1, 0), BlockListRules::kOddRow);
    QVERIFY(editor->blockEF->toPlainText().contains(QStringLiteral("type=\"3\"")));

    // Up is off because START stands above. Delete is off because a program keeps at least one
    // END. Down stays on, since POSE 0 follows.
    editor->lb->SelectOnly(1); // END, the only one
    QVERIFY(!editor->UpBB->isEnabled());
    QVERIFY(editor->DownBB->isEnabled());
    QVERIFY(!editor->DeleteBB->isEnabled());
    // The colours work in the other direction too: POSE 0 jumps to the selected END, so its Next
    // cell is marked.
    QCOMPARE(editor->lb_CellBackgroundPaint(2, kColNext), BlockListRules::kJumpsHere);

    editor->lb->SelectOnly(2);
    QVERIFY(editor->BackBB->isEnabled());
    QVERIFY(!editor->ForeBB->isEnabled());
    // Three selections are in the history and row 2 is current, so two steps back reach row 0 and
    // one step forward reaches row 1.
    editor->BackBB_Action();
    editor->BackBB_Action();
    QCOMPARE(editor->mNowSelect, 0);
    QVERIFY(!editor->BackBB->isEnabled());
    QVERIFY(editor->ForeBB->isEnabled());
    editor->ForeBB_Action();
    QCOMPARE(editor->mNowSelect, 1);
    // The history holds block numbers, one more than the row. Moving through it selects rows but
    // must not add entries, or Forward would be lost after the first step back.
    QCOMPARE(editor->mHistory.mForeBackList, (QList<int>{1, 2, 3}));

    // Losing the selection must clear the target and the text pane as well, or Apply could still
    // act on a block that is no longer shown.
    editor->lb->clearSelection();
    QCOMPARE(editor->mNowSelect, -1);
    QVERIFY(!editor->mTarget);
    QVERIFY(editor->blockEF->toPlainText().isEmpty());
    QVERIFY(!editor->ApplyPB->isEnabled());
}

void TestRm4Editor::doubleClickOnJumpSelectsTarget()
{
    RM4Editor *editor = Open(CardFile(QStringLiteral("PROG.RM4"), Fixture(QStringLiteral("template.RM4"))));
    editor->lb->SelectOnly(0);
    // The handler takes an x position and works on the selected row. The clicks follow the chain
    // START, POSE 0, END, which is rows 0, 2, 1.
    editor->lb_DoubleClick(NextCellX(editor));
    QCOMPARE(editor->mNowSelect, 2);
    editor->lb_DoubleClick(NextCellX(editor));
    QCOMPARE(editor->mNowSelect, 1);
    editor->lb_DoubleClick(NextCellX(editor)); // END: an empty Next cell
    QCOMPARE(editor->mNowSelect, 1);
}

void TestRm4Editor::doubleClickOnCallOpensSecondEditor_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("windows");
    // Folder and file name are joined with the yen sign, the character that byte 5C stands for in
    // Shift-JIS.
    const QString yen(QChar(0x00A5));
    // The last column counts editor windows afterwards: 2 means the named file was opened, 1 means
    // the click left the first editor alone.
    QTest::newRow("Call") << 5 << "sub" + yen + "B.RM4" << 2;
    QTest::newRow("Read of a program") << 7 << "sub" + yen + "B.RM4" << 2;
    QTest::newRow("Read of a data file") << 7 << "DATA.LOG" << 1;
    QTest::newRow("Write of a data file") << 8 << "DATA.LOG" << 1;
    QTest::newRow("Call of a data file") << 5 << "DATA.LOG" << 1;
    QTest::newRow("Call outside the card") << 5 << ".." + yen + "OUT.RM4" << 1;
    QTest::newRow("Call of a missing file") << 5 << "none.RM4" << 1;
}

void TestRm4Editor::doubleClickOnCallOpensSecondEditor()
{
    QFETCH(int, type);
    QFETCH(QString, file);
    CardFile(QStringLiteral("sub/B.RM4"), Fixture(QStringLiteral("minimal.RM4")));
    CardFile(QStringLiteral("DATA.LOG"), QByteArray(8, '\x01'));
    // This file exists and is a good program, so the row for a call outside the card fails to open
    // it because of its place and not because it is missing.
    QVERIFY(WriteFile(mDir->filePath(QStringLiteral("OUT.RM4")), Fixture(QStringLiteral("minimal.RM4"))));

    Rm4Document doc;
    doc.Load(Fixture(QStringLiteral("template.RM4")));
    const auto block = doc.AddNewBlock(type, QStringLiteral("file"), nullptr);
    // The name is set after the block was added and changes the length of its text, so
    // ApplyBlockPos runs before the text is taken.
    block->mExecFile = file;
    doc.ApplyBlockPos();
    RM4Editor *editor = Open(CardFile(QStringLiteral("A.RM4"), doc.NowSJIS()));
    // The template has three rows, START, END and POSE 0, so the added block is row 3.
    editor->lb->SelectOnly(3);
    const QList<int> widths = editor->lb->ColumnWidths();
    // Five widths plus 10 pixels falls just inside the sixth column.
    editor->lb_DoubleClick(widths[0] + widths[1] + widths[2] + widths[3] + widths[4] + 10);
    // QTEST compares the count with the "windows" value of the current data row.
    QTEST(int(WindowMenuEntries().size()), "windows");
}

void TestRm4Editor::doubleClickOnPoseShowsItInThePoseEditor()
{
    Rm4Document doc;
    doc.Load(Fixture(QStringLiteral("template.RM4")));
    const auto block = doc.AddNewBlock(kBlockPose, QStringLiteral("p"), nullptr);
    // A servo's slider and home value stand one index lower: mServo[2] goes with ServoSL(1) and
    // home[1].
    block->mServo[2] = 100;  // servo ID 2, as an offset from home
    block->mServo[23] = 300; // the list does not carry servo 23
    block->mSpeed = 25;
    doc.ApplyBlockPos();
    RM4Editor *editor = Open(CardFile(QStringLiteral("A.RM4"), doc.NowSJIS()));
    editor->lb->SelectOnly(3);
    const QList<int> widths = editor->lb->ColumnWidths();
    editor->lb_DoubleClick(widths[0] + widths[1] + widths[2] + widths[3] + widths[4] + 10);

    PoseWin *pose = PoseWin::Instance();
    const auto &home = Globals().HomeData;
    const auto &direction = Globals().ServoDirection;
    // The offset is added to home, turned by the servo's direction and centred on 1500. With home
    // 0, an offset of 100 gives 1600 for direction 1 and 1400 for direction -1.
    QCOMPARE(pose->ServoSL(1)->value(), (home[1] + 100) * direction[1] + 1500);
    // The 300 set on servo 23 must not arrive, so this slider stands at its home value alone.
    QCOMPARE(pose->ServoSL(22)->value(), home[22] * direction[22] + 1500);
    // The list shows the speed with its unit and the pose window without it, so the unit is cut
    // off before comparing.
    QCOMPARE(pose->mvtEF->currentText(), QString(editor->lb->Row(3)->text(kColSpeed)).remove("ms"));
    // Two empty texts would pass the comparison above, so the value must also be present.
    QVERIFY(!pose->mvtEF->currentText().isEmpty());
}

void TestRm4Editor::saveWritesTextAndBackup()
{
    const QByteArray old = Fixture(QStringLiteral("extra-empty-line.RM4"));
    const QString path = CardFile(QStringLiteral("PROG.RM4"), old);
    RM4Editor *editor = Open(path);
    // The file is not in the written form: opening it says what a save changes.
    QCOMPARE(mMessages->mMessages.size(), 1);
    // The notice from opening is dropped, so that the last check speaks for the save alone.
    mMessages->mMessages.clear();
    QVERIFY(editor->_FileSave_Action());
    // Saving writes the program in its normal form, which drops the extra empty line and yields
    // exactly the minimal fixture.
    QCOMPARE(ReadFile(path), Fixture(QStringLiteral("minimal.RM4")));
    // The backup takes an x before the extension and holds the bytes as they were before the save,
    // not the normal form.
    QCOMPARE(ReadFile(mDir->filePath(QStringLiteral("card/PROGx.RM4"))), old);
    QVERIFY(!editor->IsDirty(false));
    QVERIFY(!editor->SaveBB->isEnabled());
    QVERIFY(mMessages->mMessages.isEmpty());
}

void TestRm4Editor::failedSaveStaysDirty()
{
    const QByteArray old = Fixture(QStringLiteral("extra-empty-line.RM4"));
    const QString path = CardFile(QStringLiteral("PROG.RM4"), old);
    RM4Editor *editor = Open(path);
    // The file is not in the written form: opening it says what a save changes.
    QCOMPARE(mMessages->mMessages.size(), 1);
    mMessages->mMessages.clear();
    // The failure is in force from here to the end of the function, so opening the file above
    // still worked.
    FailingDocumentFiles failing(path);
    editor->SaveBB_Action();
    QCOMPARE(mMessages->mBeeps, 1);
    QCOMPARE(mMessages->mMessages, QStringList{QStringLiteral("PROG.RM4is not Writeable...")});
    // A failed save must leave the document dirty, or the window could be closed without a warning
    // and the changes lost.
    QVERIFY(editor->IsDirty(false));
    QCOMPARE(ReadFile(path), old);
}

void TestRm4Editor::failedSaveAsKeepsFileAndTitle()
{
    const QString path = CardFile(QStringLiteral("PROG.RM4"), Fixture(QStringLiteral("minimal.RM4")));
    const QString other = mDir->filePath(QStringLiteral("card/OTHER.RM4"));
    RM4Editor *editor = Open(path);
    FailingDocumentFiles failing(other);
    mDialogs->mAnswers = {other};
    // The action returns true although nothing was saved. The result says that the command was
    // handled, so success has to be read from messages and state.
    QVERIFY(editor->_FileSaveAs_Action());
    QCOMPARE(mMessages->mMessages, QStringList{QStringLiteral("OTHER.RM4is not Writeable...")});
    // Path and title may move to the new name only after the write succeeded; otherwise the next
    // plain save would go to a file that was never made.
    QCOMPARE(editor->FilePath(), path);
    QCOMPARE(editor->windowTitle(), QStringLiteral("/PROG.RM4"));
}

void TestRm4Editor::saveAsNewDocument()
{
    RM4Editor *editor = NewRM4File();
    QCOMPARE(editor->windowTitle(), QStringLiteral("Untitled 001.RM4"));
    // The menu bar sets its general state first, then the editor sets the items that depend on its
    // document.
    MenuBar1::Get().RefreshEnabling();
    editor->EnableMenuItems();
    // With no file behind the document there is nothing to go back to, so Revert is off while Save
    // is on.
    QVERIFY(!MenuBar1::Item(QStringLiteral("FileRevert"))->isEnabled());
    QVERIFY(MenuBar1::Item(QStringLiteral("FileSave"))->isEnabled());

    const QString target = mDir->filePath(QStringLiteral("card/NEW"));
    mDialogs->mAnswers = {target};
    QVERIFY(editor->_FileSave_Action()); // no file yet: asks for one
    // value(0) gives an empty string when no dialog was asked for, so the comparison fails cleanly
    // and does not run past the list.
    QCOMPARE(QFileInfo(mDialogs->mSuggested.value(0)).fileName(), QStringLiteral("Untitled 001.RM4"));
    // The answer had no extension and .RM4 was added. A new document holds the same program as the
    // template fixture.
    QCOMPARE(ReadFile(target + QStringLiteral(".RM4")), Fixture(QStringLiteral("template.RM4")));
    QCOMPARE(editor->windowTitle(), QStringLiteral("/NEW.RM4"));
    // Nothing was replaced, so no backup may appear.
    QVERIFY(!QFile::exists(mDir->filePath(QStringLiteral("card/NEWx.RM4"))));
    QVERIFY(editor->SaveFolderBB->isEnabled());
}

void TestRm4Editor::saveAsAsksBeforeReplacingANameTheDialogDidNotSee()
{
    const QByteArray kept = Fixture(QStringLiteral("minimal.RM4"));
    const QString existing = CardFile(QStringLiteral("KEEP.RM4"), kept);
    RM4Editor *editor = Open(CardFile(QStringLiteral("PROG.RM4"), Fixture(QStringLiteral("template.RM4"))));

    // The dialog answers "KEEP", a name that does not exist, so it had no reason to ask. The clash
    // with KEEP.RM4 appears once the extension is added, and the editor must ask then.
    mMessages->mConfirmAnswer = false;
    mDialogs->mAnswers = {mDir->filePath(QStringLiteral("card/KEEP"))};
    QVERIFY(editor->_FileSaveAs_Action());
    QCOMPARE(mMessages->mQuestions,
             QStringList{QStringLiteral("\"KEEP.RM4\" already exists. Do you want to replace it?")});
    QCOMPARE(mMessages->mActionCaptions, QStringList{QStringLiteral("Replace")});
    // After a refusal both the existing file and the editor's own name stay as they were.
    QCOMPARE(ReadFile(existing), kept);
    QCOMPARE(editor->windowTitle(), QStringLiteral("/PROG.RM4"));

    mMessages->mConfirmAnswer = true;
    mDialogs->mAnswers = {mDir->filePath(QStringLiteral("card/KEEP"))};
    QVERIFY(editor->_FileSaveAs_Action());
    // Once confirmed, the existing file holds this editor's program and the window takes its name.
    QCOMPARE(ReadFile(existing), Fixture(QStringLiteral("template.RM4")));
    QCOMPARE(editor->windowTitle(), QStringLiteral("/KEEP.RM4"));
}

void TestRm4Editor::saveAsDialogAsksAboutTheNameWithItsExtension()
{
    // The real dialog: "KEEP" typed, and it must ask about KEEP.RM4.
    const QByteArray kept = Fixture(QStringLiteral("minimal.RM4"));
    const QString existing = CardFile(QStringLiteral("KEEP.RM4"), kept);
    RM4Editor *editor = Open(CardFile(QStringLiteral("PROG.RM4"), Fixture(QStringLiteral("template.RM4"))));
    // Without the doubles the editor falls back to the real file dialog and the real message box.
    mDialogs.reset();
    mMessages.reset();

    QString question;
    bool typed = false;
    // The save call below blocks in the dialog's own event loop. A timer keeps firing inside that
    // loop, so it can type and press buttons from there.
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // The question lies on top of the file dialog and is then the active modal widget, so it
        // is looked for first. Its text is kept and the replacement refused.
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            question = box->text();
            box->reject();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            if (!typed) {
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                auto *list = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
                // Once the folder is listed, so that its proposal is selected.
                if (!name || !list || list->model()->rowCount(list->rootIndex()) < 2)
                    return;
                // Set before the name is entered, because later ticks come while the question is
                // open and must not type again.
                typed = true;
                dialog->selectFile(QStringLiteral("KEEP"));
                // Queued: the question it raises runs its own loop, in
                // which this timer must go on firing.
                // The folder may still be loading and select its proposal
                // again: the name is typed once more just before Return.
                QTimer::singleShot(0, name, [name] {
                    // The line edit is also the context of this queued call, so the call is
                    // dropped if the dialog has gone by then.
                    name->setText(QStringLiteral("KEEP"));
                    QTest::keyClick(name, Qt::Key_Return);
                });
            } else if (!question.isEmpty()) {
                // Refusing the question returns to the file dialog. Closing that as well is what
                // lets _FileSaveAs_Action return.
                dialog->reject();
            }
        }
    });
    driver.start();
    QVERIFY(editor->_FileSaveAs_Action());
    driver.stop();
    // The question names the file with its extension, which shows that the dialog checked the name
    // that would be written.
    QVERIFY2(question.contains(QStringLiteral("KEEP.RM4")), qPrintable(question));
    QCOMPARE(ReadFile(existing), kept);
    QCOMPARE(editor->windowTitle(), QStringLiteral("/PROG.RM4"));
}

void TestRm4Editor::saveStopsWhenTheBackupCannotBeMade()
{
    const QByteArray old = Fixture(QStringLiteral("extra-empty-line.RM4"));
    const QString path = CardFile(QStringLiteral("PROG.RM4"), old);
    RM4Editor *editor = Open(path);
    // The file is not in the written form: opening it says what a save changes.
    QCOMPARE(mMessages->mMessages.size(), 1);
    mMessages->mMessages.clear();
    // Here the backup's path fails and the program's own path would still work. The save must stop
    // before touching the program, as its old content would otherwise be lost without a copy.
    FailingDocumentFiles failing(mDir->filePath(QStringLiteral("card/PROGx.RM4")));
    QVERIFY(editor->_FileSave_Action());
    // The message names the program the user was saving and not the backup file.
    QCOMPARE(mMessages->mMessages, QStringList{QStringLiteral("PROG.RM4is not Writeable...")});
    QCOMPARE(ReadFile(path), old);
    QVERIFY(editor->IsDirty(false));
}

void TestRm4Editor::deleteRemovesTheConfirmedBlockWhileTheOrderCheckRuns()
{
    // Down then Delete at once: the order check fires while the real
    // question is open, moves EOF back down and selects it.
    Rm4Document doc;
    doc.Load(Fixture(QStringLiteral("minimal.RM4")));
    doc.AddNewBlock(10, QStringLiteral("WAIT"), nullptr);
    RM4Editor *editor = Open(CardFile(QStringLiteral("PROG.RM4"), doc.NowSJIS()));
    // The real question box is needed, because its event loop is what lets the order check fire
    // while it is open.
    mMessages.reset();
    editor->lb->SelectOnly(2);
    // WAIT in row 2 trades places with EOF, which is not an allowed order, so the check is started
    // to put it right later.
    editor->DownBB_Action();
    QCOMPARE(Column(editor, kColType), (QStringList{"START", "END", "EOF", "WAIT"}));
    QVERIFY(editor->RowOrderCheckTimer.isActive());

    bool checkedWhileOpen = false;
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The box is left open until the order check has run. Clicking earlier would end the
        // question before the selection moves and prove nothing.
        if (!box || editor->RowOrderCheckTimer.isActive())
            return;
        // The target is EOF by now although the question was about WAIT. A delete that went by the
        // current selection would take the wrong block.
        checkedWhileOpen = editor->mTarget && editor->mTarget->mType == kBlockEof;
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == QLatin1String("Delete"))
                button->click();
        }
    });
    driver.start();
    editor->DeleteBB_Action();
    driver.stop();
    QVERIFY(checkedWhileOpen);
    // WAIT is gone and EOF is still there, so the block remembered when the question was asked was
    // the one deleted.
    QCOMPARE(Column(editor, kColType), (QStringList{"START", "END", "EOF"}));
    QCOMPARE(editor->mDoc.mBlock.last()->mType, 999);
}

void TestRm4Editor::panelAndRowCommandsFollowTheSelection_data()
{
    QTest::addColumn<bool>("byDelete");
    // The selection can go in two ways, and both must leave the window in the same state.
    QTest::newRow("after Delete") << true;
    QTest::newRow("selection cleared") << false;
}

// With no row selected the panel shows no block and offers nothing to edit,
// and the row commands are off; selecting a row shows it again.
void TestRm4Editor::panelAndRowCommandsFollowTheSelection()
{
    QFETCH(bool, byDelete);
    Rm4Document doc;
    doc.Load(Fixture(QStringLiteral("template.RM4")));
    doc.AddNewBlock(10, QStringLiteral("WAIT"), nullptr);
    RM4Editor *editor = Open(CardFile(QStringLiteral("PROG.RM4"), doc.NowSJIS()));
    editor->lb->SelectOnly(2); // POSE 0, between END and WAIT
    BlockPropertyPanel &p = *editor->BlockPP;
    // Page 0 is the empty page, page 1 shows a POSE and page 7 a WAIT.
    QCOMPARE(p.currentIndex(), 1);
    QVERIFY(editor->UpBB->isEnabled() && editor->DownBB->isEnabled() && editor->DeleteBB->isEnabled());
    if (byDelete)
        editor->DeleteBB_Action();
    else
        editor->lb->clearSelection();

    QCOMPARE(editor->lb->SelectionIndex(), -1);
    QCOMPARE(editor->TypeLB->text(), QStringLiteral("Not Selected"));
    QCOMPARE(p.currentIndex(), 0);
    QVERIFY(!p.isEnabled());
    // isVisibleTo asks whether a control would show if the editor did, so the answer does not
    // depend on the window being on screen.
    for (QWidget *control : std::initializer_list<QWidget *>{editor->BlockNameEF, editor->NextPM, editor->ReturnCB,
                                                              editor->ApplyPB, editor->IDNumLB})
        QVERIFY(!control->isVisibleTo(editor));
    QVERIFY(!editor->UpBB->isEnabled());
    QVERIFY(!editor->DownBB->isEnabled());
    QVERIFY(!editor->DeleteBB->isEnabled());
    const int rows = editor->lb->RowCount();
    // The handlers are called past their disabled buttons, so they have to cope with an empty
    // selection themselves.
    editor->UpBB_Action();
    editor->DeleteBB_Action();
    QCOMPARE(editor->lb->RowCount(), rows);

    // WAIT is the last row whether three rows are left after the delete or four after clearing, so
    // one check serves both data rows.
    editor->lb->SelectOnly(rows - 1); // WAIT
    QCOMPARE(editor->TypeLB->text(), QStringLiteral("WAIT"));
    QCOMPARE(p.currentIndex(), 7);
    QVERIFY(p.isEnabled());
    QVERIFY(editor->BlockNameEF->isVisibleTo(editor));
    // Down is left out of this check because WAIT is the last row.
    QVERIFY(editor->UpBB->isEnabled() && editor->DeleteBB->isEnabled());
}

void TestRm4Editor::startAndEofAreNeverDeleted()
{
    RM4Editor *editor = Open(CardFile(QStringLiteral("PROG.RM4"), Fixture(QStringLiteral("minimal.RM4"))));
    // EOF is tried first and START second. DeleteBlock is called directly, so the refusal can't
    // come from a disabled button.
    for (int row : {2, 0}) {
        editor->lb->SelectOnly(row);
        editor->DeleteBlock(row);
    }
    QCOMPARE(Column(editor, kColType), (QStringList{"START", "END", "EOF"}));
}

void TestRm4Editor::deleteAsksAndRedirects()
{
    RM4Editor *editor = Open(CardFile(QStringLiteral("PROG.RM4"), Fixture(QStringLiteral("template.RM4"))));
    editor->lb->SelectOnly(2); // POSE 0, between START and END
    mMessages->mConfirmAnswer = false;
    editor->DeleteBB_Action();
    // A refused question must leave the rows alone; the confirmed delete below starts from the
    // same three.
    QCOMPARE(mMessages->mQuestions.size(), 1);
    QCOMPARE(mMessages->mQuestions.first(), QStringLiteral("Do you want to delete the selected block data \"POSE 0\" ?"));
    QCOMPARE(mMessages->mExplanations.first(), QStringLiteral("This deleting can't undo..."));
    QCOMPARE(mMessages->mActionCaptions.first(), QStringLiteral("Delete"));
    QCOMPARE(editor->lb->RowCount(), 3);

    mMessages->mConfirmAnswer = true;
    editor->DeleteBB_Action();
    QCOMPARE(Column(editor, kColType), (QStringList{"START", "END"}));
    // START used to jump to POSE 0, which jumped to END. Deleting the middle block hands its
    // target on, so START now leads to ID2 directly.
    QCOMPARE(Column(editor, kColNext), (QStringList{"ID2", ""}));
    QVERIFY(!editor->mTarget);
    QCOMPARE(editor->mNowSelect, -1);
    QVERIFY(editor->blockEF->toPlainText().isEmpty());
    QCOMPARE(editor->lb_CellBackgroundPaint(1, 0), BlockListRules::kOddRow); // END no longer a target
    // END now stands right after START. Its address is 44 + 120 + 4 = 168, which is 0xa8.
    QVERIFY(editor->mDoc.NowSJIS().contains("<jump adr=\"0x000000a8\"/>"));
    // Two rows are left, and entry 0 of the document has no row, so three entries remain.
    QCOMPARE(editor->mDoc.mBlock.size(), 3);
}

void TestRm4Editor::downAboveEofIsPutBackInOrder()
{
    Rm4Document doc;
    doc.Load(Fixture(QStringLiteral("minimal.RM4")));
    doc.AddNewBlock(10, QStringLiteral("WAIT"), nullptr);
    RM4Editor *editor = Open(CardFile(QStringLiteral("PROG.RM4"), doc.NowSJIS()));
    QCOMPARE(Column(editor, kColType), (QStringList{"START", "END", "WAIT", "EOF"}));
    editor->lb->SelectOnly(2);
    QVERIFY(editor->DownBB->isEnabled());
    // Down is allowed to put WAIT below EOF for a moment. The list is set right by a timer and not
    // refused at once.
    editor->DownBB_Action();
    QCOMPARE(Column(editor, kColType), (QStringList{"START", "END", "EOF", "WAIT"}));
    QVERIFY(editor->RowOrderCheckTimer.isActive());
    // The first call restores the order and beeps. The second finds the order right and must stay
    // silent, so the count remains 1.
    editor->RowOrderCheckTimer_Action();
    QCOMPARE(mMessages->mBeeps, 1);
    editor->RowOrderCheckTimer_Action();
    QCOMPARE(mMessages->mBeeps, 1);
    QCOMPARE(Column(editor, kColType), (QStringList{"START", "END", "WAIT", "EOF"}));
    QCOMPARE(editor->mDoc.mBlock.last()->mType, 999);
    // The text of WAIT ends the saved program although EOF is the last block, since nothing is
    // written for EOF at this place.
    QVERIFY(editor->mDoc.NowSJIS().endsWith("\r\n\r\n<wait size=\"1\" adr=\"0x0b43\"/>\r\n\r\n\r\n"));

    editor->lb->SelectOnly(3); // EOF, the last row: Down does nothing
    editor->DownBB_Action();
    QCOMPARE(editor->lb->RowCount(), 4);
}

void TestRm4Editor::draggedStartGoesBackToTheTop()
{
    RM4Editor *editor = Open(CardFile(QStringLiteral("PROG.RM4"), Fixture(QStringLiteral("template.RM4"))));
    BlockListView *list = editor->lb;
    // The item is taken out before it is inserted, so two rows are left and index 2 is the end:
    // the list becomes END, POSE 0, START.
    list->insertTopLevelItem(2, list->takeTopLevelItem(0)); // as a drop leaves the rows
    // The handler turns this order down and leaves it to the timer to bring the rows back.
    QVERIFY(!editor->lb_DragReorderRows());
    QVERIFY(editor->RowOrderCheckTimer.isActive());
    editor->RowOrderCheckTimer_Action();
    editor->RowOrderCheckTimer_Action();
    QCOMPARE(mMessages->mBeeps, 1);
    QCOMPARE(Column(editor, kColType), (QStringList{"START", "END", "POSE"}));
    // The document must never have taken over the refused order, so its text still equals the
    // fixture.
    QCOMPARE(editor->mDoc.NowSJIS(), Fixture(QStringLiteral("template.RM4")));

    // A real drop of END below POSE 0 reorders the document too.
    list->insertTopLevelItem(2, list->takeTopLevelItem(1));
    // The rows are now START, POSE 0, END. This is allowed, so the document follows and the check
    // that comes next changes nothing.
    editor->lb_DragReorderRows();
    editor->RowOrderCheckTimer_Action();
    QCOMPARE(Column(editor, kColType), (QStringList{"START", "POSE", "END"}));
    QCOMPARE(editor->mDoc.mBlock.at(2)->mNameUTF, QStringLiteral("POSE 0"));
    // Positions are worked out anew after the move: the block now second in the list starts at
    // 168, where END stood before.
    QCOMPARE(editor->mDoc.mBlock.at(2)->mPos, 44 + 120 + 4); // right after START
    // The count is still 1 from the refused drag, so an allowed one makes no sound.
    QCOMPARE(mMessages->mBeeps, 1);
}

void TestRm4Editor::newBlockGoesAboveEofAndIsSelected()
{
    RM4Editor *editor = Open(CardFile(QStringLiteral("PROG.RM4"), Fixture(QStringLiteral("minimal.RM4"))));
    editor->lb->SelectOnly(0); // START -> END
    // Arranges the answer to the New Block dialog beforehand, because NewBB_Action does not return
    // until that dialog is closed.
    AddAtOnce();
    editor->NewBB_Action();
    QCOMPARE(Column(editor, kColType), (QStringList{"START", "END", "POSE", "EOF"}));
    QCOMPARE(editor->mNowSelect, 2);
    // The new block is put into the chain after the selected one: START now leads to it, and it
    // takes over START's old target ID2. Its number is 4 although it stands in the third row,
    // because EOF already had 3.
    QCOMPARE(Column(editor, kColNext), (QStringList{"ID4", "", "ID2", ""}));
    QVERIFY(editor->SaveBB->isEnabled());
    const auto &blocks = editor->mDoc.mBlock;
    // The new block is entry 3, as entry 0 has no row. Its position must point at the first byte
    // of its section in the saved text.
    QCOMPARE(editor->mDoc.NowSJIS().mid(blocks.at(3)->mPos, 9), QByteArray("<medit>\r\n"));
}

void TestRm4Editor::revertReselectsClampedRow()
{
    const QString path = CardFile(QStringLiteral("PROG.RM4"), Fixture(QStringLiteral("template.RM4")));
    RM4Editor *editor = Open(path);
    editor->lb->SelectOnly(2);
    AddAtOnce();
    editor->NewBB_Action();
    // The added block is selected as row 3, a row that the file on disk does not have.
    QCOMPARE(editor->mNowSelect, 3);
    QVERIFY(editor->_FileRevert_Action());
    QCOMPARE(editor->lb->RowCount(), 3);
    // Revert reads the file again and tries to select the same row. With three rows left, 3 is
    // brought down to the last one, 2.
    QCOMPARE(editor->mNowSelect, 2); // the remembered row 3 is gone
    // The target must belong to the newly loaded document; one kept from before would refer to a
    // block that is no longer in it.
    QCOMPARE(editor->mTarget, editor->mDoc.mBlock.at(3));
    QCOMPARE(editor->mDoc.NowSJIS(), Fixture(QStringLiteral("template.RM4")));

    // With nothing selected the panel shows no block, before and after.
    editor->lb->clearSelection();
    QCOMPARE(editor->BlockPP->currentIndex(), 0);
    QVERIFY(editor->_FileRevert_Action());
    QCOMPARE(editor->mNowSelect, -1);
    QCOMPARE(editor->BlockPP->currentIndex(), 0);
    QVERIFY(editor->IDNumLB->isHidden());
}

void TestRm4Editor::menuFollowsFrontDocument()
{
    RM4Editor *editor = Open(CardFile(QStringLiteral("PROG.RM4"), Fixture(QStringLiteral("template.RM4"))));
    // An opened program counts as dirty, so it is saved once to get a state in which Save is off.
    QVERIFY(editor->_FileSave_Action());
    editor->EnableMenuItems();
    QVERIFY(!MenuBar1::Item(QStringLiteral("FileSave"))->isEnabled());
    QVERIFY(MenuBar1::Item(QStringLiteral("FileRevert"))->isEnabled());

    // START can't be copied, while POSE 0 in row 2 can.
    editor->lb->SelectOnly(0);
    editor->EnableMenuItems();
    QVERIFY(!MenuBar1::Item(QStringLiteral("EditCopy"))->isEnabled());
    editor->lb->SelectOnly(2);
    editor->EnableMenuItems();
    QVERIFY(MenuBar1::Item(QStringLiteral("EditCopy"))->isEnabled());

    QVERIFY(editor->_EditCopy_Action());
    editor->EnableMenuItems();
    QVERIFY(MenuBar1::Item(QStringLiteral("EditPaste"))->isEnabled());
    QVERIFY(editor->_EditPaste_Action());
    QCOMPARE(Column(editor, kColID), (QStringList{"001", "002", "003", "004"}));
    // The pasted block becomes the selected row, so a following command acts on it and not on the
    // block it was copied from.
    QCOMPARE(editor->mNowSelect, 3);
    editor->EnableMenuItems();
    QVERIFY(MenuBar1::Item(QStringLiteral("FileSave"))->isEnabled());
}

void TestRm4Editor::cardButtonOpensTheCardPage()
{
    // Stands in for the system's browser and file manager for the rest of the function, and
    // records what would have been opened.
    RecordingBrowser browser;
    RM4Editor *editor = Open(CardFile(QStringLiteral("PROG.RM4"), Fixture(QStringLiteral("minimal.RM4"))));
    // Both buttons open a URL through the same path: first the address of the card, then the local
    // folder of the program.
    editor->CardBB_Action();
    editor->SaveFolderBB_Action();
    QCOMPARE(browser.mOpened.size(), 2);
    QCOMPARE(browser.mOpened.at(0), QUrl(QString::fromLatin1(kWiFiCardAddress)));
    QCOMPARE(browser.mOpened.at(1), QUrl::fromLocalFile(mDir->filePath(QStringLiteral("card"))));
    QVERIFY(mMessages->mMessages.isEmpty());

    // From here on starting a program fails. Each button then has its own message with the address
    // or folder in it, so the user can open it by hand.
    browser.mStarts = false;
    editor->CardBB_Action();
    editor->SaveFolderBB_Action();
    QCOMPARE(mMessages->mMessages,
             (QStringList{QStringLiteral("No web browser could be started to open \"%1\".").arg(kWiFiCardAddress),
                          QStringLiteral("No file manager could be started to show \"%1\".")
                              .arg(mDir->filePath(QStringLiteral("card")))}));
}

void TestRm4Editor::pasteFollowsTheClipboardWithoutAMenuOpened()
{
    RM4Editor *editor = Open(CardFile(QStringLiteral("PROG.RM4"), Fixture(QStringLiteral("template.RM4"))));
    // Menu items follow the front window, so the editor has to be active before the clipboard
    // changes.
    QApplication::setActiveWindow(editor);
    QVERIFY(editor->isActiveWindow());
    QApplication::clipboard()->setText(QStringLiteral("text"));
    // Plain text is not a block and does not enable Paste. EnableMenuItems is not called anywhere
    // in this test, so the change has to come from the clipboard itself.
    QVERIFY(!MenuBar1::Item(QStringLiteral("EditPaste"))->isEnabled());
    editor->lb->SelectOnly(2);
    QVERIFY(editor->_EditCopy_Action());
    QVERIFY(MenuBar1::Item(QStringLiteral("EditPaste"))->isEnabled());
}

void TestRm4Editor::headerLabelsShowTheirWholeText()
{
    RM4Editor *editor = Open(CardFile(QStringLiteral("PROG.RM4"), Fixture(QStringLiteral("template.RM4"))));
    // The list covers the block types and -1 for no selection. A longer text for a type would be
    // cut off in the label and fails here by name.
    for (int type : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 999}) {
        const QString text = GetBlockTypeString(type);
        QVERIFY2(editor->TypeLB->fontMetrics().horizontalAdvance(text) <= editor->TypeLB->width(), qPrintable(text));
    }
}

void TestRm4Editor::focusStartsInTheBlockList()
{
    RM4Editor *editor = Open(CardFile(QStringLiteral("PROG.RM4"), Fixture(QStringLiteral("minimal.RM4"))));
    // focusWidget gives the child that holds or would get the focus, so this works even if the
    // window is not active.
    QCOMPARE(editor->focusWidget(), editor->lb);
}

void TestRm4Editor::findResultSelectsItsBlockUntilDeleted()
{
    RM4Editor *editor = Open(CardFile(QStringLiteral("PROG.RM4"), Fixture(QStringLiteral("template.RM4"))));
    editor->SearchEF->setText(QStringLiteral("name=\"POSE 0\""));
    // Calling the handlers directly starts the search at once. It then goes on in steps, and the
    // loop runs them until the search stops its own timer.
    editor->mInfoPanes->FindTimer_Action();
    while (editor->FindingTimer.isActive())
        editor->mInfoPanes->FindingTimer_Action();
    QCOMPARE(editor->flb->topLevelItemCount(), 1);
    QCOMPARE(editor->mNowSelect, 2); // choosing the result selected POSE 0

    editor->lb->SelectOnly(0);
    // The result is still selected from the search. Clearing it first makes choosing it again a
    // change that the editor reacts to.
    editor->flb->clearSelection();
    editor->flb->setCurrentItem(editor->flb->topLevelItem(0));
    QCOMPARE(editor->mNowSelect, 2);

    editor->DeleteBB_Action(); // confirmed by the double
    QCOMPARE(editor->lb->RowCount(), 2);
    editor->lb->SelectOnly(0);
    editor->flb->clearSelection();
    editor->flb->setCurrentItem(editor->flb->topLevelItem(0));
    // The result line outlives its block. Choosing it must leave row 0 selected and not jump to
    // whatever block now stands in the old place.
    QCOMPARE(editor->mNowSelect, 0); // the block is gone: nothing else is chosen
}

void TestRm4Editor::resizingKeepsInfoPaneAndCentresHistoryButtons()
{
    RM4Editor *editor = Open(CardFile(QStringLiteral("PROG.RM4"), Fixture(QStringLiteral("minimal.RM4"))));
    // Sizes mean little until the window is on screen and laid out, so they are measured after
    // this.
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    const int infoHeight = editor->InfoPP->height();
    const QSize listSize = editor->lb->size();
    const int deleteRightGap = editor->width() - editor->DeleteBB->x();
    editor->resize(editor->width() + 100, editor->height() + 100);
    // The new layout arrives with later events, so the first comparison is retried; the ones after
    // it can then be made at once.
    QTRY_COMPARE(editor->lb->width(), listSize.width() + 100);
    QCOMPARE(editor->lb->height(), listSize.height() + 100);
    // The extra 100 pixels of height all go to the list, while the info pane keeps its height and
    // Delete its distance from the right edge.
    QCOMPARE(editor->InfoPP->height(), infoHeight);
    QCOMPARE(editor->width() - editor->DeleteBB->x(), deleteRightGap);

    editor->resize(1000, 620);
    // In a window 1000 wide the centre is at 500: Forward starts there, and Back starts 40 pixels
    // to its left.
    QTRY_COMPARE(editor->BackBB->x(), 460);
    QCOMPARE(editor->ForeBB->x(), 500);
}

void TestRm4Editor::propertyPanelKeepsItsPlaceWhateverTheHeaderShows()
{
    RM4Editor *editor = Open(CardFile(QStringLiteral("PROG.RM4"), Fixture(QStringLiteral("template.RM4"))));
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    // The controls may have different parents, so their corners are put into the editor's own
    // coordinates before they are compared.
    const auto topLeft = [editor](QWidget *control) { return control->mapTo(editor, QPoint(0, 0)); };
    editor->lb->SelectOnly(2);
    QCoreApplication::processEvents();
    // Measured with POSE 0 selected; the place must be the same after more controls are shown.
    const QPoint panel = topLeft(editor->BlockPP);
    // Block editing shows these as a block is chosen; none may push the
    // panel down or lie over another.
    for (QWidget *control : std::initializer_list<QWidget *>{editor->ApplyPB, editor->BlockNameEF,
                                                            editor->NextLB, editor->NextPM, editor->ReturnCB})
        control->show();
    QCoreApplication::processEvents();
    QCOMPARE(topLeft(editor->BlockPP), panel);
    // The lower edge of the Next menu may touch the panel but not go below its top; the number
    // label and the name field are held to the same rule.
    QVERIFY(topLeft(editor->NextPM).y() + editor->NextPM->height() <= panel.y());
    QVERIFY(topLeft(editor->IDNumLB).y() + editor->IDNumLB->height() <= topLeft(editor->BlockNameEF).y());
}

// Widgets need a full QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestRm4Editor)
#include "tst_rm4editor.moc"
