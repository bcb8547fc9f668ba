// Lines of a block whose mark or close is one byte off, written anew.

#include "rm4/file/Rm4LineMends.h"

#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4GrammarLines.h"
#include "rm4/file/Rm4JumpAddressMend.h"
#include "rm4/file/Rm4MarkEdits.h"
#include "rm4/file/Rm4Marks.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace Rm4LineMends {

namespace {

using Rm4Grammar::AsciiLower;
using Rm4Grammar::IsHexDigit;
using Rm4Grammar::SameIgnoringCase;
using Rm4MarkEdits::OneEditAway;

// The marks a line of a block begins with. Some stand one byte apart
// ("<mem_r" and "<mem_w", "<const" and "<vconst"), and some begin others (a
// memory write begins a POSE's image): a line that begins with one of them
// whole is no other's, damaged.
constexpr QByteArrayView kLineMarks[] = {
    Rm4Marks::Opening,    Rm4Marks::Closing,     Rm4Marks::BlockName,  Rm4Marks::JumpAddress, Rm4Marks::Return,
    Rm4Marks::WaitTime,   Rm4Marks::WaitLine,    Rm4Marks::CommentData, Rm4Marks::PoseImage,  Rm4Marks::PoseSpeed,
    Rm4Marks::MemoryWriteEnd, Rm4Marks::ServoEnable, Rm4Marks::Call,   Rm4Marks::Play,        Rm4Marks::FileRead,
    Rm4Marks::FileWrite,  Rm4Marks::Varcalc,     Rm4Marks::VarcalcEnd, Rm4Marks::Vconst,      Rm4Marks::Vaddress,
    Rm4Marks::Flagconst,  Rm4Marks::Calc,        Rm4Marks::CalcEnd,    Rm4Marks::MemoryRead,  Rm4Marks::MemoryWrite,
    Rm4Marks::Constant};

bool BeginsWithAnotherMark(QByteArrayView body, QByteArrayView mark)
{
    return std::any_of(std::begin(kLineMarks), std::end(kLineMarks), [&](QByteArrayView other) {
        return !mark.startsWith(other) && body.size() >= other.size()
               && SameIgnoringCase(body.first(other.size()), other);
    });
}

// Whether the line may begin with the mark, whole or one byte off: one of
// the mark's first two letters then stands among the line's first three
// bytes. Nearly every line of a program is told so at once to be none.
inline bool MayBeginWith(QByteArrayView body, QByteArrayView mark)
{
    const qsizetype head = std::min<qsizetype>(body.size(), 3);
    for (qsizetype i = 0; i < head; ++i) {
        if (AsciiLower(body[i]) == mark[1] || AsciiLower(body[i]) == mark[2])
            return true;
    }
    return false;
}

// The marks of the lines that hold values and end with the value's close.
constexpr QByteArrayView kValueLineMarks[] = {
    Rm4Marks::JumpAddress, Rm4Marks::WaitTime, Rm4Marks::WaitLine,  Rm4Marks::ServoEnable, Rm4Marks::Call,
    Rm4Marks::Play,        Rm4Marks::FileRead, Rm4Marks::FileWrite, Rm4Marks::Vconst,      Rm4Marks::Vaddress,
    Rm4Marks::Flagconst,   Rm4Marks::MemoryRead, Rm4Marks::MemoryWrite, Rm4Marks::Constant, Rm4Marks::Format};

// Whether the line begins with the mark of another line of one value, one
// byte off: a mark near two marks is left as it stands, unless the lines
// around it chose it over `toldApart`.
bool NearAnotherMark(QByteArrayView body, QByteArrayView mark, QByteArrayView toldApart)
{
    return std::any_of(std::begin(kValueLineMarks), std::end(kValueLineMarks), [&](QByteArrayView other) {
        if (mark.startsWith(other) || other.startsWith(mark) || other == toldApart)
            return false;
        for (const qsizetype size : {other.size() - 1, other.size(), other.size() + 1}) {
            if (size <= body.size() && OneEditAway(body.first(size), other, 0))
                return true;
        }
        return false;
    });
}

// A line of one value between a mark and a close, after an optional TAB,
// where the mark or the close is one byte off, or each is (where
// `bothMayBeOff`), and `isValue` takes what they frame. Of the readings, the
// first whose value is `fullSize` bytes long, else the first; with
// `fullSize` -1, the one with the longest value: a value that may begin or
// end with any byte (a file's name) keeps every byte, as a comment's text
// does.
std::optional<QByteArray> RepairedValueLine(QByteArrayView line, QByteArrayView mark, QByteArrayView close,
                                            qsizetype shortestValue, qsizetype longestValue,
                                            bool (*isValue)(QByteArrayView), qsizetype fullSize,
                                            QByteArrayView toldApart = {}, bool bothMayBeOff = true)
{
    // Most lines are told apart by their length alone.
    const qsizetype shortest = (mark.size() - 1) + shortestValue + (close.size() - 1),
                    longest = 1 + (mark.size() + 1) + longestValue + (close.size() + 1);
    if (line.size() < shortest || line.size() > longest)
        return std::nullopt;
    const qsizetype tab = line.startsWith('\t') ? 1 : 0;
    const QByteArrayView body = line.sliced(tab);
    if (!MayBeginWith(body, mark))
        return std::nullopt;
    // One of the mark and the close stands whole and the other is one byte
    // off; or each is, where the line reads so one way alone.
    const bool markWhole = body.size() >= mark.size() && SameIgnoringCase(body.first(mark.size()), mark);
    const bool closeWhole = body.endsWith(close);
    if (markWhole && closeWhole)
        return std::nullopt;
    const bool bothOff = !markWhole && !closeWhole;
    if (bothOff && !bothMayBeOff)
        return std::nullopt;
    const qsizetype markSizes[] = {mark.size(), mark.size() - 1, mark.size() + 1};
    const qsizetype closeSizes[] = {close.size(), close.size() - 1, close.size() + 1};
    // Nearly every line of a file holds neither: told apart before any
    // other mark is weighed.
    const auto nearly = [&](const qsizetype (&sizes)[3], bool atEnd, QByteArrayView text) {
        return std::any_of(std::begin(sizes), std::end(sizes), [&](qsizetype size) {
            if (size > body.size())
                return false;
            return OneEditAway(atEnd ? body.last(size) : body.first(size), text, atEnd ? -1 : +1).has_value();
        });
    };
    if (bothOff && !(nearly(closeSizes, true, close) && nearly(markSizes, false, mark)))
        return std::nullopt;
    // A line that begins with another mark whole is that mark's line.
    if (BeginsWithAnotherMark(body, mark))
        return std::nullopt;
    std::optional<QByteArray> first;
    int readings = 0;
    for (qsizetype k = 0; k < (bothOff ? 9 : 3); ++k) {
        const qsizetype markSize = markWhole ? mark.size() : markSizes[bothOff ? k / 3 : k];
        const qsizetype closeSize = closeWhole ? close.size() : closeSizes[bothOff ? k % 3 : k];
        if (markSize + closeSize + shortestValue > body.size())
            continue;
        const QByteArrayView markText = body.first(markSize), closeText = body.last(closeSize);
        const QByteArrayView value = body.sliced(markSize, body.size() - markSize - closeSize);
        if (value.size() < shortestValue || value.size() > longestValue
            || (!markWhole && !OneEditAway(markText, mark, +1))
            || (!closeWhole && !OneEditAway(closeText, close, -1)) || !isValue(value))
            continue;
        // Lines of one value closed alike tell each other apart by their
        // marks alone.
        if (!markWhole && close == Rm4Marks::ValueClose && NearAnotherMark(body, mark, toldApart))
            continue;
        QByteArray repaired = line.first(tab).toByteArray();
        repaired += mark;
        repaired += value;
        repaired += close;
        ++readings;
        if (value.size() == fullSize && !bothOff)
            return repaired;
        if (!first || (fullSize < 0 && repaired.size() > first->size()))
            first = std::move(repaired);
    }
    return bothOff && readings != 1 ? std::nullopt : first;
}

bool IsHexValue(QByteArrayView text)
{
    return text.size() >= 3 && text[0] == '0' && AsciiLower(text[1]) == 'x'
           && std::all_of(text.begin() + 2, text.end(), IsHexDigit);
}

// A name holds no quote; and it begins and ends with no "<", which begins
// an element: one beside the mark or the close stands in place of a quote.
bool IsDecimal(QByteArrayView text)
{
    const QByteArrayView digits = text.startsWith('-') ? text.sliced(1) : text;
    return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), Rm4Grammar::IsDigit);
}

