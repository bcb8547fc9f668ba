#include "rm4/editor/BlockReadBack.h"

#include "common/ShiftJis.h"
#include "rm4/file/Rm4Document.h"
#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4Marks.h"
#include "rm4/file/WithCrLf.h"
#include "rm4/model/MEditClass.h"

#include <array>
#include <optional>

namespace {

constexpr std::array kTexts{BlockText::Name, BlockText::File, BlockText::Comment};

template <typename Block>
auto &TextOf(Block &block, BlockText text)
{
    switch (text) {
    case BlockText::Name: return block.mNameUTF;
    case BlockText::File: return block.mExecFile;
    case BlockText::Comment: break;
    }
    return block.mComment;
}

// A text as the file holds it: a character written as the robot's table
// holds it reads back as the table's own, and a line end as CR LF.
QByteArray InFile(const QString &text)
{
    return ToSJIS(WithCrLf(text));
}

struct Reading
{
    int type = 0;
    bool returns = false;
    bool waits = false;
    qsizetype jumps = 0;
    // Read and Write: the address, on the file name's line.
    QString address;
    std::array<QByteArray, kTexts.size()> texts;

    bool SameBlock(const Reading &other) const
    {
        return type == other.type && returns == other.returns && waits == other.waits && jumps == other.jumps
               && address == other.address;
    }
};

// The block as the file would give it back, or nothing when its section
// would not come back as one block.
std::optional<Reading> ReadBack(const MEditClass &block)
{
    // A program of a header and this block alone, laid out as a save lays
    // out every section: its text, then two empty lines.
    QByteArray file = Rm4Grammar::EmptyProgram();
    file += ToSJIS(WithCrLf(block.MakeBlockData()));
    file += Rm4Grammar::Gap;
    Rm4Document opened;
    opened.Load(file);
    if (opened.mBlock.size() != 2)
        return std::nullopt;
    const MEditClass &read = *opened.mBlock.at(1);
    Reading reading{read.mType, read.mReturn, read.mWait, read.mJump.size(), read.mCalcVar[2], {}};
    for (std::size_t i = 0; i < kTexts.size(); ++i)
        reading.texts[i] = InFile(TextOf(read, kTexts[i]));
    return reading;
}

// A Read or Write file name ending in `adr=` makes the element's first
// `adr="` the name's own: a reader that takes the address from there (the
// robot may) would read the name's end as the block's address.
bool NameTakesAddress(const MEditClass &block, BlockText text)
{
    return text == BlockText::File && (block.mType == kBlockRead || block.mType == kBlockWrite)
           && block.mExecFile.endsWith(
               Rm4Grammar::Latin1(Rm4Marks::AttributeMarkOf(Rm4Marks::NextAddress).chopped(Rm4Marks::Quote.size())),
               Qt::CaseInsensitive);
}

bool ReadsBack(const MEditClass &block, BlockText text)
{
    if (NameTakesAddress(block, text))
        return false;
    // Without its flags, the block writes no Return and no busy wait of its
    // own: one read back comes from a text, whichever way the boxes stand.
    MEditClass typed = block;
    typed.mReturn = false;
    typed.mWait = false;
    MEditClass bare = typed;
    TextOf(bare, text).clear();
    const std::optional<Reading> withText = ReadBack(typed);
    const std::optional<Reading> without = ReadBack(bare);
    if (!withText || !without || !withText->SameBlock(*without))
        return false;
    for (std::size_t i = 0; i < kTexts.size(); ++i) {
        const QByteArray expected = kTexts[i] == text ? InFile(TextOf(block, text)) : without->texts[i];
        if (withText->texts[i] != expected)
            return false;
    }
    return true;
}

} // namespace

std::optional<BlockText> TextNotReadBack(const MEditClass &block, const QList<TypedText> &typed)
{
    MEditClass written = block;
    for (const TypedText &text : typed)
        TextOf(written, text.mKind) = text.mText;
    for (const TypedText &text : typed) {
        if (!ReadsBack(written, text.mKind))
            return text.mKind;
    }
    return std::nullopt;
}

QString TextReadBackRefusal(BlockText text)
{
    const QString what = text == BlockText::Name   ? QStringLiteral("block name")
                         : text == BlockText::File ? QStringLiteral("file name")
                                                   : QStringLiteral("comment");
    return QStringLiteral("This %1 cannot be written to the robot's file: it would not read back as typed.").arg(what);
}
