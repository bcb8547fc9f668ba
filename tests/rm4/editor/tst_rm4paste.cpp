/*
 * Checks how text and copied blocks on the clipboard become blocks of an open program. The first
 * tests call the readers of Move and Play lines directly and compare them with the panel, the pose
 * text reader and the motion script. The others put text on the clipboard or copy a block, run the
 * editor's paste action, and look at the document, the list rows, the panel and the recorded
 * messages. Each test starts from the editor that init fills with the template, with known home
 * angles and with fake keys and messages. The jump tests open windows of their own on programs
 * built by Program.
 */
#include "../file/Rm4TestFiles.h"
#include "SeamDoubles.h"
#include "TimeRefusals.h"
#include "common/GlobalState.h"
#include "motion/MotionScript.h"
#include "pose/PoseText.h"
#include "rm4/editor/BlockListView.h"
#include "rm4/editor/BlockPanelChecks.h"
#include "rm4/editor/BlockPanelState.h"
#include "rm4/editor/BlockPropertyPanel.h"
#include "rm4/editor/BlockRow.h"
#include "rm4/editor/RM4Editor.h"
#include "rm4/file/Rm4Document.h"
#include "rm4/editor/Rm4PasteCheck.h"
#include "rm4/editor/Rm4PasteText.h"
#include "rm4/model/MEditClass.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// "Move(" and 25 fields: servo j's field is 100 * j (field 3 as given), then
// the time.
QString MoveLine(const QString &field3, const QString &time)
{
    // MoveLine("x", "500") gives Move(100,200,x,400,...,2400,500). A time with commas in it, such
    // as "500,77,88", makes a line of 27 fields.
    QStringList fields;
    for (int servo = 1; servo <= 24; ++servo)
        fields << (servo == 3 ? field3 : QString::number(100 * servo));
    fields << time;
    return QStringLiteral("Move(") + fields.join(u',') + u')';
}

void SetClipboardText(const QString &text)
{
    QApplication::clipboard()->setText(text);
}

// A program written from a short form, blocks numbered in order from 1:
// "START>A" and "A>B" lead to the named block, "Q>B|C" is a Comp whose
// False leads to C, "END" returns.
QByteArray Program(const QStringList &blocks)
{
    // An ID is the place in the list plus one, so in "START>A", "END", "A>END" the name A gives 3.
    // A target that names no block ends the run, as it is a slip in the test's own data.
    const auto idOf = [&blocks](const QString &name) {
        for (int i = 0; i < blocks.size(); ++i) {
            if (blocks[i].section(u'>', 0, 0) == name)
                return i + 1;
        }
        qFatal("no block %s", qPrintable(name));
    };
    Rm4Document doc;
    doc.Load(Fixture(QStringLiteral("template.RM4")));
    // Only the entry at index 0 of the template is kept, so the block with ID n goes to index n.
    doc.mBlock.resize(1);
    for (int i = 0; i < blocks.size(); ++i) {
        const QString name = blocks[i].section(u'>', 0, 0);
        // The text after the first > is split at the bar: "Q>D|K" gives D and K. END has nothing
        // after its name, and without SkipEmptyParts it would get one empty target.
        const QStringList targets = blocks[i].section(u'>', 1).split(u'|', Qt::SkipEmptyParts);
        // The two fixed names are looked at first; after them two targets make a Comp, and any
        // other count a Pose.
        const int type = name == u"START" ? kBlockStart
                         : name == u"END" ? kBlockEnd
                         : targets.size() == 2 ? kBlockComp
                                               : kBlockPose;
        // Targets are looked up in the whole short form, so a block may lead to one that is added
        // later. The 0 handed over for END is thrown away below.
        auto block = std::make_shared<MEditClass>(name, type, i + 1, targets.isEmpty() ? 0 : idOf(targets[0]));
        if (type == kBlockComp)
            block->mJumpID[1] = idOf(targets[1]);
        // An END has no exit, so both jump lists are emptied together.
        if (type == kBlockEnd) {
            block->mJump.clear();
            block->mJumpID.clear();
        }
        doc.mBlock << block;
    }
    // Runs after the loop, when the blocks that jumps lead to are all in the list.
    doc.ApplyBlockPos();
    return doc.NowSJIS();
}

// The first row with this name, or -1 if there is none. A pasted copy has its original's name but
// stands further down, so the original is found. Row r shows the block at index r + 1 of the
// document.
int RowNamed(RM4Editor *editor, const QString &name)
{
    for (int row = 0; row < editor->lb->RowCount(); ++row) {
        if (editor->lb->Row(row)->text(kColName) == name)
            return row;
    }
    return -1;
}

} // namespace

