#include "EditorWindows.h"
#include "Rm4TestFiles.h"
#include "SeamDoubles.h"
#include "app/WindowMenu.h"
#include "common/GlobalState.h"
#include "common/InitGlobals.h"
#include "rm4/editor/BlockListView.h"
#include "rm4/editor/BlockPropertyPanel.h"
#include "rm4/editor/BlockRow.h"
#include "rm4/editor/LedSwatch.h"
#include "rm4/editor/RM4Editor.h"
#include "rm4/editor/Rm4Documents.h"
#include "rm4/model/MEditClass.h"

#include <QCheckBox>
#include <QComboBox>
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
    for (int i = 1; i < doc.mBlock.size(); ++i) {
        const MEditClass &block = *doc.mBlock.at(i);
        QCOMPARE(doc.NowSJIS().mid(block.mPos, block.mBlockSJISx.size()), block.mBlockSJISx);
        for (int j = 0; j < block.mJump.size(); ++j) {
            const qint32 address = block.mJump.at(j);
            QVERIFY2(doc.NowSJIS().mid(address, 7) == "<medit>",
                     qPrintable(QStringLiteral("block %1 jump %2 at %3").arg(block.mID).arg(j).arg(address)));
        }
    }
}

} // namespace

// The property panel in the editor window, driven offscreen.
class TestRm4EditorPanel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void poseEditsApplyWithTrueAddresses();
    void waitTimeIsStoredInTicks();
    void aRefusedNumberAppliesNothing_data();
    void aRefusedNumberAppliesNothing();
    void theLongestTimesShowAsStored();
    void calcOperatorAndPickList();
    void selectedFileIsShownBelowTheCardRoot();
    void eyeColoursAndPatterns();
    void nameLosesLineBreaksAsTyped();
    void everyTypeShowsWithoutDifference();
    void textsTheFileCannotHoldAreRefused_data();
    void textsTheFileCannotHoldAreRefused();

private:
    RM4Editor *OpenTemplate();
    void AddAndSelect(RM4Editor *editor, int type, const QString &name);

    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<RecordingUserMessages> mMessages;
    std::unique_ptr<ScriptedFileDialogs> mDialogs;
};

void TestRm4EditorPanel::init()
{
    // The pick lists and pattern menu are filled from the global tables.
    ResetGlobals();
    InitGlobals();
    mMessages = std::make_unique<RecordingUserMessages>();
    mDialogs = std::make_unique<ScriptedFileDialogs>();
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(WriteFile(mDir->filePath(QStringLiteral("card/STARTUP.XML")), "<xml/>"));
}

void TestRm4EditorPanel::cleanup()
{
    CloseAllWindows();
    mDialogs.reset();
    mMessages.reset();
    mDir.reset();
}

RM4Editor *TestRm4EditorPanel::OpenTemplate()
{
    const QString path = mDir->filePath(QStringLiteral("card/PROG.RM4"));
    if (!WriteFile(path, Fixture(QStringLiteral("template.RM4"))))
        qFatal("cannot write the program");
    return OpenRM4File(path);
}

