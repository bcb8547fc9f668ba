#include "rm4/file/Rm4ProgramReader.h"

#include "rm4/file/Rm4CutOpening.h"
#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4JumpAddressMend.h"
#include "rm4/model/BlockTextReading.h"
#include "rm4/model/JumpAddress.h"
#include "rm4/model/MEditClass.h"

#include <QHash>

// Each block's jumps mapped to the sections they name, and a damaged
// address read where one byte put back, taken out or changed makes it lead.

void Rm4ProgramReader::MapJumpsToSections(const QList<qint64> &offsets, QList<BlockReadNotes> *notes)
{
    // A jump names the place standing at its address in the editor's
    // text, as the reading placed them, and no block where none stands
    // there: never a section beside it. Where the reading counts a section
    // no bytes of that text (a tag line a card left in a gap), the place
    // after it stands at the same address, and it is the one the editor
    // wrote there.
    QHash<qint64, int> sectionAt;
    sectionAt.reserve(offsets.size());
    for (int k = 0; k < offsets.size(); ++k)
        sectionAt.insert(offsets.at(k), k);
    for (int k = 1; k < mBlock.size(); ++k) {
        MEditClass &block = *mBlock.at(k);
        block.mJumpID.clear();
        block.mJumpID.reserve(block.mJump.size());
        for (const qint32 address : std::as_const(block.mJump))
            block.mJumpID.append(sectionAt.value(JumpAddress::Position(address), -1));
        if (notes && k < notes->size())
            MendDamagedJumps(k, sectionAt, (*notes)[k]);
    }
}

void Rm4ProgramReader::MendDamagedJumps(int k, const QHash<qint64, int> &sectionAt, BlockReadNotes &notes)
{
    MEditClass &block = *mBlock.at(k);
    for (BlockReadNotes::DamagedJump &jump : notes.damagedJumps) {
        if (jump.index >= block.mJumpID.size())
            continue;
        const int landed = block.mJumpID.at(jump.index);
        if (landed > 0 && landed != k)
            continue;
        // The one block the readings of one damaged byte lead to, the
        // jump's own only where none leads elsewhere. A block kept as read
        // keeps the byte lost or put in, which moved every block after it by
        // a byte; one written anew does not.
        const qsizetype moved = Rm4JumpAddressMend::kWrittenSize - jump.text.trimmed().size();
        int found = -1;
        qint64 foundAt = -1, ownAt = -1;
        bool one = true;
        for (const qint64 address : Rm4JumpAddressMend::OneByteReadings(jump.text)) {
            const int at = sectionAt.value(address, -1);
            const int movedBy = sectionAt.value(address - moved, -1);
            if (at == k)
                ownAt = address;
            const int section = (at > 0 && at != k) ? at : movedBy > k ? movedBy : -1;
            if (section < 0)
                continue;
            one = one && (found < 0 || found == section);
            found = section;
            foundAt = address;
        }
        // A block may lead to itself (a loop that waits): its own start,
        // where no reading leads anywhere else, even where the address as
        // it stands names it: a loop's address that lost one of its zeros
        // does.
        if (found < 0 && ownAt >= 0) {
            found = k;
            foundAt = ownAt;
        }
        if (found > 0 && one) {
            block.mJumpID[jump.index] = found;
            if (!IsWholeNumber(jump.text, true))
                jump.readAs = foundAt;
        }
        else if (landed == k)
            block.mJumpID[jump.index] = -1;
        else
            continue;
        if (!notes.unreadableJumps.contains(jump.index))
            notes.unreadableJumps.append(jump.index);
    }
}

bool Rm4ProgramReader::LeadNowhereToABlockCutAtItsStart(const QByteArray &file, const Rm4Grammar::Program &program)
{
    if (!program.endMarkerCut || program.endMarker <= 0)
        return false;
    QByteArrayView tail = QByteArrayView(file).sliced(program.places.at(program.endMarker).at);
    while (!tail.isEmpty() && Rm4Grammar::IsLineEnd(tail.back()))
        tail.chop(1);
    if (!Rm4CutOpening::BeginsAnOpeningAsWell(tail))
        return false;
    bool named = false;
    for (qsizetype k = 1; k < mBlock.size(); ++k) {
        for (qint32 &section : mBlock.at(k)->mJumpID) {
            if (section == program.endMarker) {
                section = -1;
                named = true;
            }
        }
    }
    return named;
}
