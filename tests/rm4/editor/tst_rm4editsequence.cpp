/*
 * Drives an RM4Editor window through edits, row drags, saves and reverts, and checks its document
 * and list against results derived independently. SequenceProgram builds a large program in
 * memory, and Problem regenerates a copy of the editor's document, reads its bytes back and
 * compares addresses, texts and rows; an empty string means that all of it agreed. The row-order
 * timer is not left to the event loop: RunRowOrderCheck fires it by hand, and this has to finish
 * before Problem is asked, since a moved row and its block may be out of step until then. The
 * test's own random choices come from fixed seeds, so a failing sequence can be repeated.
 */
#include "../file/ProgramMeaning.h"
#include "../file/Rm4TestFiles.h"
#include "SeamDoubles.h"
#include "common/GlobalState.h"
#include "common/ShiftJis.h"
#include "rm4/editor/BlockListView.h"
#include "rm4/editor/BlockRow.h"
#include "rm4/editor/RM4Editor.h"
#include "rm4/file/WithCrLf.h"
#include "rm4/model/MEditClass.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// The editor keeps every block's text and rewrites only what an edit
// touched. A long pseudo-random sequence of edits through the window must
// leave, after every single edit, exactly the bytes that regenerating every
// block from its fields gives, and a file that reads back to those bytes.
namespace {

// Closes a program after its last block. NowSJIS of the built document lacks it, so
// SequenceProgram appends it; on loading it becomes the last entry, of type kBlockEof.
const QByteArray kEndMarker = "<wait size=\"1\" adr=\"0x0b43\"/>\r\n\r\n\r\n";

// Names of every length, single- and double-byte, and letter-case twins.
const QStringList kNames = {
    QStringLiteral("歩行"),          QStringLiteral("歩行 右足を前へ"), QStringLiteral("Step"),
    QStringLiteral("STEP"),          QStringLiteral("step"),           QStringLiteral("ﾊﾝｶｸ"),
    QStringLiteral("あ"),            QStringLiteral(""),               QStringLiteral("お辞儀 ¥ 2"),
    QStringLiteral("長い名前のブロック・その一"),
    // Texts whose Shift-JIS bytes do not give them back.
    QStringLiteral("back\\slash"), QStringLiteral("絵😀"), QStringLiteral("한글"),
};

// The list must not be empty, because at() needs a valid index.
QString Pick(QRandomGenerator &random, const QStringList &from)
{
    return from.at(int(random.bounded(int(from.size()))));
}

// About sixty blocks of every type, numbered by their place: Comp blocks
// with a False exit, one Comp with its Next alone, POSE and END blocks that
// return, a WRITE that returns and goes on, a section of a type the writer
// does not know and one without any block, both kept as read.
QByteArray SequenceProgram(int count = 60)
{
    Rm4Document doc;
    doc.Load(Fixture(QStringLiteral("template.RM4")));
    // Keeps just entry 0 of the template, the part before the first block. It has no row in the
    // list, so row r belongs to entry r + 1 throughout these tests.
    doc.mBlock.resize(1);
    // The seed is fixed, so calls with the same count build the same program and the data rows
    // differ only in their edits.
    QRandomGenerator random(1717);
    // The order matters: block id takes entry (id - 2) % 11. The special cases below rely on it:
    // ID 11 gives entry 9, a WAIT; ID 14 gives entry 1, a Comp; ID 21 gives entry 8, a REM. After
    // a change to this table those conditions could silently stop matching.
    const int types[] = {kBlockPose, kBlockComp, kBlockCalc, kBlockCall, kBlockPlay, kBlockPose,
                         kBlockRead, kBlockWrite, kBlockRem, kBlockWait, kBlockEnd};
    const int kCount = count;
    doc.mBlock << std::make_shared<MEditClass>(QStringLiteral("START"), kBlockStart, 1, 2, &random);
    for (int id = 2; id < kCount; ++id) {
        const int type = types[(id - 2) % std::size(types)];
        // The appended ID keeps names distinct even when the same name, or the empty one, is
        // picked twice. The exit defaults to the following ID.
        auto block = std::make_shared<MEditClass>(Pick(random, kNames) + QString::number(id), type, id,
                                                  id + 1, &random);
        // Draws a False exit from 1 to kCount. START carries 1, the loop 2 to kCount - 1 and the
        // closing END kCount, so the target exists.
        if (type == kBlockComp)
            block->mJumpID[1] = 1 + int(random.bounded(kCount));
        if (type == kBlockComp && id == 14) {
            // Replaces both lists after the False exit was set, leaving one exit. The address 0 is
            // a placeholder until ApplyBlockPos works out the positions.
            block->mJump = {0};
            block->mJumpID = {id + 1};
        }
        // Among the POSE blocks of the default program this picks IDs 18, 24, 51 and 57. Both exit
        // lists are cleared together, as they are parallel: mJump holds addresses and mJumpID the
        // IDs they stand for.
        if ((type == kBlockPose && id % 3 == 0) || type == kBlockEnd) {
            block->mReturn = true;
            block->mJump.clear();
            block->mJumpID.clear();
        }
        // Unlike the blocks above, it keeps its exit lists, which gives a block that returns and
        // still has a Next.
        if (type == kBlockWrite)
            block->mReturn = true;
        // This name and the one for ID 21 are markers by which the finished bytes are patched
        // further down, so no other block may carry them.
        if (type == kBlockWait && id == 11)
            block->mNameUTF = QStringLiteral("謎の型");
        if (type == kBlockRem && id == 21)
            block->mNameUTF = QStringLiteral("置き換え");
        doc.mBlock << block;
    }
    doc.mBlock << std::make_shared<MEditClass>(QStringLiteral("END"), kBlockEnd, kCount, 1, &random);
    // Positions and jump addresses are fixed from here on. The patches below work on the bytes
    // alone and must not change their length.
    doc.ApplyBlockPos();
    QByteArray bytes = doc.NowSJIS() + kEndMarker;

    // A type the writer does not know, in the same number of bytes so that
    // every address stays true.
    const qsizetype unknown = bytes.indexOf(ToSJIS(QStringLiteral("謎の型")));
    // The search starts at the marker name, which stands before the type in a block's line,
    // because other WAIT blocks contain the same type text.
    const qsizetype typeAt = bytes.indexOf("type=\"10\"", unknown);
    bytes.replace(typeAt, 9, "type=\"12\"");

    // A section without a block where the comment block stood, as long.
    for (const auto &block : std::as_const(doc.mBlock)) {
        if (block->mNameUTF != QStringLiteral("置き換え"))
            continue;
        const QByteArray open = "<medit>\r\n\t<note>";
        const QByteArray close = "</note>\r\n</medit>\r\n";
        // The filler takes what the tags leave over: they are 16 and 19 bytes long, so a block of
        // 200 bytes gets 165 times x. The replaced block must have at least 35 bytes.
        const QByteArray stray = open + QByteArray(block->mBlockSJISx.size() - open.size() - close.size(), 'x')
                                 + close;
        // mPos still points at the block, since the type patch before it kept the length.
        bytes.replace(block->mPos, stray.size(), stray);
    }
    return bytes;
}

// The document with each block copied, so regenerating it leaves the
// editor's own blocks as they are.
Rm4Document DeepCopy(const Rm4Document &doc)
{
    // mBlock holds shared pointers, so copying the document as a whole would hand out the same
    // block objects. Entry 0 is copied too, as its bytes come first and count towards the
    // positions.
    Rm4Document copy;
    for (const auto &block : doc.mBlock)
        copy.mBlock << std::make_shared<MEditClass>(*block);
    return copy;
}

// Gives an empty string for equal arrays, otherwise a message with the place of the first
// difference and the text around it.
QString FirstDifference(const QByteArray &now, const QByteArray &expected)
{
    qsizetype at = 0;
    while (at < now.size() && at < expected.size() && now.at(at) == expected.at(at))
        ++at;
    // Both ends must be reached. With "abc" and "abcd" the loop stops at 3, the end of the first
    // only, and the missing byte is reported at 3.
    if (at == now.size() && at == expected.size())
        return {};
    // Shows up to 60 bytes before the difference and 60 from it on. Latin-1 turns each byte into
    // one character, so a cut through a double-byte character does no harm.
    return QStringLiteral("differ at byte %1 (sizes %2, %3):\n%4\n---\n%5")
        .arg(at)
        .arg(now.size())
        .arg(expected.size())
        .arg(QString::fromLatin1(now.mid(std::max<qsizetype>(0, at - 60), 120)),
             QString::fromLatin1(expected.mid(std::max<qsizetype>(0, at - 60), 120)));
}

// Empty when the editor's document holds what a full regeneration gives and
// its rows show its blocks; else what is wrong.
QString Problem(RM4Editor *editor)
{
    const Rm4Document &doc = editor->mDoc;
    const QByteArray bytes = doc.NowSJIS();
    // The document gives its content as text and as Shift-JIS; an edit that updated just one of
    // them shows up here.
    if (ToSJIS(doc.NowUTF()) != bytes)
        return QStringLiteral("the text and the bytes disagree");

    // The copy recomputes everything from the fields, while the editor's document keeps what its
    // incremental edits left. ApplyBlockPos on the editor's own document would repair the very
    // errors looked for.
    Rm4Document full = DeepCopy(doc);
    full.ApplyBlockPos();
    if (const QString difference = FirstDifference(bytes, full.NowSJIS()); !difference.isEmpty())
        return QStringLiteral("full regeneration: ") + difference;
    // The text too, also where Shift-JIS cannot hold a character.
    if (doc.NowUTF() != full.NowUTF())
        return QStringLiteral("full regeneration gives another text");

    Rm4Document again;
    again.Load(bytes);
    if (const QString difference = FirstDifference(again.NowSJIS(), bytes); !difference.isEmpty())
        return QStringLiteral("read back: ") + difference;
    // Read back, every exit leads to the block the list shows.
    const QStringList shown = ExitsByPlace(RowsOf(*editor->lb));
    const QStringList run = ExitsByPlace(RowsOf(again));
    for (int r = 0; r < shown.size() && r < run.size(); ++r) {
        if (shown.at(r) != run.at(r))
            return QStringLiteral("the list shows %1, read back it is %2").arg(shown.at(r), run.at(r));
    }

    // Every address written lands on the first byte of a section whenever
    // its target ID is carried by some block.
    QSet<qint32> starts{0};
    QHash<int, qint32> positionOfID;
    // Runs backwards so that, where several blocks carry the same ID, the first one wins: insert()
    // overwrites. If entries 3 and 7 both have ID 5, entry 7 goes in first and entry 3 replaces
    // it, so a jump to ID 5 must hold the position of entry 3.
    for (int i = doc.mBlock.size() - 1; i >= 1; --i) {
        starts.insert(doc.mBlock.at(i)->mPos);
        positionOfID.insert(doc.mBlock.at(i)->mID, doc.mBlock.at(i)->mPos);
    }
    for (int i = 1; i < doc.mBlock.size(); ++i) {
        const MEditClass &block = *doc.mBlock.at(i);
        if (bytes.mid(block.mPos, block.mBlockSJISx.size()) != block.mBlockSJISx)
            return QStringLiteral("block %1 is not at its position").arg(i);
        // The text pane shows the held text: the block as written, with
        // every character, also one Shift-JIS cannot hold.
        if (Rm4Document::BlockText(block) != WithCrLf(block.MakeBlockData()))
            return QStringLiteral("block %1 holds another text than its fields give").arg(i);
        for (int j = 0; j < block.mJumpID.size() && j < block.mJump.size(); ++j) {
            // An exit whose ID no block carries is passed over here; its written address still has
            // to be a section start in the scan below.
            if (positionOfID.contains(block.mJumpID.at(j))
                && block.mJump.at(j) != positionOfID.value(block.mJumpID.at(j)))
                return QStringLiteral("block %1 jump %2 misses its target").arg(i).arg(j);
        }
    }
    // Scans the written bytes instead of the fields, so jumps inside sections kept as read are
    // covered as well.
    static const QRegularExpression jumpPattern(QStringLiteral("<jump adr=\"0x([0-9a-f]{8})\"/>"));
    auto jumps = jumpPattern.globalMatch(QString::fromLatin1(bytes));
    while (jumps.hasNext()) {
        // Eight hex digits can exceed a signed 32-bit value, hence the 64-bit parse. The narrowing
        // for the lookup turns 0xffffffff into -1, which is not a position, and the message still
        // shows the address as written.
        const qint64 address = jumps.next().captured(1).toLongLong(nullptr, 16);
        // Besides the block positions the set holds 0, so an address of 0 is accepted.
        if (!starts.contains(qint32(address)))
            return QStringLiteral("jump to 0x%1 is no section start").arg(address, 0, 16);
    }

    // Row r shows block r + 1 with the cells that block makes.
    if (editor->lb->RowCount() != doc.mBlock.size() - 1)
        return QStringLiteral("%1 rows for %2 blocks").arg(editor->lb->RowCount()).arg(doc.mBlock.size() - 1);
    // The row facts may lag behind the list; they are compared only while the editor itself calls
    // them current.
    const bool factsCurrent = editor->RowFactsCurrent();
    for (int r = 0; r < editor->lb->RowCount(); ++r) {
        const QTreeWidgetItem *item = editor->lb->Row(r);
        // Each row carries the shared pointer of its block in the name column. Comparing pointers
        // means that a row holding an equal copy fails too.
        const auto block = item->data(kColName, Qt::UserRole).value<Rm4Document::Block>();
        if (block != doc.mBlock.at(r + 1))
            return QStringLiteral("row %1 shows another block").arg(r);
        const BlockRow cells = MakeBlockRow(*block);
        for (int column : {kColID, kColType, kColName, kColNext, kColFalse}) {
            // Columns that MakeBlockRow does not mark as written are not compared, nor are tags it
            // leaves invalid.
            if (cells.mWritten[column] && item->text(column) != cells.mText[column])
                return QStringLiteral("row %1 column %2 shows \"%3\", not \"%4\"")
                    .arg(r)
                    .arg(column)
                    .arg(item->text(column), cells.mText[column]);
            if (cells.mTag[column].isValid() && item->data(column, Qt::UserRole) != cells.mTag[column])
                return QStringLiteral("row %1 column %2 has another tag").arg(r).arg(column);
        }
        // value() gives a default for a row that is absent, so facts with too few entries end in
        // this message and not in an access out of range.
        if (factsCurrent
            && (editor->mRowFacts.Blocks().value(r) != block || editor->mRowFacts.IDs().value(r) != block->mID
                || editor->mRowFacts.Types().value(r) != block->mType))
            return QStringLiteral("the row facts of row %1 are not the row's").arg(r);
    }
    return {};
}

} // namespace

