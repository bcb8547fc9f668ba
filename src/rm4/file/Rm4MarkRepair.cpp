#include "rm4/file/Rm4MarkRepair.h"

#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4GrammarLines.h"
#include "rm4/file/Rm4GrammarMatch.h"
#include "rm4/file/Rm4HeaderMends.h"
#include "rm4/file/Rm4LineMends.h"
#include "rm4/file/Rm4MarkEdits.h"
#include "rm4/file/Rm4MarkReader.h"
#include "rm4/file/Rm4Marks.h"
#include "rm4/file/Rm4SectionLines.h"
#include "rm4/file/Rm4SplitLines.h"
#include "rm4/file/Rm4TagLineMend.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace {

using Rm4Grammar::AsciiLower;
using Rm4Grammar::IsHexDigit;
using Rm4Grammar::IsLineEnd;
using Rm4Grammar::SameIgnoringCase;
using Rm4MarkEdits::EditsAtMost;
using Rm4MarkEdits::IsValueByte;
using Rm4MarkEdits::OneEditAway;
using Rm4MarkEdits::WithBlanksAfter;
using namespace Rm4LineMends;
using Rm4HeaderMends::FormatLineStart;
using Rm4HeaderMends::IsHeaderOpening;
using Rm4HeaderMends::OnlyHeaderLines;
using Rm4HeaderMends::RepairedFormatLine;
using Rm4HeaderMends::RepairedHeaderMark;
using Rm4SectionLines::Line;
using Rm4SectionLines::LineAt;
using Rm4SectionLines::NextLine;
using Rm4SplitLines::ClosingLineSplitByALoneLineEnd;
using Rm4SplitLines::ElementLineSplitInItsName;
using Rm4SplitLines::LineSplitInItsMark;
using Rm4TagLineMend::RepairedTagLine;

// A POSE's servo-enable line: its start, the servo's number, the data mark,
// the enable word and the close, each number whole.
std::optional<QByteArray> RepairedEnableLine(QByteArrayView line)
{
    static constexpr QByteArrayView kStart = Rm4Marks::ServoEnable, kData = Rm4Marks::NextData,
                                    kClose = Rm4Marks::ValueClose;
    // A TAB, the start, one or two digits, the mark, one to ten digits (the
    // enable word is signed) and the close, one byte more or fewer.
    constexpr qsizetype kShortest = kStart.size() + 1 + kData.size() + 1 + kClose.size() - 1,
                        kLongest = 1 + kStart.size() + 2 + kData.size() + 1 + 10 + kClose.size() + 1;
    if (line.size() < kShortest || line.size() > kLongest)
        return std::nullopt;
    const qsizetype tab = line.startsWith('\t') ? 1 : 0;
    const auto digitsBefore = [&](qsizetype end) {
        qsizetype from = end;
        while (from > tab && Rm4Grammar::IsDigit(line[from - 1]))
            --from;
        return from;
    };
    Rm4MarkReader reader;
    reader.line = line;
    const bool whole = reader.Mark(line.size(), kClose, -1, [&](qsizetype beforeClose) {
        const qsizetype digits = digitsBefore(beforeClose);
        const qsizetype value = digits > tab && line[digits - 1] == '-' ? digits - 1 : digits;
        return digits < beforeClose && reader.Mark(value, kData, +1, [&](qsizetype beforeData) {
                   const qsizetype servo = digitsBefore(beforeData);
                   if (servo == beforeData)
                       return false;
                   const QByteArrayView start = line.sliced(tab, servo - tab);
                   if (SameIgnoringCase(start, kStart))
                       return true;
                   if (!reader.MayRepair() || !OneEditAway(start, kStart, +1))
                       return false;
                   reader.Note(tab, start.size(), kStart);
                   return true;
               });
    });
    return reader.Repaired(whole);
}

