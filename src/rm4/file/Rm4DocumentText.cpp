#include "rm4/file/Rm4DocumentText.h"

#include "common/ShiftJis.h"
#include "rm4/file/JumpDigits.h"
#include "rm4/file/WithCrLf.h"
#include "rm4/model/MEditClass.h"

#include <utility>

namespace Rm4DocumentText {

// Takes the text as the document holds it: the block's regenerated text, its
// Shift-JIS form (the bytes read when the two agree, so nothing is encoded
// twice) and where its jump addresses stand. When the bytes give the text
// back, as they nearly always do, only the bytes are kept: a large program
// would otherwise be held twice over. A section kept as read keeps its text,
// from which it is written again.
void TakeText(MEditClass &block, QString text, QByteArray readBytes)
{
    block.mBlockUTF.clear();
    block.mBlockUTFx.clear();
    block.mBlockSJIS.clear();
    const bool read = !readBytes.isNull();
    block.mBlockSJISx = read ? std::move(readBytes) : ToSJIS(text);
    block.mBlockSJIS = block.mBlockSJISx;
    block.mJumpDigitsFromEnd = JumpDigits::FindFromEnd(text, block.mJump);
    block.mBlockTextLength = text.size();
    if (!block.IsKeptAsRead() && (read || FromSJIS(block.mBlockSJISx) == text))
        return;
    if (text.capacity() > text.size())
        text.squeeze();
    block.mBlockUTFx = std::move(text);
    block.mBlockUTF = block.mBlockUTFx;
}

void Regenerate(MEditClass &block)
{
    TakeText(block, WithCrLf(block.MakeBlockData()));
}

} // namespace Rm4DocumentText
