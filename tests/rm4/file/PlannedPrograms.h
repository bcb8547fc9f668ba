#pragma once

// Programs built block by block as the editor saves them, and the line-end
// damages a text editor or a transfer does to them, so that a test knows
// what each damaged file stands for.

#include "rm4/model/BlockExits.h"
#include "rm4/file/Rm4Document.h"
#include "rm4/model/MEditClass.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <random>

// One block of a planned program: its type, a name no other block has, the
// 1-based places of the blocks its jumps lead to, and a REM's comment.
struct PlannedBlock
{
    PlannedBlock(int type, const QString &name, const QList<int> &to, const QString &comment = {})
        : type(type), name(name), to(to), comment(comment)
    {
    }
    int type = kBlockStart;
    QString name;
    QList<int> to;
    QString comment;
    // A POSE's servo-enable part, which stands after a "<medit>" line of
    // its own inside the block.
    bool enables = false;
};

inline const QByteArray kPlannedHeader = "<medit>\r\n\t<format data=\"1\"/>\r\n</medit>\r\n\r\n\r\n";
inline const QByteArray kPlannedEndMarker = "<wait size=\"1\" adr=\"0x0b43\"/>\r\n\r\n\r\n";

inline QByteArray PlannedProgram(const QList<PlannedBlock> &plan)
{
    Rm4Document doc;
    doc.Load(kPlannedHeader);
    QRandomGenerator random(20261213);
    for (qsizetype i = 0; i < plan.size(); ++i) {
        const PlannedBlock &planned = plan.at(i);
        auto block = std::make_shared<MEditClass>(planned.name, planned.type, int(i + 1), planned.to.value(0, 0),
                                                  &random);
        block->mJumpID = planned.to;
        block->mJump = QList<qint32>(planned.to.size(), 0);
        if (planned.type == kBlockRem)
            block->mComment = planned.comment;
        if (planned.enables) {
            block->mEnable[2] = QStringLiteral("1");
            block->mEnable[24] = QStringLiteral("1");
        }
        doc.mBlock << block;
    }
    doc.ApplyBlockPos();
    return doc.NowSJIS() + kPlannedEndMarker;
}

// START, a REM holding the comment, then a POSE, a WAIT that loops back to
// the REM, and END: every jump past the comment counts its line ends.
inline QByteArray CommentBeforePose(const QString &comment)
{
    return PlannedProgram({{kBlockStart, QStringLiteral("START"), {2}},
                           {kBlockRem, QStringLiteral("REM"), {3}, comment},
                           {kBlockPose, QStringLiteral("POSE"), {4}},
                           {kBlockWait, QStringLiteral("WAIT"), {2}},
                           {kBlockEnd, QStringLiteral("END"), {}}});
}

// A program of `count` blocks after START, each of a type drawn from the
// seed and leading on to the next (a Comp's False back to an earlier one),
// its REMs holding comments of one to four lines with empty lines among
// them.
inline QByteArray SeededProgram(quint32 seed, int count)
{
    std::mt19937 random(seed);
    const auto below = [&random](int n) { return int(random() % quint32(n)); };
    static const int kTypes[] = {kBlockPose, kBlockComp, kBlockCalc, kBlockRem, kBlockRem, kBlockWait,
                                 kBlockCall, kBlockPlay, kBlockRead, kBlockWrite, kBlockRem};
    QList<PlannedBlock> plan{{kBlockStart, QStringLiteral("START"), {2}}};
    for (int i = 0; i < count; ++i) {
        const int place = int(plan.size()) + 1;
        PlannedBlock block{kTypes[below(int(std::size(kTypes)))], QStringLiteral("B%1").arg(place), {place + 1}};
        if (block.type == kBlockComp)
            block.to.append(1 + below(place));
        if (block.type == kBlockRem) {
            QStringList lines;
            for (int line = below(4); line >= 0; --line) {
                lines << QStringLiteral("line %1").arg(line);
                for (int empty = below(3) == 0 ? 1 + below(2) : 0; empty > 0; --empty)
                    lines << QString();
            }
            lines << QStringLiteral("end");
            block.comment = lines.join(QStringLiteral("\r\n"));
        }
        plan.append(block);
    }
    plan.append({kBlockEnd, QStringLiteral("END"), {}});
    return PlannedProgram(plan);
}

// Every CR LF of the text from `from` to `to` above an empty line cut to a
// lone CR, as an editor that ends a line with CR alone leaves it.
inline QByteArray CutAboveEmptyLines(const QByteArray &text, qsizetype from = 0, qsizetype to = -1)
{
    if (to < 0)
        to = text.size();
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i >= from && i < to && text.at(i) == '\n' && i >= 1 && text.at(i - 1) == '\r'
            && text.mid(i + 1, 2) == "\r\n")
            continue;
        out += text.at(i);
    }
    return out;
}

// The line ends of the text at these offsets of their CR given a CR more.
inline QByteArray WithCrsBefore(const QByteArray &text, QList<qsizetype> lineEnds)
{
    std::sort(lineEnds.begin(), lineEnds.end(), std::greater<>());
    QByteArray out = text;
    for (const qsizetype at : std::as_const(lineEnds))
        out.insert(at, '\r');
    return out;
}