// Pasting pose texts and play commands into an editor, and the reading of
// those texts on their own.
class TestRm4Paste : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void moveFieldsAreAlwaysTwentyFive_data();
    void moveFieldsAreAlwaysTwentyFive();
    void pastedNumbersAreCheckedThenWrittenAsRead_data();
    void pastedNumbersAreCheckedThenWrittenAsRead();
    void poseFieldsReadAsThePoseAndMotionEditorsReadThem_data();
    void poseFieldsReadAsThePoseAndMotionEditorsReadThem();
    void namesAndPlayPaths();

    void poseLineBecomesANewPoseBlock();
    void threeLinesChainBehindTheSelectedBlock();
    void altPastesIntoTheSelectedPoseBlock();
    void altWithAnotherTypeSelectedAddsABlock();
    void playLineBecomesASoundBlock();
    void playLineTakesTheSoundBelowTheCardRoot();
    void aRefusedPasteChangesNothing_data();
    void aRefusedPasteChangesNothing();
    void copiedBlockLeavesOnlyItsEntryAndPastesWithNewIDs();
    void pastedJumpsKeepOnlyTargetsOfThisProgram_data();
    void pastedJumpsKeepOnlyTargetsOfThisProgram();

private:
    // Owned by the test: made in init and deleted in cleanup.
    RM4Editor *mEditor = nullptr;
    std::unique_ptr<FakeKeyboardState> mKeys;
    std::unique_ptr<RecordingUserMessages> mMessages;
};

void TestRm4Paste::init()
{
    ResetGlobals();
    // Slots count from 0 and servos from 1, so servo 2 has slot 1 and home angle 20. Pasted angles
    // are stored less this home angle.
    for (int slot = 0; slot < 24; ++slot)
        Globals().HomeData[slot] = 10 * (slot + 1); // servo j: 10 * j
    // The doubles are in place before the editor is made and outlive it in cleanup.
    mKeys = std::make_unique<FakeKeyboardState>();
    mMessages = std::make_unique<RecordingUserMessages>();
    mEditor = new RM4Editor;
    // The blocks have IDs 1, 2 and 3 in rows 0, 1 and 2; START leads to POSE 0 and POSE 0 to END.
    // The next block added gets ID 4 and row 3.
    mEditor->ShowData(QString(), Fixture(QStringLiteral("template.RM4"))); // START, END, POSE 0
}

void TestRm4Paste::cleanup()
{
    delete mEditor;
    mEditor = nullptr;
    mKeys.reset();
    mMessages.reset();
    // The clipboard belongs to the whole application, so text left on it would reach the next
    // test.
    QApplication::clipboard()->clear();
}

void TestRm4Paste::moveFieldsAreAlwaysTwentyFive_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("field2");
    QTest::addColumn<QString>("field25");
    QTest::newRow("complete") << MoveLine("x", "500") << "200" << "500";
    // The list ends behind the 1. The 24 numbers after the bracket are not read, and fields 2 to
    // 25 come out empty.
    QTest::newRow("fields stop at the first bracket") << "Move(1),2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25)"
                                                      << "" << "";
    QTest::newRow("extra fields are ignored") << MoveLine("0", "500,77,88") << "200" << "500";
    // Two fields are given; the other 23 are filled up as empty ones.
    QTest::newRow("any letter case") << "MOVE(5,6)" << "6" << "";
}

void TestRm4Paste::moveFieldsAreAlwaysTwentyFive()
{
    QFETCH(QString, line);
    const QStringList fields = Rm4PasteText::MoveFields(line);
    QCOMPARE(fields.size(), 25);
    // The list counts from 0: index 1 is servo 2's field, and index 24 is the time.
    QTEST(fields.at(1), "field2");
    QTEST(fields.at(24), "field25");
}

