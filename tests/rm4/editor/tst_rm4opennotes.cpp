/*
 * Checks what the editor tells the user on opening a program that it would not write back byte for
 * byte, and what it then saves. The data slots damage or cut fixture bytes; Open writes them into
 * a temporary card folder and opens an editor on them, while a recording double collects the
 * messages. The saved bytes are then read again, which must raise no note. aCutProgramSavesWhole
 * works on the document alone, without a window. init has to run before Open, as it makes the
 * folder and the recorder.
 */
#include "EditorWindows.h"
#include "PlannedPrograms.h"
#include "Rm4Mutations.h"
#include "Rm4TestFiles.h"
#include "SeamDoubles.h"
#include "common/GlobalState.h"
#include "rm4/editor/BlockListView.h"
#include "rm4/editor/BlockRow.h"
#include "rm4/editor/RM4Editor.h"
#include "rm4/editor/Rm4Documents.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// A damaged or cut program says, once, as its file is opened, what its save
// will write otherwise than the file holds, block by block; an undamaged
// one says nothing, and neither does the file a save wrote.
class TestRm4OpenNotes : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around each data row, so no folder, window or message carries
    // over from one row to the next. A slot ending in _data fills the table for the slot of the
    // same name.
    void init();
    void cleanup();
    void aDamagedFileIsToldWhenOpened_data();
    void aDamagedFileIsToldWhenOpened();
    void aFileReadAsItStandsIsNotTold_data();
    void aFileReadAsItStandsIsNotTold();
    void aCutProgramSavesWhole_data();
    void aCutProgramSavesWhole();
    void manyBlocksAreCounted();

private:
    RM4Editor *Open(const QByteArray &bytes);

    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<RecordingUserMessages> mMessages;
};

namespace {

// What the save of a cut program must end with. aCutProgramSavesWhole puts three line ends before
// it, for the gap after the last block.
const QByteArray kEndMarkerSection = "<wait size=\"1\" adr=\"0x0b43\"/>\r\n\r\n\r\n";

// The five-block program with its file cut after so many bytes: inside the
// REM's comment line.
QByteArray FiveBlocksCut()
{
    // The count is tied to the fixture's bytes: an edit that changes the length ahead of this
    // point moves the cut, and the expected notes name ID3 as the block cut off.
    return Fixture(QStringLiteral("five-blocks.RM4")).left(425);
}

// The program of every block type cut inside its POSE 15's image.
QByteArray EveryBlockTypeCut()
{
    // The notes expect ID15 cut and ID14 whole, so a change of length before this byte needs a new
    // count.
    return Fixture(QStringLiteral("with-every-block-type.RM4")).left(5116);
}

// Every Next and False a row shows names a row, no block (ID-1) or the
// file's start (ID0), never a block the program does not hold.
void VerifyNoRowNamesAMissingBlock(RM4Editor *editor)
{
    QSet<QString> ids{QStringLiteral("ID-1"), QStringLiteral("ID0")};
    // All IDs are gathered before the first exit is looked at, because a Next may lead to a row
    // further down.
    for (int row = 0; row < editor->lb->RowCount(); ++row)
        ids.insert(QStringLiteral("ID") + QString::number(editor->lb->Row(row)->text(kColID).toInt()));
    for (int row = 0; row < editor->lb->RowCount(); ++row) {
        for (const int column : {kColNext, kColFalse}) {
            const QString exit = editor->lb->Row(row)->text(column);
            // A cell that does not start with ID passes unchecked. On failure QVERIFY2 leaves only
            // this helper; the calling test is marked failed but runs on.
            QVERIFY2(!exit.startsWith(QStringLiteral("ID")) || ids.contains(exit), qPrintable(exit));
        }
    }
}

} // namespace

void TestRm4OpenNotes::init()
{
    ResetGlobals();
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(WriteFile(mDir->filePath(QStringLiteral("card/STARTUP.XML")), "<xml/>"));
    mMessages = std::make_unique<RecordingUserMessages>();
}

void TestRm4OpenNotes::cleanup()
{
    // Windows close first, while the recorder and the folder they were opened from still exist.
    CloseAllWindows();
    mMessages.reset();
    mDir.reset();
}