std::optional<QByteArray> RepairedCommentLine(QByteArrayView line)
{
    const qsizetype tab = line.startsWith('\t') ? 1 : 0;
    const QByteArrayView body = line.sliced(tab);
    const QByteArrayView mark = Rm4Marks::CommentData;
    if (body.size() >= mark.size() && SameIgnoringCase(body.first(mark.size()), mark))
        return std::nullopt;
    // The comment's text may begin with any byte, so a mark one byte off
    // may read two ways: the one whose closing quote stands, else the one
    // that keeps every byte of the text.
    const auto reads = [&](qsizetype size) { return size <= body.size() && OneEditAway(body.first(size), mark, 0); };
    std::optional<qsizetype> chosen;
    for (const qsizetype size : {mark.size() - 1, mark.size(), mark.size() + 1}) {
        if (reads(size) && body[size - 1] == '"') {
            chosen = size;
            break;
        }
    }
    for (const qsizetype size : {mark.size() - 1, mark.size(), mark.size() + 1}) {
        if (!chosen && reads(size))
            chosen = size;
    }
    if (chosen) {
        const qsizetype size = *chosen;
        QByteArray repaired = line.first(tab).toByteArray();
        repaired += mark;
        repaired += body.sliced(size);
        return repaired;
    }
    return std::nullopt;
}
// The letters a to z among the bytes, case aside, as a set.
quint32 Letters(QByteArrayView bytes)
{
    quint32 letters = 0;
    for (const char c : bytes) {
        const char lower = AsciiLower(c);
        if (lower >= 'a' && lower <= 'z')
            letters |= quint32(1) << (lower - 'a');
    }
    return letters;
}

// A line that is a tag line, its start whole or the marks after its name.
bool IsTagLineAtAll(QByteArrayView line)
{
    using Rm4Grammar::IndexOfBytes;
    return IndexOfBytes(line, Rm4Marks::BlockName) >= 0
           || (IndexOfBytes(line, Rm4Marks::Type) >= 0 && IndexOfBytes(line, Rm4Marks::Xpos) >= 0);
}

// A tag line a card split with a line end, or two, put in place of its
// bytes or among them: the line alone reads as no tag line, the rest of it
// stands on the lines after. Joined, it is mended as the one line a save
// writes, so a byte lost to a line end costs only what it stood in. (The
// reading may have written a lone CR or LF as CR LF already.)
struct SplitTagLine
{
    QByteArray mended;
    // The end of the tag line's last piece in the section.
    qsizetype to = 0;
};

std::optional<SplitTagLine> TagLineSplitByALineEnd(QByteArrayView section, const Line &line, qsizetype next)
{
    QByteArray joined = section.sliced(line.from, line.to - line.from).toByteArray();
    for (int pieces = 0; pieces < 2 && next < section.size(); ++pieces) {
        const Line after = LineAt(section, next);
        // A line the writer writes whole is a line of its own: bytes a card
        // left after the tag's close stand before it.
        if (after.to == after.from || Rm4Grammar::IsWholeLine(section.sliced(after.from, after.to - after.from)))
            return std::nullopt;
        joined += section.sliced(after.from, after.to - after.from);
        if (std::optional<QByteArray> repaired = WithBlanksAfter(joined, RepairedTagLine))
            return SplitTagLine{std::move(*repaired), after.to};
        // A line end in place of a byte leaves that byte lost: with a
        // second damage, the line reads as a line of two.
        if (std::optional<QByteArray> repaired = WithBlanksAfter(joined, Rm4TagLineMend::RepairedTagLineOfTwoDamages))
            return SplitTagLine{std::move(*repaired), after.to};
        next = NextLine(section, after.to);
    }
    return std::nullopt;
}

bool StartsWithCommentData(QByteArrayView line)
{
    const QByteArrayView body = line.startsWith('\t') ? line.sliced(1) : line;
    return body.startsWith(Rm4Marks::CommentData);
}

bool IsRemark(QByteArrayView tagLine)
{
    // A REM's type code, closed by its quote.
    static const QByteArray kRemarkType =
        Rm4Marks::Type.toByteArray() + QByteArray::number(9) + Rm4Marks::Quote.toByteArray();
    return tagLine.indexOf(kRemarkType) >= 0;
}

bool IsWholeCommentLine(QByteArrayView line)
{
    return StartsWithCommentData(line) && Rm4Grammar::WithoutBlanks(line).endsWith(Rm4Marks::CommentClose);
}