void TestRm4Paste::pastedNumbersAreCheckedThenWrittenAsRead_data()
{
    QTest::addColumn<QString>("text"); // servo 2's field and the time
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("servo2"); // home angle of servo 2 is 20
    QTest::addColumn<int>("ticks");
    const QString &speed = kSpeedRefusal;
    // A refused line must leave the block as its constructor made it, so the refused rows take
    // their expected numbers from this one.
    const MEditClass fresh(QStringLiteral("P"), kBlockPose, 1, 0);
    // One text serves as angle and as time: 520 - 20 = 500 degrees of the file's unit, and 520 ms
    // at 20 ms a tick is 26 ticks.
    QTest::newRow("plain") << "520" << "" << 500 << 26;
    // 510 ms is 25.5 ticks, stored as 25; the angle is 510 - 20 = 490.
    QTest::newRow("not a whole tick") << "510" << "" << 490 << 25;
    // As an angle the text is no number and counts as 0, so 0 - 20 = -20. As a time it is 65535
    // ms, or 3276.75 ticks, stored as 3276.
    QTest::newRow("hexadecimal: an angle is decimal, a time field is not") << "&hFFFF" << "" << -20 << 3276;
    // 20.5 would do as an angle; the time field alone makes the check refuse the line.
    QTest::newRow("a fraction of a millisecond") << "20.5" << speed << int(fresh.mServo[2]) << int(fresh.mSpeed);
    // Refused: nothing of the line is written, no time wraps to 65535 ticks.
    QTest::newRow("negative") << "-20" << speed << int(fresh.mServo[2]) << int(fresh.mSpeed);
    QTest::newRow("beyond 32 bits") << "99999999999" << speed << int(fresh.mServo[2]) << int(fresh.mSpeed);
    QTest::newRow("no exponent") << "1e5" << speed << int(fresh.mServo[2]) << int(fresh.mSpeed);
    QTest::newRow("empty") << "" << speed << int(fresh.mServo[2]) << int(fresh.mSpeed);
}

void TestRm4Paste::pastedNumbersAreCheckedThenWrittenAsRead()
{
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    // The x fields leave their servos out, so the outcome rests on servo 2 and the time alone.
    QStringList fields(25, QStringLiteral("x"));
    fields[1] = text;
    fields[24] = text;
    const QString line = QStringLiteral("Move(") + fields.join(u',') + u')';
    Rm4PasteCheck::Paste paste;
    paste.mHome = Globals().HomeData;
    // No refusal is an empty optional; value_or turns it into the empty text that the refusal
    // column holds for accepted rows.
    QCOMPARE(Rm4PasteCheck::Refusal({line}, paste).value_or(QString()), refusal);

    // Through the panel, as the paste takes it: shown, filled, checked, applied.
    MEditClass block(QStringLiteral("P"), kBlockPose, 1, 0);
    const PanelRow row{1, kBlockPose, QStringLiteral("P"), 2, -1};
    BlockPanelState panel;
    // Show fills the panel from the block first, so a field the line leaves out still has the
    // block's own value when Apply writes the panel back.
    BlockPanel::Show(panel, &row, &block, {1});
    Rm4PasteText::PutMoveLine(panel, line, Globals().HomeData);
    // The panel's own check must come to the same answer as the check made on the bare line above.
    QCOMPARE(BlockPanel::Refusal(panel, block).value_or(QString()), refusal);
    // Apply runs only on a panel that was not refused, as in the paste; otherwise the block stays
    // as it was made.
    if (refusal.isEmpty())
        BlockPanel::Apply(panel, block);
    QTEST(int(block.mServo[2]), "servo2");
    QTEST(int(block.mSpeed), "ticks");
}

void TestRm4Paste::poseFieldsReadAsThePoseAndMotionEditorsReadThem_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("angle"); // servo 3's ANGLE cell; its home is 30
    QTest::newRow("x") << "x" << "kept";
    QTest::newRow("X") << "X" << "kept";
    // Only a bare x leaves the servo out. With a blank beside it the field is a text without a
    // number, which counts as 0 and gives 0 - 30 = -30.
    QTest::newRow("blank before x") << " x" << "-30";
    QTest::newRow("blank after x") << "x " << "-30";
    QTest::newRow("empty") << "" << "-30";
    // A blank ahead of a number does no harm: 130 - 30 = 100.
    QTest::newRow("blank before a number") << " 130" << "100";
    QTest::newRow("fraction") << "42.5" << "12.5";
    QTest::newRow("hexadecimal is no number") << "&h10" << "-30";
}

// A pasted pose field means what it means to the pose editor's Paste and to
// the motion script: "x" alone (either case, nothing trimmed) leaves the
// servo out, anything else is its decimal number.
void TestRm4Paste::poseFieldsReadAsThePoseAndMotionEditorsReadThem()
{
    QFETCH(QString, field);
    const QString line = MoveLine(field, QStringLiteral("500"));
    BlockPanelState panel;
    // The cell gets a text that no number could produce, so a cell left alone can be told from one
    // written.
    panel.mServoRows[1][0] = QStringLiteral("kept");
    Rm4PasteText::PutMoveLine(panel, line, Globals().HomeData);
    QTEST(panel.mServoRows[1][0], "angle");

    // Index 2 is servo 3 here and in the script's fields, as both lists count from 0.
    const PastedServo pose = ReadPoseTextServos(line).value(2);
    const QStringList script = MotionScript::ArgumentFields(line);
    QCOMPARE(!pose.checked, MotionScript::IsLeftOut(script.at(2)));
    // A servo that takes part must have the same angle in both readers, and the panel cell is that
    // angle less the home angle 30: a field of 42.5 leaves 12.5. A left out one must not have
    // touched the cell.
    if (pose.checked) {
        QCOMPARE(MotionScript::FieldNumber(script.at(2)), pose.angle);
        QCOMPARE(panel.mServoRows[1][0].toDouble(), pose.angle - Globals().HomeData[2]);
    } else {
        QCOMPARE(panel.mServoRows[1][0], QStringLiteral("kept"));
    }
}

