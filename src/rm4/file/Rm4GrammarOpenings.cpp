// The lines that open a section: an opening line, or a block's tag line
// where the marks before it are damaged or lost, and what stands between
// them and the block they open.

#include "rm4/file/Rm4GrammarOpenings.h"

#include "rm4/file/Rm4GrammarMatch.h"
#include "rm4/file/Rm4GrammarScanner.h"

#include <algorithm>
#include <utility>

namespace Rm4Grammar {

Opening OpeningAt(QByteArrayView text, qsizetype at)
{
    // Both marks begin with a bracket; past the longer one and a byte, a
    // line is neither, nor the start of one.
    if (at >= text.size() || text[at] != '<')
        return Opening::Nothing;
    const QByteArrayView head = text.sliced(at).first(std::min(text.size() - at, EndMarker.size() + 1));
    const qsizetype end = at + EndOfLine(head, 0);
    const QByteArrayView line = text.sliced(at, end - at);
    // The end marker is its bytes after a gap; what a card left after them
    // on its line is no part of the program.
    for (const auto &[mark, opening] :
         {std::pair{Medit, Opening::Medit}, std::pair{EndMarker, Opening::EndMarker}}) {
        if (line == mark || (opening == Opening::EndMarker && line.startsWith(mark)))
            return opening;
        LineBuffer joined;
        if (line.size() < mark.size() && mark.startsWith(line) && end < text.size() && JoinsAWholeLine(text, end)
            && LogicalLineAt(text, at, joined) == mark)
            return opening;
    }
    return Opening::Nothing;
}

bool StandsWhole(QByteArrayView text, qsizetype at)
{
    const qsizetype end = EndOfLine(text, at);
    return end - at >= Medit.size() && (StartsWithIgnoringCase(text.sliced(at), Medit) || text.sliced(at).startsWith(EndMarker));
}

bool Scanner::TagLineFollows(qsizetype medit) const
{
    // The opening line may be read across a byte a card left inside it.
    qsizetype next = LogicalLineEnd(mText, medit);
    while (next < mText.size() && IsLineEnd(mText[next]))
        ++next;
    // A line as long as the tag's start begins as it does read across such
    // a byte.
    const qsizetype end = EndOfLine(mText, next);
    const QByteArrayView line = WithoutLeadingBlanks(mText.sliced(next, end - next));
    if (line.size() >= TagStart.size())
        return StartsWithIgnoringCase(line, TagStart);
    // Read across a byte, the line still begins with its own bytes: most
    // short lines (an opening line after another) begin otherwise.
    if (!StartsWithIgnoringCase(TagStart, line))
        return false;
    LineBuffer joined;
    if (StartsWithIgnoringCase(WithoutLeadingBlanks(LogicalLineAt(mText, next, joined)), TagStart))
        return true;
    // Or across a lone CR or LF a card put in place of one of the start's
    // bytes: the bytes on either side of it are the start's own.
    if (end + 1 >= mText.size() || IsLineEnd(mText[end + 1]))
        return false;
    const QByteArrayView after = mText.sliced(end + 1);
    return StartsWithIgnoringCase(TagStart, line) && StartsWithIgnoringCase(after, TagStart.sliced(line.size() + 1));
}

bool Scanner::IsStrayOpening(qsizetype medit) const
{
    qsizetype lineFrom = medit;
    // Read across a lone CR or LF a card left inside it, as the save writes
    // the line.
    qsizetype lineEnd = LogicalLineEnd(mText, medit);
    if (lineEnd >= mText.size() || lineEnd - medit > Medit.size() + 1)
        return false;
    // Past the stray lines a card left, the next one opens a section as it
    // would after a gap. Those lines are left out of the save, whose gap
    // then holds the line ends on either side of them.
    qsizetype lineEndsPassed = 0;
    for (;;) {
        qsizetype next = lineEnd;
        while (next < mText.size() && IsLineEnd(mText[next]))
            ++next;
        if (OpeningAt(mText, next) == Opening::Medit) {
            // A block's: its tag line, whole or nearly, follows it. A
            // comment's text may hold opening lines after empty lines;
            // those stand as the file holds them.
            qsizetype tag = EndOfLine(mText, next);
            while (tag < mText.size() && IsLineEnd(mText[tag]))
                ++tag;
            // The block's reading leaves text before the tag's bracket out,
            // and writes a tag it reads anywhere in the line whole: the tag
            // line is asked of as the save writes it.
            const QByteArrayView tagLine = mText.sliced(tag, EndOfLine(mText, tag) - tag);
            const qsizetype bracket = tagLine.indexOf('<');
            if (!tagLine.contains(TagStart) && !IsTagLineOrNearly(tagLine)
                && (bracket <= 0 || !IsTagLineOrNearly(tagLine.sliced(bracket))))
                return false;
            const Measured run = Measure(mText.sliced(lineEnd, next - lineEnd), false, mTextMode);
            return (run.fewest >= 2 && !PoseEnablesFollow(lineFrom, lineEnd, next))
                   || (lineEndsPassed + run.most >= 2 && TagLineFollows(next));
        }
        const qsizetype end = EndOfLine(mText, next);
        if (next == mText.size() || !IsStrayLine(mText.sliced(next, end - next)))
            return false;
        lineEndsPassed += Measure(mText.sliced(lineEnd, next - lineEnd), false, mTextMode).most;
        lineFrom = next;
        lineEnd = end;
    }
}

bool Scanner::PoseEnablesFollow(qsizetype lineBefore, qsizetype from, qsizetype medit) const
{
    // A POSE writes its servo enables in a part of their own right
    // after its speed or wait line, and no block starts with them: line
    // ends there that hold no gap as the robot finds one (CR LF CR LF) are
    // that line's, damaged.
    if (mText.sliced(from, medit - from).contains(Gap) || lineBefore >= from)
        return false;
    qsizetype next = EndOfLine(mText, medit);
    while (next < mText.size() && IsLineEnd(mText[next]))
        ++next;
    return StartsWithIgnoringCase(WithoutLeadingBlanks(mText.sliced(next, EndOfLine(mText, next) - next)),
                                  ServoEnableStart);
}

bool Scanner::OpensASection(qsizetype at)
{
    if (mLinesAfterOpening == 0 || at >= mText.size())
        return false;
    // Most lines begin as no tag line does, however they are read.
    if (!MayBeginATagLine(mText.sliced(at, EndOfLine(mText, at) - at)))
        return false;
    // The line as a save reads it, across a lone byte it holds that reads
    // whole without it; most lines hold none and are read where they stand.
    LineBuffer joined;
    QByteArrayView line = LineAt(at, joined);
    // One stray line a card put between an opening line and its block's tag
    // line (no mark of a tag in it: an opening line doubled, a line copied)
    // is the block's: the opening it follows, not the tag line, starts the
    // block the jumps name.
    if (IsWholeTagLine(line)) {
        if (mLinesAfterOpening == 1 && mFirstLineAfterOpening >= 0) {
            LineBuffer first;
            return TagMarks(LineAt(mFirstLineAfterOpening, first)) > 0;
        }
        return true;
    }
    // A tag line a byte off may be the section's own, cut in two: only
    // after another line of the block is it another block's. A lone CR or
    // LF inside it may be a byte a card put in, which a save leaves out:
    // it is read across those too, up to a whole tag line, which opens a
    // block of its own.
    if (mLinesAfterOpening < 2)
        return false;
    qsizetype lineEnd = EndOfLine(mText, at);
    if (line.size() != lineEnd - at)
        lineEnd = EndOfLine(mText, lineEnd + 1);
    for (qsizetype joins = 0;; ++joins) {
        if (IsTagLineOrNearly(line))
            return true;
        if (joins == kStrayBytesAtMost || lineEnd + 1 >= mText.size() || IsLineEnd(mText[lineEnd + 1]))
            return false;
        const qsizetype nextEnd = EndOfLine(mText, lineEnd + 1);
        const QByteArrayView next = mText.sliced(lineEnd + 1, nextEnd - lineEnd - 1);
        if (IsWholeTagLine(next))
            return false;
        if (joined.isEmpty())
            joined.append(line.data(), line.size());
        joined.append(next.data(), next.size());
        line = QByteArrayView(joined.constData(), joined.size());
        lineEnd = nextEnd;
    }
}

qsizetype Scanner::OpeningOf(qsizetype tag, qsizetype lineBefore) const
{
    // The line before may hold a lone CR or LF the scan read across.
    const qsizetype lineEnd = mPassed.isEmpty() ? tag : mPassed.last().from;
    // The end marker's line, whatever follows it there, is no opening.
    if (lineBefore < lineEnd && lineBefore >= mOwnLinesEnd && FileAt(lineBefore) > mProgram.places.last().at
        && !mText.sliced(lineBefore).startsWith(EndMarker)
        && IsOpeningLineOrNearly(mText.sliced(lineBefore, lineEnd - lineBefore)))
        return lineBefore;
    return tag;
}

} // namespace Rm4Grammar
