#include "PlannedPrograms.h"
#include "ProgramMeaningRecord.h"
#include "Rm4ByteDamages.h"
#include "Rm4SaveChecks.h"
#include "rm4/file/Rm4Document.h"

#include <QByteArray>
#include <QtTest>

#include <random>

// Line ends whose count the bytes leave open: a CR LF above an empty line
// cut to a lone CR reads CR CR LF, as a CR put before an LF does, and an
// empty line lost to two cuts in a row reads as no line at all. Only the
// jumps past them tell how many line ends stood there; where they agree,
// the file saves the program it was made from, block for block and jump
// for jump, however many such damages stand in one place or how far apart.
class TestRm4LineEndCounts : public QObject
{
    Q_OBJECT
private slots:
    void damagedFileSavesTheProgram_data();
    void damagedFileSavesTheProgram();
    void aChoiceTheJumpsLeaveFollowsOneRule_data();
    void aChoiceTheJumpsLeaveFollowsOneRule();
    void closedCommentKeepsItsLoneCr();
    void aLostEmptyLineStaysLost();
    void aCrInACommentMayBeAByteACardReplaced_data();
    void aCrInACommentMayBeAByteACardReplaced();
    void aCommentsLineEndWithAByteChangedIsOneLineEnd_data();
    void aCommentsLineEndWithAByteChangedIsOneLineEnd();
};

namespace {

// How many runs of CRs before an LF the text holds.
qsizetype CrRuns(const QByteArray &text)
{
    qsizetype runs = 0;
    for (qsizetype at = text.indexOf("\r\r"); at >= 0; at = text.indexOf("\r\r", at)) {
        ++runs;
        while (at < text.size() && text.at(at) == '\r')
            ++at;
    }
    return runs;
}

// Where the values of the text's comments stand.
QList<std::pair<qsizetype, qsizetype>> Comments(const QByteArray &text)
{
    QList<std::pair<qsizetype, qsizetype>> comments;
    for (qsizetype at = text.indexOf("<comment data=\""); at >= 0; at = text.indexOf("<comment data=\"", at + 1))
        comments.append({at, text.indexOf("\" />", at)});
    return comments;
}

// `count` line ends with text, outside every comment, drawn from the seed.
QList<qsizetype> LineEndsOutsideComments(const QByteArray &text, int count, quint32 seed)
{
    const QList<std::pair<qsizetype, qsizetype>> comments = Comments(text);
    QList<qsizetype> lines;
    for (const qsizetype at : LinesWithText(text)) {
        if (std::none_of(comments.cbegin(), comments.cend(),
                         [at](const std::pair<qsizetype, qsizetype> &c) { return at > c.first && at < c.second; }))
            lines << at;
    }
    std::mt19937 random(seed);
    std::shuffle(lines.begin(), lines.end(), random);
    return lines.mid(0, count);
}

// Stray bytes in the empty lines before the section of the named block:
// one replaces the first empty line's LF (CR LF CR x CR LF "<medit>"), two
// the LF of the line above too. The LF before "<medit>" stays, so the line
// still begins with it.
QByteArray StrayBytesBefore(const QByteArray &program, const QString &name, int count = 1)
{
    const qsizetype tag = program.indexOf("<block name=\"" + name.toLatin1() + "\"");
    const qsizetype gap = program.lastIndexOf("\r\n\r\n\r\n<medit>", tag);
    QByteArray text = program;
    for (int stray = 0; stray < count; ++stray)
        text[gap + 3 - 2 * stray] = char('x' + stray);
    return text;
}

// The comment's value in the program.
std::pair<qsizetype, qsizetype> CommentOf(const QByteArray &program, const QString &name)
{
    const qsizetype tag = program.indexOf("<block name=\"" + name.toLatin1() + "\"");
    return {program.indexOf("<comment data=\"", tag), program.indexOf("\" />", tag)};
}

// A comment of lines p0 to p`lines`, an empty line after each line named.
QString CommentWithEmptyLinesAfter(int lines, const QList<int> &emptyAfter)
{
    QString comment;
    for (int line = 0; line <= lines; ++line) {
        comment += QStringLiteral("p%1").arg(line);
        if (line < lines)
            comment += emptyAfter.contains(line) ? QStringLiteral("\r\n\r\n") : QStringLiteral("\r\n");
    }
    return comment;
}

// The program's REM comment with every line end CR CR LF, cut above an
// empty line or given a CR before its LF: the two read alike.
QByteArray EveryCommentLineEndCrCrLf(const QByteArray &program)
{
    const auto [from, to] = CommentOf(program, QStringLiteral("REM"));
    const QByteArray cut = CutAboveEmptyLines(program, from, to);
    QList<qsizetype> lines;
    for (qsizetype at = cut.indexOf("\r\n", from); at >= 0 && at < to - (program.size() - cut.size());
         at = cut.indexOf("\r\n", at + 2)) {
        if (cut.at(at - 1) != '\r')
            lines << at;
    }
    return WithCrsBefore(cut, lines);
}

// Every empty line of the named block's comment lost to two cuts in a
// row: the line end above it cut to a lone CR, its own to a lone LF, which
// read together as one CR LF.
QByteArray EmptyLinesLostToTwoCuts(const QByteArray &program, const QString &name)
{
    const auto [from, to] = CommentOf(program, name);
    return program.left(from) + program.mid(from, to - from).replace("\r\n\r\n", "\r\n") + program.mid(to);
}

// The program as the editor saves it with those empty lines gone from the
// named block's comment, as its bytes show it.
QByteArray WithEmptyLinesLost(const QByteArray &program, const QString &name)
{
    Rm4Document doc;
    doc.Load(program);
    for (const auto &block : std::as_const(doc.mBlock)) {
        if (block->mType == kBlockRem && block->mNameUTF == name)
            block->mComment.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
    }
    doc.ApplyBlockPos();
    return doc.NowSJIS();
}

} // namespace