void TestRm4Paste::namesAndPlayPaths()
{
    QCOMPARE(Rm4PasteText::PoseName(3), QStringLiteral("POSE 003"));
    // Three digits are the least width, not a limit, so 1000 keeps all four.
    QCOMPARE(Rm4PasteText::PoseName(1000), QStringLiteral("POSE 1000"));
    QCOMPARE(Rm4PasteText::SoundName(3), QStringLiteral(" <<  SOUND  003  >>"));
    // The path ends at the first comma, even where the file name itself has one.
    QCOMPARE(Rm4PasteText::PlayPath(QStringLiteral("PLAY(/card/voice/a,b.wav,1000)")), QStringLiteral("/card/voice/a"));
    // CR LF counts as one line end, and a lone CR or LF as one each, so no empty line appears
    // between a and b.
    QCOMPARE(Rm4PasteText::Lines(QStringLiteral("a\r\nb\rc\nd")), (QStringList{"a", "b", "c", "d"}));
}

void TestRm4Paste::poseLineBecomesANewPoseBlock()
{
    const MEditClass fresh(QStringLiteral("P"), kBlockPose, 9, 0);
    SetClipboardText(MoveLine(QStringLiteral("x"), QStringLiteral("500")));
    QVERIFY(mEditor->_EditPaste_Action());
    QCOMPARE(mEditor->lb->RowCount(), 4);
    const auto pasted = mEditor->mTarget;
    // The new block goes to the end of the document and becomes the editor's target.
    QCOMPARE(mEditor->mDoc.mBlock.at(4), pasted);
    // The name's number is 3, one less than the ID.
    QCOMPARE(pasted->mNameUTF, QStringLiteral("POSE 003"));
    QCOMPARE(pasted->mID, 4);
    QCOMPARE(pasted->mJumpID, QList<qint32>{2}); // nothing selected: on to END
    // Servo j is stored as 100j - 10j = 90j: 180 for servo 2, 1890 for servo 21. Servo 3 was given
    // as x and keeps the constructor's value.
    for (int servo = 2; servo <= 21; ++servo) {
        const int expected = servo == 3 ? fresh.mServo[3] : 100 * servo - 10 * servo;
        QCOMPARE(int(pasted->mServo[servo]), expected);
    }
    // Servos 1 and 22 lie just outside the range a paste writes, though the line has numbers for
    // them.
    QCOMPARE(pasted->mServo[1], fresh.mServo[1]);
    QCOMPARE(pasted->mServo[22], fresh.mServo[22]);
    // The block holds 500 / 20 = 25 ticks; its row shows the time in milliseconds again.
    QCOMPARE(int(pasted->mSpeed), 25);
    QCOMPARE(mEditor->lb->Row(3)->text(kColName), QStringLiteral("POSE 003"));
    QCOMPARE(mEditor->lb->Row(3)->text(kColSpeed), QStringLiteral("500ms"));
    // The text laid out includes the pasted values.
    QCOMPARE(mEditor->mDoc.NowSJIS().mid(pasted->mPos), pasted->mBlockSJISx + "\r\n\r\n");
    QVERIFY(pasted->mBlockSJISx.contains("0x00b4")); // servo 2: 200 - 20
}

