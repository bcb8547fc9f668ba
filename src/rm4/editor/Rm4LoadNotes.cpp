/*
 * Gathers what loading a damaged file changed, block by block, and turns it into the message shown
 * for it. Add fills a list of named blocks up to a limit and only counts the blocks past it; Text
 * then writes the list, that count, the sections left out after the end marker and where the file
 * was cut off.
 */
#include "rm4/editor/Rm4LoadNotes.h"

namespace {

QString Named(const Rm4LoadNotes::Block &block)
{
    if (block.id == 0)
        return QStringLiteral("The header");
    // The name goes in last, so a "%1" inside it is not taken for a placeholder.
    return QStringLiteral("ID%1 \u201c%2\u201d").arg(block.id).arg(block.name);
}

} // namespace

// True in just the cases where Add would list a change under this id instead of counting it.
bool Rm4LoadNotes::Names(int id) const
{
    return blocks.size() < kNamedBlocks || (!blocks.isEmpty() && blocks.last().id == id);
}

void Rm4LoadNotes::Add(int id, const QString &name, const QString &change)
{
    // Only the last entry is compared, so a block's changes must come one after another; an id
    // returned to later gets a second entry or is counted.
    if (!blocks.isEmpty() && blocks.last().id == id) {
        if (!blocks.last().changes.contains(change))
            blocks.last().changes << change;
    } else if (blocks.size() < kNamedBlocks) {
        blocks.append({id, name, {change}});
    } else if (id != mLastId) {
        // With the list full, changes for new ids 7, 7, 8 add two, not three.
        ++moreBlocks;
    }
    mLastId = id;
}

QString Rm4LoadNotes::Text() const
{
    QStringList text{QStringLiteral("This file is damaged. Saving it writes the program as it was read:")};
    for (const Block &block : blocks)
        text << Named(block) + QStringLiteral(": ") + block.changes.join(QStringLiteral("; ")) + u'.';
    if (moreBlocks > 0) {
        text << (moreBlocks == 1 ? QStringLiteral("One block more is written otherwise.")
                                 : QStringLiteral("%1 blocks more are written otherwise.").arg(moreBlocks));
    }
    if (leftAfterEnd > 0) {
        text << (leftAfterEnd == 1 ? QStringLiteral("The section after the end marker is left out.")
                                   : QStringLiteral("The %1 sections after the end marker are left out.").arg(leftAfterEnd));
    }
    if (cut) {
        QString ending;
        // Id 0 is the header, so a negative id stands for a cut inside no block.
        if (endsInside.id >= 0) {
            ending = QStringLiteral("The file is cut off inside %1").arg(Named(endsInside));
            ending += lastWhole.id > 0 ? QStringLiteral("; the last block read whole is %1.").arg(Named(lastWhole))
                                       : QStringLiteral("; no block before it was read whole.");
            ending += QStringLiteral(" What %1 lacks%2 is saved as 0,")
                          .arg(QStringLiteral("ID%1").arg(endsInside.id),
                               lacks.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(lacks));
        } else {
            ending = QStringLiteral("The file is cut off after %1, the last block read whole,")
                         .arg(lastWhole.id > 0 ? Named(lastWhole) : QStringLiteral("the header"));
        }
        // Both endings above stop at a comma, which this clause continues.
        text << ending + QStringLiteral(" and the end marker is added at the end.");
    }
    return text.join(u'\n');
}
