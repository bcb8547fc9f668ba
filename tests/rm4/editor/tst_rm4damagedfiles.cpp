/*
 * Damages program texts in many ways and checks that one load and save brings each to a final
 * form. The data functions build the damaged bytes from fixtures, from hand-kept finds and from
 * generated mutations. The tests load them into an Rm4Document, take its text with NowSJIS and
 * load that again. A second save must give the same bytes, and jumps must still reach the blocks
 * they reached before. Nothing is written to disk, since load and save both work on byte arrays.
 */
#include "ProgramMeaning.h"
#include "Rm4Mutations.h"
#include "Rm4SaveChecks.h"
#include "Rm4TestFiles.h"
#include "rm4/editor/Rm4Document.h"

#include <QByteArray>

#include <QtTest>

// Program files damaged after a save, as a text editor, a transfer or a
// broken card leaves them: the first save of each is final and keeps every
// jump on its block.
class TestRm4DamagedFiles : public QObject
{
    Q_OBJECT
private slots:
    void loneCrsKeepEveryJump_data();
    void loneCrsKeepEveryJump();
    void mutatedProgramsSettle_data();
    void mutatedProgramsSettle();
};

void TestRm4DamagedFiles::loneCrsKeepEveryJump_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QByteArray>("text");
    for (const QString &fixture : {QStringLiteral("five-blocks.RM4"), QStringLiteral("template.RM4")}) {
        // These rows come ready made from the helper; the loop below adds denser damage, with many
        // lone CRs in one file.
        for (const NamedProgram &file : LoneCrFiles(Fixture(fixture)))
            QTest::addRow("%s, %s", qPrintable(fixture), file.name.constData()) << fixture << file.text;
        for (int first = 1; first <= 3; ++first) {
            // Splitting at LF leaves the CR at the end of its piece, so joining a piece without
            // its LF produces a lone CR.
            const QList<QByteArray> lines = Fixture(fixture).split('\n');
            QByteArray text;
            for (int line = 0; line < lines.size(); ++line) {
                const bool lastLine = line + 1 == lines.size();
                text += (line + 1) % 3 == first % 3 && !lastLine ? lines.at(line) : lines.at(line) + (lastLine ? "" : "\n");
            }
            QTest::addRow("%s, every third line from line %d ending in a lone CR", qPrintable(fixture), first)
                << fixture << text;
        }
    }
}

void TestRm4DamagedFiles::loneCrsKeepEveryJump()
{
    // The jumps were measured on the program as saved: a CR before an
    // empty line's CR LF is a line end of its own.
    QFETCH(QString, fixture);
    QFETCH(QByteArray, text);
    Rm4Document clean;
    // The undamaged fixture gives the expected types and jumps, so no numbers have to be kept by
    // hand.
    clean.Load(Fixture(fixture));

    Rm4Document first;
    first.Load(text);
    const QByteArray firstSave = first.NowSJIS();
    Rm4Document second;
    second.Load(firstSave);
    // Equal bytes on the second save show that the first one was already final.
    QCOMPARE(second.NowSJIS(), firstSave);
    VerifyJumpsLandOnSections(firstSave);
    QCOMPARE(TypesOf(first), TypesOf(clean));
    QCOMPARE(TypesOf(second), TypesOf(clean));
    // Both generations are compared with the clean program: the first shows that loading
    // understood the damage, the second that the saved text still says the same. Entry 0 is left
    // out.
    for (int i = 1; i < clean.mBlock.size(); ++i) {
        QCOMPARE(first.mBlock.at(i)->mJumpID, clean.mBlock.at(i)->mJumpID);
        QCOMPARE(second.mBlock.at(i)->mJumpID, clean.mBlock.at(i)->mJumpID);
    }
}

