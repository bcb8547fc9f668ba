#pragma once

// Large programs damaged the ways a text editor or a transfer damages line
// ends, for the benchmark of reading them: each stands for the program it
// was made from.

#include "LargeProgram.h"
#include "PlannedPrograms.h"

#include "rm4/file/Rm4Document.h"
#include "rm4/model/MEditClass.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QStringList>

#include <random>

struct DamagedProgram
{
    const char *name;
    QByteArray text;
    // The blocks whose jumps were set to addresses drawn at random: every
    // other block's exits are the undamaged program's.
    QSet<QByteArray> randomJumps = {};
};

// The large program with `ambiguous` of its REM comments holding an empty
// line (and a line after it), the rest as the editor makes them.
inline QByteArray LargeProgramWithComments(int blocks, int ambiguous)
{
    Rm4Document doc;
    doc.Load(MakeLargeProgram(blocks));
    int given = 0;
    for (const auto &block : std::as_const(doc.mBlock)) {
        if (block->mType == kBlockRem && given < ambiguous) {
            block->mComment = QStringLiteral("step %1\r\n\r\nthen\r\nlast").arg(given);
            ++given;
        }
    }
    doc.ApplyBlockPos();
    // Loaded, the program ends with its end marker: the save writes it.
    return doc.NowSJIS();
}

// Every line end but the first given a CR before its LF, as a program
// writing text mode leaves it (one plain CR LF keeps it from reading as
// converted whole).
inline QByteArray EveryLineEndCrCrLf(const QByteArray &program)
{
    const qsizetype first = program.indexOf("\r\n") + 2;
    return program.left(first) + QByteArray(program.mid(first)).replace("\r\n", "\r\r\n");
}

// Each comment's line end above its empty line cut, and the line end
// after the empty line given a CR: two runs in one comment, one of them
// hiding a line end.
inline QByteArray CommentsCutAndGivenACr(const QByteArray &program)
{
    return QByteArray(program).replace("\r\n\r\nthen\r\n", "\r\r\nthen\r\r\n");
}

// `runs` line ends drawn from a fixed seed given a CR before the LF.
inline QByteArray CrRuns(const QByteArray &program, int runs)
{
    QList<qsizetype> lineEnds;
    for (qsizetype at = program.indexOf("\r\n"); at >= 0; at = program.indexOf("\r\n", at + 2))
        lineEnds << at;
    std::mt19937 random(20261213);
    std::shuffle(lineEnds.begin(), lineEnds.end(), random);
    lineEnds.resize(std::min<qsizetype>(runs, lineEnds.size()));
    return WithCrsBefore(program, lineEnds);
}

// Every line end damaged one way or another, drawn from a fixed seed: a CR
// put before the LF, the CR LF cut to a lone CR or to a lone LF.
inline QByteArray EveryLineEndDamaged(const QByteArray &program)
{
    std::mt19937 random(20261214);
    QByteArray text;
    text.reserve(program.size() + program.size() / 8);
    for (qsizetype i = 0; i < program.size(); ++i) {
        if (program.at(i) == '\r' && i + 1 < program.size() && program.at(i + 1) == '\n') {
            switch (random() % 3) {
            case 0: text += "\r\r\n"; break;
            case 1: text += '\r'; break;
            default: text += '\n'; break;
            }
            ++i;
            continue;
        }
        text += program.at(i);
    }
    return text;
}

// Every block's tag line damaged twice: its x place's mark one byte off
// and a byte put in before its y place. Each is written anew, so none of
// the blocks stands in the file as the reading writes it.
inline QByteArray EveryTagLineDamagedTwice(const QByteArray &program)
{
    return QByteArray(program).replace("\" xpos=\"", "\" xp<s=\"").replace("\" ypos=\"", "\" ypos=\"<");
}

// The large program of `blocks` blocks with its first REM holding the
// comment.
inline QByteArray LargeProgramWithOneComment(int blocks, const QString &comment)
{
    Rm4Document doc;
    doc.Load(MakeLargeProgram(blocks));
    for (const auto &block : std::as_const(doc.mBlock)) {
        if (block->mType == kBlockRem) {
            block->mComment = comment;
            break;
        }
    }
    doc.ApplyBlockPos();
    // Loaded, the program ends with its end marker: the save writes it.
    return doc.NowSJIS();
}

// A small program whose first REM comment holds `lines` lines, every other
// one a "<medit>" line after an empty line: as read, each sets a section
// apart, so the reading weighs a great many places a section may begin.
inline QByteArray ProgramWithMeditComment(int lines)
{
    QString comment;
    for (int line = 0; line < lines; ++line)
        comment += (line % 2 == 0 ? QStringLiteral("<medit>") : QString()) + (line + 1 < lines ? "\r\n" : "");
    return LargeProgramWithOneComment(20, comment);
}

