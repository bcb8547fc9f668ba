#include "ProgramMeaning.h"
#include "Rm4Mutations.h"
#include "Rm4SaveChecks.h"
#include "Rm4TestFiles.h"
#include "rm4/file/Rm4BackupName.h"
#include "rm4/file/Rm4Document.h"

#include <QByteArray>
#include <QDir>
#include <QtTest>

// What a save of a damaged program writes is final: read back, it saves
// the same bytes and runs the blocks the list showed, whatever the damage.
// The file it replaces is kept beside it under its backup name.
class TestRm4Saves : public QObject
{
    Q_OBJECT
private slots:
    void mutatedProgramsSettle_data();
    void mutatedProgramsSettle();
    void backupName_data();
    void backupName();
};

void TestRm4Saves::mutatedProgramsSettle_data()
{
    static const QByteArray kRemOpening = "\r\n\r\n<medit>\r\n\t<block name=\"REM\"";
    QTest::addColumn<QByteArray>("text");
    // Inputs the mutations found once, kept so they are tried on every run:
    // a text of the five-block program replaced by another.
    const struct
    {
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
        {"a jump line of a block kept as read, its mark and its address damaged",
         "type=\"9\" xpos=\"50\" ypos=\"100\" bluearrow=\"6\" redarrow=\"6\"/>\r\n\t<comment data=\"hello\" />\r\n"
         "</medit>\r\n<jump adr=\"0x000000ad\"/>",
         "type=\"99\" xpos=\"50\" ypos=\"100\" bluearrow=\"6\" redarrow=\"6\"/>\r\n\t<comment data=\"hello\" />\r\n"
         "</medit>\r\n<<jump adr=\"0xm1dit>"},
        // A stray opening line left in a gap is asked of as its save writes
        // it and the block after it: a first load that keeps it as a block
        // writes a gap the second load leaves it out of.
        {"a stray opening line before a tag line with a byte before its TAB", kRemOpening,
         "\r\n\r\n<medit>\r\n\r\n\r\n<medit>\r\nn\t<block name=\"REM\""},
        {"a stray opening line holding a lone LF", kRemOpening,
         "\r\n\r\n<\nmedit>\r\n\r\n\r\n<medit>\r\n\t<block name=\"REM\""},
        {"a stray opening line and a blank line broken by a lone LF", kRemOpening,
         "\r\n\r\n<medit>\r\n\t\n<medit>\r\n\t<block name=\"REM\""},
        {"a stray opening line, a blank line, and an opening line running into its tag line", kRemOpening,
         "\r\n\r\n<medit>\r\n\t\n<medit>\r<block name=\"REM\""},
        {"a stray opening line before a tag line whose start is doubled and a mark damaged",
         "\r\n\r\n<medit>\r\n\t<block name=\"REM\" type=\"9\" xpos=\"50\" ypos=",
         "\r\n\r\n<medit>\r\n\r\n\r\n<medit>\r\n\t<block name=<block name=\"REM\" type=\"9\" xpos=\"50\" ipos="},
        // A byte of a double-byte character's first half put before the
        // mark, the address unreadable: once the address is written, the
        // line is one byte off.
        {"a jump line of a block kept as read, a double-byte lead put before its mark",
         "type=\"9\" xpos=\"50\" ypos=\"100\" bluearrow=\"6\" redarrow=\"6\"/>\r\n\t<comment data=\"hello\" />\r\n"
         "</medit>\r\n<jump adr=\"0x000000ad\"/>",
         QByteArray("type=\"99\" xpos=\"50\" ypos=\"100\" bluearrow=\"6\" redarrow=\"6\"/>\r\n\t<comment data=\"hello\" />\r\n"
                    "</medit>\r\x8a<jump adr=\"\0\0"
                    "0x000000ad\"/>",
                    124)},
        // Its save leaves the LF out, which leaves the end marker one byte
        // off: the first load reads it so too.
        {"the end marker holding a lone LF and a byte changed", "<return/>\r\n\r\n\r\n<wait size=\"1\"",
         "<return/>\r\n\r\n\r\n<wait size=\n\"0\""},
    };
    // Inputs a fuzzer found, kept as files (named so that no walk over the
    // program fixtures takes them): a jump line damaged past its mark,
    // right before a "<medit>" line, in a block kept as read.
    for (const char *name : {"jump-line-damaged-before-an-opening-line.bytes", "jump-lines-damaged-before-opening-lines.bytes"}) {
        QFile file(QStringLiteral(KESTROVA_FIXTURES "/rm4-fuzzed/") + QLatin1String(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::addRow("fuzzed: %s", name) << file.readAll();
    }
    // Inputs a fuzzer found where a block's section, kept as read, stood in
    // the first save beside bytes that made it read as other blocks: named
    // by the type of the block kept (the header holding a block's lines).
    const QDir keptAsRead(QStringLiteral(KESTROVA_FIXTURES "/rm4-fuzzed/kept-bytes-read-again"));
    for (const QString &name : keptAsRead.entryList({QStringLiteral("*.bytes")}, QDir::Files, QDir::Name)) {
        QFile file(keptAsRead.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::addRow("fuzzed, kept as read: %s", qPrintable(name)) << file.readAll();
    }
    // Inputs a fuzzer found where a jump's address, as the file stands,
    // names a section the load drops behind the end marker: the message
    // must not read the block dropped (run under the sanitizers, a block
    // freed with the sections behind the end marker was read).
    const QDir behindTheEnd(
        QStringLiteral(KESTROVA_FIXTURES "/rm4-fuzzed/jumps-naming-sections-behind-the-end-marker"));
    for (const QString &name : behindTheEnd.entryList({QStringLiteral("*.bytes")}, QDir::Files, QDir::Name)) {
        QFile file(behindTheEnd.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::addRow("fuzzed, a jump naming a section behind the end marker: %s", qPrintable(name))
            << file.readAll();
    }
    const QByteArray program = Fixture(QStringLiteral("five-blocks.RM4"));
    for (const auto &row : found) {
        QVERIFY(program.contains(row.from));
        QTest::addRow("found: %s", row.name) << QByteArray(program).replace(row.from, row.to);
    }
    // Damaged sections whose first save read back otherwise: alone, after
    // a header, and before the blocks of a program.
    const QByteArray header = "<medit>\r\n\t<format data=\"1\"/>\r\n</medit>\r\n\r\n\r\n";
    const QByteArray blocks = program.mid(program.indexOf("<medit>", 1));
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
        const QByteArray shown = CNotation(shape.left(40));
        QTest::addRow("found alone: %s", shown.constData()) << shape;
        QTest::addRow("found after the header: %s", shown.constData()) << header + shape;
        QTest::addRow("found in a program: %s", shown.constData()) << header + shape + "\r\n\r\n\r\n" + blocks;
    }
    for (const NamedProgram &mutation : SeededMutations(1000))
        QTest::newRow(mutation.name.constData()) << mutation.text;
}

void TestRm4Saves::mutatedProgramsSettle()
{
    QFETCH(QByteArray, text);
    VerifySaveSettles(text);
    if (QTest::currentTestFailed())
        return;
    // Read back, the first save runs the blocks the list showed.
    Rm4Document first;
    first.Load(text);
    VerifySavedMeaning(ExitsByPlace(RowsOf(first)), first.NowSJIS());
}

void TestRm4Saves::backupName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("backup");
    QTest::newRow("upper") << "PROG.RM4" << "PROGx.RM4";
    QTest::newRow("lower") << "prog.rm4" << "progx.RM4";
    QTest::newRow("first only") << "A.RM4.RM4" << "Ax.RM4.RM4";
    QTest::newRow("no extension: no backup, never the file itself") << "PROG.TXT" << "";
}

void TestRm4Saves::backupName()
{
    QFETCH(QString, file);
    QFETCH(QString, backup);
    QCOMPARE(Rm4BackupName(file), backup);
}

QTEST_APPLESS_MAIN(TestRm4Saves)
#include "tst_rm4saves.moc"