void TestRm4DamagedFiles::mutatedProgramsSettle_data()
{
    QTest::addColumn<QByteArray>("text");
    // Inputs the mutations found once, kept so they are tried on every run:
    // a text of the five-block program replaced by another.
    const struct
    {
        // The name labels the row, and "to" takes the place of "from" in the program. In the WAIT
        // row the address moves from 0x1dd to 0x1e1, four bytes past the start of the section it
        // pointed at.
        const char *name;
        QByteArray from;
        QByteArray to;
    } found[] = {
        {"a comment never closed", "<comment data=\"hello\" />", "<comment data=\"hello"},
        {"a comment never closed, a quote on a later line", "<comment data=\"hello\" />",
         "<comment data=\"hel />"},
        {"a comment holding a jump element", "<comment data=\"hello\" />",
         "<comment data=\"he<jump adr=\"llo\" />"},
        {"a file name running into the jump line", "<play filename=\"voice\\001a.wav\"/>\r\n<jump",
         "<play filename=\"voice\\001a.wa<jump"},
        {"a file name holding a jump element", "<play filename=\"voice\\001a.wav\"/>",
         "<play filename=\"voic<jump adr=\"0x0000002c\"/>e\\001a.wav\"/>"},
        {"a START holding a return line, which it does not write", "</medit>\r\n<jump adr=\"0x00000142\"/>",
         "</medit>\r\n<return/>"},
        {"a WAIT jumping into the middle of a section", "<wait data=\"50\"/>\r\n<jump adr=\"0x000001dd\"/>",
         "<wait data=\"50\"/>\r\n<jump adr=\"0x000001e1\"/>"},
        {"a Read address running into a jump element", "<play filename=\"voice\\001a.wav\"/>",
         "<fread filename=\"a<jump adr=\" adr=\"0x0ff0\"/>"},
    };
    const QByteArray program = Fixture(QStringLiteral("five-blocks.RM4"));
    for (const auto &row : found) {
        // If the fixture changed and no longer held the text, replace would do nothing and the row
        // would quietly test an undamaged program.
        QVERIFY(program.contains(row.from));
        // replace works in place, so it is given a copy and the program stays whole for the next
        // row.
        QTest::addRow("found: %s", row.name) << QByteArray(program).replace(row.from, row.to);
    }
    // Damaged sections whose first save read back otherwise: alone, after
    // a header, and before the blocks of a program.
    const QByteArray header = "<medit>\r\n\t<format data=\"1\"/>\r\n</medit>\r\n\r\n\r\n";
    // The search starts at 1 to step over a <medit> at the very beginning, which leaves the
    // program without its header.
    const QByteArray blocks = program.mid(program.indexOf("<medit>", 1));
    // Shapes holding a zero byte state their length, because the constructor would otherwise stop
    // at that byte. The literal is split after "a\x00" before a b, since b is a hex digit and
    // would be read into the escape. Whoever edits such a text must count again.
    const QByteArray shapes[] = {
        QByteArray("m<jump adr=\"<block name=\"/>\r<block name=\"<"),
        QByteArray("\n\n<medit>\n<jump adr=\"\x00\r<block name=\"/>\r\x00<block name=\" \" type=\"5", 63),
        QByteArray("\x07\n\r\n<medit>\r=\n<jump adr=\"<block name=\"   50\"0\"/>\n<i><block name=\" \" type=\"t\""),
        QByteArray("<medit>\r\n\t<block name=\"a\" type=\"3\" xpos=\"1\"/><block name=\"b\" type=\"4\" xpos=\"2\"/>\r\n"
                   "</medit>\r\n<jump adr=\"0x0000002c\"/>\r\n"),
        QByteArray("<medit>\r\n\t<block name=\"a\x00"
                   "b\" type=\"3\" xpos=\"1\"/>\r\n</medit>\r\n<jump adr=\"0x0000002c\"/>\r\n",
                   85),
        QByteArray("<medit>\r\n\t<block name=\"a\" type=\"11\" xpos=\"1<block name=\"b\" type=\"4\" xpos=\"2\"/>\r\n"
                   "</medit>\r\n<jump adr=\"0x0000002c\"/>\r\n"),
        QByteArray("<medit>\r\n\t<block name=\"a\x00"
                   "<b\" type=\"11\" xpos=\"1\"/>\r\n</medit>\r\n<jump adr=\"0x0000002c\"/>\r\n",
                   87),
        QByteArray("<medit>\r\nm<jump adr=\"<block name=\"/>\r<block name=\"<\" type=\"12\" xpos=\"3\"/>\r\n"),
    };
    for (const QByteArray &shape : shapes) {
        // Row names are printed as C strings, so control and zero bytes are written out first.
        // Forty bytes are enough to tell these shapes apart.
        const QByteArray shown = CNotation(shape.left(40));
        QTest::addRow("found alone: %s", shown.constData()) << shape;
        // The header is 44 bytes long, so a shape placed after it starts at 0x2c, the address that
        // several shapes jump to. Standing alone, the same shape starts at 0 and that address
        // points elsewhere.
        QTest::addRow("found after the header: %s", shown.constData()) << header + shape;
        QTest::addRow("found in a program: %s", shown.constData()) << header + shape + "\r\n\r\n\r\n" + blocks;
    }
    for (const NamedProgram &mutation : SeededMutations(1000))
        QTest::newRow(mutation.name.constData()) << mutation.text;
}

void TestRm4DamagedFiles::mutatedProgramsSettle()
{
    QFETCH(QByteArray, text);
    VerifySaveSettles(text);
    // A failed check inside the helper returns from the helper alone, so the test has to stop
    // itself here.
    if (QTest::currentTestFailed())
        return;
    // Read back, the first save runs the blocks the list showed.
    Rm4Document first;
    first.Load(text);
    VerifySavedMeaning(ExitsByPlace(RowsOf(first)), first.NowSJIS());
}

// Starts the tests without any application object, which is enough because they use no event loop
// or windows.
QTEST_APPLESS_MAIN(TestRm4DamagedFiles)
#include "tst_rm4damagedfiles.moc"
