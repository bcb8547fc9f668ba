#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// One occurrence of the searched text.
struct Rm4FindHit
{
    int Line = 0;          // line index, from 0
    qsizetype Column = 1;     // column of the first character, from 1, in characters
    qsizetype CharOffset = 0; // start in characters of the searched text
    qsizetype BytePos = 0;    // start in bytes of the Shift-JIS document
    int Block = 0;         // index of the block holding it, as loaded (0: header)
    QString LineText;      // the whole line, without CR and LF
};

// Literal, case-insensitive search over an RM4 document as it was loaded.
// Works on the stored Shift-JIS bytes with their CR LF line ends, never on
// text read back from a widget, and names blocks from a snapshot of where each
// block started in those bytes, so later edits cannot shift the attribution.
// The walk hands out one occurrence per call, so a caller can spread a long
// listing over timer ticks.
// The bytes are shared with the document, not copied, and decoded only when
// the first search needs them: an open program that is never searched holds
// no second text.
class Rm4TextFind
{
public:
    // blockStarts[k] is the byte offset in sjis at which block k starts
    // (index 0 is the header section at 0).
    void SetDocument(const QByteArray &sjis, const QList<qsizetype> &blockStarts);

    // The searched text, decoded, line ends kept (decoded on first use).
    const QString &Text();
    bool IsDecoded() const { return mDecoded; }

    // Starts a new walk from the start of the text; an empty needle finds
    // nothing and decodes nothing.
    void Start(const QString &needle);

    bool HasPending() const { return mMatch >= 0; }

    // The largest numbers a result can show for this document, whatever is
    // searched: its last line's number, a column at the end of its longest
    // line, its last block's index. Decodes the text.
    struct Limits
    {
        int Row = 1;
        qsizetype Column = 1;
        int Block = 0;
    };
    Limits NumberLimits();

    // The pending occurrence, after which the next one becomes pending;
    // nothing when the walk has ended. Occurrences do not overlap.
    std::optional<Rm4FindHit> Next();

    // Background of a result row: the block's own pale hue, a sixth of the
    // colour circle further for each block.
    static QColor RowTint(int blockIndex);

private:
    void Decode();

    // Index of the last block whose start is at or before a byte offset, 0
    // when none is.
    int BlockAt(qsizetype bytePos) const;

    // Line index of a character offset, and where that line starts.
    int LineOf(qsizetype charOffset) const;
    qsizetype LineStart(int line) const { return mLineStarts.value(line, 0); }
    QString LineText(int line) const;

    QByteArray mSjis;
    bool mDecoded = false;
    QString mText;
    // For each block, the lowest start from it to the last block. Never
    // decreasing, so it can be searched by halving; where starts themselves
    // never decrease it equals them.
    QList<qsizetype> mLowestStartFrom;
    QList<qsizetype> mLineStarts;   // character offset of each line's start
    QString mNeedle;
    qsizetype mMatch = -1;          // pending occurrence, in characters
    qsizetype mMeasuredChars = 0;   // prefix whose byte length is known
    qsizetype mMeasuredBytes = 0;
};
