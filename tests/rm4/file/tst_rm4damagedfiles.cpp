#include "ProgramMeaning.h"
#include "Rm4Mutations.h"
#include "Rm4SaveChecks.h"
#include "Rm4TestFiles.h"
#include "rm4/file/Rm4Document.h"

#include <QByteArray>
#include <QDir>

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
    void lineEndDamageSavesTheProgram_data();
    void lineEndDamageSavesTheProgram();
    void aBlockWhoseTagLineStandsWholeIsKept_data();
    void aBlockWhoseTagLineStandsWholeIsKept();
    void aCommentsDamagedMeditLineSettles_data();
    void aCommentsDamagedMeditLineSettles();
};

void TestRm4DamagedFiles::loneCrsKeepEveryJump_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QByteArray>("text");
    for (const QString &fixture : {QStringLiteral("five-blocks.RM4"), QStringLiteral("template.RM4")}) {
        for (const NamedProgram &file : LoneCrFiles(Fixture(fixture)))
            QTest::addRow("%s, %s", qPrintable(fixture), file.name.constData()) << fixture << file.text;
        for (int first = 1; first <= 3; ++first) {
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
    clean.Load(Fixture(fixture));

    Rm4Document first;
    first.Load(text);
    const QByteArray firstSave = first.NowSJIS();
    Rm4Document second;
    second.Load(firstSave);
    QCOMPARE(second.NowSJIS(), firstSave);
    VerifyJumpsLandOnSections(firstSave);
    QCOMPARE(TypesOf(first), TypesOf(clean));
    QCOMPARE(TypesOf(second), TypesOf(clean));
    for (int i = 1; i < clean.mBlock.size(); ++i) {
        QCOMPARE(first.mBlock.at(i)->mJumpID, clean.mBlock.at(i)->mJumpID);
        QCOMPARE(second.mBlock.at(i)->mJumpID, clean.mBlock.at(i)->mJumpID);
    }
}

void TestRm4DamagedFiles::mutatedProgramsSettle_data()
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

void TestRm4DamagedFiles::mutatedProgramsSettle()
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

namespace {

// The program without its end-marker section, as the template is: its last
// block is the last section.
QByteArray WithoutEndMarker(const QByteArray &program)
{
    const QByteArray marker = "<wait size=\"1\" adr=\"0x0b43\"/>\r\n\r\n\r\n";
    if (!program.endsWith("\r\n\r\n\r\n" + marker))
        qFatal("no end marker");
    return program.chopped(marker.size());
}

// The five-block program with its Play block moved last: a program whose
// last block plays a sound and jumps to END.
QByteArray PlayLast()
{
    Rm4Document doc;
    doc.Load(WithoutEndMarker(Fixture(QStringLiteral("five-blocks.RM4"))));
    QList<Rm4Document::Block> blocks = doc.mBlock.mid(1);
    blocks.move(3, 4); // START, WAIT, REM, END, PLAY
    doc.SetBlockOrder(blocks);
    doc.ApplyBlockOrder();
    return doc.NowSJIS();
}

// The template with a section of a type the editor does not know after its
// last block; nothing jumps to it or past it.
QByteArray UnknownSectionLast()
{
    return Fixture(QStringLiteral("template.RM4"))
           + "<medit>\r\n\t<block name=\"later\" type=\"11\" xpos=\"5\" ypos=\"5\"/>\r\n</medit>\r\n\r\n\r\n";
}

// The template with servos enabled in its POSE: the block holds a second
// "<medit>" part after a single line end.
QByteArray PoseWithEnables()
{
    Rm4Document doc;
    doc.Load(Fixture(QStringLiteral("template.RM4")));
    MEditClass &pose = *doc.mBlock.last();
    pose.mEnable[2] = QStringLiteral("1");
    pose.mEnable[24] = QStringLiteral("1");
    doc.ApplyBlockPos();
    return doc.NowSJIS();
}

// The five-block program without its end marker, its END without Return:
// the file ends with END's wait line, which reads like an end marker.
QByteArray EndWaitLast()
{
    Rm4Document doc;
    doc.Load(WithoutEndMarker(Fixture(QStringLiteral("five-blocks.RM4"))));
    doc.mBlock.last()->mReturn = false;
    doc.ApplyBlockPos();
    return doc.NowSJIS();
}

// The five-block program with its REM last, its comment holding a line
// "<medit>" as the panel takes one: no jump leads past the comment.
QByteArray MeditLineInLastComment()
{
    Rm4Document doc;
    doc.Load(WithRemComments(Fixture(QStringLiteral("five-blocks.RM4")), QStringLiteral("one\r\n<medit>\r\ntwo")));
    QList<Rm4Document::Block> blocks = doc.mBlock.mid(1);
    blocks.move(2, 4); // START, WAIT, PLAY, END, REM, the end marker
    doc.SetBlockOrder(blocks);
    doc.ApplyBlockOrder();
    return doc.NowSJIS();
}

// The furthest address a jump of the program leads to.
qsizetype LastJumpTarget(const QByteArray &program)
{
    qsizetype last = -1;
    for (qsizetype at = program.indexOf("<jump adr=\"0x"); at >= 0; at = program.indexOf("<jump adr=\"0x", at + 1))
        last = std::max(last, qsizetype(program.mid(at + 13, 8).toLongLong(nullptr, 16)));
    return last;
}

// Whether a comment of the program holds an empty line, which a save keeps
// as it reads it.
bool HoldsCommentWithEmptyLine(const QByteArray &program)
{
    const QByteArray element = "<comment data=\"";
    for (qsizetype at = program.indexOf(element); at >= 0; at = program.indexOf(element, at + 1)) {
        const qsizetype end = program.indexOf("\" />", at);
        if (end >= 0 && program.mid(at, end - at).contains("\r\n\r\n"))
            return true;
    }
    return false;
}

// The template as another program wrote it, with one empty line between
// START and END, its jumps measured so.
QByteArray OneEmptyLineAfterStart()
{
    return Fixture(QStringLiteral("template.RM4"))
        .replace("0x00000121\"/>\r\n\r\n\r\n<medit>", "0x0000011f\"/>\r\n\r\n<medit>")
        .replace("0x000000a8", "0x000000a6");
}

// The text with the last `from` replaced by `to`.
QByteArray ReplacedLast(const QByteArray &text, const QByteArray &from, const QByteArray &to)
{
    const qsizetype at = text.lastIndexOf(from);
    if (at < 0)
        qFatal("no %s in the program", from.constData());
    return QByteArray(text).replace(at, from.size(), to);
}

} // namespace

void TestRm4DamagedFiles::lineEndDamageSavesTheProgram_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("program");

    // A stray CR in the last block before its wait line, once taken for the
    // empty lines before an end marker, cut the block there.
    const QByteArray wait = "\r\n<wait size=\"1\" adr=\"0x0b43\"/>\r\n";
    const QByteArray strayCr = "\r\r\n<wait size=\"1\" adr=\"0x0b43\"/>\r\n";
    const QByteArray poseLast = Fixture(QStringLiteral("template.RM4"));
    QTest::newRow("last POSE, CR CR LF before its wait line") << ReplacedLast(poseLast, wait, strayCr) << poseLast;
    const QByteArray endLast = WithoutEndMarker(Fixture(QStringLiteral("five-blocks.RM4")));
    QTest::newRow("last END, CR CR LF before its wait line") << ReplacedLast(endLast, wait, strayCr) << endLast;
    const QByteArray playLast = PlayLast();
    QTest::newRow("last Play, CR CR LF before its wait line") << ReplacedLast(playLast, wait, strayCr) << playLast;
    // Two CRs put in, or a gap whose two LFs were lost before an end marker
    // with another after it: the reading that leaves nothing after the end
    // marker is the program.
    const QByteArray endWaitingLast =
        QByteArray(Fixture(QStringLiteral("five-blocks.RM4"))).replace("0x0b43\"/>\r\n<return/>\r\n", "0x0b43\"/>\r\n");
    QTest::newRow("last END, CR CR CR LF before its wait line, the end marker after it")
        << ReplacedLast(endWaitingLast, "</medit>" + wait, "</medit>\r\r" + wait) << endWaitingLast;
    // Two lone CRs where a section of an unknown type begins: nothing jumps
    // there, so only the empty lines tell that a section begins.
    const QByteArray unknownLast = UnknownSectionLast();
    QTest::newRow("two lone CRs before a last section of an unknown type")
        << ReplacedLast(unknownLast, "\r\n\r\n\r\n<medit>", "\r\r\r\n<medit>") << unknownLast;

    // A POSE's own second "<medit>" part begins no section, however many
    // CRs stand before it.
    const QByteArray enables = PoseWithEnables();
    QTest::newRow("a POSE's enable part after CR CR CR LF")
        << ReplacedLast(enables, "0x0b43\"/>\r\n<medit>", "0x0b43\"/>\r\r\r\n<medit>") << enables;

    // Where the jumps show a run of CRs to be one line end, or lone CRs, it
    // is read so, whatever stands around it.
    const QByteArray oneEmptyLine = OneEmptyLineAfterStart();
    QTest::newRow("one empty line above a section, a CR before its line end")
        << ReplacedLast(oneEmptyLine, "\"/>\r\n\r\n<medit>", "\"/>\r\r\n\r\n<medit>") << FirstSave(oneEmptyLine);
    // A comment of three lines, the second empty.
    const QByteArray emptyCommentLine =
        WithRemComments(Fixture(QStringLiteral("five-blocks.RM4")), QStringLiteral("one\r\n\r\nthree"));
    QTest::newRow("a comment's line end above its empty line cut to a lone CR")
        << ReplacedLast(emptyCommentLine, "one\r\n\r\n", "one\r\r\n") << emptyCommentLine;

    // A "<medit>" line in a closed comment is the comment's text: once read
    // as a section when a CR stood before it, it cut the REM there, and the
    // save wrote the rest of the comment and the REM's jump as a section of
    // its own.
    const QByteArray meditInComment = MeditLineInLastComment();
    QTest::newRow("a comment's <medit> line in the last block, CR CR LF above it")
        << ReplacedLast(meditInComment, "one\r\n<medit>", "one\r\r\n<medit>") << meditInComment;

    // Two runs in one comment, either of which may hide the line end that
    // the jumps past the REM count: both readings keep every section as the
    // editor writes it, and the later run, nearer the sections the jumps
    // name, is given it. The other program leaves the same bytes and cannot
    // come back.
    const QByteArray emptyLineLater =
        WithRemComments(Fixture(QStringLiteral("five-blocks.RM4")), QStringLiteral("one\r\ntwo\r\n\r\nthree"));
    QTest::newRow("a comment's two runs tie, the later hides the empty line")
        << ReplacedLast(emptyLineLater, "one\r\ntwo\r\n\r\n", "one\r\r\ntwo\r\r\n") << emptyLineLater;

    QList<NamedProgram> programs = FixturePrograms();
    programs.append({"the template, servos enabled", enables});
    programs.append({"the five blocks, Play last", playLast});
    programs.append({"the template, a section of an unknown type last", unknownLast});
    programs.append({"the five blocks, END last without Return", EndWaitLast()});
    programs.append({"the five blocks, a comment holding an empty line", emptyCommentLine});
    programs.append({"the five blocks, REM last, a comment holding a <medit> line", meditInComment});
    for (const NamedProgram &program : std::as_const(programs)) {
        const QByteArray saved = FirstSave(program.text);
        // A line end lost between a lone CR and the lone LF of the empty
        // line below it leaves no trace in the bytes but the jumps past it,
        // which land two bytes further than the sections. A save puts back
        // what it writes itself (the empty lines between sections, a block's
        // lines) and the jumps lead where they led; what it keeps as read
        // cannot come back: the empty line of a comment, since the lost line
        // end may as well have stood anywhere before the section the next
        // jump names, and, in a program whose jumps count an empty line a
        // save drops, the line end that a jump to a later section counts, as
        // that jump then stands two bytes into the section, as a jump into a
        // section's middle does, which leads to no block.
        const bool keepsLineEnds = saved != program.text || HoldsCommentWithEmptyLine(program.text);
        const qsizetype lastTarget = LastJumpTarget(program.text);
        for (const LineEndDamagedProgram &file : LineEndDamages(program.text, 300)) {
            const qsizetype lost = LineEndLostUnseen(program.text, file.places);
            if (keepsLineEnds && lost >= 0 && lost < lastTarget) {
                qInfo("excluded %s: %s", program.name.constData(), file.name.constData());
                continue;
            }
            QTest::addRow("%s: %s", program.name.constData(), file.name.constData()) << file.text << saved;
        }
        // The whole file converted: by a program writing text mode once or
        // twice, or to the line ends of another system.
        const struct
        {
            const char *name;
            const char *lineEnd;
        } conversions[] = {{"CR CR LF", "\r\r\n"}, {"CR CR CR LF", "\r\r\r\n"}, {"LF", "\n"}, {"CR", "\r"}};
        for (const auto &conversion : conversions) {
            QTest::addRow("%s: every line end %s", program.name.constData(), conversion.name)
                << QByteArray(program.text).replace("\r\n", conversion.lineEnd) << saved;
        }
    }
}