void TestRm4Paste::threeLinesChainBehindTheSelectedBlock()
{
    mEditor->lb->SelectOnly(2); // POSE 0 -> END
    const QString line = MoveLine(QStringLiteral("300"), QStringLiteral("100"));
    // LF, CR LF and a lone CR each end a line here, and the line that is no pose is skipped
    // without breaking the chain.
    SetClipboardText(line + u'\n' + QStringLiteral("not a pose") + QStringLiteral("\r\n") + line + u'\r' + line);
    mEditor->_EditPaste_Action();
    QCOMPARE(mEditor->lb->RowCount(), 6);
    const auto &blocks = mEditor->mDoc.mBlock;
    // The chain is put in between POSE 0 and its former Next: 3 leads to 4, 4 to 5, 5 to 6, and 6
    // on to END, ID 2.
    QCOMPARE(blocks.at(3)->mJumpID, QList<qint32>{4});
    QCOMPARE(blocks.at(4)->mJumpID, QList<qint32>{5});
    QCOMPARE(blocks.at(5)->mJumpID, QList<qint32>{6});
    QCOMPARE(blocks.at(6)->mJumpID, QList<qint32>{2});
    QCOMPARE(blocks.at(4)->mNameUTF, QStringLiteral("POSE 003"));
    QCOMPARE(blocks.at(6)->mNameUTF, QStringLiteral("POSE 005"));
    // The last block pasted is the target, so a further paste would follow it.
    QCOMPARE(mEditor->mTarget, blocks.at(6));
}

void TestRm4Paste::altPastesIntoTheSelectedPoseBlock()
{
    mEditor->lb->SelectOnly(2);
    const auto pose = mEditor->mTarget;
    mKeys->mAlt = true;
    SetClipboardText(MoveLine(QStringLiteral("300"), QStringLiteral("100")) + u'\n'
                     + MoveLine(QStringLiteral("-50"), QStringLiteral("1000")));
    mEditor->_EditPaste_Action();
    QCOMPARE(mEditor->lb->RowCount(), 3);
    QCOMPARE(mEditor->mTarget, pose);
    // Both lines go into the one block and the second overwrites the first: servo 3 is -50 - 30 =
    // -80, not 300 - 30 = 270, and 1000 ms is 50 ticks.
    QCOMPARE(int(pose->mServo[3]), -50 - 30);
    QCOMPARE(int(pose->mServo[21]), 2100 - 210);
    QCOMPARE(int(pose->mSpeed), 50);
    // Pasting into a block changes its values but not its name.
    QCOMPARE(pose->mNameUTF, QStringLiteral("POSE 0"));
    QCOMPARE(mEditor->lb->Row(2)->text(kColSpeed), QStringLiteral("1000ms"));
    QVERIFY(mEditor->SaveBB->isEnabled());
}

void TestRm4Paste::altWithAnotherTypeSelectedAddsABlock()
{
    // Alt fills a block only if its type fits the line. START is no POSE, so the line is added
    // behind it as it would be without Alt.
    mEditor->lb->SelectOnly(0); // START
    mKeys->mAlt = true;
    SetClipboardText(MoveLine(QStringLiteral("x"), QStringLiteral("500")));
    mEditor->_EditPaste_Action();
    QCOMPARE(mEditor->lb->RowCount(), 4);
    QCOMPARE(mEditor->mTarget->mNameUTF, QStringLiteral("POSE 003"));
    // START now leads to the new block, ID 4, which takes over START's old way to POSE 0, ID 3.
    QCOMPARE(mEditor->mDoc.mBlock.at(1)->mJumpID, QList<qint32>{4});
    QCOMPARE(mEditor->mTarget->mJumpID, QList<qint32>{3}); // START's former Next
}

void TestRm4Paste::playLineBecomesASoundBlock()
{
    SetClipboardText(QStringLiteral("PLAY(/no/such/sound.wav,1000)"));
    mEditor->_EditPaste_Action();
    QCOMPARE(mEditor->lb->RowCount(), 4);
    const auto pasted = mEditor->mTarget;
    QCOMPARE(pasted->mType, int(kBlockPlay));
    QCOMPARE(pasted->mNameUTF, QStringLiteral(" <<  SOUND  003  >>"));
    // A sound that is not there leaves the new block's default file.
    QCOMPARE(pasted->mExecFile, MEditClass(QString(), kBlockPlay, 1, 0).mExecFile);
}

