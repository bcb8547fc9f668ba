#include "rm4/editor/SavedSections.h"

#include <QByteArrayView>
#include <QSet>

#include <algorithm>

namespace {

// The gap a save writes after every section: two empty lines.
constexpr qint64 kSectionGap = 4;

// The block tags of a section: a "<block name=" after nothing but blanks on
// its line, with a type (a marker alone does not make a block), to the
// "/>" that closes it. With `afterTagPart`, only those after the section's
// first "</medit>" line, which ends its own block's tag part.
QList<QByteArrayView> BlockTags(QByteArrayView section, bool afterTagPart = false)
{
    constexpr QByteArrayView kTag("<block name=\"");
    constexpr QByteArrayView kType("\" type=\"");
    constexpr QByteArrayView kTagPartEnd("</medit>");
    QList<QByteArrayView> tags;
    bool counting = !afterTagPart;
    for (qsizetype from = 0; from < section.size();) {
        qsizetype end = section.indexOf('\n', from);
        end = end < 0 ? section.size() : end + 1;
        QByteArrayView line = section.sliced(from, end - from);
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        while (line.startsWith(' ') || line.startsWith('\t'))
            line = line.sliced(1);
        if (counting && line.size() >= kTag.size() && line.first(kTag.size()).compare(kTag, Qt::CaseInsensitive) == 0
            && line.indexOf(kType) > 0) {
            const qsizetype close = line.indexOf("/>");
            tags.append(close < 0 ? line : line.first(close + 2));
        }
        if (!counting && line.compare(kTagPartEnd, Qt::CaseInsensitive) == 0)
            counting = true;
        from = end;
    }
    return tags;
}

// Whether a section holds another block than its own: a tag after its own
// block's tag part that is no section's own tag. A damaged opening line or
// gap joins the block after it to the section, its tag and all; a tag
// copied from elsewhere repeats one that stands in its own section, and one
// copied into the tag part is the block's own, damaged.
template <typename OwnTag>
bool HoldsAnotherBlock(QByteArrayView section, const OwnTag &ownTag)
{
    const QList<QByteArrayView> tags = BlockTags(section, true);
    return std::any_of(tags.cbegin(), tags.cend(), [&ownTag](QByteArrayView tag) { return !ownTag(tag); });
}

} // namespace

QList<JumpArithmetic::Leap> LeapsOfSavedSections(const Rm4Layout::Layout &layout,
                                                 const QList<SavedSection> &sections)
{
    QList<JumpArithmetic::Leap> leaps;
    // Read only where a block written anew changes length.
    QSet<QByteArrayView> ownTags;
    const auto ownTag = [&](QByteArrayView tag) {
        if (ownTags.isEmpty()) {
            for (const SavedSection &section : sections) {
                const QList<QByteArrayView> tags = BlockTags(section.piece);
                if (!tags.isEmpty())
                    ownTags.insert(tags.first());
            }
        }
        return ownTags.contains(tag);
    };
    for (qsizetype k = 0; k + 1 < sections.size(); ++k) {
        const qsizetype from = sections.at(k).beginning;
        const qsizetype to = sections.at(k + 1).beginning;
        if (from < 0 || to < 0 || layout.beginnings.at(to).endMarker)
            continue;
        // Measured in the file as first read, as the spans are.
        const qint64 bytes = qint64(sections.at(k).savedBytes) + kSectionGap
                             - (layout.beginnings.at(to).offset - layout.beginnings.at(from).offset);
        if (bytes == 0 || (sections.at(k).writtenAnew && HoldsAnotherBlock(sections.at(k).piece, ownTag)))
            continue;
        leaps.append({from, to, bytes});
    }
    return leaps;
}