// QtTest runs init and cleanup around every test function and again for each data row. The helpers
// are private methods rather than slots, which keeps QtTest from running them as tests.
class TestRm4EditSequence : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void programIsWhatTheEditorWrites();
    void editsGiveTheBytesOfAFullRegeneration_data();
    void editsGiveTheBytesOfAFullRegeneration();
    void dragsFarAndNearKeepRowsAndBytes_data();
    void dragsFarAndNearKeepRowsAndBytes();
    void fixturesKeepTheirMeaningThroughMovesAndRenumbering_data();
    void fixturesKeepTheirMeaningThroughMovesAndRenumbering();

private:
    void Select(RM4Editor *editor, int row);
    void Move(RM4Editor *editor, bool up);
    void RunRowOrderCheck(RM4Editor *editor);
    void EditPanel(RM4Editor *editor, QRandomGenerator &random);

    // Made anew for each data row, so mBeeps counts the beeps of that row alone.
    std::unique_ptr<RecordingUserMessages> mMessages;
};

void TestRm4EditSequence::init()
{
    ResetGlobals();
    mMessages = std::make_unique<RecordingUserMessages>();
}

void TestRm4EditSequence::cleanup()
{
    mMessages.reset();
}

// Guards the generator: if its program did not survive a plain load and write, failures in the
// edit tests could come from the input and not from an edit.
void TestRm4EditSequence::programIsWhatTheEditorWrites()
{
    const QByteArray bytes = SequenceProgram();
    Rm4Document doc;
    doc.Load(bytes);
    QCOMPARE(doc.NowSJIS(), bytes);
    // Entry 0, START, the 58 blocks with IDs 2 to 59, END and the end marker make 62.
    QCOMPARE(doc.mBlock.size(), 62);
    QCOMPARE(doc.mBlock.last()->mType, int(kBlockEof));
    int kept = 0;
    int twoJumps = 0;
    for (int i = 1; i < doc.mBlock.size(); ++i) {
        kept += doc.mBlock.at(i)->IsKeptAsRead() ? 1 : 0;
        twoJumps += doc.mBlock.at(i)->mJump.size() == 2 ? 1 : 0;
        for (int target : doc.mBlock.at(i)->mJumpID)
            QVERIFY2(target >= 1, qPrintable(QString::number(i)));
    }
    // The two are the block whose type was patched and the section without a block.
    QCOMPARE(kept, 2);
    // Comp blocks stand at IDs 3, 14, 25, 36, 47 and 58; the one at 14 has a single exit, so five
    // are built with two.
    QVERIFY(twoJumps >= 4);
}