void TestRm4Paste::playLineTakesTheSoundBelowTheCardRoot()
{
    QTemporaryDir dir;
    // The folder with startup.xml counts as the card's root, and the block's file name is given
    // from there on: voice and hello.wav, without the folders above.
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("card/startup.xml")), "<xml/>"));
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("card/voice/hello.wav")), "RIFF"));
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("elsewhere/bye.wav")), "RIFF"));
    SetClipboardText(QStringLiteral("Play(") + dir.filePath(QStringLiteral("card/voice/hello.wav"))
                     + QStringLiteral(",1000)"));
    mEditor->_EditPaste_Action();
    const auto pasted = mEditor->mTarget;
    // In memory and in the list the separator is the yen sign, U+00A5; in the program's bytes it
    // is the backslash.
    QCOMPARE(pasted->mExecFile, QStringLiteral("voice\u00a5hello.wav"));
    QCOMPARE(mEditor->lb->Row(3)->text(kColData), QStringLiteral("voice\u00a5hello.wav"));
    QVERIFY(pasted->mBlockSJISx.contains("voice\\hello.wav"));

    // With Alt, into the selected Play block; a sound off the card beeps and
    // changes nothing.
    mKeys->mAlt = true;
    // The Play block just pasted is still the target. The sound exists but lies beside the card
    // folder, so it has no name below the root.
    SetClipboardText(QStringLiteral("PLAY(") + dir.filePath(QStringLiteral("elsewhere/bye.wav"))
                     + QStringLiteral(",1000)"));
    mEditor->_EditPaste_Action();
    QCOMPARE(mEditor->lb->RowCount(), 4);
    QCOMPARE(mMessages->mBeeps, 1);
    QCOMPARE(pasted->mExecFile, QStringLiteral("voice\u00a5hello.wav"));
}

// A paste is one command: a line the panel's check refuses (a time, an
// angle, a sound file name the file cannot hold) refuses it whole, with the
// one message. No block is added, no jump moves, the selection and the panel
// stay as they were; a good line before the refused one is not pasted either.
void TestRm4Paste::aRefusedPasteChangesNothing_data()
{
    QTest::addColumn<int>("selected"); // list row
    QTest::addColumn<bool>("alt");
    QTest::addColumn<QString>("text"); // "%CARD%" stands for the card's folder
    QTest::addColumn<QString>("message");
    // Time and angle have separate refusals; the rows with a time out of range expect this one.
    const QString &speed = kSpeedRefusal;
    const QString characters = QStringLiteral("These characters cannot be written to the robot's file: ");
    // 2000000 ms would be 100000 ticks, more than the 65535 that 16 bits hold.
    QTest::newRow("time 2000000, START selected") << 0 << false << MoveLine("x", "2000000") << speed;
    QTest::newRow("time -20, START selected") << 0 << false << MoveLine("x", "-20") << speed;
    QTest::newRow("time -20, POSE selected, Alt") << 2 << true << MoveLine("x", "-20") << speed;
    // The limit is on the angle as stored: 40000 - 30 = 39970 is above 32767.
    QTest::newRow("angle beyond a word") << 2 << false << MoveLine("40000", "500")
                                         << "Servo 3 ANGLE: a number from -32768 to 32767, rounded to a whole number.";
    // The good line comes first, so a paste that wrote line by line would already have added a
    // block when it met the second one.
    QTest::newRow("a good line, then a refused one")
        << 0 << false << MoveLine("x", "500") + u'\n' + MoveLine("x", "2000000") << speed;
    // With Alt the good line would have changed the selected POSE's values, with no new row to
    // show for it.
    QTest::newRow("a good line, then a refused one, Alt")
        << 2 << true << MoveLine("x", "500") + u'\n' + MoveLine("x", "-20") << speed;
    QTest::newRow("sound name the file cannot hold")
        << 0 << false << "Play(%CARD%/voice/caf\u00e9.wav,1000)" << characters + "\u00e9";
    // A TAB cannot be seen in a message, so it is told by its code point, while the accented
    // letter is shown as it is.
    QTest::newRow("sound name with a TAB, after a good pose")
        << 2 << false << MoveLine("x", "500") + "\r\nPLAY(%CARD%/voice/a\tb.wav,1000)" << characters + "U+0009";
    // Written, the name would end in the element's own opening and be read
    // back cut short.
    const QString readBack =
        QStringLiteral("This file name cannot be written to the robot's file: it would not read back as typed.");
    QTest::newRow("sound name that would not read back") << 0 << false << "Play(%CARD%/voice/a<play filename=,1000)"
                                                         << readBack;
    QTest::newRow("sound name that would not read back, after a good pose")
        << 2 << false << MoveLine("x", "500") + "\nPlay(%CARD%/voice/a<play filename=,1000)" << readBack;
}

