/*
 * Builds one text from a fixed list of damaged programs and compares it byte for byte with a
 * stored copy. DamagedCases gathers the cases from the damage makers, Record adds what
 * MeaningAfterOneSave returns for each, and the test slot compares the whole. Only when the bytes
 * differ does Cases split both texts, so that the changed cases can be named. The jump damages
 * draw from one random engine handed from fixture to fixture, so the order of fixtures and of
 * draws is part of the result.
 */
#include "ProgramMeaningRecord.h"
#include "Rm4Mutations.h"
#include "Rm4TestFiles.h"
#include "common/ShiftJis.h"
#include "rm4/model/BlockExits.h"
#include "rm4/file/Rm4Document.h"
#include "rm4/model/MEditClass.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <random>

// What several hundred damaged programs, made from the fixture programs from
// fixed seeds, are after one save: their blocks, where each exit leads and a
// digest of each block's text. The record is checked in, so a change to how
// programs are read or written shows in the diff of every output it changes.
// KESTROVA_WRITE_MEANING_RECORD=<path> writes the record there instead of
// comparing with it; KESTROVA_WRITE_MEANING_CASES=<folder> writes each damaged
// program there too, numbered in the record's order.

namespace {

// KESTROVA_FIXTURES has to be a string literal, since it is joined to the path at compile time.
const QString kRecordPath = QStringLiteral(KESTROVA_FIXTURES "/rm4/damaged-program-meanings.txt");

// What the record says of itself; written at its head.
const char kRecordNote[] =
    "# What damaged programs are after one save, one case after another.\n"
    "# Each case is a fixture program under tests/fixtures damaged one way:\n"
    "#   line ends  the program as the editor saved it, then some of its CR LF\n"
    "#              line ends changed by a text editor or a transfer: a CR put\n"
    "#              before the LF, the CR LF cut to a lone CR or a lone LF. It\n"
    "#              stands for the program itself.\n"
    "#   jump       one jump element damaged on the card: its address emptied,\n"
    "#              a word for an address, an address inside a section, at the\n"
    "#              header or at another section, its closing quote lost, the\n"
    "#              line lost or doubled.\n"
    "#   comment    a REM comment as a card or another editor leaves it: its\n"
    "#              closing quote lost, a line \"</medit>\" or a quote in it.\n"
    "#   mutation   seeded damage of any kind: bytes flipped, put in or cut\n"
    "#              out, reader markers put in, lines copied or lost, line ends\n"
    "#              changed.\n"
    "# A case is the line \"== <fixture>: <damage>\", then the header section\n"
    "# and one line per section of the saved file read back: its ID, type,\n"
    "# \"name\", where its Next and False exits lead (a block ID, \"none\" for no\n"
    "# block, \"return\", \"-\" for no exit), \"kept\" for a section written as\n"
    "# read, and an FNV-1a hash of its saved text with its jump addresses\n"
    "# left out.\n";

// Where the jump elements of the program's blocks stand (after the header).
QList<qsizetype> JumpElements(const QByteArray &program)
{
    // A program without the blank line before a first <medit> gives an empty list: headerEnd is
    // then -1 and the loop never runs.
    QList<qsizetype> at;
    const qsizetype headerEnd = program.indexOf("\r\n\r\n<medit>\r\n");
    for (qsizetype found = program.indexOf("<jump adr=\"", headerEnd); headerEnd >= 0 && found >= 0;
         found = program.indexOf("<jump adr=\"", found + 1))
        at << found;
    return at;
}

// Each offset is that of the "<" of a <medit> line: the match starts at the two line ends before
// it, so a match at 100 gives 104.
QList<qsizetype> SectionStartsOf(const QByteArray &program)
{
    QList<qsizetype> starts;
    for (qsizetype hit = program.indexOf("\r\n\r\n<medit>\r\n"); hit >= 0;
         hit = program.indexOf("\r\n\r\n<medit>\r\n", hit + 4))
        starts << hit + 4;
    return starts;
}

// Pads to eight digits, so 260 becomes 0x00000104. The ten characters match the width JumpDamages
// replaces, so putting in an address moves nothing behind it.
QByteArray Address(qsizetype address)
{
    return "0x" + QByteArray::number(address, 16).rightJustified(8, '0');
}

// One jump element of the program damaged, `count` times from the seed.
QList<NamedProgram> JumpDamages(const QByteArray &program, int count, std::mt19937 &random)
{
    // Both lists look for the same separator, so when there is a jump there is at least one
    // section start, and below() is never asked to draw from zero.
    const QList<qsizetype> jumps = JumpElements(program);
    const QList<qsizetype> starts = SectionStartsOf(program);
    QList<NamedProgram> files;
    // The bare engine with a remainder draws the same numbers with every standard library; the
    // standard distributions do not promise that.
    const auto below = [&random](qsizetype n) { return qsizetype(random() % quint64(n)); };
    for (int k = 0; k < count && !jumps.isEmpty(); ++k) {
        const qsizetype element = jumps.at(below(jumps.size()));
        // <jump adr=" is 11 characters long, so this is the first character of the address.
        const qsizetype value = element + 11;
        const qsizetype lineEnd = program.indexOf("\r\n", element);
        const qsizetype lineStart = program.lastIndexOf('\n', element) + 1;
        // Takes the CR LF along, so that losing or doubling the line leaves its neighbours whole.
        const QByteArray line = program.mid(lineStart, lineEnd + 2 - lineStart);
        const QByteArray where = "jump at " + QByteArray::number(element) + ": ";
        // Each damage starts from a fresh copy; damages never add up.
        QByteArray text = program;
        // The element is drawn first, then the kind, then for two kinds a section. One draw more
        // or fewer changes every later jump case, in the following fixtures too.
        switch (below(8)) {
        case 0:
            files.append({where + "address emptied", text.replace(value, 10, "")});
            break;
        case 1:
            // Three characters for ten: everything behind stands 7 bytes nearer, while the other
            // jumps keep their addresses.
            files.append({where + "a word for the address", text.replace(value, 10, "END")});
            break;
        case 2: {
            // Four bytes past the start is within the <medit> tag itself: a section at 104 gives
            // 108, its "i".
            const qsizetype inside = starts.at(below(starts.size())) + 4;
            files.append({where + "address inside a section", text.replace(value, 10, Address(inside))});
            break;
        }
        case 3:
            files.append({where + "address of the header", text.replace(value, 10, Address(0))});
            break;
        case 4: {
            // The draw leaves no section out, so it can be the one the jump already names.
            const qsizetype other = starts.at(below(starts.size()));
            files.append({where + "address of section at " + QByteArray::number(other),
                          text.replace(value, 10, Address(other))});
            break;
        }
        case 5:
            files.append({where + "closing quote lost", text.remove(value + 10, 3)});
            break;
        case 6:
            files.append({where + "line lost", text.remove(lineStart, line.size())});
            break;
        default:
            files.append({where + "line doubled", text.insert(lineStart, line)});
            break;
        }
    }
    return files;
}

// The comment of the program's first REM block damaged in each way.
QList<NamedProgram> CommentDamages(const QByteArray &program)
{
    const qsizetype start = program.indexOf("<comment data=\"");
    // A fixture without a comment element adds no comment cases.
    if (start < 0)
        return {};
    const qsizetype value = start + 15;
    const qsizetype close = program.indexOf("\" />", value);
    const QByteArray comment = program.mid(value, close - value);
    // Swaps the whole element, from its "<" through the four characters of the closing mark, in a
    // copy of the program.
    const auto replaced = [&](const QByteArray &element) {
        return QByteArray(program).replace(start, close + 4 - start, element);
    };
    const QString text = FromSJIS(comment);
    // Replacing up to close + 6 takes the CR LF as well, so the next line runs on from the
    // comment. The first five cases put the comment's bytes back as they were; only the last two
    // use the decoded text.
    return {
        {"comment: closing quote lost", replaced("<comment data=\"" + comment)},
        {"comment: closing quote and line end lost",
         QByteArray(program).replace(start, close + 6 - start, "<comment data=\"" + comment)},
        {"comment: a line </medit> in it, never closed",
         replaced("<comment data=\"" + comment + "\r\n</medit>\r\nmore")},
        {"comment: a quote in it", replaced("<comment data=\"" + comment + "\"x\" />")},
        {"comment: closed by />", replaced("<comment data=\"" + comment + "\"/>")},
        // Comments another version of the editor took and saved.
        {"comment: saved with a line </medit> in it",
         WithRemComments(program, text + QStringLiteral("\r\n</medit>\r\nmore"))},
        {"comment: saved ending in a line </medit>", WithRemComments(program, text + QStringLiteral("\r\n</medit>"))},
    };
}

// Every case of the record, in its order.
QList<NamedProgram> DamagedCases()
{
    QList<NamedProgram> cases;
    std::mt19937 jumpRandom(20261215);
    const QList<NamedProgram> fixtures = FixturePrograms();
    // Goes up by one per fixture, so each has its own line end damages, whatever the others draw.
    quint32 lineEndSeed = 20261216;
    for (const NamedProgram &fixture : fixtures) {
        const QByteArray name = fixture.name + ": ";
        // The damages of two and three places; those of one place come first
        // in the list.
        const QList<LineEndDamagedProgram> lineEnds = LineEndDamages(fixture.text, 12, lineEndSeed++);
        // Takes the last 12 of the list, 28 to 39 of 40; the list must hold at least 12, or k
        // starts below zero.
        for (qsizetype k = lineEnds.size() - 12; k < lineEnds.size(); ++k)
            cases.append({name + "line ends: " + lineEnds.at(k).name, lineEnds.at(k).text});
        for (const NamedProgram &file : JumpDamages(fixture.text, 10, jumpRandom))
            cases.append({name + file.name, file.text});
        for (const NamedProgram &file : CommentDamages(fixture.text))
            cases.append({name + file.name, file.text});
    }
    // A name such as "demo #7" becomes "demo: mutation #7", the form of the other cases.
    for (const NamedProgram &mutation : SeededMutations(25, 20261217))
        cases.append({QByteArray(mutation.name).replace(" #", ": mutation #"), mutation.text});
    return cases;
}

QByteArray Record()
{
    QByteArray record = kRecordNote;
    const QString casesTo = qEnvironmentVariable("KESTROVA_WRITE_MEANING_CASES");
    int number = 0;
    for (const NamedProgram &damaged : DamagedCases()) {
        // The meaning has to end in a line feed, as Cases finds a header only at the start of a
        // line.
        record += "== " + damaged.name + "\n" + MeaningAfterOneSave(damaged.text);
        if (!casesTo.isEmpty()) {
            QFile out(QStringLiteral("%1/%2.RM4").arg(casesTo).arg(number, 3, 10, QLatin1Char('0')));
            // A file that can't be opened is passed over; the record doesn't depend on it.
            if (out.open(QIODevice::WriteOnly))
                out.write(damaged.text);
        }
        // Counts also when nothing is written, so case 7 is 007.RM4 by its place in the record.
        ++number;
    }
    return record;
}

// The record's cases by their header lines, in order.
QList<std::pair<QByteArray, QByteArray>> Cases(const QByteArray &record)
{
    // Lines before the first header, the note among them, and empty lines are dropped, so equal
    // cases don't prove equal records.
    QList<std::pair<QByteArray, QByteArray>> cases;
    for (const QByteArray &line : record.split('\n')) {
        if (line.startsWith("== "))
            cases.append({line, QByteArray()});
        else if (!cases.isEmpty() && !line.isEmpty())
            cases.last().second += line + "\n";
    }
    return cases;
}

} // namespace