bool IsFileName(QByteArrayView text)
{
    return !text.contains('"') && !text.contains('\r') && !text.contains('\n') && !text.startsWith('<')
           && !text.endsWith('<');
}

bool IsSize(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), Rm4Grammar::IsDigit);
}

// A line of a mark and a close whole, framing a value.
struct FramedValue
{
    QByteArrayView tab, mark, value, close;
};

// The line's mark and close, where both stand whole.
std::optional<FramedValue> FramedWhole(QByteArrayView line, QByteArrayView mark, QByteArrayView close)
{
    const QByteArrayView tab = line.first(line.startsWith('\t') ? 1 : 0);
    const QByteArrayView body = line.sliced(tab.size());
    if (body.size() < mark.size() + close.size() || !SameIgnoringCase(body.first(mark.size()), mark)
        || !body.endsWith(close))
        return std::nullopt;
    return FramedValue{tab, mark, body.sliced(mark.size(), body.size() - mark.size() - close.size()), close};
}

// The line with `middleMark` in place of the bytes of its value before
// `from`, where they are that mark one byte off (of one of `sizes`) and
// `isBefore` takes what stands before them.
std::optional<QByteArray> WithMiddleMark(const FramedValue &line, QByteArrayView middleMark, qsizetype from,
                                         const qsizetype (&sizes)[3], bool (*isBefore)(QByteArrayView), int valueSide)
{
    for (const qsizetype size : sizes) {
        if (size > from || !OneEditAway(line.value.sliced(from - size, size), middleMark, valueSide)
            || !isBefore(line.value.first(from - size)))
            continue;
        QByteArray repaired = line.tab.toByteArray();
        repaired += line.mark;
        repaired += line.value.first(from - size);
        repaired += middleMark;
        repaired += line.value.sliced(from);
        repaired += line.close;
        return repaired;
    }
    return std::nullopt;
}