void TestRm4EditSequence::Select(RM4Editor *editor, int row)
{
    // A negative row means that nothing is selected, which is how blocks are added without a
    // reference row.
    if (row < 0)
        editor->lb->clearSelection();
    else
        editor->lb->SelectOnly(row);
}

void TestRm4EditSequence::Move(RM4Editor *editor, bool up)
{
    up ? editor->UpBB_Action() : editor->DownBB_Action();
    RunRowOrderCheck(editor);
}

// Stands in for the event loop, which does not run during an edit. A failed check here returns
// from this helper only, so callers have to ask currentTestFailed() themselves.
void TestRm4EditSequence::RunRowOrderCheck(RM4Editor *editor)
{
    // The row-order check runs until it finds nothing to correct.
    for (int pass = 0; pass < 5 && editor->RowOrderCheckTimer.isActive(); ++pass) {
        // Stopped before the action is called, so a timer found active afterwards was started
        // again by the action. The limit of five passes turns an endless correction into a failure
        // instead of a hang.
        editor->RowOrderCheckTimer.stop();
        editor->RowOrderCheckTimer_Action();
    }
    QVERIFY(!editor->RowOrderCheckTimer.isActive());
}

// Changes the panel as a user would, in one of the ways the selected
// block's type offers, and applies it.
void TestRm4EditSequence::EditPanel(RM4Editor *editor, QRandomGenerator &random)
{
    // Without a target block the panel has nothing to apply to.
    if (!editor->mTarget)
        return;
    BlockPanelState &panel = editor->mPanel;
    // Name, Next, Return and the fields of the block's type get a quarter of the draws each.
    switch (random.bounded(4)) {
    case 0:
        panel.mName = Pick(random, kNames);
        break;
    case 1:
        if (!panel.mNextItems.isEmpty())
            panel.mNextIndex = int(random.bounded(int(panel.mNextItems.size())));
        break;
    case 2:
        if (panel.mReturnEnabled)
            panel.mReturn = !panel.mReturn;
        break;
    default:
        switch (editor->mTarget->mType) {
        case kBlockPose:
            panel.mSpeed = QString::number(random.bounded(3000));
            // Sets a servo value from -1000 to 999; the next line draws its row separately, so one
            // edit can touch two servos.
            panel.mServoRows[random.bounded(20)][0] = QString::number(int(random.bounded(2000)) - 1000);
            panel.mServoRows[random.bounded(20)][2] = random.bounded(2) ? QStringLiteral("1") : QString();
            break;
        case kBlockComp:
            panel.mCompOpe = int(random.bounded(6));
            panel.mCompVar[1] = QString::number(random.bounded(100000));
            if (!panel.mFalseItems.isEmpty())
                panel.mFalseIndex = int(random.bounded(int(panel.mFalseItems.size())));
            break;
        case kBlockCalc:
            panel.mCalcOpe = int(random.bounded(9));
            panel.mCalcVar[1] = QString::number(random.bounded(1000));
            break;
        case kBlockCall:
        case kBlockPlay:
        case kBlockRead:
        case kBlockWrite:
            panel.mFileName = Pick(random, kNames) + QStringLiteral(".RM4");
            break;
        case kBlockRem:
            panel.mComment = Pick(random, kNames);
            break;
        case kBlockWait:
            panel.mWaitTime = QString::number(random.bounded(100000));
            break;
        case kBlockEnd:
            panel.mBusyWait[0] = !panel.mBusyWait[0];
            break;
        // START, EOF and types not listed have no field to change here.
        default:
            break;
        }
    }
    // Reached even when nothing was changed above, for instance with Return disabled, so applying
    // an untouched panel is exercised too.
    editor->CompBlockPanel();
    editor->ApplyPB_Action();
}

