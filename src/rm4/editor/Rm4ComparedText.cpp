#include "rm4/editor/Rm4ComparedText.h"

namespace Rm4ComparedText {

namespace {

constexpr QByteArrayView kAddress("<jump adr=\"0x");
constexpr qsizetype kAddressDigits = 8;

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// A CR LF, one of the compared bytes; a lone CR or LF stays what it is, so
// that a damaged line end shows.
constexpr int kLineEnd = 256;

// The compared bytes of a text, one after another.
class Reader
{
public:
    Reader(QByteArrayView text, bool lineEnds)
        : mText(text)
        , mLineEnds(lineEnds)
    {
        // The line ends at the end belong to the gap.
        while (!mText.isEmpty() && (mText.back() == '\r' || mText.back() == '\n'))
            mText.chop(1);
    }

    // The next byte, or -1 past the end.
    int Next()
    {
        while (mAt < mText.size()) {
            const char c = mText[mAt];
            if (c == '\r' || c == '\n') {
                const bool crLf = c == '\r' && mAt + 1 < mText.size() && mText[mAt + 1] == '\n';
                mAt += crLf ? 2 : 1;
                if (!mLineEnds || (crLf && mAfterLineEnd))
                    continue;
                mAfterLineEnd = crLf;
                return crLf ? kLineEnd : uchar(c);
            }
            mAfterLineEnd = false;
            if (c == '<' && mText.sliced(mAt).startsWith(kAddress)) {
                mAt += kAddress.size();
                for (qsizetype digits = 0; digits < kAddressDigits && mAt < mText.size() && IsHexDigit(mText[mAt]);
                     ++digits)
                    ++mAt;
                return '<';
            }
            ++mAt;
            return uchar(Lower(c));
        }
        return -1;
    }

private:
    QByteArrayView mText;
    bool mLineEnds = true;
    qsizetype mAt = 0;
    bool mAfterLineEnd = true;
};

bool SameRead(QByteArrayView one, QByteArrayView other, bool lineEnds)
{
    Reader a(one, lineEnds);
    Reader b(other, lineEnds);
    for (;;) {
        const int x = a.Next();
        if (x != b.Next())
            return false;
        if (x < 0)
            return true;
    }
}

} // namespace

bool Same(QByteArrayView file, QByteArrayView saved)
{
    return SameRead(file, saved, true);
}

bool SameBesidesLineEnds(QByteArrayView file, QByteArrayView saved)
{
    return SameRead(file, saved, false);
}

qsizetype Lines(QByteArrayView text)
{
    Reader reader(text, true);
    qsizetype lines = 1;
    for (int c = reader.Next(); c >= 0; c = reader.Next())
        lines += c == kLineEnd ? 1 : 0;
    return lines;
}

} // namespace Rm4ComparedText