void TestRm4EditorPanel::AddAndSelect(RM4Editor *editor, int type, const QString &name)
{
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
    for (int row = 0; row < editor->lb->RowCount(); ++row) {
        if (editor->lb->Row(row)->data(kColType, Qt::UserRole).toInt() == kBlockPose)
            poseRow = row;
    }
    QVERIFY(poseRow >= 0);
    editor->lb->SelectOnly(poseRow);
    QCOMPARE(p.currentIndex(), int(BlockPropertyPanel::PosePage));
    QVERIFY(!editor->ApplyPB->isHidden());
    QCOMPARE(p.plb->topLevelItemCount(), 20);
    QCOMPARE(p.plb->topLevelItem(0)->text(0), QStringLiteral("2"));
    QCOMPARE(p.plb->topLevelItem(19)->text(0), QStringLiteral("21"));
    QVERIFY(editor->CheckPanelTimer.isActive());
    editor->CheckPanelTimer_Action();
    QVERIFY(!editor->ApplyPB->isEnabled());

    // Every edit restarts the one 300 ms comparison.
    editor->CheckPanelTimer.stop();
    const QString speed = p.PoseSpeedEF->text();
    p.PoseSpeedEF->setText(QString::number(speed.toInt() + 10));
    QVERIFY(editor->CheckPanelTimer.isActive());
    QVERIFY(editor->CheckPanelTimer.isSingleShot());
    QCOMPARE(editor->CheckPanelTimer.interval(), 300);
    editor->CheckPanelTimer_Action();
    QVERIFY(!editor->ApplyPB->isEnabled()); // 10 ms more is the same tick
    p.PoseSpeedEF->setText(speed);
    p.LEDEF[1]->setText(QStringLiteral("00FF00"));
    QCOMPARE(p.LEDRT[1]->FillColor(), QColor(0, 255, 0));
    editor->CheckPanelTimer_Action();
    QVERIFY(editor->ApplyPB->isEnabled());
    p.LEDEF[1]->setText(editor->mTarget->mLEDEyeRC.name().mid(1).toUpper());
    editor->CheckPanelTimer_Action();
    QVERIFY(!editor->ApplyPB->isEnabled());

    p.plb->topLevelItem(0)->setText(1, QStringLiteral("-20"));
    editor->CheckPanelTimer_Action();
    QVERIFY(editor->ApplyPB->isEnabled());
    editor->ReturnCB->click();
    editor->ApplyPB->click();
    QCOMPARE(editor->mTarget->mServo[2], qint16(-20));
    QVERIFY(editor->mTarget->mReturn);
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
    p.WaitTimeEF->setText(QStringLiteral("1010"));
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
    const QString wait = QStringLiteral("Wait time: a whole number of milliseconds from 0 to 42949672940.");
    QTest::newRow("WAIT abc, not 0 ms") << int(kBlockWait) << "WaitTimeEF" << "abc" << wait;
    QTest::newRow("WAIT 99999999999, not 2147483647 ticks")
        << int(kBlockWait) << "WaitTimeEF" << "99999999999" << wait;
    QTest::newRow("POSE speed -700, not 0xffdd")
        << int(kBlockPose) << "PoseSpeedEF" << "-700" << "Speed: a whole number of milliseconds from 0 to 1310700.";
    QTest::newRow("Compare constant abc, not 0")
        << int(kBlockComp) << "CompVarTF(1)" << "abc"
        << "Compare operand 2 constant: a whole number from -32768 to 65535.";
    QTest::newRow("Calc result address 3840")
        << int(kBlockCalc) << "CalcVarTF(2)" << "3840"
        << "Calc result address: a memory address from 0x0000 to 0xFFFF, written with 0x.";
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
    const QByteArray document = editor->mDoc.NowSJIS();
    const int row = editor->lb->SelectionIndex();
    const QString listed = editor->lb->Row(row)->text(kColSpeed) + editor->lb->Row(row)->text(kColName);
    editor->BlockNameEF->setText(QStringLiteral("renamed"));
    auto *field = p.findChild<QLineEdit *>(control);
    QVERIFY(field);
    field->setText(text);
    editor->CheckPanelTimer_Action();
    editor->ApplyPB->click();
    QCOMPARE(mMessages->mMessages, QStringList{message});
    QCOMPARE(editor->mDoc.NowSJIS(), document);
    QCOMPARE(editor->mTarget->mNameUTF, QStringLiteral("block"));
    QCOMPARE(editor->lb->Row(row)->text(kColSpeed) + editor->lb->Row(row)->text(kColName), listed);
    QCOMPARE(field->text(), text);
    QVERIFY(editor->ApplyPB->isEnabled());
}