void TestRm4EditSequence::editsGiveTheBytesOfAFullRegeneration_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("edits");
    QTest::newRow("seed 17") << 17u << 200;
    // Both rows start from the same program and differ in the sequence of edits.
    QTest::newRow("seed 2026") << 2026u << 200;
}

void TestRm4EditSequence::editsGiveTheBytesOfAFullRegeneration()
{
    QFETCH(quint32, seed);
    QFETCH(int, edits);
    QRandomGenerator random(seed);
    auto *editor = new RM4Editor;
    // close() at the end deletes the editor, so it must not be used after that.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->ShowData(QString(), SequenceProgram());
    // Checked before the first edit, so that a bad starting state is not blamed on one.
    QString problem = Problem(editor);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // The text of the last save; null before the first one.
    QString saved;
    QStringList done;
    QByteArray before = editor->mDoc.NowSJIS();
    int changes = 0;
    for (int edit = 0; edit < edits; ++edit) {
        const int rows = editor->lb->RowCount();
        // Row and choice are drawn in every step, also where the branch makes no use of the row.
        const int row = int(random.bounded(rows));
        const int choice = int(random.bounded(100));
        QString step;
        if (choice < 14) {
            step = QStringLiteral("up %1").arg(row);
            Select(editor, row);
            Move(editor, true);
        } else if (choice < 28) {
            step = QStringLiteral("down %1").arg(row);
            Select(editor, row);
            Move(editor, false);
        } else if (choice < 36 && rows > 30) {
            // Deleting needs more than 30 rows. Otherwise both delete conditions fail and the draw
            // falls through to adding: a choice of 33 with 30 rows adds a block, which keeps the
            // program from running empty.
            step = QStringLiteral("delete button %1").arg(row);
            Select(editor, row);
            editor->DeleteBB_Action();
        } else if (choice < 42 && rows > 30) {
            step = QStringLiteral("delete %1").arg(row);
            // Deletes without selecting the row first, so the selection may be on another block
            // left from an earlier step.
            editor->DeleteBlock(row);
        } else if (choice < 52) {
            // One add in four happens with no row selected.
            const bool none = random.bounded(4) == 0;
            step = QStringLiteral("add after %1").arg(none ? -1 : row);
            Select(editor, none ? -1 : row);
            const int types[] = {kBlockPose, kBlockComp, kBlockCalc, kBlockEnd, kBlockCall, kBlockPlay,
                                 kBlockRead, kBlockWrite, kBlockRem, kBlockWait};
            editor->mAddType = types[random.bounded(int(std::size(types)))];
            editor->mAddName = Pick(random, kNames);
            editor->AddNewBlock();
        } else if (choice < 82) {
            step = QStringLiteral("panel %1").arg(row);
            Select(editor, row);
            EditPanel(editor, random);
        } else if (choice < 90) {
            step = QStringLiteral("copy %1 and paste").arg(row);
            Select(editor, row);
            editor->_EditCopy_Action();
            editor->_EditPaste_Action();
        } else if (choice < 92) {
            step = QStringLiteral("auto-order");
            Select(editor, row);
            editor->AutoOrderBB_Action();
        } else if (choice < 94) {
            step = QStringLiteral("renumber");
            Select(editor, row);
            editor->ReNumberBB1_Action();
        } else {
            step = QStringLiteral("save");
            // No file is written; the test keeps its own copy of the text to work out the expected
            // dirty state.
            editor->mDoc.MarkSaved();
            saved = editor->mDoc.NowUTF();
        }
        done << step;
        // Catches a failure inside the helpers, whose checks end the helper and not this loop.
        if (QTest::currentTestFailed())
            return;
        // Names the last five steps. With fewer than five the start is negative and mid() gives
        // the whole list.
        const QString where = QStringLiteral("after edit %1 (%2): ").arg(edit).arg(done.mid(done.size() - 5).join(u", "));

        problem = Problem(editor);
        QVERIFY2(problem.isEmpty(), qPrintable(where + problem));
        const QByteArray after = editor->mDoc.NowSJIS();
        changes += after != before ? 1 : 0;
        before = after;
        // Before the first save the document must count as dirty. Afterwards the texts decide,
        // ignoring letter case: renaming Step to STEP leaves it clean, and so does an edit that is
        // exactly undone.
        const bool dirty = saved.isNull()
                           || QString::compare(editor->mDoc.NowUTF(), saved, Qt::CaseInsensitive) != 0;
        QVERIFY2(editor->mDoc.IsDirty() == dirty, qPrintable(where + QStringLiteral("dirty state")));
        // Asking must not alter the answer, so the same question is put twice.
        QVERIFY2(editor->mDoc.IsDirty() == dirty, qPrintable(where + QStringLiteral("dirty state, asked again")));
    }
    // Most edits changed the program; the sequence did not stall.
    QVERIFY2(changes > edits / 2, qPrintable(QString::number(changes)));
    // Deletes stop at 30 rows, so a list this short would mean that a step lost rows.
    QVERIFY(editor->lb->RowCount() > 20);
    editor->close();
}

