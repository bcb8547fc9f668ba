#pragma once

#include <QList>
#include <QString>

#include <optional>

class MEditClass;

// The texts a user types into a block.
enum class BlockText {
    Name,    // every type
    File,    // Call, Play, Read and Write
    Comment, // REM
};

// A text as the user typed it, for the block's text of that kind.
struct TypedText
{
    BlockText mKind;
    QString mText;
};

// The first typed text that would not survive a save once written into the
// block together with the others; nothing when every one does. A text
// survives when the block's section, written as a save writes it and read
// as opening the file reads it, gives the same text (in the file's bytes,
// line ends aside: the file holds CR LF) and reads as the block does with
// that text empty: the same type, jumps, address and other texts, and no
// Return or busy wait the block does not write itself. A comment holding an
// empty line and then a section's opening line would start a block of its own; a
// comment or file name holding "<return/>" would make the block return; a
// Read or Write file name ending in "adr=" would make the element's first
// "adr=" the name's own, and a reader that takes the address from there
// (the robot may) would take the name's end for it.
std::optional<BlockText> TextNotReadBack(const MEditClass &block, const QList<TypedText> &typed);

// The message that refuses such a text, naming it.
QString TextReadBackRefusal(BlockText text);