// A program of 2,000 blocks whose one comment holds `lines` lines, each a
// "<medit>" line: every one is a place a section may begin, and none is
// one, the comment being closed by its quote.
inline QByteArray ProgramWithMeditLinesInAComment(int lines)
{
    QStringList comment;
    for (int line = 0; line < lines; ++line)
        comment << QStringLiteral("<medit>");
    return LargeProgramWithOneComment(2000, comment.join(QStringLiteral("\r\n")));
}

// The closing quote of the first comment holding a "<medit>" line lost: the
// comment no longer closes, so each of its "<medit>" lines may begin a
// section.
inline QByteArray CommentQuoteLost(const QByteArray &program)
{
    const qsizetype comment = program.indexOf("<comment data=\"<medit>");
    QByteArray text = program;
    text.remove(text.indexOf("\" />", comment), 1);
    return text;
}

inline QList<DamagedProgram> DamagedMeditLines(int lines)
{
    const QByteArray program = ProgramWithMeditLinesInAComment(lines);
    return {
        {"undamaged", program},
        {"every line end CR CR LF", EveryLineEndCrCrLf(program)},
        {"every line end damaged", EveryLineEndDamaged(program)},
    };
}

// The same comment with every line end given a CR and its closing quote
// lost, against the same sections undamaged (what its save writes): each of
// its "<medit>" lines begins a section of its own.
inline QList<DamagedProgram> MeditLinesOfAnOpenComment(int lines)
{
    const QByteArray damaged = CommentQuoteLost(EveryLineEndCrCrLf(ProgramWithMeditLinesInAComment(lines)));
    Rm4Document doc;
    doc.Load(damaged);
    return {
        {"its save, undamaged", doc.NowSJIS()},
        {"every line end CR CR LF, the comment's closing quote lost", damaged},
    };
}

// A program whose every comment's line end above its empty line is cut to
// a CR, so that it reads CR CR LF and only the jumps past it tell it held
// two; then some of its jumps set to addresses drawn at random.
inline QList<DamagedProgram> ProgramsWithRandomJumps(int blocks)
{
    const QByteArray program = ProgramOfCommentsWithEmptyLines(blocks);
    const QByteArray cut = QByteArray(program).replace("\r\n\r\nthen", "\r\r\nthen");
    QList<DamagedProgram> programs{{"undamaged", program}, {"comments cut", cut}};
    for (const auto &[name, percent] : {std::pair{"comments cut, 10 % of the jumps at random", 10},
                                        std::pair{"comments cut, 25 % of the jumps at random", 25},
                                        std::pair{"comments cut, 40 % of the jumps at random", 40}}) {
        DamagedProgram damaged{name, {}};
        damaged.text = WithRandomJumps(cut, percent, 20261214, &damaged.randomJumps);
        programs.append(damaged);
    }
    return programs;
}

// The same damages to a program whose one comment holds `lines` lines.
inline QList<DamagedProgram> DamagedMeditComments(int lines)
{
    const QByteArray program = ProgramWithMeditComment(lines);
    return {
        {"undamaged", program},
        {"every line end CR CR LF", EveryLineEndCrCrLf(program)},
        {"every line end above an empty line cut", CutAboveEmptyLines(program)},
        {"every line end damaged", EveryLineEndDamaged(program)},
    };
}

inline QList<DamagedProgram> DamagedPrograms(int blocks)
{
    const QByteArray program = LargeProgramWithComments(blocks, 16);
    return {
        {"undamaged", program},
        {"every line end CR CR LF", EveryLineEndCrCrLf(program)},
        {"every line end above an empty line cut", CutAboveEmptyLines(program)},
        {"16 ambiguous comments", CommentsCutAndGivenACr(program)},
        {"1,000 CR runs", CrRuns(program, 1000)},
        {"every line end damaged", EveryLineEndDamaged(program)},
        {"every tag line damaged twice", EveryTagLineDamagedTwice(program)},
    };
}

// A family's undamaged program and the one with every line end damaged, the
// costliest of the line-end damages to read: the family a large program is
// measured by.
inline QList<DamagedProgram> UndamagedAndEveryLineEndDamaged(const QList<DamagedProgram> &family)
{
    QList<DamagedProgram> kept;
    for (const DamagedProgram &program : family) {
        if (qstrcmp(program.name, "undamaged") == 0 || qstrcmp(program.name, "every line end damaged") == 0)
            kept << program;
    }
    return kept;
}

