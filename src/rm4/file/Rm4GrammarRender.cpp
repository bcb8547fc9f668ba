// The rendering: the file as a save reads it, each damage standing for the
// bytes a reading chose.

#include "rm4/file/Rm4Grammar.h"

#include "rm4/file/Rm4GrammarLineEnds.h"
#include "rm4/file/Rm4GrammarLines.h"

#include <algorithm>
#include <cstring>

namespace Rm4Grammar {

namespace {

// Bytes written into an array through a cursor: it grows as a vector does,
// and takes its size when the writing is done.
class TextWriter
{
public:
    TextWriter(QByteArray &out, qsizetype expected)
        : mOut(out)
    {
        // Reserved as it is expected, not grown to the next power of two: a
        // block that large would come from the system anew on every load.
        mOut.reserve(std::max<qsizetype>(expected, 16));
        mOut.resize(std::max<qsizetype>(expected, 16));
    }
    void append(QByteArrayView bytes)
    {
        if (mSize + bytes.size() > mOut.size())
            mOut.resize(std::max(2 * mOut.size(), mSize + bytes.size()));
        if (!bytes.isEmpty())
            std::memcpy(mOut.data() + mSize, bytes.data(), std::size_t(bytes.size()));
        mSize += bytes.size();
    }
    // `count` line ends at once: a damaged line end is written as a few.
    void AppendLineEnds(qsizetype count)
    {
        const qsizetype bytes = count * LineEnd.size();
        if (mSize + bytes > mOut.size())
            mOut.resize(std::max(2 * mOut.size(), mSize + bytes));
        char *out = mOut.data() + mSize;
        for (qsizetype n = 0; n < count; ++n) {
            out[2 * n] = LineEnd[0];
            out[2 * n + 1] = LineEnd[1];
        }
        mSize += bytes;
    }
    qsizetype size() const { return mSize; }
    void Finish() { mOut.truncate(mSize); }

private:
    QByteArray &mOut;
    qsizetype mSize = 0;
};

} // namespace

QList<qsizetype> UsualBytes(const Program &program)
{
    QList<qsizetype> bytes(program.damages.size());
    for (qsizetype k = 0; k < program.damages.size(); ++k)
        bytes[k] = program.damages.at(k).usual;
    return bytes;
}

bool IsLostDigit(QByteArrayView file, const Damage &damage, qsizetype bytes)
{
    // One byte the editor wrote that was no line end.
    if (!damage.IsLoneByte() || bytes != 1 || damage.to >= file.size())
        return false;
    // After a hexadecimal word's "0x" and digits, or inside an attribute's
    // decimal number (digits, or its closing quote, after).
    qsizetype start = damage.from;
    while (start > 0 && IsHexDigit(file[start - 1]))
        --start;
    if (!(start >= 2 && file[start - 1] == 'x' && file[start - 2] == '0')) {
        start = damage.from;
        while (start > 0 && IsDigit(file[start - 1]))
            --start;
        if (!(start >= 2 && file[start - 1] == '"' && file[start - 2] == '='
              && (IsDigit(file[damage.to]) || file[damage.to] == '"')))
            return false;
    }
    // Only a value a block's writer reads and writes anew: an image word,
    // a speed, a WAIT's time, and the block's type, which the block's lines
    // tell. Other numbers (a file element's, a calculation's) are kept as
    // their text stands.
    qsizetype lineStart = start;
    while (lineStart > 0 && !IsLineEnd(file[lineStart - 1]))
        --lineStart;
    const QByteArrayView before = WithoutLeadingBlanks(file.sliced(lineStart, damage.from - lineStart));
    const QByteArrayView typeMark = Rm4Marks::AttributeMarkOf(Rm4Marks::Type);
    const bool type = before.startsWith(TagStart) && file.first(start).endsWith(typeMark);
    return type || before.startsWith("0x") || (before.startsWith(MemoryWriteStart) && before.contains('>'))
           || before.startsWith(WaitTimeStart);
}

namespace {

// Whether the file is in the written form: then it is its own text.
bool IsAsWritten(const QByteArray &file, const Program &program)
{
    const QByteArrayView closing = QByteArrayView(file).sliced(program.lastLineEnd);
    return program.damages.isEmpty() && program.marks == 0 && file.size() - program.lastLineEnd == kGapBytes
           && closing.startsWith(LineEnd) && closing.endsWith(Gap);
}

// The file as its own text, its sections seen in it.
void TakeAsWritten(const QByteArray &file, const Program &program, Text &out)
{
    const qsizetype count = program.places.size();
    out.text = file;
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype at = program.places.at(k).at;
        const qsizetype end = k + 1 < count ? program.places.at(k + 1).before : program.lastLineEnd + LineEnd.size();
        out.at.append(at);
        out.sections.append(QByteArrayView(out.text).sliced(at, end - at));
    }
}

// What the damage is written as when it stands for `bytes`. Written for
// nearly every line of a damaged file: kept inline in the walk that
// renders the whole text, though one damage is also written alone.
[[gnu::always_inline]] inline void WriteDamage(TextWriter &writer, QByteArrayView file, const Damage &damage,
                                               qsizetype bytes)
{
    // A lone byte inside a number that stood for a byte the editor wrote
    // stood for one of its digits: the number lost it.
    if (bytes == 1 && damage.IsLoneByte() && IsLostDigit(file, damage, bytes)) {
        writer.append(QByteArrayView(&Text::kLostDigit, 1));
        return;
    }
    if (damage.kind == Damage::Kind::Opening) {
        writer.append(Medit);
        writer.append(LineEnd);
    }
    writer.AppendLineEnds(damage.LineEndsFor(bytes));
    if (damage.keepsCr)
        writer.append("\r");
}

} // namespace