void TestRm4Paste::aRefusedPasteChangesNothing()
{
    QFETCH(int, selected);
    QFETCH(bool, alt);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The sounds really exist on the card, so a line is refused for its name and not because no
    // sound was found. The file system has to accept a TAB and an opening bracket in a name.
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("card/startup.xml")), "<xml/>"));
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("card/voice/caf\u00e9.wav")), "RIFF"));
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("card/voice/a\tb.wav")), "RIFF"));
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("card/voice/a<play filename=")), "RIFF"));
    mEditor->lb->SelectOnly(selected);
    // The state is noted after the selection is made, because selecting a row also sets the target
    // and fills the panel.
    const auto target = mEditor->mTarget;
    const QByteArray program = mEditor->mDoc.NowSJIS();
    const QString speed = mEditor->BlockPP->PoseSpeedEF->text();
    const bool dirty = mEditor->IsDirty(false);
    mKeys->mAlt = alt;
    SetClipboardText(text.replace(QStringLiteral("%CARD%"), dir.filePath(QStringLiteral("card"))));

    // A refused paste still returns true, the same as one that adds a block.
    QVERIFY(mEditor->_EditPaste_Action());
    // Comparing the whole list also proves that the message comes just once.
    QCOMPARE(mMessages->mMessages, QStringList{message});
    QCOMPARE(mEditor->lb->RowCount(), 3);
    // Three blocks and the entry at index 0.
    QCOMPARE(mEditor->mDoc.mBlock.size(), 4);
    QCOMPARE(mEditor->mDoc.NowSJIS(), program);
    QCOMPARE(mEditor->lb->SelectionIndex(), selected);
    QCOMPARE(mEditor->mTarget, target);
    QCOMPARE(mEditor->BlockPP->PoseSpeedEF->text(), speed);
    QCOMPARE(mEditor->IsDirty(false), dirty);
}

void TestRm4Paste::copiedBlockLeavesOnlyItsEntryAndPastesWithNewIDs()
{
    mEditor->lb->SelectOnly(2);
    const auto original = mEditor->mTarget;
    mEditor->_EditCopy_Action();
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    // The clipboard holds one format of the program's own, with the single byte 0 as its data and
    // no text. The block's content is not in it.
    QVERIFY(!clip->hasText());
    QCOMPARE(clip->formats().size(), 1);
    QCOMPARE(clip->data(clip->formats().first()), QByteArray("0"));
    mEditor->_EditPaste_Action();
    // The second paste comes from the same copy, so pasting does not use the copy up.
    mEditor->_EditPaste_Action();
    QCOMPARE(mEditor->lb->RowCount(), 5);
    QCOMPARE(mEditor->mDoc.mBlock.at(4)->mID, 4);
    QCOMPARE(mEditor->mDoc.mBlock.at(5)->mID, 5);
    QCOMPARE(mEditor->mDoc.mBlock.at(5)->mNameUTF, QStringLiteral("POSE 0"));
    // Copies keep the original's name and its Next, END. Unlike pasted pose lines they are not
    // linked in behind the selected block: the original still leads to END as well.
    QCOMPARE(mEditor->mDoc.mBlock.at(5)->mJumpID, QList<qint32>{2});
    QCOMPARE(original->mJumpID, QList<qint32>{2});
    QCOMPARE(mEditor->mTarget, mEditor->mDoc.mBlock.at(5));
}

void TestRm4Paste::pastedJumpsKeepOnlyTargetsOfThisProgram_data()
{
    QTest::addColumn<QStringList>("source");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QStringList>("between"); // edits of the source between Copy and Paste
    QTest::addColumn<QStringList>("target"); // empty: the source's own window
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("falseTarget"); // empty: no False jump

    // Numbered in order, START is 1, END 2, A 3, B 4 and C 5. B is the block copied.
    const QStringList abc{"START>A", "END", "A>B", "B>C", "C>END"}; // B's Next is ID 5
    // The target has IDs 1 to 3 and the pasted block becomes 4, so a Next of 5 would lead past the
    // last block. It goes to END instead.
    QTest::newRow("into a shorter program: not past its end")
        << abc << "B" << QStringList() << QStringList{"START>X", "END", "X>END"} << "END" << "";
    // Four blocks stand in the target, so the pasted one becomes ID 5 itself; keeping the number 5
    // would make it lead to itself.
    QTest::newRow("into a program where the ID becomes its own: no endless loop")
        << abc << "B" << QStringList() << QStringList{"START>X", "END", "X>Y", "Y>END"} << "END" << "";
    // Here ID 5 is Z, a block the copied program knows nothing of, so a number that happens to
    // exist is not enough to keep the jump.
    QTest::newRow("into a program where the ID is another block")
        << abc << "B" << QStringList() << QStringList{"START>X", "END", "X>Y", "Y>Z", "Z>END"} << "END" << "";
    // Q leads to D, ID 4, and its False to K, ID 11. In the target 4 is Y and 11 is no block, and
    // both exits go to END.
    QTest::newRow("a Comp into another program: Next and False")
        << QStringList{"START>Q", "END", "Q>D|K", "D>E", "E>F", "F>G", "G>H", "H>I", "I>J", "J>K", "K>END"}
        << "Q" << QStringList() << QStringList{"START>X", "END", "X>Y", "Y>END"} << "END" << "END";
    QTest::newRow("within one window: the same block")
        << abc << "B" << QStringList() << QStringList() << "C" << "";
    // Renumbering in order after A is gone gives C the ID 4, and the pasted block becomes 5. The
    // jump has to follow the block C and not the number it had at Copy.
    QTest::newRow("within one window, after a delete and renumbering: still that block")
        << abc << "B" << QStringList{"delete A", "renumber"} << QStringList() << "C" << "";
    // With C gone the jump goes to END, not on to D, where C led.
    QTest::newRow("within one window, the target deleted")
        << QStringList{"START>A", "END", "A>B", "B>C", "C>D", "D>END"} << "B" << QStringList{"delete C"}
        << QStringList() << "END" << "";
}