// The largest times the fields take are stored, listed and shown whole.
void TestRm4EditorPanel::theLongestTimesShowAsStored()
{
    RM4Editor *editor = OpenTemplate();
    BlockPropertyPanel &p = *editor->BlockPP;
    AddAndSelect(editor, kBlockPose, QStringLiteral("pose"));
    p.PoseSpeedEF->setText(QStringLiteral("1310700"));
    editor->CheckPanelTimer_Action();
    editor->ApplyPB->click();
    QCOMPARE(editor->mTarget->mSpeed, quint16(0xFFFF));
    const int row = editor->lb->SelectionIndex();
    const QString listed = editor->lb->Row(row)->text(kColSpeed);
    QCOMPARE(listed, QStringLiteral("1310700ms"));
    QVERIFY(editor->lb->fontMetrics().horizontalAdvance(listed) + 8 <= editor->lb->columnWidth(kColSpeed));
    QCOMPARE(p.PoseSpeedEF->text(), QStringLiteral("1310700"));
    QVERIFY(p.PoseSpeedEF->fontMetrics().horizontalAdvance(p.PoseSpeedEF->text()) + 8 <= p.PoseSpeedEF->width());

    AddAndSelect(editor, kBlockWait, QStringLiteral("wait"));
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

    p.CalcOpePM->setCurrentIndex(0);
    QVERIFY(!p.CalcVarTF[1]->isEnabled() && !p.CalcSizeCB[1]->isEnabled() && !p.CalcVarPM[1]->isEnabled());
    p.CalcOpePM->setCurrentIndex(1);
    QVERIFY(p.CalcVarTF[1]->isEnabled() && p.CalcSizeCB[1]->isEnabled() && p.CalcVarTypePM[1]->isEnabled());
    p.CalcVarTypePM[1]->setCurrentIndex(1);
    p.CalcVarTypePM[1]->setCurrentIndex(0);
    QVERIFY(!p.CalcSizeCB[1]->isEnabled());

    const int k = int(Globals().MemMapLine.indexOf(QStringLiteral("0x0B43,1,IPBusy")));
    QVERIFY(k >= 0);
    QCOMPARE(p.CalcVarPM[1]->count(), Globals().MemMapLine.size());
    emit p.CalcVarPM[1]->activated(k);
    QCOMPARE(p.CalcVarTF[1]->text(), QStringLiteral("0x0B43"));
    QCOMPARE(p.CalcSizeCB[1]->currentText(), QStringLiteral("1"));
    QCOMPARE(p.CalcVarTypePM[1]->currentIndex(), 1);
    QVERIFY(p.CalcSizeCB[1]->isEnabled());
    QCOMPARE(p.CalcVarPM[1]->currentIndex(), -1);

    p.CalcOpePM->setCurrentIndex(8);
    editor->CheckPanelTimer_Action();
    QVERIFY(editor->ApplyPB->isEnabled());
    // With an operator, operand 1 is read from memory: the new block's
    // constant 5 is no address, so Apply refuses it until one is given.
    editor->ApplyPB->click();
    QCOMPARE(mMessages->mMessages, QStringList{QStringLiteral(
                 "Calc operand 1 address: a memory address from 0x0000 to 0xFFFF, written with 0x.")});
    QCOMPARE(editor->mTarget->mCalcOpeNum, 0);
    p.CalcVarTF[0]->setText(QStringLiteral("0x0F00"));
    editor->ApplyPB->click();
    QCOMPARE(editor->mTarget->mCalcVar[0], QStringLiteral("0x0F00"));
    QCOMPARE(editor->mTarget->mCalcOpeNum, 8);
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
    QVERIFY(!p.BusyWaitCB[1]->isHidden());
    QVERIFY(p.RWVarEF->isHidden());
    const QString inside = mDir->filePath(QStringLiteral("card/voice/001a.wav"));
    QVERIFY(WriteFile(inside, "RIFF"));
    const QString outside = mDir->filePath(QStringLiteral("other.wav"));
    QVERIFY(WriteFile(outside, "RIFF"));

    mDialogs->mAnswers << inside << outside << QString();
    editor->SelectPB_Action();
    const QString expected = QStringLiteral("voice\u00A5001a.wav");
    QCOMPARE(p.FileNameEF->toPlainText(), expected);
    editor->SelectPB_Action();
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

    p.EyeLedBB->menu()->actions().at(39)->trigger();
    QCOMPARE(p.LEDEF[0]->text(), QStringLiteral("FF0000"));
    QCOMPARE(p.LEDEF[1]->text(), QStringLiteral("FFFFFF"));
    QVERIFY(!p.LedEyeBothCB->isChecked());
    QCOMPARE(p.LEDRT[0]->FillColor(), QColor(255, 0, 0));

    // A cancelled picker changes nothing.
    QStringList prompts;
    editor->ChooseColor = [&prompts](const QColor &, const QString &prompt) {
        prompts << prompt;
        return QColor();
    };
    emit p.LEDRT[1]->Pressed();
    QCOMPARE(prompts, QStringList{QStringLiteral("Select Right eye's color...")});
    QCOMPARE(editor->mPanel.mLeds.mLEDEyeRC, QColor(255, 255, 255));
    QCOMPARE(editor->mPanel.mLeds.mPattern, 39);

    p.LedEyeBothCB->click();
    editor->ChooseColor = [](const QColor &, const QString &) { return QColor(0x7F, 0, 0); };
    emit p.LEDRT[0]->Pressed();
    QCOMPARE(editor->mPanel.mLeds.mLEDEyeRC, QColor(0x7F, 0, 0));
    QCOMPARE(p.LEDEF[1]->text(), QStringLiteral("7F0000"));
    QCOMPARE(editor->mPanel.mLeds.mPattern, 0);

    // A new POSE block has its mouth off.
    QVERIFY(!p.LedMOnCB->isChecked());
    QCOMPARE(p.LEDEF[2]->text(), QStringLiteral("00"));
    QCOMPARE(p.LEDRT[2]->FillColor(), QColor(Qt::black));
    p.LedMOnCB->click();
    QCOMPARE(p.LEDEF[2]->text(), QStringLiteral("20"));
    QCOMPARE(p.LEDRT[2]->FillColor(), QColor(255, 0, 0));
    editor->CheckPanelTimer_Action();
    editor->ApplyPB->click();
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
    const QByteArray saved = editor->mDoc.NowSJIS();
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
    while (compRow < editor->lb->RowCount() && editor->lb->Row(compRow)->text(kColType) != u"Comp")
        ++compRow;
    editor->lb->SelectOnly(compRow);
    BlockPropertyPanel &p = *editor->BlockPP;
    QCOMPARE(p.FalsePM->currentText(), QStringLiteral("1"));
    const QList<int> jumps = editor->mTarget->mJumpID;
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
    QTest::addColumn<QString>("refused"); // empty: applied
    QTest::addColumn<QByteArrayList>("written"); // what the file holds once applied

    QTest::newRow("name with a double quote") << int(kBlockPose) << "q\"uote" << "" << "\"" << QByteArrayList();
    QTest::newRow("name without a Shift-JIS form") << int(kBlockPose) << "E€éZ" << "" << "€ é" << QByteArrayList();
    QTest::newRow("REM comment, and the name too: one message")
        << int(kBlockRem) << "€uro" << "say \"hi\" 😀" << "€ \" 😀" << QByteArrayList();
    QTest::newRow("Call file") << int(kBlockCall) << "call" << "a\"b.RM4" << "\"" << QByteArrayList();
    QTest::newRow("Play file") << int(kBlockPlay) << "play" << "voice¥é.wav" << "é" << QByteArrayList();
    QTest::newRow("Read file") << int(kBlockRead) << "read" << "데이터.LOG" << "데 이 터" << QByteArrayList();
    QTest::newRow("Write file") << int(kBlockWrite) << "write" << "€.LOG" << "€" << QByteArrayList();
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

QTEST_MAIN(TestRm4EditorPanel)
#include "tst_rm4editorpanel.moc"
