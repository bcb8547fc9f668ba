#include "rm4/editor/BlockReadBack.h"

#include "common/ShiftJis.h"
#include "rm4/editor/Rm4Document.h"
#include "rm4/editor/Rm4Sections.h"
#include "rm4/model/MEditClass.h"

#include <optional>

namespace {

struct Reading
{
    int type = 0;
    bool returns = false;
    bool waits = false;
    qsizetype jumps = 0;
    QString comment;

    bool SameBlock(const Reading &other) const
    {
        return type == other.type && returns == other.returns && waits == other.waits && jumps == other.jumps;
    }
};

// The block as the file would give it back, or nothing when its section
// would not come back as one block.
std::optional<Reading> ReadBack(const MEditClass &block)
{
    // A program of a header and this block alone, laid out as a save lays
    // out every section: its text, then two empty lines.
    QByteArray file = "<medit>\r\n\t<format data=\"1\"/>\r\n</medit>\r\n\r\n\r\n";
    file += ToSJIS(Rm4Sections::WithCrLf(block.MakeBlockData()));
    file += "\r\n\r\n";
    Rm4Document opened;
    opened.Load(file);
    if (opened.mBlock.size() != 2)
        return std::nullopt;
    const MEditClass &read = *opened.mBlock.at(1);
    return Reading{read.mType, read.mReturn, read.mWait, read.mJump.size(), read.mComment};
}

} // namespace

bool CommentReadsBack(const MEditClass &block)
{
    MEditClass bare = block;
    bare.mComment.clear();
    const std::optional<Reading> typed = ReadBack(block);
    const std::optional<Reading> without = ReadBack(bare);
    // Compared as the file's bytes: a character written as the robot's
    // table holds it reads back as the table's own.
    return typed && without && typed->SameBlock(*without)
           && ToSJIS(typed->comment) == ToSJIS(Rm4Sections::WithCrLf(block.mComment));
}

QString CommentRefusal()
{
    return QStringLiteral("This comment cannot be written to the robot's file: it would not read back as typed.");
}