// The first line of a comment whose text runs on past it.
bool OpensALongerComment(QByteArrayView line)
{
    return StartsWithCommentData(line) && !Rm4Grammar::WithoutBlanks(line).endsWith(Rm4Marks::CommentClose);
}

// The line one edit from `line`, near where `mended` first differs from it,
// its length changed by `change`, that reads whole with the byte the mend
// wrote there: the one such line, or nullopt.
std::optional<QByteArray> OtherReading(QByteArrayView line, QByteArrayView mended, qsizetype change,
                                       bool (*whole)(QByteArrayView))
{
    // Only a byte the mend wrote, the mark's own, is written the other way:
    // where the mend left a byte out, what stood in its place is unknown.
    if (change < -1 || change > 1 || mended.size() < line.size())
        return std::nullopt;
    qsizetype first = 0;
    while (first < line.size() && first < mended.size() && line[first] == mended[first])
        ++first;
    if (first >= mended.size())
        return std::nullopt;
    const char written = mended[first];
    // The edit stands next to the byte the mend took or kept.
    constexpr qsizetype kReach = 2;
    std::optional<QByteArray> found;
    for (qsizetype at = std::max<qsizetype>(0, first - kReach); at <= first + kReach && at <= line.size(); ++at) {
        QByteArray candidate = line.toByteArray();
        if (change < 0 && at < line.size())
            candidate.remove(at, 1);
        else if (change == 0 && at < line.size())
            candidate[at] = written;
        else if (change > 0)
            candidate.insert(at, written);
        else
            continue;
        if (candidate == line || !whole(candidate) || candidate == found)
            continue;
        if (found)
            return std::nullopt;
        found = std::move(candidate);
    }
    return found;
}

} // namespace

std::optional<QByteArray> RepairedJumpMark(QByteArrayView line)
{
    return WithBlanksAfter(line, RepairedJumpLine);
}