void TestRm4LineEndCounts::damagedFileSavesTheProgram_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QByteArray>("text");

    // Cut line ends in one comment: a line end above an empty line cut to a
    // lone CR leaves CR CR LF, as a CR put before an LF does; only the jumps
    // past the comment, two bytes further for each, tell the two apart.
    const struct
    {
        const char *name;
        const char *comment;
    } comments[] = {
        {"one cut line end in a comment", "p0\r\n\r\np1"},
        {"two cut line ends in one comment", "p0\r\n\r\np1\r\n\r\np2"},
        {"three cut line ends in one comment", "p0\r\n\r\np1\r\n\r\np2\r\n\r\np3"},
        {"two empty lines in a row, both line ends above them cut", "p0\r\n\r\n\r\np1"},
        {"a comment ending in an empty line, cut above it", "p0\r\n\r\n"},
    };
    for (const auto &row : comments) {
        const QByteArray program = CommentBeforePose(QString::fromLatin1(row.comment));
        const auto [from, to] = CommentOf(program, QStringLiteral("REM"));
        QTest::newRow(row.name) << program << CutAboveEmptyLines(program, from, to);
    }
    // The same damage forty times in one comment.
    QList<int> everyLine;
    for (int line = 0; line < 40; ++line)
        everyLine << line;
    const QByteArray fortyCuts = CommentBeforePose(CommentWithEmptyLinesAfter(40, everyLine));
    const auto [fortyFrom, fortyTo] = CommentOf(fortyCuts, QStringLiteral("REM"));
    QTest::newRow("forty cut line ends in one comment") << fortyCuts << CutAboveEmptyLines(fortyCuts, fortyFrom, fortyTo);
    const QByteArray fortyLines = CommentBeforePose(CommentWithEmptyLinesAfter(40, {}));
    QTest::newRow("forty extra CRs in one comment") << fortyLines << EveryCommentLineEndCrCrLf(fortyLines);

    const QByteArray threeComments = PlannedProgram({{kBlockStart, QStringLiteral("START"), {2}},
                                                     {kBlockRem, QStringLiteral("R1"), {3}, QStringLiteral("a\r\n\r\nb")},
                                                     {kBlockPose, QStringLiteral("P1"), {4}},
                                                     {kBlockRem, QStringLiteral("R2"), {5}, QStringLiteral("c\r\n\r\n\r\nd")},
                                                     {kBlockPose, QStringLiteral("P2"), {6}},
                                                     {kBlockRem, QStringLiteral("R3"), {7}, QStringLiteral("e\r\n\r\nf")},
                                                     {kBlockWait, QStringLiteral("W"), {2}},
                                                     {kBlockEnd, QStringLiteral("END"), {}}});
    QTest::newRow("cut line ends in three comments, far apart")
        << threeComments << CutAboveEmptyLines(threeComments, Comments(threeComments).first().first);

    // Every CR LF above an empty line cut, the gaps between sections too:
    // programs of 40 to 60 blocks, each file holding 40 runs or more.
    for (quint32 seed = 1; seed <= 24; ++seed) {
        const QByteArray program = SeededProgram(seed, 40 + int(seed % 21));
        const QByteArray text = CutAboveEmptyLines(program);
        QVERIFY(CrRuns(text) >= 40);
        QTest::addRow("every line end above an empty line cut, program %u", seed) << program << text;
    }

    // Extra CRs mixed with cuts: CR CR LF that stands for one line end
    // beside CR CR LF that stands for two.
    QList<PlannedBlock> calcs{{kBlockStart, QStringLiteral("START"), {2}},
                              {kBlockRem, QStringLiteral("REM"), {3}, QStringLiteral("one\r\n\r\ntwo")}};
    for (int i = 0; i < 31; ++i)
        calcs.append({kBlockCalc, QStringLiteral("C%1").arg(i), {int(calcs.size()) + 2}});
    calcs.append({kBlockEnd, QStringLiteral("END"), {}});
    const QByteArray manyCalcs = PlannedProgram(calcs);
    QList<qsizetype> calcLines;
    for (qsizetype at = manyCalcs.indexOf("<varcalc"); at >= 0; at = manyCalcs.indexOf("<varcalc", at + 1)) {
        calcLines << manyCalcs.indexOf("\r\n", at);
        calcLines << manyCalcs.indexOf("\r\n", calcLines.last() + 2);
    }
    const auto [remFrom, remTo] = CommentOf(manyCalcs, QStringLiteral("REM"));
    QTest::newRow("a comment's empty line cut, then 31 Calcs each given two extra CRs")
        << manyCalcs << WithCrsBefore(CutAboveEmptyLines(manyCalcs, remFrom, remTo), calcLines);
    for (quint32 seed = 101; seed <= 112; ++seed) {
        const QByteArray program = SeededProgram(seed, 20 + int(seed % 41));
        const QByteArray extraCrs = WithCrsBefore(program, LineEndsOutsideComments(program, 25, seed));
        QTest::addRow("every line end above an empty line cut, 25 extra CRs, program %u", seed)
            << program << CutAboveEmptyLines(extraCrs);
    }

    // A comment's empty line lost to two cuts in a row: the comment reads a
    // plain CR LF where the jumps past it count two line ends. The comment
    // looks whole and keeps its text as it stands; the jumps past it agree
    // on the bytes lost and lead where they led.
    const QByteArray lostLine = CommentBeforePose(QStringLiteral("line one\r\n\r\nline three"));
    const QByteArray lostLineSaved = WithEmptyLinesLost(lostLine, QStringLiteral("REM"));
    QTest::newRow("a comment's empty line lost to two cuts in a row")
        << lostLineSaved << EmptyLinesLostToTwoCuts(lostLine, QStringLiteral("REM"));
    QTest::newRow("the same, and a byte-order mark")
        << lostLineSaved << "\xEF\xBB\xBF" + EmptyLinesLostToTwoCuts(lostLine, QStringLiteral("REM"));
    // Every line of the comment followed by a lost empty line.
    for (const int lines : {2, 40}) {
        QList<int> everyLine;
        for (int line = 0; line < lines; ++line)
            everyLine << line;
        const QByteArray lostLines = CommentBeforePose(CommentWithEmptyLinesAfter(lines, everyLine));
        QTest::addRow("%d empty lines of one comment lost to two cuts each", lines)
            << WithEmptyLinesLost(lostLines, QStringLiteral("REM"))
            << EmptyLinesLostToTwoCuts(lostLines, QStringLiteral("REM"));
    }
    const QByteArray twoLost = PlannedProgram({{kBlockStart, QStringLiteral("START"), {2}},
                                               {kBlockRem, QStringLiteral("R1"), {3}, QStringLiteral("a\r\n\r\nb")},
                                               {kBlockPose, QStringLiteral("P1"), {4}},
                                               {kBlockRem, QStringLiteral("R2"), {5}, QStringLiteral("c\r\n\r\nd")},
                                               {kBlockRem, QStringLiteral("R3"), {6}, QStringLiteral("e\r\n\r\nf")},
                                               {kBlockWait, QStringLiteral("W"), {2}},
                                               {kBlockEnd, QStringLiteral("END"), {}}});
    const auto [r3From, r3To] = CommentOf(twoLost, QStringLiteral("R3"));
    // The line end cut above R3's empty line shows as CR CR LF: that one
    // comes back.
    QTest::newRow("empty lines lost to two cuts in two comments, a line end cut above one in a third")
        << WithEmptyLinesLost(WithEmptyLinesLost(twoLost, QStringLiteral("R1")), QStringLiteral("R2"))
        << CutAboveEmptyLines(
               EmptyLinesLostToTwoCuts(EmptyLinesLostToTwoCuts(twoLost, QStringLiteral("R1")), QStringLiteral("R2")),
               r3From - 4, r3To - 4);

    // A stray byte in the empty lines before a section that a jump names:
    // the section is still there, and so is every jump past it.
    const QByteArray loop = CommentBeforePose(QStringLiteral("note"));
    QTest::newRow("a stray byte in the gap before a section") << loop << StrayBytesBefore(loop, QStringLiteral("POSE"));
    QTest::newRow("two stray bytes in one gap") << loop << StrayBytesBefore(loop, QStringLiteral("POSE"), 2);
    QTest::newRow("stray bytes in three gaps")
        << loop
        << StrayBytesBefore(StrayBytesBefore(StrayBytesBefore(loop, QStringLiteral("REM")), QStringLiteral("POSE")),
                            QStringLiteral("WAIT"));
    const QByteArray cutAndStray = CommentBeforePose(QStringLiteral("p0\r\n\r\np1"));
    const auto [cutFrom, cutTo] = CommentOf(cutAndStray, QStringLiteral("REM"));
    QTest::newRow("a stray byte in a gap and a cut line end in a comment")
        << cutAndStray << StrayBytesBefore(CutAboveEmptyLines(cutAndStray, cutFrom, cutTo), QStringLiteral("WAIT"));
}

