// The file's bytes as the reading takes them across lone bytes: a block
// written anew is weighed against them, not against bytes it never read.

#include "rm4/file/Rm4LoadRecord.h"

#include "rm4/file/Rm4GrammarLines.h"
#include "rm4/file/Rm4GrammarScans.h"
#include "rm4/file/Rm4Marks.h"

#include <algorithm>

using Rm4Grammar::Damage;

QByteArray Rm4LoadRecord::AsReadAcrossLoneBytes(qsizetype from, qsizetype end) const
{
    QByteArray bytes;
    qsizetype copied = from;
    const auto take = [&](qsizetype upTo) {
        if (bytes.isNull())
            bytes.reserve(end - from);
        bytes += QByteArrayView(mFile).sliced(copied, upTo - copied);
    };
    auto d = std::lower_bound(mProgram.damages.cbegin(), mProgram.damages.cend(), from,
                              [](const Damage &damage, qsizetype at) { return damage.from < at; });
    for (; d != mProgram.damages.cend() && d->to <= end; ++d) {
        // A damage inside one already taken is none of the text's.
        // Only a lone CR or LF is read otherwise than it stands; a file
        // damaged on every line holds many runs, passed at once.
        if (d->from < copied || !d->IsLoneByte())
            continue;
        if (Rm4Grammar::IsLostDigit(mFile, *d, mBytes.at(d - mProgram.damages.cbegin())) || StandsForATypeDigit(*d)) {
            take(d->from);
            bytes += Rm4Grammar::Text::kLostDigit;
            copied = d->to;
        } else if (JoinsATagLine(*d)) {
            take(d->from);
            copied = d->to;
        }
    }
    if (!bytes.isNull())
        take(end);
    return bytes;
}

bool Rm4LoadRecord::StandsForATypeDigit(const Damage &damage) const
{
    // A lone CR or LF in place of the one digit of the tag's type: the
    // reading takes the type from the block's lines, and its tag line
    // stands whole.
    return damage.IsLoneByte() && damage.to < mFile.size() && mFile[damage.to] == '"'
           && mFile.first(damage.from).endsWith(Rm4Marks::Type);
}

bool Rm4LoadRecord::JoinsATagLine(const Damage &damage) const
{
    // A lone CR or LF a tag line reads whole across: the tag's fields were
    // read so, and the line, as the file stands, would read as two. One
    // that stood for a digit is that digit lost, told as its value.
    if (damage.kind != Damage::Kind::Joined || StandsForATypeDigit(damage)
        || Rm4Grammar::IsLostDigit(mFile, damage, mBytes.at(&damage - mProgram.damages.constData())))
        return false;
    const QByteArrayView file(mFile);
    const qsizetype start = Rm4Grammar::StartOfLine(file, damage.from);
    const qsizetype end = Rm4Grammar::EndOfLine(file, damage.to);
    const QByteArray joined =
        file.sliced(start, damage.from - start).toByteArray() + file.sliced(damage.to, end - damage.to).toByteArray();
    return Rm4Grammar::IsWholeTagLine(joined);
}
