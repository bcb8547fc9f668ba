#include "../file/ProgramMeaning.h"
#include "../file/Rm4TestFiles.h"
#include "SeamDoubles.h"
#include "common/GlobalState.h"
#include "common/ShiftJis.h"
#include "rm4/editor/BlockListView.h"
#include "rm4/editor/BlockPropertyPanel.h"
#include "rm4/editor/BlockRow.h"
#include "rm4/editor/RM4Editor.h"
#include "rm4/file/WithCrLf.h"
#include "rm4/model/MEditClass.h"

#include <QComboBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTextEdit>
#include <QCheckBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Structure operations of the editor window (move, delete, add, auto-order,
// renumber), each followed by a save whose every jump must land on the
// first line of the block it names, and which, read back, leads every exit
// to the block the list showed.
//
// Programs are written one token per block in block order:
// <letter><ID>[>next[,false]][r], letters S START, E END, P POSE, C Comp,
// W WAIT, F EOF; "r" marks a block that ends with Return. A block without
// a jump goes on with the section after it; the list shows it going to the
// ID after its own.
namespace {

struct Token
{
    int mType = 0;
    int mID = 0;
    QList<int> mJumps;
    bool mReturn = false;
};

const QString kLetters = QStringLiteral("SEPCWF");
const int kTypes[] = {kBlockStart, kBlockEnd, kBlockPose, kBlockComp, kBlockWait, kBlockEof};

QList<Token> Parse(const QString &program)
{
    static const QRegularExpression tokenPattern(QStringLiteral("^([SEPCWF])(\\d+)(?:>(\\d+)(?:,(\\d+))?)?(r?)$"));
    QList<Token> tokens;
    for (const QString &word : program.split(u' ', Qt::SkipEmptyParts)) {
        const auto match = tokenPattern.match(word);
        if (!match.hasMatch())
            qFatal("bad token %s", qPrintable(word));
        Token token;
        token.mType = kTypes[kLetters.indexOf(match.captured(1))];
        token.mID = match.captured(2).toInt();
        for (int group : {3, 4})
            if (!match.captured(group).isEmpty())
                token.mJumps << match.captured(group).toInt();
        token.mReturn = !match.captured(5).isEmpty();
        tokens << token;
    }
    return tokens;
}

QString Describe(const MEditClass &block)
{
    const qsizetype letter = std::find(std::begin(kTypes), std::end(kTypes), block.mType) - std::begin(kTypes);
    QString text = kLetters.mid(letter, 1) + QString::number(block.mID);
    QStringList jumps;
    for (int id : block.mJumpID)
        jumps << QString::number(id);
    if (!jumps.isEmpty())
        text += u'>' + jumps.join(u',');
    if (block.mReturn)
        text += u'r';
    return text;
}

// The program's bytes: the blocks are numbered by their place, as a file
// read back numbers them, and jump to the places of their targets.
QByteArray ProgramBytes(const QList<Token> &tokens)
{
    Rm4Document doc;
    doc.Load(Fixture(QStringLiteral("template.RM4")));
    QRandomGenerator random(7);
    QHash<int, int> placeOf;
    for (int i = 0; i < tokens.size(); ++i)
        placeOf.insert(tokens.at(i).mID, i + 1);
    QList<Rm4Document::Block> blocks;
    for (int i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens.at(i);
        auto block = std::make_shared<MEditClass>(QStringLiteral("B%1").arg(token.mID), token.mType,
                                                  i + 1, 0, &random);
        block->mJumpID.clear();
        block->mJump.clear();
        for (int target : token.mJumps) {
            block->mJumpID << placeOf.value(target, -1);
            block->mJump << 0;
        }
        block->mReturn = token.mReturn;
        blocks << block;
    }
    doc.SetBlockOrder(blocks);
    doc.ApplyBlockPos();
    return doc.NowSJIS();
}

} // namespace

class TestRm4Structure : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void operations_data();
    void operations();
    void addBehindReturnBlockOfTheTemplate();

private:
    // The program in a window, with its file; `rows` gets the list as shown.
    RM4Editor *Show(const QString &program, QString *rows);
    QString Rows(RM4Editor *editor) const;
    void VerifySavedJumps(RM4Editor *editor);
    void Run(RM4Editor *editor, const QString &script);

    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<RecordingUserMessages> mMessages;
};

void TestRm4Structure::init()
{
    ResetGlobals();
    mDir = std::make_unique<QTemporaryDir>();
    mMessages = std::make_unique<RecordingUserMessages>();
}