Rm4MendedMarks RepairedMarks(QByteArrayView section, bool tagLineOnly, qsizetype longerThanCounted)
{
    Rm4MendedMarks mended;
    QByteArray &repaired = mended.bytes;
    qsizetype copied = 0;
    const auto replace = [&](const Line &line, const QByteArray &bytes, const QString &clause) {
        repaired += section.sliced(copied, line.from - copied);
        repaired += bytes;
        copied = line.to;
        if (!mended.clauses.contains(clause))
            mended.clauses << clause;
    };
    bool tagSeen = false;
    QByteArrayView lineBefore;
    // The line mended the first way, read the other way where the jumps
    // count it so; once, for one mark.
    const auto asCounted = [&longerThanCounted](QByteArrayView line, std::optional<QByteArray> &lineMended,
                                                bool (*whole)(QByteArrayView)) {
        if (!lineMended || longerThanCounted == 0)
            return;
        const qsizetype change = lineMended->size() - line.size() - longerThanCounted;
        if (std::optional<QByteArray> other = OtherReading(line, *lineMended, change, whole)) {
            lineMended = std::move(other);
            longerThanCounted = 0;
        }
    };
    for (qsizetype at = 0; at < section.size();) {
        const Line line = LineAt(section, at);
        const QByteArrayView text = section.sliced(line.from, line.to - line.from);
        at = NextLine(section, line.to);
        if (!tagSeen) {
            const std::optional<QByteArray> format =
                OnlyHeaderLines(section, line) ? WithBlanksAfter(text, RepairedFormatLine) : std::nullopt;
            if (format) {
                const Line formatLine{std::max(copied, FormatLineStart(section, line)), line.to};
                replace(formatLine, *format, QStringLiteral("its format line, damaged, is written anew"));
                continue;
            }
            if (const std::optional<Rm4HeaderMends::LeftOut> leftOut = Rm4HeaderMends::LineLeftOut(section, line, at)) {
                replace(Line{std::max(copied, leftOut->span.from), leftOut->span.to}, QByteArray(), leftOut->why);
                continue;
            }
            // The header's first line is its opening: a line end before it
            // stood for a byte of it, or was put before it.
            const QByteArrayView before = section.first(line.from);
            const bool afterLineEndsAlone = copied == 0 && line.from > 0
                                            && std::all_of(before.begin(), before.end(), [](char c) {
                                                   return Rm4Grammar::IsBlank(c) || Rm4Grammar::IsLineEnd(c);
                                               });
            if (afterLineEndsAlone && text == Rm4Marks::Opening && IsHeaderOpening(section, line)) {
                replace(Line{0, line.to}, text.toByteArray(),
                        QStringLiteral("the line end before its opening line is left out"));
                continue;
            }
            if (const std::optional<QByteArrayView> headerMark = RepairedHeaderMark(section, line)) {
                const bool first = *headerMark == Rm4Marks::Opening && afterLineEndsAlone;
                replace(first ? Line{0, line.to} : line, headerMark->toByteArray(),
                        *headerMark == Rm4Marks::Opening ? QStringLiteral("its opening line, damaged, is written anew")
                                                         : QStringLiteral("its closing line, damaged, is written anew"));
                continue;
            }
            // The header's closing line after its format line, split by a
            // line end.
            const bool afterFormat = Rm4Grammar::IndexOfBytes(section.first(line.from), Rm4Marks::Format) >= 0;
            if (const std::optional<Line> close =
                    afterFormat ? ClosingLineSplitByALoneLineEnd(section, line, at, true) : std::nullopt) {
                replace(*close, Rm4Marks::Closing.toByteArray(),
                        QStringLiteral("its closing line, damaged, is written anew"));
                at = NextLine(section, close->to);
                continue;
            }
            Line tagLine = line;
            std::optional<QByteArray> tag;
            bool twoMarks = false;
            // The tag line read across the line ends that split it.
            const auto joinedAcrossLineEnds = [&]() -> std::optional<QByteArray> {
                std::optional<SplitTagLine> split = TagLineSplitByALineEnd(section, line, at);
                if (!split)
                    return std::nullopt;
                tagLine.to = split->to;
                at = NextLine(section, tagLine.to);
                return std::move(split->mended);
            };
            if (IsTagLineAtAll(text)) {
                // Most tag lines read whole: only a line that does not is
                // weighed again.
                bool readsWhole = false;
                tag = WithBlanksAfter(text, [&readsWhole](QByteArrayView tagLine) {
                    return Rm4TagLineMend::RepairedTagLineTellingWhole(tagLine, readsWhole);
                });
                // A line that ends in the tag's close is no piece of one.
                if (!tag && !Rm4Grammar::WithoutBlanks(text).endsWith(Rm4Marks::ValueClose))
                    tag = joinedAcrossLineEnds();
                if (!tag && !readsWhole) {
                    tag = WithBlanksAfter(text, Rm4TagLineMend::RepairedTagLineOfTwoDamages);
                    twoMarks = tag.has_value();
                }
            } else if ((tag = LineSplitInItsMark(section, line, at, Rm4Marks::BlockName, RepairedTagLine,
                                                 Rm4Grammar::IsWholeTagLine))
                       || (tag = LineSplitInItsMark(section, line, at, Rm4Marks::BlockName,
                                                    Rm4TagLineMend::RepairedTagLineOfTwoDamages,
                                                    Rm4Grammar::IsWholeTagLine))) {
                tagLine.to = LineAt(section, at).to;
                at = NextLine(section, tagLine.to);
            } else {
                // Its start and the mark of an attribute after its type each
                // one edit off, the line whole or split by a line end.
                if (Rm4Grammar::IndexOfBytes(text, Rm4Marks::Type) < 0)
                    continue;
                tag = WithBlanksAfter(text, Rm4TagLineMend::RepairedTagLineOfTwoDamages);
                if (!tag && !Rm4Grammar::WithoutBlanks(text).endsWith(Rm4Marks::ValueClose))
                    tag = joinedAcrossLineEnds();
                if (!tag)
                    continue;
                twoMarks = true;
            }
            tagSeen = true;
            // Two marks written anew are read one way alone.
            if (tagLine.to == line.to && !twoMarks)
                asCounted(text, tag, Rm4Grammar::IsWholeTagLine);
            if (tag)
                replace(tagLine, *tag, QStringLiteral("its tag line, damaged, is written anew"));
            if (tagLineOnly)
                break;
            // The tag line a card wrote twice over, or more: the block's once.
            qsizetype copiesEnd = tagLine.to;
            while (tagLine.to == line.to && at < section.size()) {
                const Line again = LineAt(section, at);
                if (section.sliced(again.from, again.to - again.from) != text)
                    break;
                copiesEnd = again.to;
                at = NextLine(section, again.to);
            }
            if (copiesEnd > tagLine.to)
                replace(Line{tagLine.to, copiesEnd}, QByteArray(),
                        QStringLiteral("its tag line, written twice, is written once"));
            if (!IsRemark(tag ? QByteArrayView(*tag) : text) || at >= section.size())
                continue;
            // A remark's comment follows its tag line; its text, up to the
            // close, holds no mark of ours. A damaged line end (CR CR LF)
            // leaves empty lines between them.
            Line commentLine = LineAt(section, at);
            while (commentLine.from == commentLine.to && commentLine.to < section.size())
                commentLine = LineAt(section, NextLine(section, commentLine.to));
            const QByteArrayView comment = section.sliced(commentLine.from, commentLine.to - commentLine.from);
            std::optional<QByteArray> commentMended = RepairedCommentLine(comment);
            asCounted(comment, commentMended,
                      commentMended && !IsWholeCommentLine(*commentMended) ? OpensALongerComment
                                                                           : IsWholeCommentLine);
            if (!commentMended) {
                const qsizetype next = NextLine(section, commentLine.to);
                commentMended = LineSplitInItsMark(section, commentLine, next, Rm4Marks::CommentData,
                                                   RepairedCommentLine, StartsWithCommentData);
                if (commentMended)
                    commentLine.to = LineAt(section, next).to;
            }
            if (commentMended)
                replace(commentLine, *commentMended, QStringLiteral("its comment's opening, damaged, is written anew"));
            const QByteArrayView value = commentMended ? QByteArrayView(*commentMended) : comment;
            at = NextLine(section, commentLine.to);
            if (value.indexOf(Rm4Marks::CommentData) < 0 || value.endsWith(Rm4Marks::CommentClose))
                continue;
            // A comment may run to thousands of lines: its close is sought
            // at once, and its lines are not weighed.
            const qsizetype close = Rm4Grammar::IndexOfBytes(section, Rm4Marks::CommentClose, at);
            at = close < 0 ? section.size() : NextLine(section, LineAt(section, close).to);
            continue;
        }
        // The lines after the tag line that one mark or close frames, each
        // tried in turn: a line is at most one of them. Its mark, whole or
        // one byte off, keeps its second or third letter among the line's
        // first bytes: a line whose first bytes hold none of a mend's
        // letters is not tried by it, as nearly every line is not.
        static const QString kSpeedLineClause = QStringLiteral("its speed line, damaged, is written anew");
        static const QString kSectionCloseClause = QStringLiteral("its closing line, damaged, is written anew");
        static const QString kMemoryLineClause = QStringLiteral("its calculation's variable, damaged, is written anew");
        static const struct
        {
            std::optional<QByteArray> (*mend)(QByteArrayView);
            quint32 letters;
            QString clause;
        } kLineMends[] = {
            {RepairedJumpLine, Letters("ju"), QStringLiteral("its jump line, damaged, is written anew")},
            {RepairedEnableLine, Letters("se"), QStringLiteral("a servo enable line, damaged, is written anew")},
            {RepairedWaitTimeLine, Letters("wa"), QStringLiteral("its time line, damaged, is written anew")},
            {RepairedWaitLine, Letters("wa"), QStringLiteral("its wait for the servos, damaged, is written anew")},
            {RepairedImageOpening, Letters("me"),
             QStringLiteral("the opening line of its image, damaged, is written anew")},
            {RepairedSpeedLine, Letters("me"), kSpeedLineClause},
            {RepairedFileLine, Letters("caplfrw"), QStringLiteral("its file element, damaged, is written anew")},
            {RepairedConstantLine, Letters("co"), QStringLiteral("its calculation's number, damaged, is written anew")},
            {RepairedMemoryLine, Letters("me"), kMemoryLineClause},
            {RepairedVarcalcLine, Letters("va"),
             QStringLiteral("its calculation's opening line, damaged, is written anew")},
            {RepairedReturnLine, Letters("re"), QStringLiteral("its Return, damaged, is written anew")},
            {RepairedCalcClose, Letters("acv"),
             QStringLiteral("its calculation's closing line, damaged, is written anew")},
            {RepairedImageClose, Letters("me"), QStringLiteral("its image's closing line, damaged, is written anew")},
            {RepairedSectionClose, Letters("me"), kSectionCloseClause},
        };
        // Every block's part closes with this line, nearly always whole.
        if (text == Rm4Marks::Closing) {
            lineBefore = text;
            continue;
        }
        if (const std::optional<Line> close = ClosingLineSplitByALoneLineEnd(section, line, at)) {
            const qsizetype tab = text.startsWith('\t') ? 1 : 0;
            replace(*close, text.first(tab).toByteArray() + Rm4Marks::Closing.toByteArray(), kSectionCloseClause);
            at = NextLine(section, close->to);
            continue;
        }
        // Past the TAB a line of the editor's part begins with.
        const QByteArrayView head = text.sliced(text.startsWith('\t') ? 1 : 0);
        const quint32 lineLetters = Letters(head.first(std::min<qsizetype>(head.size(), 4)));
        // Blanks after the line's last element are its layout: weighed
        // without them, kept after the line mended.
        qsizetype end = text.size();
        while (end > 0 && Rm4Grammar::IsBlank(text[end - 1]))
            --end;
        bool lineMended = false;
        for (const auto &lineMend : kLineMends) {
            if ((lineLetters & lineMend.letters) == 0)
                continue;
            if (std::optional<QByteArray> mendedLine = lineMend.mend(text.first(end))) {
                // The speed's close, a lone line end splitting it from its
                // value, is a piece of the speed line.
                const bool speedsClose =
                    lineMend.mend == RepairedImageClose
                    && Rm4Grammar::WithoutLeadingBlanks(lineBefore).startsWith(Rm4Marks::PoseSpeed);
                replace(line, *mendedLine + text.sliced(end).toByteArray(),
                        speedsClose ? kSpeedLineClause : lineMend.clause);
                lineMended = true;
                break;
            }
        }
        if (!lineMended) {
            if (const std::optional<Rm4SplitLines::SplitLine> split = ElementLineSplitInItsName(section, line, at)) {
                // The speed's value alone on a line is no speed; the reading
                // may have written the lone CR or LF as CR LF.
                const qsizetype lineEnd = at - line.to;
                const QString clause = text.startsWith(Rm4Marks::PoseSpeed.chopped(1)) ? kSpeedLineClause
                                       : lineEnd == 1 && section[line.to] == '\r'
                                           ? QStringLiteral("a lone CR inside one of its lines is left out")
                                       : lineEnd == 1 ? QStringLiteral("a lone LF inside one of its lines is left out")
                                                      : QStringLiteral("a line end put into one of its lines is left out");
                replace(split->span, split->joined, clause);
                at = NextLine(section, split->span.to);
                lineBefore = QByteArrayView();
                continue;
            }
        }
        // The next line that is not empty.
        const auto lineAfter = [&section, at] {
            Line next = LineAt(section, at);
            while (next.from == next.to && next.to < section.size())
                next = LineAt(section, NextLine(section, next.to));
            return section.sliced(next.from, next.to - next.from);
        };
        if (!lineMended && end > 0 && end <= kLongestOperatorLine) {
            // An operator line is weighed with the lines on either side.
            if (std::optional<QByteArray> mendedLine = RepairedOperatorLine(text.first(end), lineBefore, lineAfter())) {
                replace(line, *mendedLine + text.sliced(end).toByteArray(),
                        QStringLiteral("its operator line, damaged, is written anew"));
                lineMended = true;
            }
        }
        if (!lineMended && (lineLetters & Letters("me")) != 0) {
            if (std::optional<QByteArray> mendedLine = RepairedMemoryLineBefore(text.first(end), lineAfter()))
                replace(line, *mendedLine + text.sliced(end).toByteArray(), kMemoryLineClause);
        }
        if (end > 0)
            lineBefore = text;
    }
    if (mended.clauses.isEmpty())
        return {};
    repaired += section.sliced(copied);
    return mended;
}