void TestRm4DamagedFiles::lineEndDamageSavesTheProgram()
{
    // A file that differs from a program only in line ends stands for that
    // program: its first save is the program's own save, byte for byte.
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, program);
    QCOMPARE(FirstSave(program), program);
    const QByteArray saved = FirstSave(text);
    if (saved != program)
        qWarning("input \"%s\"", CNotation(text).constData());
    QCOMPARE(saved, program);
}

namespace {

// Where the "<medit>" line opening the named block's section starts.
qsizetype OpeningOf(const QByteArray &program, const QByteArray &name)
{
    const qsizetype tag = program.indexOf("<block name=\"" + name + "\"");
    if (tag < 0)
        qFatal("no block %s in the program", name.constData());
    return program.lastIndexOf("<medit>", tag);
}

// The two empty lines before the named block's section taken out, or
// replaced by a line of the given bytes.
QByteArray WithGapBefore(const QByteArray &program, const QByteArray &name, const QByteArray &gap)
{
    const qsizetype opening = OpeningOf(program, name);
    return program.left(opening - 4) + gap + program.mid(opening);
}

} // namespace

void TestRm4DamagedFiles::aBlockWhoseTagLineStandsWholeIsKept_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("program");

    // The marks before a block's whole tag line damaged: the tag line sets
    // the block apart, the marks are written anew and every jump keeps its
    // block, though a byte more or less moved the addresses after it.
    const QByteArray five = Fixture(QStringLiteral("five-blocks.RM4"));
    const qsizetype rem = OpeningOf(five, "REM");
    for (const auto &[name, opening] : {std::pair{"a byte of REM's <medit> line changed", QByteArray("<medxt>")},
                                        std::pair{"a byte of REM's <medit> line lost", QByteArray("medit>")},
                                        std::pair{"a byte put into REM's <medit> line", QByteArray("<medi<t>")},
                                        std::pair{"a CR for the bracket of REM's <medit> line", QByteArray("<medit\r")}})
        QTest::newRow(name) << QByteArray(five).replace(rem, 7, opening) << five;
    QTest::newRow("the gap before REM emptied") << WithGapBefore(five, "REM", "") << five;
    QTest::newRow("the gap before PLAY emptied") << WithGapBefore(five, "PLAY", "") << five;
    const QByteArray every = Fixture(QStringLiteral("with-every-block-type.RM4"));
    const QByteArray block = "\x83\x75\x83\x8d\x83\x62\x83\x4e "; // "ブロック "
    QTest::newRow("the gap before a REM emptied, after a Play") << WithGapBefore(every, block + "14", "") << every;
    QTest::newRow("the gap before a POSE emptied, after a REM") << WithGapBefore(every, block + "15", "") << every;
    // Any line in the gap is a stray one, left out.
    for (const auto &[name, line] : {std::pair{"a memo line in the gap before REM", QByteArray("walk twice, then rest")},
                                     std::pair{"a markup comment in the gap before REM", QByteArray("<!-- note -->")},
                                     std::pair{"a tag in the gap before REM", QByteArray("<x>")},
                                     std::pair{"a run of 0xFF in the gap before REM", QByteArray(9, '\xff')}})
        QTest::newRow(name) << WithGapBefore(five, "REM", "\r\n" + line + "\r\n") << five;

    // END's opening line with a CR more, and a CR inside its "</medit>"
    // line: its own wait line, which looks like the end marker after it,
    // stays.
    Rm4Document withoutReturn;
    withoutReturn.Load(five);
    for (const auto &b : std::as_const(withoutReturn.mBlock)) {
        if (b->mType == kBlockEnd)
            b->mReturn = false;
    }
    withoutReturn.ApplyBlockPos();
    const QByteArray endLast = withoutReturn.NowSJIS();
    const qsizetype end = OpeningOf(endLast, "END");
    QByteArray endDamaged = QByteArray(endLast).replace(end, 9, "<medit>\r\r\n");
    endDamaged.replace(endDamaged.indexOf("</medit>", end), 8, "</med\rit>");
    QTest::newRow("END without Return, a CR more in its opening line, a CR inside its closing line")
        << endDamaged << endLast;
}