void TestRm4LineEndCounts::damagedFileSavesTheProgram()
{
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, text);
    QCOMPARE(FirstSave(program), program);
    const QByteArray saved = FirstSave(text);
    VerifyJumpsLandOnSections(saved);
    QCOMPARE(MeaningAfterOneSave(text), MeaningAfterOneSave(program));
    if (saved != program)
        qWarning("input \"%s\"", CNotation(text).constData());
    QCOMPARE(saved, program);
}

// One comment whose every line end reads CR CR LF, the jumps past it
// counting some empty lines more than read: any of its runs may have held
// them (a line end above an empty line cut, the others given a CR). By the
// one rule, the latest runs take them, and every jump lands.
void TestRm4LineEndCounts::aChoiceTheJumpsLeaveFollowsOneRule_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("emptyLines");
    QTest::newRow("one empty line, two runs") << 2 << 1;
    QTest::newRow("twenty empty lines, forty runs") << 40 << 20;
}

void TestRm4LineEndCounts::aChoiceTheJumpsLeaveFollowsOneRule()
{
    QFETCH(int, lines);
    QFETCH(int, emptyLines);
    QList<int> first;
    QList<int> last;
    for (int n = 0; n < emptyLines; ++n) {
        first << n;
        last << lines - emptyLines + n;
    }
    const QByteArray earliest = CommentBeforePose(CommentWithEmptyLinesAfter(lines, first));
    const QByteArray latest = CommentBeforePose(CommentWithEmptyLinesAfter(lines, last));
    const QByteArray text = EveryCommentLineEndCrCrLf(latest);
    QCOMPARE(text.count("\r\r\n"), lines);
    // Either program, so damaged, is the same file.
    QCOMPARE(EveryCommentLineEndCrCrLf(earliest), text);
    const QByteArray saved = FirstSave(text);
    VerifyJumpsLandOnSections(saved);
    QCOMPARE(saved, latest);
}