void TestRm4Structure::cleanup()
{
    mMessages.reset();
    mDir.reset();
}

RM4Editor *TestRm4Structure::Show(const QString &program, QString *rows)
{
    const QList<Token> tokens = Parse(program);
    const QString path = mDir->filePath(QStringLiteral("PROG.RM4"));
    const QByteArray bytes = ProgramBytes(tokens);
    if (!WriteFile(path, bytes))
        qFatal("cannot write the program");
    auto *editor = new RM4Editor;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->ShowData(path, bytes);
    // Give the blocks the IDs the program names; a file read back numbers
    // them by place.
    QHash<int, int> idOfPlace;
    for (int i = 0; i < tokens.size(); ++i)
        idOfPlace.insert(i + 1, tokens.at(i).mID);
    for (int i = 0; i < tokens.size(); ++i) {
        MEditClass &block = *editor->mDoc.mBlock.at(i + 1);
        block.mID = tokens.at(i).mID;
        for (auto &target : block.mJumpID)
            target = idOfPlace.value(target, target);
    }
    editor->lb->clear();
    for (int i = 1; i < editor->mDoc.mBlock.size(); ++i)
        editor->SetBlockToList(editor->mDoc.mBlock.at(i), -1);
    *rows = Rows(editor);
    editor->ApplyBlockPos();
    return editor;
}

QString TestRm4Structure::Rows(RM4Editor *editor) const
{
    QStringList rows;
    for (int row = 0; row < editor->lb->RowCount(); ++row) {
        const auto block = editor->lb->Row(row)->data(kColName, Qt::UserRole).value<Rm4Document::Block>();
        // The list and the block array agree on the order.
        if (editor->mDoc.mBlock.value(row + 1) != block)
            return QStringLiteral("rows and blocks differ at row %1").arg(row);
        rows << Describe(*block);
    }
    return rows.join(u' ');
}

void TestRm4Structure::VerifySavedJumps(RM4Editor *editor)
{
    const QStringList shown = ExitsByPlace(RowsOf(*editor->lb));
    QVERIFY(editor->_FileSave_Action());
    const QByteArray bytes = ReadFile(editor->FilePath());
    QCOMPARE(bytes, editor->mDoc.NowSJIS());

    // Every address is that of the block the jump names.
    const auto &blocks = editor->mDoc.mBlock;
    for (int i = 1; i < blocks.size(); ++i) {
        const MEditClass &block = *blocks.at(i);
        // Saved as its fields now are: a jump added by the operation is there.
        QCOMPARE(block.mBlockSJISx, ToSJIS(WithCrLf(block.MakeBlockData())));
        QCOMPARE(bytes.mid(block.mPos, block.mBlockSJISx.size()), block.mBlockSJISx);
        for (int j = 0; j < block.mJumpID.size(); ++j) {
            for (int k = 1; k < blocks.size(); ++k) {
                if (blocks.at(k)->mID == block.mJumpID.at(j)) {
                    QCOMPARE(block.mJump.at(j), blocks.at(k)->mPos);
                    break;
                }
            }
        }
    }
    // Read back, by the document and by the window's Revert, the file runs
    // the blocks the list showed.
    VerifySavedMeaning(shown, bytes);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(editor->_FileRevert_Action());
    QCOMPARE(ExitsByPlace(RowsOf(*editor->lb)), shown);
}

void TestRm4Structure::Run(RM4Editor *editor, const QString &script)
{
    // The property panel's edits are applied as the Apply button does,
    // once the panel's check has enabled it.
    const auto apply = [editor] {
        editor->CheckPanelTimer_Action();
        QVERIFY(editor->ApplyPB->isEnabled());
        QTest::mouseClick(editor->ApplyPB, Qt::LeftButton);
    };
    for (const QString &step : script.split(u' ', Qt::SkipEmptyParts)) {
        const QString verb = step.section(u':', 0, 0);
        const int argument = step.section(u':', 1).toInt();
        if (verb == QLatin1String("return")) {
            editor->ReturnCB->click();
            apply();
        } else if (verb == QLatin1String("false")) {
            QComboBox *falsePM = editor->BlockPP->FalsePM;
            falsePM->setCurrentIndex(falsePM->findText(QString::number(argument)));
            apply();
        } else if (verb == QLatin1String("rename")) {
            editor->BlockNameEF->setPlainText(step.section(u':', 1));
            apply();
        } else if (verb == QLatin1String("select")) {
            editor->lb->SelectOnly(argument);
        } else if (verb == QLatin1String("down") || verb == QLatin1String("up")) {
            verb == QLatin1String("down") ? editor->DownBB_Action() : editor->UpBB_Action();
            // The row-order check runs until it finds nothing to correct.
            for (int pass = 0; pass < 5 && editor->RowOrderCheckTimer.isActive(); ++pass) {
                editor->RowOrderCheckTimer.stop();
                editor->RowOrderCheckTimer_Action();
            }
            QVERIFY(!editor->RowOrderCheckTimer.isActive());
        } else if (verb == QLatin1String("delete")) {
            editor->DeleteBB_Action();
        } else if (verb == QLatin1String("add")) {
            editor->mAddType = argument;
            editor->mAddName = QStringLiteral("NEW");
            editor->AddNewBlock();
        } else if (verb == QLatin1String("renumber")) {
            editor->ReNumberBB1_Action();
        } else if (verb == QLatin1String("autoorder")) {
            editor->AutoOrderBB_Action();
        } else {
            QFAIL(qPrintable(step));
        }
    }
}