// A line whose mark and close stand whole, framing a value, then the mark
// of the address the line ends with, one byte off: ` adr="` damaged in the
// middle of the line. `isBefore` takes what stands before that mark; a
// file's name, which may end with any byte, keeps every byte it may hold.
std::optional<QByteArray> RepairedAddressMark(QByteArrayView line, QByteArrayView mark, QByteArrayView close,
                                              bool (*isBefore)(QByteArrayView), int valueSide, bool longestBefore)
{
    constexpr QByteArrayView kAddressMark = Rm4Marks::NextAddress;
    const std::optional<FramedValue> framed = FramedWhole(line, mark, close);
    if (!framed || framed->value.contains(kAddressMark))
        return std::nullopt;
    const QByteArrayView value = framed->value;
    // The address: "0x" and its digits, at the end.
    qsizetype address = value.size();
    while (address > 0 && IsHexDigit(value[address - 1]))
        --address;
    if (address == value.size() || address < 2 || AsciiLower(value[address - 1]) != 'x' || value[address - 2] != '0')
        return std::nullopt;
    address -= 2;
    const qsizetype sizes[] = {longestBefore ? kAddressMark.size() - 1 : kAddressMark.size(),
                               longestBefore ? kAddressMark.size() : kAddressMark.size() - 1, kAddressMark.size() + 1};
    return WithMiddleMark(*framed, kAddressMark, address, sizes, isBefore, valueSide);
}

// A line that is one mark alone, one byte off.
std::optional<QByteArray> RepairedMarkLine(QByteArrayView line, QByteArrayView mark)
{
    if (line.size() < mark.size() - 1 || line.size() > mark.size() + 1 || !MayBeginWith(line, mark)
        || !OneEditAway(line, mark, 0) || BeginsWithAnotherMark(line, mark))
        return std::nullopt;
    return mark.toByteArray();
}

// A varcalc line's operation word: a signed decimal whose low half is an
// operator's code; a word whose low half is no code holds a damaged digit.
bool IsOperationWord(QByteArrayView text)
{
    if (!IsDecimal(text) || text.size() > 11)
        return false;
    qint64 word = 0;
    for (const char c : text.sliced(text.startsWith('-') ? 1 : 0))
        word = word * 10 + (c - '0');
    if (text.startsWith('-'))
        word = -word;
    return (word & 0xFFFF) <= Rm4Marks::LastOperatorCode;
}

