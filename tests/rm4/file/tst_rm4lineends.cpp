#include "PlannedPrograms.h"
#include "Rm4ByteDamages.h"
#include "Rm4Mutations.h"
#include "Rm4SaveChecks.h"
#include "Rm4TestFiles.h"
#include "rm4/file/Rm4Document.h"
#include "rm4/file/WithCrLf.h"

#include <QByteArray>
#include <QtTest>

// A file whose line ends a text editor, a transfer or a broken card
// changed (CR CR LF, a lone CR or LF, a whole file converted, a line end
// put inside a line) stands for the program it was saved from: its first
// save is that program's, and every jump keeps its block.
class TestRm4LineEnds : public QObject
{
    Q_OBJECT
private slots:
    void lineEndsBecomeCrLf();
    void loneCrsKeepEveryJump_data();
    void loneCrsKeepEveryJump();
    void lineEndDamageSavesTheProgram_data();
    void lineEndDamageSavesTheProgram();
    void aLoneLineEndInsideALineIsAByteACardInserted_data();
    void aLoneLineEndInsideALineIsAByteACardInserted();
    void aCommentsDamagedMeditLineSettles_data();
    void aCommentsDamagedMeditLineSettles();
};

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

void TestRm4LineEnds::lineEndsBecomeCrLf()
{
    // CRs before an LF are one line end; CRs alone are one each.
    QCOMPARE(WithCrLf(QStringLiteral("a\rb\nc\r\nd\n\re\r\r\nf\r\r")),
             QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\ne\r\nf\r\n\r\n"));
    // A CR just before a "<medit>" stays: a line end there would make the
    // line a section's first.
    QCOMPARE(WithCrLf(QStringLiteral("beta\r\n\r<medit>\r\ngamma\n")),
             QStringLiteral("beta\r\n\r<medit>\r\ngamma\r\n"));
    QCOMPARE(WithCrLf(QStringLiteral("beta\n\n<medit>\n")), QStringLiteral("beta\r\n\r\n<medit>\r\n"));
}

void TestRm4LineEnds::loneCrsKeepEveryJump_data()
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

void TestRm4LineEnds::loneCrsKeepEveryJump()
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

void TestRm4LineEnds::lineEndDamageSavesTheProgram_data()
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

void TestRm4LineEnds::lineEndDamageSavesTheProgram()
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

void TestRm4LineEnds::aLoneLineEndInsideALineIsAByteACardInserted_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QByteArray>("text");

    // Comments with empty lines after the damage: the jumps past it must
    // not be landed by reading their CR LFs as two line ends each.
    const QByteArray program = PlannedProgram({{kBlockStart, QStringLiteral("START"), {2}},
                                               {kBlockPose, QStringLiteral("P"), {3}},
                                               {kBlockRem, QStringLiteral("R"), {4}, QStringLiteral("A\r\n\r\nB\r\n\r\nC")},
                                               {kBlockWait, QStringLiteral("W"), {5}},
                                               {kBlockRem, QStringLiteral("R2"), {6}, QStringLiteral("D\r\n\r\nE")},
                                               {kBlockEnd, QStringLiteral("END"), {}}});
    const struct
    {
        const char *name;
        qsizetype at;
    } places[] = {
        {"START's tag line", program.indexOf("arrow=", program.indexOf("name=\"START\"")) - 3},
        {"P's tag line", program.indexOf("ypos=", program.indexOf("name=\"P\"")) + 2},
        {"the digits of P's jump", JumpOf(program, "P") + 6},
        {"W's data line", program.indexOf("<wait data=", program.indexOf("name=\"W\"")) + 5},
    };
    for (const auto &place : places) {
        QTest::addRow("a CR inside %s", place.name) << program << WithInserted(program, place.at, '\r');
        QTest::addRow("an LF inside %s", place.name) << program << WithInserted(program, place.at, '\n');
    }
}

void TestRm4LineEnds::aLoneLineEndInsideALineIsAByteACardInserted()
{
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, text);
    VerifyFirstSave(text, program);
}

void TestRm4LineEnds::aCommentsDamagedMeditLineSettles_data()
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

void TestRm4LineEnds::aCommentsDamagedMeditLineSettles()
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

QTEST_APPLESS_MAIN(TestRm4LineEnds)
#include "tst_rm4lineends.moc"
