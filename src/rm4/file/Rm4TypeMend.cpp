#include "rm4/file/Rm4TypeMend.h"

#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4GrammarMatch.h"
#include "rm4/file/Rm4Marks.h"
#include "rm4/file/WithCrLf.h"
#include "rm4/model/MEditClass.h"

#include <algorithm>

namespace Rm4TypeMend {

std::optional<QByteArray> SectionWithItsType(QByteArrayView section)
{
    const qsizetype mark = Rm4Grammar::IndexOfBytes(section, Rm4Marks::Type);
    if (mark < 0)
        return std::nullopt;
    const qsizetype from = mark + Rm4Marks::Type.size();
    const qsizetype close = section.indexOf('"', from);
    if (close < 0)
        return std::nullopt;
    // A type is one digit or two: one lost, changed or put in leaves at
    // most three bytes, and a value that still reads as a number is the
    // type the file names.
    const QByteArrayView value = section.sliced(from, close - from);
    const bool number = !value.isEmpty() && std::all_of(value.begin(), value.end(), Rm4Grammar::IsDigit);
    const bool lineEnd = std::any_of(value.begin(), value.end(), Rm4Grammar::IsLineEnd);
    if (number || lineEnd || value.size() > 3)
        return std::nullopt;
    std::optional<QByteArray> found;
    for (int type = kBlockPose; type <= kBlockWait; ++type) {
        QByteArray candidate = section.first(from).toByteArray();
        candidate += QByteArray::number(type);
        candidate += section.sliced(close);
        // Read as that type, the block's writer writes its lines as they
        // stand.
        const MEditClass block(candidate, 1, candidate, 0);
        if (block.mType != type || block.IsKeptAsRead() || WithCrLf(block.mBlockUTFx) != block.mBlockUTF)
            continue;
        if (found)
            return std::nullopt;
        found = std::move(candidate);
    }
    return found;
}

} // namespace Rm4TypeMend
