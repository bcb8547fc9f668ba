#pragma once

#include <QtGlobal>

#include <limits>

// A jump's address is a field of the file: "0x" and eight hexadecimal
// digits, which the block model holds as the qint32 it reads them as. A
// position in the file is a qsizetype. These are the only crossings between
// the two, so that no position is ever cut to fit.
namespace JumpAddress {

// The address a jump to `position` writes. A position the field cannot
// name (none is, in a file within the size a program may have) names no
// block: address 0, the start of the file, as a jump to no block does.
constexpr qint32 Naming(qsizetype position)
{
    return position >= 0 && position <= std::numeric_limits<qint32>::max() ? qint32(position) : 0;
}

// The position an address names, as read: a negative one names no place.
constexpr qsizetype Position(qint32 address)
{
    return qsizetype(address);
}

} // namespace JumpAddress