RM4Editor *TestRm4OpenNotes::Open(const QByteArray &bytes)
{
    // The path is the same at each call, so a second Open in one test overwrites the first
    // program.
    const QString path = mDir->filePath(QStringLiteral("card/PROG.RM4"));
    // QVERIFY returns without a value and cannot stand in a function that returns a pointer, so
    // qFatal ends the run instead.
    if (!WriteFile(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
    return OpenRM4File(path);
}

void TestRm4OpenNotes::aDamagedFileIsToldWhenOpened_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("told");
    // Left empty, this column is not compared with the document's bytes.
    QTest::addColumn<QByteArray>("saved");

    const QByteArray five = Fixture(QStringLiteral("five-blocks.RM4"));
    const QByteArray header = "This file is damaged. Saving it writes the program as it was read:";
    // The moved address falls on no block, so the save must equal the same program with address 0
    // in that jump.
    QTest::newRow("a jump moved two bytes")
        << WithJumpOf(five, "WAIT", 0x1df)
        << QStringList{header, QStringLiteral("ID2 \u201cWAIT\u201d: its Next leads to no block and is saved as address 0.")}
        << WithJumpOf(five, "WAIT", 0);
    // replace works in place, so the row edits a copy and five stays whole for the saved column.
    QTest::newRow("a lone CR after the TAB of the header's format line")
        << QByteArray(five).replace("\t<format", "\t\r<format")
        << QStringList{header, QStringLiteral("The header: its line ends are written as the editor writes them.")} << five;
    const QByteArray crLf = Fixture(QStringLiteral("template.RM4"));
    QTest::newRow("the template in LF alone")
        << QByteArray(crLf).replace("\r\n", "\n")
        << QStringList{header, QStringLiteral("The header: its line ends are written as the editor writes them."),
                       QStringLiteral("ID3 \u201cPOSE 0\u201d: its line ends are written as the editor writes them.")}
        << crLf;
    // The LF of the second line end becomes x: CR LF CR LF CR LF turns into CR LF CR x CR LF.
    QTest::newRow("stray bytes in a gap")
        << QByteArray(five).replace("0x00000142\"/>\r\n\r\n\r\n", "0x00000142\"/>\r\n\rx\r\n")
        << QStringList{header, QStringLiteral("ID1 \u201cSTART\u201d: the stray bytes after it are left out.")} << five;
    const QByteArray minimal = Fixture(QStringLiteral("minimal.RM4"));
    QTest::newRow("a section after the end marker")
        << minimal + "<medit>\r\n\t<block name=\"T\" type=\"10\" xpos=\"5\" ypos=\"5\" bluearrow=\"6\" redarrow=\"6\"/>\r\n"
                     "</medit>\r\n<wait data=\"50\"/>\r\n<jump adr=\"0x000000a8\"/>\r\n\r\n\r\n"
        << QStringList{header, QStringLiteral("The section after the end marker is left out.")} << minimal;
    QTest::newRow("a file cut inside a comment")
        << FiveBlocksCut()
        << QStringList{header, QStringLiteral("ID2 \u201cWAIT\u201d: its Next leads to no block and is saved as address 0."),
                       QStringLiteral("The file is cut off inside ID3 \u201cREM\u201d; the last block read whole is ID2 "
                                      "\u201cWAIT\u201d. What ID3 lacks is saved as 0, and the end marker is added at the end.")}
        << QByteArray();
    QTest::newRow("a file cut inside a POSE's image")
        << EveryBlockTypeCut()
        << QStringList{header,
                       QStringLiteral("The file is cut off inside ID15 \u201c\u30d6\u30ed\u30c3\u30af 15\u201d; the last block "
                                      "read whole is ID14 \u201c\u30d6\u30ed\u30c3\u30af 14\u201d. What ID15 lacks (its speed) is "
                                      "saved as 0, and the end marker is added at the end.")}
        << QByteArray();
}

void TestRm4OpenNotes::aDamagedFileIsToldWhenOpened()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, told);
    QFETCH(QByteArray, saved);
    RM4Editor *editor = Open(text);
    QVERIFY(editor);
    // One message holds all the notes, one to a line. The count is checked first so that first()
    // has an entry to return.
    QCOMPARE(mMessages->mMessages.size(), 1);
    const QStringList lines = mMessages->mMessages.first().split(u'\n');
    // Only the lines in told are looked for; a further line in the message does not fail the row.
    for (const QString &line : std::as_const(told))
        QVERIFY2(lines.contains(line), qPrintable(mMessages->mMessages.first()));
    VerifyNoRowNamesAMissingBlock(editor);
    if (!saved.isEmpty())
        QCOMPARE(editor->Document().NowSJIS(), saved);
    // Saved, it opens again without a word.
    const QByteArray save = editor->Document().NowSJIS();
    CloseAllWindows();
    // The first opening's message is cleared so that the empty list below speaks for the second
    // opening alone.
    mMessages->mMessages.clear();
    QVERIFY(Open(save));
    QCOMPARE(mMessages->mMessages, QStringList());
}

