#pragma once

#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4GrammarJoins.h"
#include "rm4/file/Rm4GrammarLines.h"
#include "rm4/file/Rm4GrammarOpenings.h"
#include "rm4/file/Rm4GrammarStretches.h"

#include <QList>

#include <array>
#include <utility>

namespace Rm4Grammar {

// The scan of a file's places: it passes every stretch of line ends once, in
// file order, and takes the places, the gaps before them and the damages
// the bytes show; the end marker is chosen once every section is known.
class Scanner
{
public:
    Scanner(const QByteArray &file, Program &program)
        : mFile(file)
        , mText(QByteArrayView(file).sliced(program.marks))
        , mProgram(program)
        , mComments(CommentValues(mText))
    {
    }

    void Run();

private:
    // The stretch of line ends the scan stands at, and what it asked of it.
    struct Stretch
    {
        // Where the line before it begins.
        qsizetype lineBefore = 0;
        qsizetype from = 0;
        qsizetype to = 0;
        bool inComment = false;
        // Whether the line after it is inside a comment.
        bool nextInComment = false;
        Opening opening = Opening::Nothing;
        const Measured *measured = nullptr;
    };

    // The steps of the scan (Rm4GrammarScanner.cpp), one stretch of line
    // ends at a time. Whether the line ends from..to were passed as a line's
    // end, not read as a byte inside the line before.
    bool PassLineEnds(qsizetype lineBefore, qsizetype from, qsizetype to);
    void TakeJoinedByte(qsizetype from, qsizetype to);
    const Measured &PassStretch(const Stretch &stretch);
    Opening OpeningAfter(const Stretch &stretch) const;
    // An opening line after the stretch, where it opens a section: whether
    // a place was taken.
    bool TakeSectionOpening(const Stretch &stretch, const Region &region, bool afterALine);
    bool TagLineOpensABlock(const Stretch &stretch);
    // Whether the line after the stretch is the line before it again.
    bool RepeatsTheLineBefore(const Stretch &stretch) const;
    void TakeBlockOfTagLine(const Stretch &stretch);
    void CountLineAfterOpening(qsizetype at);
    void ListDamage(const Stretch &stretch);
    // A damaged file lists a damage on nearly every line: once the first
    // is listed, the list is made as large as the rest of the file needs
    // rather than grown, and copied, as it fills.
    void ForeseeDamages(qsizetype from);
    void Finish(qsizetype lastLine);

    qsizetype FileAt(qsizetype at) const { return mProgram.marks + at; }
    // The comment of this section holding `at`, or none. Asked in file order
    // while the scan goes on, from the last one found; behind it, as the gap
    // before a place is, among those passed.
    const CommentValue *CommentHolding(qsizetype at) const;
    bool InComment(qsizetype at) const { return CommentHolding(at) != nullptr; }
    // Inside a comment closed by its quote: the reader takes it whole.
    bool InClosedComment(qsizetype at) const
    {
        const CommentValue *comment = CommentHolding(at);
        return comment != nullptr && comment->closed;
    }
    // JoinsAWholeLine at a place of the text, remembered: the scan and the
    // weighing of the line before ask it of the same lone byte.
    bool Joins(qsizetype at);
    // The line at `at` as it is read, across a lone byte inside it.
    QByteArrayView LineAt(qsizetype at, LineBuffer &buffer);

    // The gaps before places (Rm4GrammarGaps.cpp).
    // The stretches passed from the k-th back, and the lines between them
    // that `isStray` takes for stray lines, before a place.
    template <typename IsStray>
    Region GapBefore(qsizetype place, qsizetype k, IsStray isStray) const;
    Region RegionBefore(qsizetype place) const;
    // The line ends and stray lines before that opening, back to the last
    // line of a block: stray lines of any length and any bytes.
    Region StrayRegionBefore(qsizetype opening) const;
    // A region before a place that must be a gap, taken as one.
    static void TakeAsAGap(Region &region);
    // Lists the block's opening line, from `at` to its tag line at `tag`, as
    // a damage a save writes anew, where it is not the editor's own.
    void TakeOpening(qsizetype at, qsizetype tag);
    // The place after the region, its gap listed as a damage where the
    // bytes show it damaged; the caller puts it among the places.
    Place TakeGap(const Region &region, qsizetype at, bool endMarker);

    // The lines that open sections (Rm4GrammarOpenings.cpp).
    bool TagLineFollows(qsizetype medit) const;
    // Whether the opening line at `medit` opens nothing: only empty lines
    // and stray lines stand between it and the opening line of a block
    // whose tag line follows, whole or nearly. The editor never writes a
    // section without its tag line; a stray opening line takes no jump from
    // the block after it.
    bool IsStrayOpening(qsizetype medit) const;
    // Whether the opening line at `medit`, after the line ends from
    // `from` that end the line at `lineBefore`, opens a POSE's servo
    // enables.
    bool PoseEnablesFollow(qsizetype lineBefore, qsizetype from, qsizetype medit) const;
    // Whether a block's whole tag line at `at` is another block's than the
    // last place's: some line of a block stands between that place's
    // opening line and it.
    bool OpensASection(qsizetype at);
    // Where the block whose whole tag line stands at `tag` opens: at the
    // line before it where that is its opening line, whole or damaged, else
    // at the tag line itself.
    qsizetype OpeningOf(qsizetype tag, qsizetype lineBefore) const;

    // The end marker (Rm4GrammarEndMarker.cpp).
    // Notes the line after the stretch where the end marker may stand.
    void NoteEndMarker(const Stretch &stretch, const Region &region, bool afterALine);
    void ChooseEndMarker();
    // A last line that is the start of the end marker's, after a gap: a
    // file cut inside its end marker.
    void TakeCutEndMarker(qsizetype lastLine);
    qsizetype FirstEndMarker(qsizetype first) const;
    bool EndsAt(const EndMarkerCandidate &candidate, bool last, qsizetype sectionEnd) const;
    bool NothingButEndMarkersUpTo(qsizetype from, qsizetype to) const;

    const QByteArray &mFile;
    QByteArrayView mText;
    Program &mProgram;
    QList<CommentValue> mComments;
    // The first comment that ends after the byte the scan last asked of.
    mutable qsizetype mComment = 0;
    RecentStretches mPassed;
    QList<EndMarkerCandidate> mCandidates;
    std::array<std::pair<qsizetype, bool>, 2> mJoins{{{-1, false}, {-1, false}}};
    bool mTextMode = false;
    bool mDamagesForeseen = false;
    // How many lines of a block or the header stand after the last place's
    // opening line (two are enough to tell).
    int mLinesAfterOpening = 0;
    // Where the first of them begins, after an opening line; -1 where the
    // tag line opened the place. Weighed only where a tag line follows it.
    qsizetype mFirstLineAfterOpening = -1;
    // Where the last place's own first lines end (its opening line and the
    // line after it, its tag): no stray line stands before; and whether
    // that line is yet to come.
    qsizetype mOwnLinesEnd = 0;
    bool mAwaitTagLine = true;
    // The last opening line found stray in a gap: the gap after it takes
    // it among its stray lines.
    qsizetype mStrayOpening = -1;
};

} // namespace Rm4Grammar