// Size, operation word and address as the editor writes them between a
// varcalc line's mark and close.
bool IsVarcalcValue(QByteArrayView text)
{
    const qsizetype data = text.indexOf(Rm4Marks::NextData);
    const qsizetype address = text.indexOf(Rm4Marks::NextAddress);
    if (data <= 0 || address <= data)
        return false;
    const qsizetype word = data + Rm4Marks::NextData.size();
    return IsSize(text.first(data)) && IsOperationWord(text.sliced(word, address - word))
           && IsHexValue(text.sliced(address + Rm4Marks::NextAddress.size()));
}

// A varcalc line whose mark and close stand whole, with the operation
// word's mark between the size and the word one byte off.
std::optional<QByteArray> RepairedOperationWordMark(QByteArrayView line)
{
    constexpr QByteArrayView kWordMark = Rm4Marks::NextData;
    const std::optional<FramedValue> framed = FramedWhole(line, Rm4Marks::Varcalc, Rm4Marks::ValueThenContent);
    if (!framed)
        return std::nullopt;
    const QByteArrayView value = framed->value;
    const qsizetype address = value.indexOf(Rm4Marks::NextAddress);
    if (value.contains(kWordMark) || address < 0 || !IsHexValue(value.sliced(address + Rm4Marks::NextAddress.size())))
        return std::nullopt;
    qsizetype word = address;
    while (word > 0 && Rm4Grammar::IsDigit(value[word - 1]))
        --word;
    if (word > 0 && value[word - 1] == '-')
        --word;
    if (!IsOperationWord(value.sliced(word, address - word)))
        return std::nullopt;
    const qsizetype sizes[] = {kWordMark.size(), kWordMark.size() - 1, kWordMark.size() + 1};
    return WithMiddleMark(*framed, kWordMark, word, sizes, IsSize, +1);
}

// The longest size and address a memory line frames.
constexpr qsizetype kLongestMemoryValue = 2 + Rm4Marks::NextAddress.size() + Rm4JumpAddressMend::kWrittenSize;

// A calculation's memory line, `mark` one byte off (`toldApart` the other
// memory mark, where the lines around it told them apart): its size, then
// the address.
std::optional<QByteArray> RepairedMemoryValueLine(QByteArrayView line, QByteArrayView mark, QByteArrayView toldApart)
{
    const auto sizeAndAddress = [](QByteArrayView text) {
        const qsizetype address = text.indexOf(Rm4Marks::NextAddress);
        return address > 0 && std::all_of(text.begin(), text.begin() + address, Rm4Grammar::IsDigit)
               && IsHexValue(text.sliced(address + Rm4Marks::NextAddress.size()));
    };
    constexpr qsizetype shortest = 1 + Rm4Marks::NextAddress.size() + 3;
    // Two memory marks differ in one letter: a line whose close is off too
    // is read by neither.
    return RepairedValueLine(line, mark, Rm4Marks::ValueClose, shortest, kLongestMemoryValue, sizeAndAddress, 0,
                             toldApart, false);
}

} // namespace

// A jump line: its mark, "0x" and up to eight digits, and its close. Of the
// readings, the one whose address holds every digit the editor writes: a
// hexadecimal digit beside the mark or the close is the address's own
// rather than a damaged byte of them.
std::optional<QByteArray> RepairedJumpLine(QByteArrayView line)
{
    return RepairedValueLine(line, Rm4Marks::JumpAddress, Rm4Marks::ValueClose, 3, Rm4JumpAddressMend::kWrittenSize,
                             IsHexValue, Rm4JumpAddressMend::kWrittenSize);
}

// A WAIT's time line: its mark, the decimal ticks and its close.
std::optional<QByteArray> RepairedWaitTimeLine(QByteArrayView line)
{
    const auto ticks = [](QByteArrayView text) { return std::all_of(text.begin(), text.end(), Rm4Grammar::IsDigit); };
    return RepairedValueLine(line, Rm4Marks::WaitTime, Rm4Marks::ValueClose, 1, 10, ticks, 0);
}