void TestRm4OpenNotes::aFileReadAsItStandsIsNotTold_data()
{
    QTest::addColumn<QByteArray>("text");
    for (const NamedProgram &program : FixturePrograms())
        QTest::newRow(program.name.constData()) << program.text;
}

void TestRm4OpenNotes::aFileReadAsItStandsIsNotTold()
{
    QFETCH(QByteArray, text);
    QVERIFY(Open(text));
    QCOMPARE(mMessages->mMessages, QStringList());
}

void TestRm4OpenNotes::aCutProgramSavesWhole_data()
{
    QTest::addColumn<QByteArray>("text");
    // Blocks read, with the one cut off counted in.
    QTest::addColumn<int>("blocks");
    QTest::newRow("cut inside a comment") << FiveBlocksCut() << 3;
    QTest::newRow("cut inside a POSE's image") << EveryBlockTypeCut() << 15;
    // 13 is the length of the text searched for, so the cut falls right behind its closing
    // bracket.
    QTest::newRow("cut after a whole block, no line end")
        << Fixture(QStringLiteral("five-blocks.RM4")).left(Fixture(QStringLiteral("five-blocks.RM4")).indexOf("0x000002a0\"/>") + 13)
        << 4;
}

void TestRm4OpenNotes::aCutProgramSavesWhole()
{
    QFETCH(QByteArray, text);
    QFETCH(int, blocks);
    Rm4Document doc;
    doc.Load(text);
    // Two entries are not counted in blocks: the one at index 0, ahead of ID1, and the end marker.
    // With 3 blocks the list has 5 entries and ID3 stands at index 3.
    QCOMPARE(int(doc.mBlock.size()), blocks + 2);
    QCOMPARE(doc.mBlock.last()->mType, int(kBlockEof));
    // The block cut off before its Next leads to no block.
    const MEditClass &cut = *doc.mBlock.at(blocks);
    // An END block has no jump, and value(0) of an empty list would give 0 instead of -1.
    if (cut.mType != kBlockEnd)
        QCOMPARE(cut.mJumpID.value(0), -1);
    const QByteArray saved = doc.NowSJIS();
    QVERIFY(saved.endsWith("\r\n\r\n\r\n" + kEndMarkerSection));
    Rm4Document again;
    again.Load(saved);
    QCOMPARE(again.NowSJIS(), saved);
    QVERIFY(again.LoadNotes().IsEmpty());
}

void TestRm4OpenNotes::manyBlocksAreCounted()
{
    // Every jump of a long program moved: a few blocks are named, the rest
    // counted.
    QList<PlannedBlock> plan{{kBlockStart, QStringLiteral("START"), {2}}};
    // plan.size() is i when Wi is added, so Wi gets ID i + 1 and leads to i + 2: W1 is ID2 and
    // leads to ID3, W9 is ID10 and leads to END, ID11.
    for (int i = 1; i <= 9; ++i)
        plan.append({kBlockWait, QStringLiteral("W%1").arg(i), {int(plan.size()) + 2}});
    plan.append({kBlockEnd, QStringLiteral("END"), {}});
    QByteArray text = PlannedProgram(plan);
    for (int i = 1; i <= 9; ++i) {
        const QByteArray name = "W" + QByteArray::number(i);
        // Address 3 is the start of no block. START keeps its jump, so nine blocks are left to
        // tell of.
        text = WithJumpOf(text, name, 3);
    }
    QVERIFY(Open(text));
    QCOMPARE(mMessages->mMessages.size(), 1);
    const QStringList lines = mMessages->mMessages.first().split(u'\n');
    // The header, six named blocks and the closing count make 8 lines; 9 - 6 leaves the 3 of the
    // last line.
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines.last(), QStringLiteral("3 blocks more are written otherwise."));
}

QTEST_MAIN(TestRm4OpenNotes)
#include "tst_rm4opennotes.moc"