void TestRm4EditSequence::dragsFarAndNearKeepRowsAndBytes_data()
{
    // 100 rows: START in row 0, EOF in row 99.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // Also tells where the row must end up: 1 means put back to where it came from, 0 means that
    // it stays at the target.
    QTest::addColumn<int>("beeps");
    QTest::newRow("START dragged 90 rows down is put back") << 0 << 90 << 1;
    QTest::newRow("START dragged 30 rows down is put back") << 0 << 30 << 1;
    QTest::newRow("EOF dragged 97 rows up is put back") << 99 << 2 << 1;
    QTest::newRow("EOF dragged 10 rows up is put back") << 99 << 89 << 1;
    QTest::newRow("a block dragged 90 rows down") << 5 << 95 << 0;
    QTest::newRow("a block dragged 89 rows up") << 90 << 1 << 0;
}

void TestRm4EditSequence::dragsFarAndNearKeepRowsAndBytes()
{
    QFETCH(int, from);
    QFETCH(int, to);
    auto *editor = new RM4Editor;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->ShowData(QString(), SequenceProgram(99));
    QCOMPARE(editor->lb->RowCount(), 100);
    editor->lb->SelectOnly(from);
    // Selecting the row made this block the target. The shared pointer is kept so that the block
    // can be found by identity after the move.
    const auto dragged = editor->mTarget;
    // What a drag in the list does: the row moves, the check is started.
    QTreeWidgetItem *item = editor->lb->takeTopLevelItem(from);
    // The row is already taken out, so the target counts in the shortened list and is the final
    // row: from 5 to 95 the block ends in row 95.
    editor->lb->insertTopLevelItem(to, item);
    editor->lb->SelectOnly(to);
    editor->lb_DragReorderRows();
    RunRowOrderCheck(editor);
    if (QTest::currentTestFailed())
        return;
    QTEST(mMessages->mBeeps, "beeps");
    QCOMPARE(editor->mDoc.mBlock.at(1)->mType, int(kBlockStart));
    QCOMPARE(editor->mDoc.mBlock.last()->mType, int(kBlockEof));
    // The index in mBlock is one more than the row. The block dragged from 5 to 95 must be entry
    // 96, and START put back must be entry 1.
    QCOMPARE(editor->mDoc.mBlock.indexOf(dragged) - 1, mMessages->mBeeps ? from : to);
    const QString problem = Problem(editor);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    editor->close();
}