void TestRm4DamagedFiles::aBlockWhoseTagLineStandsWholeIsKept()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, program);
    VerifyFirstSave(text, program);
}

void TestRm4DamagedFiles::aCommentsDamagedMeditLineSettles_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("program");
    // A REM's comment holding a "<medit>" line, its line end turned to two
    // LFs and a CR or LF put inside the word.
    const QByteArray program =
        WithRemComments(Fixture(QStringLiteral("five-blocks.RM4")), QStringLiteral("one\r\n<medit>\r\ntwo"));
    const qsizetype at = program.indexOf("one\r\n<medit>") + 3;
    for (int split = 1; split < 7; ++split) {
        for (const char lineEnd : {'\r', '\n'}) {
            const QByteArray word = QByteArray("<medit>").insert(split, lineEnd);
            QTest::addRow("LF LF, %s after byte %d of the word", lineEnd == '\r' ? "CR" : "LF", split)
                << QByteArray(program).replace(at, 9, "\n\n" + word) << program;
        }
    }
}

void TestRm4DamagedFiles::aCommentsDamagedMeditLineSettles()
{
    // The save is final and keeps every block of the program, each jump
    // on its block.
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, program);
    VerifySaveSettles(text);
    Rm4Document clean;
    clean.Load(program);
    Rm4Document damaged;
    damaged.Load(text);
    QCOMPARE(TypesOf(damaged), TypesOf(clean));
    for (qsizetype i = 1; i < clean.mBlock.size(); ++i)
        QCOMPARE(damaged.mBlock.at(i)->mJumpID, clean.mBlock.at(i)->mJumpID);
}

QTEST_APPLESS_MAIN(TestRm4DamagedFiles)
#include "tst_rm4damagedfiles.moc"
