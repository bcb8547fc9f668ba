/*
 * Gathers what a save will change, block by block, and turns it into the message shown for an
 * opened file. Rm4LoadRecord calls Add clause by clause in list order and sets the whole-file
 * counts and cut flags directly. Text then reads all of it and changes nothing, one sentence or
 * block to a line.
 */
#include "rm4/file/Rm4LoadNotes.h"

namespace {

QString Named(const Rm4LoadNotes::Block &block)
{
    if (block.id == 0)
        return QStringLiteral("The header");
    // The name goes in last, so a "%1" inside it stays as it is.
    return QStringLiteral("ID%1 \u201c%2\u201d").arg(block.id).arg(block.name);
}

QString Sections(qsizetype count)
{
    return count == 1 ? QStringLiteral("The section") : QStringLiteral("The %1 sections").arg(count);
}

} // namespace

// Leaves told alone: the caller fills it, and with it the clauses of blocks that are only counted
// here.
void Rm4LoadNotes::Add(int id, const QString &name, const QString &change, bool counted)
{
    // Only the last entry is compared, so a block's clauses must come in one run; returning to an
    // earlier block would list or count it twice.
    if (!blocks.isEmpty() && blocks.last().id == id) {
        if (!blocks.last().changes.contains(change))
            blocks.last().changes << change;
    } else if (blocks.size() < kNamedBlocks || !counted) {
        // An uncounted block gets an entry even when the list is full, so blocks may grow past
        // kNamedBlocks.
        blocks.append({id, name, {change}});
    } else if (id != mLastId) {
        // With IDs 1 to 8 noted twice each, 1 to 6 are named, and 7 and 8 raise moreBlocks once
        // each, to 2.
        ++moreBlocks;
    }
    mLastId = id;
}

// Even with nothing noted the first sentence comes back, so IsEmpty() has to be asked beforehand.
QString Rm4LoadNotes::Text() const
{
    QStringList text{layoutOnly ? QStringLiteral("This file is written otherwise than the editor writes it. Saving "
                                                 "it writes the program as the editor writes it:")
                                : QStringLiteral("This file is damaged. Saving it writes the program as it was read:")};
    for (const Block &block : blocks)
        text << Named(block) + QStringLiteral(": ") + block.changes.join(QStringLiteral("; ")) + u'.';
    if (moreBlocks > 0) {
        text << (moreBlocks == 1 ? QStringLiteral("One block more is written otherwise.")
                                 : QStringLiteral("%1 blocks more are written otherwise.").arg(moreBlocks));
    }
    if (JumpsRewritten() > 0) {
        text << (JumpsRewritten() == 1
                     ? QStringLiteral("One jump address is written anew, still leading to the block it named.")
                     : QStringLiteral("%1 jump addresses are written anew, each still leading to the block it named.")
                           .arg(JumpsRewritten()));
    }
    if (leftAfterEnd > 0)
        text << Sections(leftAfterEnd) + QStringLiteral(" after the end marker ")
                    + (leftAfterEnd == 1 ? QStringLiteral("is left out.") : QStringLiteral("are left out."));
    if (keptAfterEnd > 0)
        text << Sections(keptAfterEnd) + QStringLiteral(" after the end marker, which a jump leads to, ")
                    + (keptAfterEnd == 1 ? QStringLiteral("is kept") : QStringLiteral("are kept"))
                    + QStringLiteral(" and the end marker is written after ")
                    + (keptAfterEnd == 1 ? QStringLiteral("it.") : QStringLiteral("them."));
    if (cut) {
        // The most specific cut is told first, and just one of the four.
        if (endMarkerCut) {
            text << QStringLiteral("The file is cut off inside its end marker, which is written whole.");
        } else if (openingCut) {
            text << QStringLiteral("The file is cut off inside the opening line of a block after %1, the last block "
                                   "read whole: that line is left out, and the end marker is added at the end.")
                        .arg(lastWhole.id > 0 ? Named(lastWhole) : QStringLiteral("the header"));
        } else if (endsInside.id >= 0) {
            // The test above lets ID 0 through, since a cut may fall inside the header; -1 means
            // no block.
            QString ending = QStringLiteral("The file is cut off inside %1").arg(Named(endsInside));
            ending += lastWhole.id > 0 ? QStringLiteral("; the last block read whole is %1.").arg(Named(lastWhole))
                                       : QStringLiteral("; no block before it was read whole.");
            text << ending + QStringLiteral(" The end marker is added at the end.");
        } else {
            text << QStringLiteral("The file is cut off after %1, the last block read whole, and the end marker "
                                   "is added at the end.")
                        .arg(lastWhole.id > 0 ? Named(lastWhole) : QStringLiteral("the header"));
        }
    }
    return text.join(u'\n');
}