void TestRm4LineEndCounts::closedCommentKeepsItsLoneCr()
{
    // A comment with a lone CR before a "<medit>" line, as a card holds it:
    // the robot sees no section there, and the jumps past it count the CR as
    // one byte. It is read whole and saved as it stands.
    const QString comment = QStringLiteral("beta\r\n\r<medit>\r\ngamma");
    // Made with a letter for the CR, then the letter replaced: one byte for
    // one, so every address stays true.
    const QByteArray program = CommentBeforePose(QStringLiteral("beta\r\nX<medit>\r\ngamma"))
                                   .replace("\nX<medit>", "\n\r<medit>");
    Rm4Document doc;
    doc.Load(program);
    QCOMPARE(ExitsByName(doc),
             (QStringList{"START: REM, -", "REM: POSE, -", "POSE: WAIT, -", "WAIT: REM, -", "END: -, -"}));
    QCOMPARE(doc.mBlock.at(2)->mComment, comment);
    QCOMPARE(doc.NowSJIS(), program);
}

// A comment of several lines whose empty line was lost to two cuts in a
// row: nothing in its bytes shows where, so it keeps its text as it
// stands, and the jumps past it still lead where they led.
void TestRm4LineEndCounts::aLostEmptyLineStaysLost()
{
    const QByteArray program = CommentBeforePose(QStringLiteral("p0\r\np1\r\n\r\np2\r\np3"));
    const QByteArray text = EmptyLinesLostToTwoCuts(program, QStringLiteral("REM"));
    Rm4Document doc;
    doc.Load(text);
    QCOMPARE(doc.mBlock.at(2)->mComment, QStringLiteral("p0\r\np1\r\np2\r\np3"));
    Rm4Document undamaged;
    undamaged.Load(program);
    QCOMPARE(ExitsByName(doc), ExitsByName(undamaged));
    const QByteArray saved = doc.NowSJIS();
    VerifyJumpsLandOnSections(saved);
    QCOMPARE(saved, CommentBeforePose(QStringLiteral("p0\r\np1\r\np2\r\np3")));
}

