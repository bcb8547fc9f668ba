#pragma once

#include <QList>

#include <memory>

class MEditClass;

// Gives the blocks, in block order, the IDs 1 to n. Every explicit jump
// follows its target to the target's new ID (a jump to an ID no block
// carried keeps it). A block that continued with the block numbered after
// it, when that block no longer follows it, gets an explicit jump to it, so
// every block keeps its successor. Texts are left to the caller to
// regenerate.
void RenumberBlocks(const QList<std::shared_ptr<MEditClass>> &blocks);
