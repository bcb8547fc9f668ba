// The scan of places, one stretch of line ends at a time.

#include "rm4/file/Rm4GrammarScanner.h"

#include "rm4/file/Rm4GrammarScans.h"

#include <algorithm>

namespace Rm4Grammar {

void Scanner::Run()
{
    mTextMode = !HasPlainCrLf(mText);
    Place header;
    header.at = header.before = mProgram.marks;
    mProgram.places.append(header);
    mProgram.lastLineEnd = mFile.size();
    qsizetype lineFrom = 0;
    for (qsizetype i = 0; i < mText.size();) {
        if (!IsLineEnd(mText[i])) {
            i = EndOfLine(mText, i);
            continue;
        }
        const qsizetype from = i;
        while (i < mText.size() && IsLineEnd(mText[i]))
            ++i;
        if (PassLineEnds(lineFrom, from, i))
            lineFrom = i;
    }
    Finish(lineFrom);
}

bool Scanner::PassLineEnds(qsizetype lineBefore, qsizetype from, qsizetype to)
{
    if (mAwaitTagLine) {
        mOwnLinesEnd = EndOfLine(mText, to);
        mAwaitTagLine = false;
    }
    Stretch stretch;
    stretch.lineBefore = lineBefore;
    stretch.from = from;
    stretch.to = to;
    // A lone byte inside a line that reads whole without it is no line
    // end at all.
    stretch.inComment = InComment(from);
    if (to - from == 1 && lineBefore < from && !stretch.inComment && Joins(from)) {
        TakeJoinedByte(from, to);
        return false;
    }
    stretch.measured = &PassStretch(stretch);
    // No place is taken from here on but by a step that goes on to the next
    // line: whether the next line is inside a comment is asked once.
    stretch.nextInComment = to < mText.size() && InComment(to);
    stretch.opening = OpeningAfter(stretch);

    // After one line end and a line no card left, no gap stands: what the
    // region would hold opens nothing, and it is not weighed.
    const bool gapMayStand =
        stretch.opening != Opening::Nothing && from > 0
        && (stretch.measured->most >= 2 || IsStrayLine(mText.sliced(lineBefore, from - lineBefore)));
    const Region region = gapMayStand ? RegionBefore(to) : Region{};
    const bool afterALine = stretch.opening != Opening::Nothing && from > 0 && (!gapMayStand || region.from > 0);
    if (TakeSectionOpening(stretch, region, afterALine))
        return true;
    if (TagLineOpensABlock(stretch)) {
        TakeBlockOfTagLine(stretch);
        return true;
    }
    if (to < mText.size() && !stretch.nextInComment)
        CountLineAfterOpening(to);
    NoteEndMarker(stretch, region, afterALine);
    if (!stretch.measured->plain)
        ListDamage(stretch);
    return true;
}

void Scanner::TakeJoinedByte(qsizetype from, qsizetype to)
{
    ForeseeDamages(from);
    Damage joined;
    joined.kind = Damage::Kind::Joined;
    joined.from = FileAt(from);
    joined.to = FileAt(to);
    joined.longest = 2;
    mProgram.damages.append(joined);
}

const Measured &Scanner::PassStretch(const Stretch &stretch)
{
    const qsizetype from = stretch.from;
    const qsizetype to = stretch.to;
    Passed &passed = mPassed.Push();
    passed.lineFrom = stretch.lineBefore;
    passed.from = from;
    passed.to = to;
    // Whether a CR LF stands inside a line changes nothing of it.
    const bool crLf = to - from == 2 && mText[from] == '\r' && mText[from + 1] == '\n';
    passed.measured = Measure(mText.sliced(from, to - from),
                              !crLf && !stretch.inComment && InsideALine(mText, from, to)
                                  && !JoiningMakesAMark(mText, from, to),
                              mTextMode);
    if (to == mText.size()) {
        mProgram.lastLineEnd = FileAt(from);
        mProgram.closingLineEnds = passed.measured.most;
    }
    return passed.measured;
}

Opening Scanner::OpeningAfter(const Stretch &stretch) const
{
    if (stretch.to >= mText.size())
        return Opening::Nothing;
    // Inside a comment a lone CR or LF is the comment's text, never a byte a
    // card put into a mark: a line read whole only across one opens nothing
    // there.
    const Opening opening = OpeningAt(mText, stretch.to);
    if (opening != Opening::Nothing && stretch.nextInComment && !StandsWhole(mText, stretch.to))
        return Opening::Nothing;
    return opening;
}

bool Scanner::TakeSectionOpening(const Stretch &stretch, const Region &region, bool afterALine)
{
    if (stretch.opening != Opening::Medit || !afterALine)
        return false;
    const qsizetype lineBefore = stretch.lineBefore;
    const qsizetype from = stretch.from;
    const qsizetype to = stretch.to;
    // Line ends that any reading makes a gap start a section (a save would
    // write them so), and so does a damaged gap before a block's tag line,
    // but in a comment closed by its quote: that line is the comment's text.
    const bool opens = (stretch.measured->fewest >= 2 && !PoseEnablesFollow(lineBefore, from, to))
                       || (region.most >= 2 && !InClosedComment(to) && TagLineFollows(to));
    // After a block's last line, an opening line opens the next block,
    // whatever is left of the gap between: no block's line follows its jump
    // or its Return.
    const bool afterLastLine = !opens && !stretch.nextInComment && mProgram.places.size() > 1
                               && lineBefore >= mOwnLinesEnd
                               && EndsABlock(mText.sliced(lineBefore, from - lineBefore));
    if (!opens && !afterLastLine)
        return false;
    // An opening line the file ends with opens no section: the file holds
    // nothing of that block, cut off before its first line.
    qsizetype after = EndOfLine(mText, to);
    while (after < mText.size() && IsLineEnd(mText[after]))
        ++after;
    if (after == mText.size())
        return false;
    if (!stretch.nextInComment && IsStrayOpening(to)) {
        mStrayOpening = to;
        return false;
    }
    Region gap = afterLastLine ? RegionBefore(to) : region;
    if (afterLastLine)
        TakeAsAGap(gap);
    mProgram.places.append(TakeGap(gap, to, false));
    mLinesAfterOpening = 0;
    mOwnLinesEnd = EndOfLine(mText, to);
    mAwaitTagLine = true;
    return true;
}

bool Scanner::TagLineOpensABlock(const Stretch &stretch)
{
    // A whole tag line says more of where a block starts than the marks
    // before it: it is a block of its own, whatever its opening line and the
    // gap before hold. A stray opening line whose next block's opening
    // follows is none of a tag line read across the bytes between them.
    return stretch.opening == Opening::Nothing && stretch.from > 0 && !stretch.nextInComment
           && OpensASection(stretch.to) && !(mStrayOpening >= 0 && stretch.lineBefore == mStrayOpening)
           && !RepeatsTheLineBefore(stretch);
}

bool Scanner::RepeatsTheLineBefore(const Stretch &stretch) const
{
    // A tag line byte for byte the line before it is that line written
    // twice over (however many times), not a block whose other lines, gap
    // and opening were all lost.
    const QByteArrayView before = mText.sliced(stretch.lineBefore, stretch.from - stretch.lineBefore);
    return !before.isEmpty() && before == mText.sliced(stretch.to, EndOfLine(mText, stretch.to) - stretch.to);
}

void Scanner::TakeBlockOfTagLine(const Stretch &stretch)
{
    const qsizetype at = OpeningOf(stretch.to, stretch.lineBefore);
    mProgram.places.append(TakeGap(StrayRegionBefore(at), at, false));
    TakeOpening(at, stretch.to);
    // The tag line is the new block's first line after its opening.
    mLinesAfterOpening = 1;
    mFirstLineAfterOpening = -1;
    mOwnLinesEnd = EndOfLine(mText, stretch.to);
}

void Scanner::CountLineAfterOpening(qsizetype at)
{
    // The line as it is read, across a lone byte a card put into it.
    LineBuffer logical;
    if (mLinesAfterOpening < 2 && IsProgramLine(LineAt(at, logical))) {
        if (mLinesAfterOpening == 0)
            mFirstLineAfterOpening = at;
        ++mLinesAfterOpening;
    }
}

void Scanner::ListDamage(const Stretch &stretch)
{
    ForeseeDamages(stretch.from);
    const Measured &m = *stretch.measured;
    Damage damage;
    Bounds bounds = m;
    damage.from = FileAt(stretch.from);
    damage.to = FileAt(stretch.to);
    damage.place = stretch.inComment ? Damage::Setting::InComment : Damage::Setting::InSection;
    damage.usual = 2 * m.units;
    if (stretch.opening != Opening::Nothing) {
        // Before a line the robot reads inside its block, the editor wrote
        // one line end: more would set the line apart. The CRs a run holds
        // more were put in, or, where a block's line before does not read
        // whole, put in place of its last bytes (the bracket that ended it,
        // say); a lone CR or LF beside the line end may also stand for a byte
        // a card replaced.
        bounds.most = std::max(bounds.fewest, std::min<qsizetype>(bounds.most, 1));
        bounds.fewest = bounds.fewestKept = bounds.most;
        damage.usual = std::max<qsizetype>(2 * bounds.most, bounds.shortest);
        // A comment's text is any bytes: one of them may have been put out
        // of place there too.
        const bool lineCut = stretch.inComment
                             || !IsWholeLine(mText.sliced(stretch.lineBefore, stretch.from - stretch.lineBefore));
        bounds.longest = damage.usual + (m.withLf > 0 ? m.lone : m.lone - 1) + (lineCut ? m.extraCrs : 0);
        if (stretch.opening == Opening::Medit && m.endsInLoneCrAfterCrLf && stretch.inComment
            && InClosedComment(stretch.to)) {
            // The comment's lone CR before its opening line stays its
            // text, as the robot reads it.
            damage.keepsCr = true;
            bounds.fewest = bounds.fewestKept = bounds.most = m.units - 1;
            damage.usual = bounds.shortest = bounds.shortestKept = bounds.longest = 2 * (m.units - 1) + 1;
        }
    }
    static_cast<BoundsOf<qint32> &>(damage) = bounds;
    mProgram.damages.append(damage);
}

void Scanner::ForeseeDamages(qsizetype from)
{
    if (mDamagesForeseen)
        return;
    mDamagesForeseen = true;
    const qsizetype stretches = StretchesOtherThanOneCrLf(mText, from);
    // Gaps and opening lines may list a few more.
    mProgram.damages.reserve(mProgram.damages.size() + stretches + stretches / 8 + 16);
}

void Scanner::Finish(qsizetype lastLine)
{
    if (!mText.isEmpty() && !IsLineEnd(mText.back()))
        mProgram.lastLineEnd = mFile.size();
    ChooseEndMarker();
    if (mProgram.endMarker < 0)
        TakeCutEndMarker(lastLine);
}

const CommentValue *Scanner::CommentHolding(qsizetype at) const
{
    qsizetype k = mComment;
    if (k > 0 && mComments.at(k - 1).end > at) {
        k = std::partition_point(mComments.cbegin(), mComments.cbegin() + k,
                                 [at](const CommentValue &value) { return value.end <= at; })
            - mComments.cbegin();
    } else {
        while (k < mComments.size() && mComments.at(k).end <= at)
            ++k;
        mComment = k;
    }
    // A comment ends with its section: a place inside it starts another.
    if (k == mComments.size() || mComments.at(k).from > at
        || FileAt(mComments.at(k).from) <= mProgram.places.last().at)
        return nullptr;
    return &mComments.at(k);
}

bool Scanner::Joins(qsizetype at)
{
    for (const auto &[place, joins] : mJoins) {
        if (place == at)
            return joins;
    }
    const bool joins = JoinsAWholeLine(mText, at);
    mJoins[1] = mJoins[0];
    mJoins[0] = {at, joins};
    return joins;
}

QByteArrayView Scanner::LineAt(qsizetype at, LineBuffer &buffer)
{
    return LogicalLineAt(mText, at, buffer, [this](qsizetype end) { return Joins(end); });
}

} // namespace Rm4Grammar