void TestRm4EditSequence::fixturesKeepTheirMeaningThroughMovesAndRenumbering_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<quint32>("seed"); // 0: nothing is changed
    const QStringList paths = FixturePaths();
    // A wrong fixture directory would otherwise yield few or no rows and let the test pass without
    // checking much.
    QVERIFY(paths.size() >= 6);
    for (const QString &path : std::as_const(paths)) {
        const QString name = QDir(QStringLiteral(KESTROVA_FIXTURES)).relativeFilePath(path);
        for (const quint32 seed : {0u, 3u, 35u, 101u, 2026u})
            QTest::addRow("%s, seed %u", qPrintable(name), seed) << path << seed;
    }
}

void TestRm4EditSequence::fixturesKeepTheirMeaningThroughMovesAndRenumbering()
{
    // Open, move blocks up and down, renumber or auto-order now and then,
    // save: read back and reverted, the file runs the blocks the list
    // showed, every jump lands on a section, and a save of what was read
    // back writes the same bytes.
    QFETCH(QString, fixture);
    QFETCH(quint32, seed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PROG.RM4"));
    QFile original(fixture);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    // The editor works on a copy in a temporary directory, so saving leaves the fixture itself
    // alone.
    QVERIFY(WriteFile(path, bytes));
    auto *editor = new RM4Editor;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->ShowData(path, bytes);

    QRandomGenerator random(seed);
    QStringList done;
    // Seed 0 skips the loop, leaving a plain open, save and revert.
    for (int step = 0; seed != 0 && step < 12; ++step) {
        const int row = int(random.bounded(editor->lb->RowCount()));
        const int choice = int(random.bounded(10));
        Select(editor, row);
        if (choice < 4) {
            done << QStringLiteral("up %1").arg(row);
            Move(editor, true);
        } else if (choice < 8) {
            done << QStringLiteral("down %1").arg(row);
            Move(editor, false);
        } else if (choice < 9) {
            done << QStringLiteral("renumber");
            editor->ReNumberBB1_Action();
        } else {
            done << QStringLiteral("auto-order");
            editor->AutoOrderBB_Action();
        }
    }
    const QString where = done.join(QStringLiteral(", "));

    // Taken before the save and used twice: against the saved bytes and against the list after the
    // revert.
    const QStringList shown = ExitsByPlace(RowsOf(*editor->lb));
    QVERIFY(editor->_FileSave_Action());
    const QByteArray saved = ReadFile(path);
    // A file in the written form, opened and saved, is written as it was;
    // these two were written otherwise.
    const bool writtenForm = !fixture.endsWith(QLatin1String("extra-empty-line.RM4"))
                             && !fixture.endsWith(QLatin1String("two-moves-one-sound.RM4"));
    if (seed == 0 && writtenForm)
        QCOMPARE(saved, bytes);
    VerifySavedMeaning(shown, saved);
    // The verification reports its own failure but knows nothing of the steps, so they are printed
    // here.
    if (QTest::currentTestFailed()) {
        qWarning("after %s", qPrintable(where));
        return;
    }
    QVERIFY(editor->_FileRevert_Action());
    QVERIFY2(ExitsByPlace(RowsOf(*editor->lb)) == shown, qPrintable(where));
    // The second save writes what the revert has just read and must reproduce the first one byte
    // for byte.
    QVERIFY(editor->_FileSave_Action());
    QVERIFY2(ReadFile(path) == saved, qPrintable(where));
    editor->close();
}

QTEST_MAIN(TestRm4EditSequence)
#include "tst_rm4editsequence.moc"
