#include "rm4/editor/Rm4TextFind.h"

#include "common/ShiftJis.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Bytes that the text takes in Shift-JIS. ASCII takes one byte each and
// Shift-JIS keeps no state from one character to the next, so only the runs
// between ASCII characters need encoding.
qsizetype SjisLength(QStringView text)
{
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i].unicode() < 0x80) {
            ++bytes;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < text.size() && text[end].unicode() >= 0x80)
            ++end;
        bytes += ToSJIS(text.sliced(i, end - i)).size();
        i = end;
    }
    return bytes;
}

} // namespace

void Rm4TextFind::SetDocument(const QByteArray &sjis, const QList<qsizetype> &blockStarts)
{
    mSjis = sjis;
    mDecoded = false;
    mText = QString();
    mLineStarts = {};
    mLowestStartFrom = blockStarts;
    for (qsizetype k = mLowestStartFrom.size() - 2; k >= 0; --k)
        mLowestStartFrom[k] = std::min(mLowestStartFrom[k], mLowestStartFrom[k + 1]);
    mNeedle.clear();
    mMatch = -1;
}

const QString &Rm4TextFind::Text()
{
    Decode();
    return mText;
}

void Rm4TextFind::Decode()
{
    if (mDecoded)
        return;
    mDecoded = true;
    mText = FromSJIS(mSjis);
    mLineStarts = {0};
    // CR LF, a lone CR and a lone LF each end a line, as in a text widget.
    const QStringView text(mText);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        if (IsLineEnd(text[i]))
            mLineStarts.append(i + 1);
    }
}

void Rm4TextFind::Start(const QString &needle)
{
    // A typed backslash writes the byte 5C, which the file's text shows as
    // the yen sign: both name the same byte.
    mNeedle = needle;
    mNeedle.replace(QLatin1Char('\\'), QChar(0x00A5));
    mMeasuredChars = 0;
    mMeasuredBytes = 0;
    mMatch = -1;
    if (mNeedle.isEmpty())
        return;
    Decode();
    mMatch = mText.indexOf(mNeedle, 0, Qt::CaseInsensitive);
}

Rm4TextFind::Limits Rm4TextFind::NumberLimits()
{
    Decode();
    Limits limits;
    limits.Row = int(mLineStarts.size());
    // A line's length with its line end: no occurrence starts further in.
    for (qsizetype line = 0; line < mLineStarts.size(); ++line) {
        const qsizetype end = line + 1 < mLineStarts.size() ? mLineStarts[line + 1] : mText.size();
        limits.Column = std::max(limits.Column, end - mLineStarts[line]);
    }
    limits.Block = std::max(int(mLowestStartFrom.size()) - 1, 0);
    return limits;
}

std::optional<Rm4FindHit> Rm4TextFind::Next()
{
    if (mMatch < 0)
        return std::nullopt;

    Rm4FindHit hit;
    hit.CharOffset = mMatch;
    hit.Line = LineOf(mMatch);
    hit.Column = mMatch - LineStart(hit.Line) + 1;
    hit.LineText = LineText(hit.Line);
    // Every character decoded from the file encodes back to its own bytes,
    // so the byte length of the text before the match is its file offset.
    mMeasuredBytes += SjisLength(QStringView(mText).sliced(mMeasuredChars, mMatch - mMeasuredChars));
    mMeasuredChars = mMatch;
    hit.BytePos = mMeasuredBytes;
    hit.Block = BlockAt(hit.BytePos);

    mMatch = mText.indexOf(mNeedle, mMatch + mNeedle.size(), Qt::CaseInsensitive);
    return hit;
}

// The last block k with a start at or before the offset is the last k whose
// lowest start from k onwards is: the blocks after it all start later.
int Rm4TextFind::BlockAt(qsizetype bytePos) const
{
    const auto after = std::upper_bound(mLowestStartFrom.cbegin(), mLowestStartFrom.cend(), bytePos);
    return std::max(int(after - mLowestStartFrom.cbegin()) - 1, 0);
}

int Rm4TextFind::LineOf(qsizetype charOffset) const
{
    const auto after = std::upper_bound(mLineStarts.cbegin(), mLineStarts.cend(), charOffset);
    return int(after - mLineStarts.cbegin()) - 1;
}

QString Rm4TextFind::LineText(int line) const
{
    const qsizetype start = LineStart(line);
    const qsizetype end = line + 1 < mLineStarts.size() ? mLineStarts[line + 1] : mText.size();
    QString text = mText.mid(start, end - start);
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

QColor Rm4TextFind::RowTint(int blockIndex)
{
    const double turns = blockIndex / 6.2;
    return QColor::fromHsvF(float(turns - std::floor(turns)), 0.1f, 1.0f);
}