// A POSE's speed line: its mark, "0x" and up to four digits, and the close
// of the memory write.
std::optional<QByteArray> RepairedSpeedLine(QByteArrayView line)
{
    return RepairedValueLine(line, Rm4Marks::PoseSpeed, Rm4Marks::MemoryWriteEnd, 3, 6, IsHexValue, 6);
}

// The line that opens a POSE's image, which holds nothing else. The speed's
// mark is one byte from it, but the speed's line holds its value too: only
// the speed's mark whole (that line split from its value) is left as it
// stands; and so is a calculation's memory write, which ends its element.
std::optional<QByteArray> RepairedImageOpening(QByteArrayView line)
{
    constexpr QByteArrayView mark = Rm4Marks::PoseImage;
    if (!MayBeginWith(line, mark) || line.size() < mark.size() - 1 || line.size() > mark.size() + 1 || line == mark
        || !OneEditAway(line, mark, 0) || BeginsWithAnotherMark(line, mark) || line.endsWith(Rm4Marks::EmptyElementEnd))
        return std::nullopt;
    return mark.toByteArray();
}

// A Calc's or Comp's operand that is a number.
std::optional<QByteArray> RepairedConstantLine(QByteArrayView line)
{
    return RepairedValueLine(line, Rm4Marks::Constant, Rm4Marks::ValueClose, 1, 11, IsDecimal, 0);
}

// A memory read or write of a calculation: its size, then the address.
std::optional<QByteArray> RepairedMemoryLine(QByteArrayView line)
{
    for (const QByteArrayView mark : {Rm4Marks::MemoryRead, Rm4Marks::MemoryWrite}) {
        if (auto repaired = RepairedMemoryValueLine(line, mark, {}))
            return repaired;
        if (line.size() <= 1 + mark.size() + kLongestMemoryValue + Rm4Marks::ValueClose.size()) {
            if (auto repaired = RepairedAddressMark(line, mark, Rm4Marks::ValueClose, IsSize, -1, false))
                return repaired;
        }
    }
    return std::nullopt;
}

// The opening line of the part of a calculation the editor reads: its
// size, its operation word and its address, one of its marks one byte off.
std::optional<QByteArray> RepairedVarcalcLine(QByteArrayView line)
{
    constexpr qsizetype shortest = 1 + Rm4Marks::NextData.size() + 1 + Rm4Marks::NextAddress.size() + 3,
                        longest = 2 + Rm4Marks::NextData.size() + 11 + Rm4Marks::NextAddress.size()
                                  + Rm4JumpAddressMend::kWrittenSize;
    if (auto repaired =
            RepairedValueLine(line, Rm4Marks::Varcalc, Rm4Marks::ValueThenContent, shortest, longest, IsVarcalcValue, 0))
        return repaired;
    if (line.size() > 1 + Rm4Marks::Varcalc.size() + longest + Rm4Marks::ValueThenContent.size() + 1)
        return std::nullopt;
    if (auto repaired = RepairedOperationWordMark(line))
        return repaired;
    const auto sizeAndWord = [](QByteArrayView text) {
        const qsizetype data = text.indexOf(Rm4Marks::NextData);
        return data > 0 && IsSize(text.first(data)) && IsOperationWord(text.sliced(data + Rm4Marks::NextData.size()));
    };
    return RepairedAddressMark(line, Rm4Marks::Varcalc, Rm4Marks::ValueThenContent, sizeAndWord, -1, false);
}

// A calculation's memory line whose mark reads as a read and as a write
// ("<mem_ size="): a Calc writes its result in the last line of its
// calculation, before the close; a read never stands there.
std::optional<QByteArray> RepairedMemoryLineBefore(QByteArrayView line, QByteArrayView after)
{
    const bool write = Rm4Grammar::WithoutLeadingBlanks(after).startsWith(Rm4Marks::CalcEnd);
    return write ? RepairedMemoryValueLine(line, Rm4Marks::MemoryWrite, Rm4Marks::MemoryRead)
                 : RepairedMemoryValueLine(line, Rm4Marks::MemoryRead, Rm4Marks::MemoryWrite);
}

// A block's Return, a line of its mark alone.
std::optional<QByteArray> RepairedReturnLine(QByteArrayView line)
{
    return RepairedMarkLine(line, Rm4Marks::Return);
}