namespace {

// Where the bytes of section `k` end in the file. An end marker chosen
// after the scan may stand inside the stray lines of the gap before the
// next place: the section it opens then holds nothing, and no damage is
// written twice.
qsizetype SectionEnd(const Program &program, qsizetype k)
{
    const bool last = k + 1 == program.places.size();
    return std::max(program.places.at(k).at, last ? program.lastLineEnd : program.places.at(k + 1).before);
}

// Writes section `k`, each of its damages standing for `bytes`, from the
// damage numbered `damage` on; the number of the first damage after its
// own.
qsizetype WriteSection(TextWriter &writer, const QByteArray &file, const Program &program,
                       const QList<qsizetype> &bytes, qsizetype k, qsizetype damage, qsizetype *damageAt)
{
    const qsizetype end = SectionEnd(program, k);
    const qsizetype start = writer.size();
    qsizetype copied = program.places.at(k).at;
    for (; damage < program.damages.size() && program.damages.at(damage).to <= end; ++damage) {
        const Damage &d = program.damages.at(damage);
        if (d.from < copied)
            continue;
        writer.append(QByteArrayView(file).sliced(copied, d.from - copied));
        copied = d.to;
        damageAt[damage] = writer.size();
        WriteDamage(writer, file, d, bytes.at(damage));
    }
    writer.append(QByteArrayView(file).sliced(copied, end - copied));
    // A damaged gap leaves the section its last line end, and so do the
    // line ends that close the file; a whole gap left it every line end
    // but the gap's own two.
    const bool last = k + 1 == program.places.size();
    if (writer.size() > start && (last ? file.size() > program.lastLineEnd : program.places.at(k + 1).lineEndAdded))
        writer.append(LineEnd);
    return damage;
}

// The text is whole: its sections may be seen in it.
void SeeSections(Text &out)
{
    const qsizetype count = out.at.size();
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype end = k + 1 < count ? out.at.at(k + 1) - Gap.size() : out.text.size() - Gap.size();
        out.sections.append(QByteArrayView(out.text).sliced(out.at.at(k), end - out.at.at(k)));
    }
}

// The whole text written with `bytes`, into the bytes of a text no longer
// needed.
Text RenderInto(const QByteArray &file, const Program &program, const QList<qsizetype> &bytes, QByteArray &&reused)
{
    Text out;
    out.text = std::move(reused);
    const qsizetype count = program.places.size();
    out.at.reserve(count);
    out.sections.reserve(count);
    if (IsAsWritten(file, program)) {
        TakeAsWritten(file, program, out);
        return out;
    }
    // A damaged file has a damage on nearly every line: the text is written
    // through a cursor, not appended to a piece at a time.
    TextWriter writer(out.text, file.size() + file.size() / 16 + 16);
    out.damageAt = QList<qsizetype>(program.damages.size(), -1);
    qsizetype *const damageAt = out.damageAt.data();
    qsizetype damage = 0;
    for (qsizetype k = 0; k < count; ++k) {
        out.at.append(writer.size());
        damage = WriteSection(writer, file, program, bytes, k, damage, damageAt);
        writer.append(Gap);
    }
    writer.Finish();
    SeeSections(out);
    return out;
}

// The bytes one damage is written as when it stands for `bytes`.
QByteArray DamageWritten(QByteArrayView file, const Damage &damage, qsizetype bytes)
{
    QByteArray written;
    TextWriter writer(written, 16);
    WriteDamage(writer, file, damage, bytes);
    writer.Finish();
    return written;
}

// A damage written otherwise: where it stands in the text rendered before,
// how many bytes it took there, and what it is written as now.
struct Rewrite
{
    qsizetype at = 0;
    qsizetype before = 0;
    QByteArray now;
};