void TestRm4LineEndCounts::aCrInACommentMayBeAByteACardReplaced_data()
{
    QTest::addColumn<QByteArray>("meaning");
    QTest::addColumn<QByteArray>("text");
    // A run of CRs before a comment's "<medit>" line is one line end, and
    // each CR more may be a byte of the comment a card put a CR in place
    // of: a jump that lands as the file stands keeps its block.
    const QByteArray program = RemBeforeEnd(QStringLiteral("one\r\n<medit>\r\ntwo"));
    const qsizetype lineEnd = program.indexOf("one\r\n<medit>") + 3;
    QByteArray replaced = program;
    replaced[lineEnd - 1] = '\r';
    QTest::newRow("a CR in place of the byte before the line end") << FirstSave(replaced) << replaced;
    // The same bytes as a CR put in with R's jump one byte on: the jump
    // lands as the file stands, and the CR is read as a byte the comment
    // held, which a save cannot give back: it writes the program.
    const QByteArray stale = WithInserted(WithJumpOf(program, "R", SectionOf(program, "END") + 1), lineEnd, '\r');
    QTest::newRow("a CR put in, the jump past it a byte on") << FirstSave(program) << stale;
}

void TestRm4LineEndCounts::aCrInACommentMayBeAByteACardReplaced()
{
    QFETCH(QByteArray, meaning);
    QFETCH(QByteArray, text);
    VerifyFirstSave(text, meaning);
    // Every jump leads where it did in the program.
    Rm4Document doc;
    doc.Load(text);
    for (qsizetype i = 1; i < doc.mBlock.size(); ++i) {
        for (const int id : std::as_const(doc.mBlock.at(i)->mJumpID))
            QVERIFY(id > 0);
    }
}

void TestRm4LineEndCounts::aCommentsLineEndWithAByteChangedIsOneLineEnd_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("program");
    // A comment's CR LF with its CR turned into an LF, or its LF into a CR,
    // is one line end: read as two, the line after it would stand after an
    // empty line, and a "<medit>" line there would open a section of its
    // own, taking the comment's rest and its block's jump.
    const QByteArray program = RemBeforeEnd(QStringLiteral("one\r\n<medit>\r\ntwo"));
    const qsizetype comment = program.indexOf("one\r\n<medit>\r\ntwo");
    for (const char *lineAfter : {"<medit>", "two"}) {
        const qsizetype lineEnd = program.indexOf(QByteArray("\r\n") + lineAfter, comment);
        QByteArray crCr = program;
        crCr[lineEnd + 1] = '\r';
        QByteArray lfLf = program;
        lfLf[lineEnd] = '\n';
        QTest::addRow("before \"%s\": CR CR", lineAfter) << crCr << program;
        QTest::addRow("before \"%s\": LF LF", lineAfter) << lfLf << program;
    }
}

void TestRm4LineEndCounts::aCommentsLineEndWithAByteChangedIsOneLineEnd()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, program);
    VerifyFirstSave(text, FirstSave(program));
}

QTEST_APPLESS_MAIN(TestRm4LineEndCounts)
#include "tst_rm4lineendcounts.moc"