// A block's wait for the servos, a line of its mark alone. The end marker
// is the same line, but it stands in no block's section, whose lines alone
// are mended so.
std::optional<QByteArray> RepairedWaitLine(QByteArrayView line)
{
    return RepairedMarkLine(line, Rm4Marks::WaitLine);
}

// A closing line alone, after the TAB it may stand after.
std::optional<QByteArray> RepairedCloseLine(QByteArrayView line, QByteArrayView mark)
{
    const qsizetype tab = line.startsWith('\t') ? 1 : 0;
    // Lines of one byte more or fewer are few, but a section's own closing
    // line and a calculation's opening line are each that near a close,
    // and stand in most sections, whole.
    const QByteArrayView body = line.sliced(tab);
    if (std::abs(body.size() - mark.size()) > 1 || body == Rm4Marks::Closing || body == Rm4Marks::Calc)
        return std::nullopt;
    // A digit before the close may be the last of a value a lone line end
    // split from it (a speed's "0x00" CR "32</mem_w>"): no damage of it.
    if (line.size() > tab && line[tab] != mark.front() && IsHexDigit(line[tab]))
        return std::nullopt;
    const std::optional<QByteArray> mended = RepairedMarkLine(body, mark);
    return mended ? std::optional<QByteArray>(line.first(tab).toByteArray() + *mended) : std::nullopt;
}

std::optional<QByteArray> RepairedCalcClose(QByteArrayView line)
{
    if (std::optional<QByteArray> mended = RepairedCloseLine(line, Rm4Marks::CalcEnd))
        return mended;
    return RepairedCloseLine(line, Rm4Marks::VarcalcEnd);
}

std::optional<QByteArray> RepairedImageClose(QByteArrayView line)
{
    return RepairedCloseLine(line, Rm4Marks::MemoryWriteEnd);
}

std::optional<QByteArray> RepairedSectionClose(QByteArrayView line)
{
    // Without its "/" it is the line that opens a section, whole: that line
    // reads two ways, and is left as it stands.
    if (line.sliced(line.startsWith('\t') ? 1 : 0) == Rm4Marks::Opening)
        return std::nullopt;
    return RepairedCloseLine(line, Rm4Marks::Closing);
}

// A file element: its mark, the file's name, and the close, which for Read
// and Write holds the memory address after the name. Only the mark is
// weighed for those: a name may hold any byte but a quote, and the address
// tells where the name ends.
std::optional<QByteArray> RepairedFileLine(QByteArrayView line)
{
    // Every element begins with "<" and a letter: a line that begins with
    // neither, such as an image's words, is none of these. A ">" there is a
    // "<" a card changed.
    const QByteArrayView body = line.sliced(line.startsWith('\t') ? 1 : 0);
    if (body.size() < 2 || (body[0] != '<' && body[0] != '>' && !(body[0] >= 'a' && body[0] <= 'z')))
        return std::nullopt;
    static constexpr qsizetype kLongestName = 255;
    for (const QByteArrayView mark : {Rm4Marks::Call, Rm4Marks::Play}) {
        if (const auto repaired =
                RepairedValueLine(line, mark, Rm4Marks::ValueClose, 0, kLongestName, IsFileName, -1))
            return repaired;
    }
    if (!MayBeginWith(body, Rm4Marks::FileRead) && !MayBeginWith(body, Rm4Marks::FileWrite))
        return std::nullopt;
    const qsizetype address = line.lastIndexOf(Rm4Marks::NextAddress);
    if (!line.endsWith(Rm4Marks::ValueClose))
        return std::nullopt;
    if (address < 0) {
        for (const QByteArrayView mark : {Rm4Marks::FileRead, Rm4Marks::FileWrite}) {
            if (const auto repaired = RepairedAddressMark(line, mark, Rm4Marks::ValueClose, IsFileName, 0, true))
                return repaired;
        }
        return std::nullopt;
    }
    const QByteArrayView close = line.sliced(address);
    // The address mark's quote may be the close's own: no address stands.
    if (close.size() < Rm4Marks::NextAddress.size() + Rm4Marks::ValueClose.size())
        return std::nullopt;
    const QByteArrayView addressValue =
        close.sliced(Rm4Marks::NextAddress.size(),
                     close.size() - Rm4Marks::NextAddress.size() - Rm4Marks::ValueClose.size());
    if (!IsHexValue(addressValue))
        return std::nullopt;
    for (const QByteArrayView mark : {Rm4Marks::FileRead, Rm4Marks::FileWrite}) {
        if (const auto repaired = RepairedValueLine(line, mark, close, 0, kLongestName, IsFileName, -1))
            return repaired;
    }
    return std::nullopt;
}