class TestRm4MeaningRecord : public QObject
{
    Q_OBJECT
private slots:
    void damagedProgramsMeanWhatTheRecordSays();
};

void TestRm4MeaningRecord::damagedProgramsMeanWhatTheRecordSays()
{
    // Built before the mode is chosen, so the case files can be written in either.
    const QByteArray record = Record();
    const QString writeTo = qEnvironmentVariable("KESTROVA_WRITE_MEANING_RECORD");
    if (!writeTo.isEmpty()) {
        QFile out(writeTo);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(record) == record.size());
        // Skipped rather than passed, since nothing was compared.
        QSKIP("record written");
    }
    // Opened without text mode: a stored record whose line ends were converted would differ.
    QFile in(kRecordPath);
    QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(kRecordPath));
    const QByteArray kept = in.readAll();
    if (kept == record)
        return;
    // Name every case whose meaning changed.
    const auto now = Cases(record);
    const auto before = Cases(kept);
    // Cases are paired by position, which needs equal counts.
    QVERIFY2(now.size() == before.size(), "the record holds other cases");
    int changed = 0;
    for (qsizetype k = 0; k < now.size(); ++k) {
        // Compares header and body, so a renamed case counts as changed too.
        if (now.at(k) == before.at(k))
            continue;
        ++changed;
        qWarning("%s\nrecord:\n%snow:\n%s", now.at(k).first.constData(), before.at(k).second.constData(),
                 now.at(k).second.constData());
    }
    // Fails only after the loop, so one run names every changed case.
    QVERIFY2(changed == 0, qPrintable(QStringLiteral("%1 cases changed").arg(changed)));
    QCOMPARE(record, kept); // the note at the head
}

QTEST_APPLESS_MAIN(TestRm4MeaningRecord)
#include "tst_rm4meaningrecord.moc"