// Where the CR LF line ends of the text stand that a cut above an empty line
// leaves alone: not above an empty line, not an empty line itself.
inline QList<qsizetype> LinesWithText(const QByteArray &text)
{
    QList<qsizetype> at;
    for (qsizetype i = text.indexOf("\r\n"); i >= 0; i = text.indexOf("\r\n", i + 2)) {
        if (i >= 2 && text.mid(i - 2, 2) != "\r\n" && text.mid(i + 2, 2) != "\r\n")
            at << i;
    }
    return at;
}

// Where each block's exits lead, by the blocks' names: "name: next, false",
// "none" for an exit to no block, "-" for no exit.
inline QStringList ExitsByName(const Rm4Document &doc)
{
    QHash<int, QString> names;
    for (qsizetype i = 1; i < doc.mBlock.size(); ++i)
        names.insert(doc.mBlock.at(i)->mID, doc.mBlock.at(i)->mNameUTF);
    const auto exit = [&names](const ShownExit &shown) {
        switch (shown.mKind) {
        case ShownExit::Kind::None: return QStringLiteral("-");
        case ShownExit::Kind::Return: return QStringLiteral("return");
        case ShownExit::Kind::Jump:
        case ShownExit::Kind::FallThrough: break;
        }
        return names.value(shown.mID, QStringLiteral("none"));
    };
    QStringList exits;
    for (qsizetype i = 1; i < doc.mBlock.size(); ++i) {
        const MEditClass &block = *doc.mBlock.at(i);
        if (block.mType == kBlockEof)
            continue;
        exits << block.mNameUTF + QStringLiteral(": ") + exit(ShownNext(block)) + QStringLiteral(", ")
                     + exit(ShownFalse(block));
    }
    return exits;
}

// A jump element's address as the editor writes it.
inline QByteArray JumpAddressText(qint64 address)
{
    return "0x" + QByteArray::number(address, 16).rightJustified(8, '0');
}

// Where the first jump element after the named block's tag holds its
// address.
inline qsizetype JumpOf(const QByteArray &program, const QByteArray &name)
{
    const qsizetype tag = program.indexOf("<block name=\"" + name + "\"");
    return program.indexOf("<jump adr=\"", tag) + qsizetype(qstrlen("<jump adr=\""));
}

// The first jump element after the named block's tag set to the address.
inline QByteArray WithJumpOf(const QByteArray &program, const QByteArray &name, qint64 address)
{
    QByteArray text = program;
    text.replace(JumpOf(program, name), 10, JumpAddressText(address));
    return text;
}

// A program of `blocks` blocks after START, each leading on to the next (a
// Comp's False back to START), every fourth a REM whose comment holds an
// empty line.
inline QByteArray ProgramOfCommentsWithEmptyLines(int blocks)
{
    static const int kTypes[] = {kBlockPose, kBlockCalc, kBlockRem, kBlockWait, kBlockComp, kBlockPlay,
                                 kBlockRem, kBlockCall, kBlockRead, kBlockWrite, kBlockRem, kBlockPose};
    QList<PlannedBlock> plan{{kBlockStart, QStringLiteral("START"), {2}}};
    for (int i = 0; i < blocks; ++i) {
        const int place = int(plan.size()) + 1;
        PlannedBlock block{kTypes[i % std::size(kTypes)], QStringLiteral("B%1").arg(place), {place + 1}};
        if (block.type == kBlockComp)
            block.to.append(1);
        if (block.type == kBlockRem)
            block.comment = QStringLiteral("step %1\r\n\r\nthen").arg(place);
        plan.append(block);
    }
    plan.append({kBlockEnd, QStringLiteral("END"), {}});
    return PlannedProgram(plan);
}

// Of every hundred jump elements after the header, `percent` drawn from the
// seed lead to a byte drawn at random. The names of the blocks holding them.
inline QByteArray WithRandomJumps(const QByteArray &program, int percent, quint32 seed, QSet<QByteArray> *changed)
{
    std::mt19937 random(seed);
    QByteArray text = program;
    const qsizetype headerEnd = program.indexOf("\r\n\r\n<medit>");
    for (qsizetype at = text.indexOf("<jump adr=\"", headerEnd); at >= 0; at = text.indexOf("<jump adr=\"", at + 1)) {
        if (int(random() % 100) >= percent)
            continue;
        const qsizetype tag = text.lastIndexOf("<block name=\"", at) + qsizetype(qstrlen("<block name=\""));
        changed->insert(text.mid(tag, text.indexOf('"', tag) - tag));
        text.replace(at + qsizetype(qstrlen("<jump adr=\"")), 10, JumpAddressText(1 + qint64(random() % quint32(text.size()))));
    }
    return text;
}

// How many blocks, but those named, lead an exit elsewhere than the exits
// by name `truth` say; the first few are told.
inline int ExitsLeadingElsewhere(const QStringList &truth, const QStringList &read, const QSet<QByteArray> &named)
{
    int elsewhere = std::abs(int(truth.size() - read.size()));
    for (qsizetype i = 0; i < truth.size() && i < read.size(); ++i) {
        if (!named.contains(truth.at(i).section(u':', 0, 0).toLatin1()) && read.at(i) != truth.at(i)) {
            if (++elsewhere <= 5)
                qWarning("%s, not %s", qPrintable(read.at(i)), qPrintable(truth.at(i)));
        }
    }
    return elsewhere;
}