// Copy in one window, Paste in another (or the same), and the saved text
// read back: every jump on a section start, the pasted block's where the
// rule puts them.
void TestRm4Paste::pastedJumpsKeepOnlyTargetsOfThisProgram()
{
    QFETCH(QStringList, source);
    QFETCH(QString, copied);
    QFETCH(QStringList, between);
    QFETCH(QStringList, target);
    QFETCH(QString, next);
    QFETCH(QString, falseTarget);

    auto from = std::make_unique<RM4Editor>();
    from->ShowData(QString(), Program(source));
    std::unique_ptr<RM4Editor> other;
    // An empty target list means pasting into the window copied from; otherwise a second window is
    // filled and takes the paste. The pointer owns neither.
    RM4Editor *into = from.get();
    if (!target.isEmpty()) {
        other = std::make_unique<RM4Editor>();
        other->ShowData(QString(), Program(target));
        into = other.get();
    }
    from->lb->SelectOnly(RowNamed(from.get(), copied));
    from->_EditCopy_Action();
    // These edits touch the source after Copy, so they show whether the copy follows blocks or
    // keeps old numbers. mid(7) drops the word "delete " and leaves the block's name.
    for (const QString &edit : between) {
        if (edit.startsWith(u"delete ")) {
            const int row = RowNamed(from.get(), edit.mid(7));
            from->lb->SelectOnly(row);
            from->DeleteBlock(row);
        } else {
            from->ReNumberBB1_Action();
        }
    }
    // Counted after the deletes, so it is also the row in which the pasted block will stand.
    const int rows = into->lb->RowCount();
    into->_EditPaste_Action();
    QCOMPARE(into->lb->RowCount(), rows + 1);
    const auto pasted = into->mTarget;
    QCOMPARE(pasted->mNameUTF, copied);
    // Only a Comp has a second jump, its False.
    QCOMPARE(pasted->mJumpID.size(), falseTarget.isEmpty() ? 1 : 2);

    Rm4Document saved;
    saved.Load(into->mDoc.NowSJIS());
    // A jump whose address is the start of no block has no ID above 0 after loading, so this loop
    // finds each exit that misses. Index 0 is skipped, as it holds no block.
    for (int i = 1; i < saved.mBlock.size(); ++i) {
        const MEditClass &block = *saved.mBlock.at(i);
        for (int j = 0; j < block.mJumpID.size(); ++j)
            QVERIFY2(block.mJumpID.at(j) > 0, qPrintable(QStringLiteral("%1 jump %2 to 0x%3 is on no block")
                                                             .arg(block.mNameUTF)
                                                             .arg(j)
                                                             .arg(block.mJump.at(j), 0, 16)));
    }
    // The pasted block is the last one; a saved jump ID is its target's place.
    const MEditClass &read = *saved.mBlock.last();
    QCOMPARE(read.mNameUTF, copied);
    QCOMPARE(saved.mBlock.at(read.mJumpID.value(0))->mNameUTF, next);
    const QTreeWidgetItem *row = into->lb->Row(rows);
    // The window's IDs may have a gap after a delete, so the expected number is read from the
    // target block and not worked out from its row. The + 1 goes from row to document index.
    QCOMPARE(row->text(kColNext), QStringLiteral("ID%1").arg(into->mDoc.mBlock.at(RowNamed(into, next) + 1)->mID));
    if (!falseTarget.isEmpty()) {
        QCOMPARE(saved.mBlock.at(read.mJumpID.value(1))->mNameUTF, falseTarget);
        QCOMPARE(row->text(kColFalse),
                 QStringLiteral("ID%1").arg(into->mDoc.mBlock.at(RowNamed(into, falseTarget) + 1)->mID));
    }
}

QTEST_MAIN(TestRm4Paste)
#include "tst_rm4paste.moc"
