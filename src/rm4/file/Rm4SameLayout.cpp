#include "rm4/file/Rm4SectionMeaning.h"

#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4GrammarLines.h"
#include "rm4/file/Rm4Marks.h"

#include <algorithm>

// Whether a save differs from the file in its layout alone: another
// writer's text, which nothing damaged.

namespace {

using Rm4Grammar::IsBlank;
using Rm4Grammar::IsHexDigit;
using Rm4Grammar::IsLineEnd;
constexpr auto Lower = Rm4Grammar::AsciiLower;

// Walks a text's lines that hold more than blanks, a POSE's image words
// joined into one.
class LayoutLines
{
public:
    explicit LayoutLines(QByteArrayView text) : mText(text) {}

    // The next line with its hexadecimal digits in lower case; false at the
    // end.
    bool Next(QByteArray &line)
    {
        line.clear();
        QByteArrayView piece;
        while (NextPiece(piece)) {
            const bool words = IsWords(piece);
            if (!line.isEmpty() && !(mWords && words)) {
                mPending = piece;
                mHasPending = true;
                break;
            }
            line += Lowered(words ? Rm4Grammar::WithoutLeadingBlanks(piece) : piece);
            MaskJumpAddress(line);
            mWords = words && piece.endsWith(',');
            if (!mWords)
                return true;
        }
        mWords = false;
        return !line.isEmpty();
    }

private:
    bool NextPiece(QByteArrayView &piece)
    {
        if (mHasPending) {
            mHasPending = false;
            piece = mPending;
            return true;
        }
        while (mAt < mText.size()) {
            qsizetype end = mAt;
            while (end < mText.size() && !IsLineEnd(mText[end]))
                ++end;
            piece = mText.sliced(mAt, end - mAt);
            // CR LF, a lone CR and a lone LF each end one line.
            mAt = end + (mText.sliced(end).startsWith(Rm4Marks::LineEnd) ? Rm4Marks::LineEnd.size() : 1);
            // A comment's empty lines are its text.
            const bool inComment = mInComment;
            const qsizetype opens = piece.indexOf(Rm4Marks::CommentData);
            if (opens >= 0)
                mInComment = true;
            if (mInComment && piece.sliced(opens < 0 ? 0 : opens).contains(Rm4Marks::CommentClose))
                mInComment = false;
            if (inComment || Rm4Grammar::HoldsMoreThanBlanks(piece))
                return true;
        }
        return false;
    }

    // Where every jump names its block as the file stands, the addresses a
    // save writes follow its own layout: they are compared as jumps.
    static void MaskJumpAddress(QByteArray &line)
    {
        const qsizetype mark = line.indexOf(Rm4Marks::JumpAddress);
        if (mark < 0)
            return;
        const qsizetype from = mark + Rm4Marks::JumpAddress.size();
        const qsizetype quote = line.indexOf('"', from);
        const qsizetype end = quote < 0 ? line.size() : quote;
        if (CleanHex(QByteArrayView(line).sliced(from, end - from)))
            line.remove(from, end - from);
    }

    static bool IsWords(QByteArrayView line)
    {
        line = Rm4Grammar::WithoutLeadingBlanks(line);
        return line.startsWith("0x") || line.startsWith("0X");
    }

    static QByteArray Lowered(QByteArrayView line)
    {
        QByteArray lowered = line.toByteArray();
        bool hex = false;
        for (qsizetype i = 0; i < lowered.size(); ++i) {
            if (lowered[i] == '0' && i + 1 < lowered.size() && Lower(lowered[i + 1]) == 'x') {
                lowered[++i] = 'x';
                hex = true;
                continue;
            }
            hex = hex && IsHexDigit(lowered[i]);
            if (hex)
                lowered[i] = Lower(lowered[i]);
        }
        return lowered;
    }

    QByteArrayView mText;
    qsizetype mAt = 0;
    QByteArrayView mPending;
    bool mHasPending = false;
    bool mWords = false;
    bool mInComment = false;
};

} // namespace

bool SameLinesButLayout(QByteArrayView file, QByteArrayView saved)
{
    LayoutLines a(file), b(saved);
    QByteArray x, y;
    for (;;) {
        const bool moreA = a.Next(x), moreB = b.Next(y);
        if (moreA != moreB || x != y)
            return false;
        if (!moreA)
            return true;
    }
}