void TestRm4Structure::operations_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("selected"); // -2: not checked

    QTest::newRow("Down above EOF is put back, one beep")
        << "S1>2 P2>3 E3 F4" << "select:2 down" << "S1>2 P2>3 E3 F4" << 1 << -2;
    QTest::newRow("Down on a last row that is not EOF does nothing")
        << "S1>2 P2>3 E3" << "select:2 down" << "S1>2 P2>3 E3" << 0 << 2;
    QTest::newRow("Up below START is put back, one beep")
        << "S1>2 P2>3 E3" << "select:1 up" << "S1>2 P2>3 E3" << 1 << -2;
    QTest::newRow("Delete a POSE: its callers go to its Next")
        << "S1>2 P2>3 E3 W4>2" << "select:1 delete" << "S1>3 E3 W4>3" << 0 << -1;
    QTest::newRow("Delete a Comp: callers go to its Next, not its False")
        << "S1>2 C2>3,4 P3>5 P4>5 E5" << "select:1 delete" << "S1>3 P3>5 P4>5 E5" << 0 << -1;
    QTest::newRow("Delete the last END: callers go to ID 1")
        << "S1>2 P2>5 E3 P4>3 E5" << "select:4 delete" << "S1>2 P2>1 E3 P4>3" << 0 << -1;
    QTest::newRow("Delete an END before others: callers go to its follower")
        << "S1>2 P2>3 E3 W4>5 E5" << "select:2 delete" << "S1>2 P2>4 W4>5 E5" << 0 << -1;
    QTest::newRow("Renumber 5 1 9 2: jumps follow, a lost fall-through becomes a jump")
        << "S5>1 P1 E9 W2>9" << "select:1 renumber" << "S1>2 P2>4 E3 W4>3" << 0 << 1;
    QTest::newRow("Renumber a Comp whose False fell through")
        << "S1>3 E2 C3>2 P9>2 P4>2" << "renumber" << "S1>3 E2 C3>2,5 P4>2 P5>2" << 0 << -1;
    QTest::newRow("Add with END selected: END leads on, the new block continues")
        << "S1>3 E2 P3>2" << "select:1 add:0" << "S1>3 E2>4 P3>2 P4>3" << 0 << 3;
    QTest::newRow("Add with the last END selected continues with ID 1")
        << "S1>3 P3>2 E2" << "select:2 add:10" << "S1>3 P3>2 E2>4 W4>1" << 0 << 3;
    QTest::newRow("Add behind a Return block gives it a jump line")
        << "S1>2 P2r W3>4 E4" << "select:1 add:0" << "S1>2 P2>5r W3>4 E4 P5>3" << 0 << 4;
    QTest::newRow("Add a Comp above EOF without a selection")
        << "S1>2 E2 F3" << "add:1" << "S1>2 E2 C4>2,1 F3" << 0 << 2;
    QTest::newRow("Auto-order pulls each Next target up behind its block")
        << "S1>7 E2 P5 P6 P7>2" << "autoorder" << "S1>7 E2 P7>2 P5 P6>7" << 0 << -1;
    QTest::newRow("Auto-order follows a chain and keeps the selected row")
        << "S1>4 E9 P2>9 P3>2 P4>3" << "select:3 autoorder" << "S1>4 E9 P4>3 P3>2 P2>9" << 0 << 3;

    // A block that loops on itself hands its callers to the block after it.
    QTest::newRow("Delete a Comp polling itself: callers go to the block after it, also once renamed")
        << "S1>3 E2 P3>4 C4>4 P5>2" << "select:3 delete select:2 rename:A" << "S1>3 E2 P3>5 P5>2" << 0 << 2;
    QTest::newRow("Delete a WAIT waiting on itself: callers go to the block after it")
        << "S1>3 E2 P3>4 W4>4 P5>2" << "select:3 delete" << "S1>3 E2 P3>5 P5>2" << 0 << -1;
    QTest::newRow("Delete the last block looping on itself: callers go to ID 1")
        << "S1>3 E2 P3>4 W4>4" << "select:3 delete" << "S1>3 E2 P3>1" << 0 << -1;
    QTest::newRow("Delete the last END of a program without ID 1: callers go to its first block")
        << "S7>2 P2>5 E3 P4>3 E5" << "select:4 delete" << "S7>2 P2>7 E3 P4>3" << 0 << -1;
    // An exit without a jump that led to the deleted block leads on too.
    QTest::newRow("Delete the block another falls through to")
        << "S1>3 E2 P3 P4>5 P5>2" << "select:3 delete" << "S1>3 E2 P3>5 P5>2" << 0 << -1;
    QTest::newRow("Delete the block a Comp's False falls through to")
        << "S1>3 E2 C3>5 P4>5 P5>2" << "select:3 delete" << "S1>3 E2 C3>5,5 P5>2" << 0 << -1;

    // A block without a jump runs what follows it in the file: where a
    // move, an add or an auto-order puts another block there, it is given
    // the jump to the block the list shows.
    QTest::newRow("Down parts two blocks that fell through")
        << "S1>3 E2 P3 P4 P5>2" << "select:3 down" << "S1>3 E2 P3>4 P5>2 P4>5" << 0 << 4;
    QTest::newRow("Up parts a block from the one it fell through to")
        << "S1>2 P2 P3>4 E4" << "select:2 up" << "S1>2 P3>4 P2>3 E4" << 0 << 1;
    QTest::newRow("Down, then Return on and off: the Next shown is the one run")
        << "S1>3 E2 P3>4 P4>5 P5>2" << "select:3 down select:2 return return"
        << "S1>3 E2 P3>4 P5>2 P4>5" << 0 << 2;
    QTest::newRow("A Comp's False dropped onto its follower, then auto-order")
        << "S1>3 E2 C3>5,2 P4>2 P5>2" << "select:2 false:4 autoorder" << "S1>3 E2 C3>5,4 P5>2 P4>2" << 0 << 2;
    QTest::newRow("Add above EOF behind a block falling through to EOF")
        << "S1>3 E2 P3 F4" << "add:0" << "S1>3 E2 P3>4 P5>2 F4" << 0 << 3;
}

