#pragma once

#include "common/GlobalState.h"
#include "rm4/file/Rm4Document.h"

// Copy and paste of one block between RM4 programs, or within one. A pasted
// block keeps a jump's target only where that very block is part of the
// program it is pasted into; every other jump leads where a new block's
// Next does, so a paste never leaves a jump on an address of another file.
namespace BlockPaste {

// The block as the clipboard keeps it: a duplicate, with the block each of
// its jumps leads to in the document.
CopiedBlock Copy(const Rm4Document &doc, const MEditClass &block);

// Adds a duplicate of the copied block with a new ID, placed as a new block
// is and linked to no other, and lays the program out.
Rm4Document::Block Paste(Rm4Document &doc, const CopiedBlock &copied);

} // namespace BlockPaste