namespace {

constexpr QByteArrayView kOperations[] = {Rm4Marks::Add, Rm4Marks::Subtract, Rm4Marks::Multiply, Rm4Marks::Divide,
                                          Rm4Marks::Modulo, Rm4Marks::And, Rm4Marks::Or, Rm4Marks::Xor};
// What a Comp does before it compares: subtract, or AND for a bit test.
constexpr QByteArrayView kCompOperations[] = {Rm4Marks::Subtract, Rm4Marks::And};

template <std::size_t N>
bool IsOneOf(QByteArrayView line, const QByteArrayView (&marks)[N])
{
    const QByteArrayView body = Rm4Grammar::WithoutBlanks(line);
    return std::any_of(std::begin(marks), std::end(marks),
                       [&](QByteArrayView mark) { return SameIgnoringCase(body, mark); });
}

} // namespace

std::optional<QByteArray> RepairedOperatorLine(QByteArrayView line, QByteArrayView before, QByteArrayView after)
{
    const qsizetype tab = line.startsWith('\t') ? 1 : 0;
    const QByteArrayView body = line.sliced(tab);
    // From "<eq/>" to "<and/>", a byte more or fewer.
    if (body.size() < 4 || body.size() > 7 || line.size() > kLongestOperatorLine)
        return std::nullopt;
    // Nearly every short line is one of these, whole, as the editor writes
    // it: told apart before any is weighed.
    const auto whole = [&](QByteArrayView mark) { return body == mark; };
    if (whole(Rm4Marks::Calc) || whole(Rm4Marks::CalcEnd)
        || std::any_of(std::begin(kOperations), std::end(kOperations), whole)
        || std::any_of(std::begin(Rm4Marks::Comparisons), std::end(Rm4Marks::Comparisons), whole))
        return std::nullopt;
    QVarLengthArray<QByteArrayView, 8> near;
    bool beginsWithOne = false;
    // A line that begins with a whole mark holds that mark: the reading
    // tells the bytes after it as left out.
    const auto weigh = [&](QByteArrayView mark) {
        if (body.size() >= mark.size() && SameIgnoringCase(body.first(mark.size()), mark))
            beginsWithOne = true;
        else if (OneEditAway(body, mark, 0))
            near.append(mark);
    };
    std::for_each(std::begin(kOperations), std::end(kOperations), weigh);
    std::for_each(std::begin(Rm4Marks::Comparisons), std::end(Rm4Marks::Comparisons), weigh);
    if (beginsWithOne || near.isEmpty())
        return std::nullopt;
    if (near.size() > 1) {
        const auto keep = [&](const auto &marks) {
            near.erase(std::remove_if(near.begin(), near.end(),
                                      [&](QByteArrayView mark) {
                                          return std::none_of(std::begin(marks), std::end(marks),
                                                              [&](QByteArrayView kept) { return kept == mark; });
                                      }),
                       near.end());
        };
        // The editor writes AND before "not equal" alone.
        static constexpr QByteArrayView kAnd[] = {Rm4Marks::And};
        static constexpr QByteArrayView kSubtract[] = {Rm4Marks::Subtract};
        static constexpr QByteArrayView kNotEqual[] = {Rm4Marks::NotEqual};
        if (IsOneOf(after, kNotEqual))
            keep(kCompOperations);
        else if (IsOneOf(after, Rm4Marks::Comparisons))
            keep(kSubtract);
        else if (IsOneOf(before, kAnd))
            keep(kNotEqual);
        else if (IsOneOf(before, kSubtract))
            keep(Rm4Marks::Comparisons);
    }
    if (near.size() != 1)
        return std::nullopt;
    return line.first(tab).toByteArray() + near.front().toByteArray();
}

} // namespace Rm4LineMends