void TestRm4Structure::operations()
{
    QFETCH(QString, program);
    QFETCH(QString, script);
    QFETCH(int, selected);
    QString shown;
    RM4Editor *editor = Show(program, &shown);
    QCOMPARE(shown, program);
    Run(editor, script);
    QTEST(Rows(editor), "rows");
    QTEST(mMessages->mBeeps, "beeps");
    if (selected != -2)
        QCOMPARE(editor->lb->SelectionIndex(), selected);
    VerifySavedJumps(editor);
    editor->close();
}

void TestRm4Structure::addBehindReturnBlockOfTheTemplate()
{
    // The new program template with POSE 0 ending in Return: the block added
    // behind it starts 26 bytes later than the unchanged POSE 0 text would
    // put it, and POSE 0's new jump says so.
    const QString path = mDir->filePath(QStringLiteral("PROG.RM4"));
    QVERIFY(WriteFile(path, Fixture(QStringLiteral("template.RM4"))));
    auto *editor = new RM4Editor;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->ShowData(path, Fixture(QStringLiteral("template.RM4")));
    const auto pose = editor->mDoc.mBlock.at(3);
    pose->mReturn = true;
    pose->mJump.clear();
    pose->mJumpID.clear();
    editor->ApplyBlockPos();
    editor->lb->SelectOnly(2);
    editor->mAddType = kBlockPose;
    editor->mAddName = QStringLiteral("POSE 1");
    editor->AddNewBlock();
    const QByteArray &bytes = editor->mDoc.NowSJIS();
    QCOMPARE(bytes.mid(0x5b6, 9), QByteArray("<medit>\r\n"));
    QVERIFY(pose->mBlockSJISx.contains("<jump adr=\"0x000005b6\"/>"));
    VerifySavedJumps(editor);
    editor->close();
}

QTEST_MAIN(TestRm4Structure)
#include "tst_rm4structure.moc"