// The rewrites, in the order they stand, written into `text` in place: each
// stretch between two is moved once, from the end where the text grows,
// from its start where it shrinks (every rewrite one way or the other).
void Splice(QByteArray &text, const QList<Rewrite> &rewrites)
{
    // The shift of the bytes after rewrite `r`, and after every one before it.
    QList<qsizetype> shift(rewrites.size());
    qsizetype growth = 0;
    for (qsizetype r = 0; r < rewrites.size(); ++r)
        shift[r] = growth += rewrites.at(r).now.size() - rewrites.at(r).before;
    const qsizetype size = text.size();
    if (growth > 0)
        text.resize(size + growth);
    char *const data = text.data();
    const auto place = [&](qsizetype r) {
        const Rewrite &rewrite = rewrites.at(r);
        const qsizetype shiftBefore = r > 0 ? shift.at(r - 1) : 0;
        const qsizetype from = rewrite.at + rewrite.before;
        const qsizetype to = r + 1 < rewrites.size() ? rewrites.at(r + 1).at : size;
        if (growth > 0) {
            std::memmove(data + from + shift.at(r), data + from, std::size_t(to - from));
            std::memcpy(data + rewrite.at + shiftBefore, rewrite.now.constData(), std::size_t(rewrite.now.size()));
        } else {
            std::memcpy(data + rewrite.at + shiftBefore, rewrite.now.constData(), std::size_t(rewrite.now.size()));
            std::memmove(data + from + shift.at(r), data + from, std::size_t(to - from));
        }
    };
    if (growth > 0) {
        for (qsizetype r = rewrites.size() - 1; r >= 0; --r)
            place(r);
    } else {
        for (qsizetype r = 0; r < rewrites.size(); ++r)
            place(r);
        text.truncate(size + growth);
    }
}

// Positions in the text rendered before, as they stand once the rewrites
// are spliced in: moved by every rewrite that begins before them.
void MovePositions(QList<qsizetype> &positions, const QList<Rewrite> &rewrites)
{
    qsizetype r = 0;
    qsizetype shift = 0;
    for (qsizetype &position : positions) {
        if (position < 0)
            continue;
        for (; r < rewrites.size() && rewrites.at(r).at < position; ++r)
            shift += rewrites.at(r).now.size() - rewrites.at(r).before;
        position += shift;
    }
}

} // namespace

Text Render(const QByteArray &file, const Program &program, const QList<qsizetype> &bytes)
{
    return RenderInto(file, program, bytes, QByteArray());
}

Text RenderAgain(const QByteArray &file, const Program &program, const QList<qsizetype> &before,
                 const QList<qsizetype> &bytes, Text &&previous)
{
    // Every section is written as before but for the damages that stand
    // for other bytes now: a file damaged on every line, one of whose
    // damages the jumps read otherwise, is not written again whole. A
    // damage written as nothing either way may leave its section empty,
    // which a section written whole is not: then the text is rendered anew.
    QList<Rewrite> rewrites;
    bool grows = false;
    bool shrinks = false;
    bool spliced = previous.damageAt.size() == program.damages.size();
    for (qsizetype d = 0; spliced && d < program.damages.size(); ++d) {
        if (before.at(d) == bytes.at(d) || previous.damageAt.at(d) < 0)
            continue;
        const Damage &damage = program.damages.at(d);
        Rewrite rewrite{previous.damageAt.at(d), DamageWritten(file, damage, before.at(d)).size(),
                        DamageWritten(file, damage, bytes.at(d))};
        spliced = rewrite.before > 0 && !rewrite.now.isEmpty();
        grows = grows || rewrite.now.size() > rewrite.before;
        shrinks = shrinks || rewrite.now.size() < rewrite.before;
        rewrites.append(std::move(rewrite));
    }
    if (!spliced || (grows && shrinks))
        return RenderInto(file, program, bytes, std::move(previous.text));
    Text out;
    out.text = std::move(previous.text);
    out.at = std::move(previous.at);
    out.damageAt = std::move(previous.damageAt);
    Splice(out.text, rewrites);
    MovePositions(out.at, rewrites);
    MovePositions(out.damageAt, rewrites);
    out.sections.reserve(out.at.size());
    SeeSections(out);
    return out;
}

QList<bool> SectionsRenderedOtherwise(const Program &program, const QList<qsizetype> &before,
                                      const QList<qsizetype> &bytes)
{
    // The damages each section writes, walked as Render walks them.
    const qsizetype count = program.places.size();
    QList<bool> otherwise(count, false);
    qsizetype damage = 0;
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype end = SectionEnd(program, k);
        qsizetype copied = program.places.at(k).at;
        for (; damage < program.damages.size() && program.damages.at(damage).to <= end; ++damage) {
            const Damage &d = program.damages.at(damage);
            if (d.from < copied)
                continue;
            copied = d.to;
            if (before.at(damage) != bytes.at(damage))
                otherwise[k] = true;
        }
    }
    return otherwise;
}

} // namespace Rm4Grammar
