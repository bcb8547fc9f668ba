// MEditClass: the block section text the robot reads, built from the fields.

#include "rm4/model/MEditClass.h"

#include "common/ShiftJis.h"
#include "common/TextHelpers.h"
#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4MarkRepair.h"
#include "rm4/file/Rm4Marks.h"
#include "rm4/model/BlockTag.h"
#include "rm4/model/BlockTextReading.h"
#include "rm4/model/EditorWords.h"

#include <algorithm>
#include <iterator>

namespace {

using Rm4Grammar::Latin1;

const QString kHexPrefix = QStringLiteral("0x");
const QLatin1StringView kLineEnd = Latin1(Rm4Marks::LineEnd);
const QLatin1StringView kMedit = Latin1(Rm4Marks::Opening);
const QLatin1StringView kMeditEnd = Latin1(Rm4Marks::Closing);
const QLatin1StringView kValueClose = Latin1(Rm4Marks::ValueClose);
constexpr QLatin1String kZeroWord("0x0000");
constexpr QLatin1String kInnerIndent("\t\t");
// The place a constant operand takes in the editor's own calculation element.
constexpr QLatin1String kConstantAddress("0x0f00");

// Lines 3 to 5 of the pose image carry nothing but the eyes and the mouth.
constexpr int kZeroWordsBeforeEyes = 16;
constexpr int kWordsPerZeroLine = 24;
constexpr QLatin1String kLastImageLine(
    "\t0x0000,0x0000,0x0000,0x0000,0x0000,0x0000,0x0000,0x0000");

void AppendLine(QString &text, QLatin1StringView line)
{
    text += line;
    text += kLineEnd;
}

// A value's element closed at the end of its line.
void AppendValueClose(QString &text)
{
    AppendLine(text, kValueClose);
}

void AppendJumpLine(QString &text, qint32 address)
{
    text += Latin1(Rm4Marks::JumpAddress);
    text += AddHex32(quint32(address), kHexPrefix);
    AppendValueClose(text);
}

void AppendWaitLine(QString &text)
{
    AppendLine(text, Latin1(Rm4Marks::WaitLine));
}

void AppendReturnLine(QString &text)
{
    AppendLine(text, Latin1(Rm4Marks::Return));
}

// Every type but Comp and END writes its Next exit only when it has one.
void AppendNextJumpIfAny(QString &text, const QList<qint32> &jumps)
{
    if (!jumps.isEmpty())
        AppendJumpLine(text, jumps[0]);
}

void AppendMemoryReadLine(QString &text, qint32 size, const QString &operand)
{
    text += QLatin1Char('\t');
    text += Latin1(Rm4Marks::MemoryRead);
    text += QString::number(size);
    text += Latin1(Rm4Marks::NextAddress);
    text += operand;
    AppendValueClose(text);
}

void AppendConstantLine(QString &text, const QString &constant)
{
    text += QLatin1Char('\t');
    text += Latin1(Rm4Marks::Constant);
    text += constant;
    AppendValueClose(text);
}

// A POSE writes some hundred of these, each in place.
void AppendImageWord(QString &text, qint32 word)
{
    AppendHex16(text, word, kHexPrefix);
    text += QLatin1Char(',');
}

struct VarcalcValues
{
    qint32 size = 0;
    QString data;
    QString address;
    QString vconst;
    QString vaddressSize;
    QString vaddress;
    bool constant = false;
};

VarcalcValues ConstantForm(qint32 size, const QString &address, const QString &constant, qint32 operatorCode)
{
    return {size, OperationWord(constant, operatorCode), address, ConstantWord(constant),
            QStringLiteral("2"), QString(kConstantAddress), true};
}

VarcalcValues VariableForm(qint32 size, const QString &data, const QString &address, qint32 operandSize,
                           const QString &operand)
{
    return {size, data, address, QStringLiteral("0"), QString::number(operandSize), operand, false};
}

// A section kept as read still jumps where its targets now are: each jump
// address the parser read takes the block's jump of the same place, in the
// fixed width the writer uses, and a jump element never closed is closed.
// What follows the tag on its line is written as TailText writes it, and
// like every section it ends with its line end, which a gap of one empty
// line too few after it leaves out. Every other character stays as read.
QString KeptTextWithJumps(const QString &kept, const QList<qint32> &jumps)
{
    QString text = kept;
    BlockTag tag = ReadBlockTag(text);
    if (tag.from >= 0) {
        text.replace(tag.tailFrom, tag.to - tag.tailFrom,
                     TailText(QStringView(text).sliced(tag.tailFrom, tag.to - tag.tailFrom)));
        tag = ReadBlockTag(text);
    }
    // The addresses are read without the tag's line; written from the last
    // one back, so the offsets of those before stay true.
    const QList<Rm4Grammar::JumpElement> values = Rm4Grammar::JumpElements(SectionData(text, tag));
    for (qsizetype k = std::min(values.size(), jumps.size()) - 1; k >= 0; --k) {
        const Rm4Grammar::JumpElement &value = values.at(k);
        const qsizetype from =
            tag.from < 0 || value.from <= tag.from ? value.from : value.from + (tag.to - tag.from);
        QString address = AddHex32(quint32(jumps[k]), kHexPrefix);
        if (!value.closed)
            address += kValueClose;
        text.replace(from, value.length, address);
        // With its address written, a line whose mark is one byte off reads
        // one way: it is written anew whole, as its save read again would be.
        const qsizetype lineFrom = text.lastIndexOf(u'\n', from) + 1;
        qsizetype lineTo = from;
        while (lineTo < text.size() && text[lineTo] != u'\r' && text[lineTo] != u'\n')
            ++lineTo;
        // The line's bytes as the file holds them: a byte put before the
        // mark may be any byte.
        const QStringView line = QStringView(text).sliced(lineFrom, lineTo - lineFrom);
        if (const std::optional<QByteArray> mended = RepairedJumpMark(ToSJIS(line)))
            text.replace(lineFrom, lineTo - lineFrom, FromSJIS(*mended));
    }
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        text += kLineEnd;
    return text;
}

// The part both calculation blocks share, up to their calc line.
void AppendVarcalcClose(QString &text)
{
    text += kLineEnd;
    text += QLatin1Char('\t');
    AppendLine(text, Latin1(Rm4Marks::VarcalcEnd));
    AppendLine(text, kMeditEnd);
    AppendLine(text, Latin1(Rm4Marks::Calc));
}

} // namespace

QString MEditClass::MakeBlockData() const
{
    // A section the writer cannot regenerate keeps its text, until the block
    // is given a type the writer knows.
    const bool regularType = mType >= kBlockPose && mType <= kBlockWait;
    if ((mKeepAsRead && (!regularType || IsBareComp())) || mKeepLines)
        return KeptTextWithJumps(mBlockUTF, mJump);
    if (mType < 0)
        return QString();
    if (mType == kBlockEof) {
        QString text;
        AppendWaitLine(text);
        return text;
    }

    QString text;
    text.reserve(mType == kBlockPose ? 1600 : 512);
    AppendLine(text, kMedit);
    text += QLatin1Char('\t');
    text += Latin1(Rm4Marks::BlockName);
    text += mNameUTF;
    text += mTypeXYpos;
    text += kLineEnd;

    const auto appendFileLine = [&](QByteArrayView element, bool withAddress) {
        text += Latin1(element);
        text += mExecFile;
        if (withAddress) {
            text += Latin1(Rm4Marks::NextAddress);
            text += mCalcVar[2];
        }
        AppendValueClose(text);
    };

    switch (mType) {
    case kBlockPose:
        WritePose(text);
        break;
    case kBlockComp:
        WriteComp(text);
        break;
    case kBlockCalc:
        WriteCalc(text);
        break;
    case kBlockStart:
        AppendLine(text, kMeditEnd);
        AppendNextJumpIfAny(text, mJump);
        break;
    case kBlockEnd:
        AppendLine(text, kMeditEnd);
        if (mWait)
            AppendWaitLine(text);
        if (mReturn)
            AppendReturnLine(text);
        break;
    case kBlockCall:
    case kBlockPlay:
        AppendLine(text, kMeditEnd);
        if (mWait)
            AppendWaitLine(text);
        appendFileLine(mType == kBlockCall ? Rm4Marks::Call : Rm4Marks::Play, false);
        if (mReturn)
            AppendReturnLine(text);
        AppendNextJumpIfAny(text, mJump);
        break;
    case kBlockRead:
        AppendLine(text, kMeditEnd);
        appendFileLine(Rm4Marks::FileRead, true);
        AppendNextJumpIfAny(text, mJump);
        break;
    case kBlockWrite:
        AppendLine(text, kMeditEnd);
        appendFileLine(Rm4Marks::FileWrite, true);
        if (mReturn)
            AppendReturnLine(text);
        AppendNextJumpIfAny(text, mJump);
        break;
    case kBlockRem:
        text += QLatin1Char('\t');
        text += Latin1(Rm4Marks::CommentData);
        text += mComment;
        AppendLine(text, Latin1(Rm4Marks::CommentClose));
        AppendLine(text, kMeditEnd);
        AppendNextJumpIfAny(text, mJump);
        break;
    case kBlockWait:
        AppendLine(text, kMeditEnd);
        text += Latin1(Rm4Marks::WaitTime);
        text += QString::number(mWaitData);
        AppendValueClose(text);
        if (mReturn)
            AppendReturnLine(text);
        AppendNextJumpIfAny(text, mJump);
        break;
    default:
        break;
    }
    return text;
}

bool MEditClass::WritesReturn() const
{
    switch (mType) {
    case kBlockPose:
    case kBlockEnd:
    case kBlockCall:
    case kBlockPlay:
    case kBlockWrite:
    case kBlockWait: return true;
    default: return false;
    }
}

void MEditClass::WritePose(QString &text) const
{
    AppendLine(text, kMeditEnd);
    AppendLine(text, Latin1(Rm4Marks::PoseImage));

    for (int firstServo : {1, 13}) {
        text += QLatin1Char('\t');
        for (int servo = firstServo; servo < firstServo + 12; ++servo) {
            AppendImageWord(text, mServo[servo]);
            AppendImageWord(text, mPower[servo]);
        }
        text += kLineEnd;
    }

    text += QLatin1Char('\t');
    for (int word = 0; word < kZeroWordsBeforeEyes; ++word)
        AppendImageWord(text, 0);
    for (const auto *led : {&mLEDEyeL, &mLEDEyeR})
        for (qint32 value : *led)
            AppendImageWord(text, value);
    AppendImageWord(text, mLEDMouth[0]);
    AppendImageWord(text, 0);
    text += kLineEnd;

    static const QString zeroLine = [] {
        QString line(QLatin1Char('\t'));
        for (int word = 0; word < kWordsPerZeroLine; ++word) {
            line += kZeroWord;
            line += QLatin1Char(',');
        }
        return line + kLineEnd;
    }();
    for (int line = 0; line < 2; ++line)
        text += zeroLine;
    AppendLine(text, kLastImageLine);

    AppendLine(text, Latin1(Rm4Marks::MemoryWriteEnd));
    text += Latin1(Rm4Marks::PoseSpeed);
    text += AddHexU16(mSpeed, kHexPrefix);
    AppendLine(text, Latin1(Rm4Marks::MemoryWriteEnd));
    if (mWait)
        AppendWaitLine(text);

    if (mEnable.Any()) {
        AppendLine(text, kMedit);
        for (int servo = 1; servo <= kServoNumberCount; ++servo) {
            if (mEnable[servo].isEmpty())
                continue;
            // The servo value rides in the high half of the enable word.
            const quint32 word = quint32(quint16(mServo[servo])) << 16 | Low16OfNumber(mEnable[servo]);
            text += QLatin1Char('\t');
            text += Latin1(Rm4Marks::ServoEnable);
            text += QString::number(servo - 1);
            text += Latin1(Rm4Marks::NextData);
            text += WordText(word);
            AppendValueClose(text);
        }
        AppendLine(text, kMeditEnd);
    }
    if (mReturn)
        AppendReturnLine(text);
    AppendNextJumpIfAny(text, mJump);
}

void MEditClass::WriteVarcalc(QString &text) const
{
    VarcalcValues values;
    if (mType == kBlockComp) {
        if (mCalcType == 1)
            values = ConstantForm(mCalcSize[0], mCalcVar[0], mCalcVar[1], mCalcOpeNum);
        else if (mCalcType == 2)
            values = VariableForm(mCalcSize[0], FormatInt64(mCalcOpeNum), mCalcVar[0], mCalcSize[1], mCalcVar[1]);
        else
            return;
    } else {
        switch (mCalcType) {
        case 1:
            values = ConstantForm(mCalcSize[2], mCalcVar[2], mCalcVar[0], mCalcOpeNum);
            break;
        case 2:
            values = VariableForm(mCalcSize[2], QStringLiteral("0"), mCalcVar[2], mCalcSize[0], mCalcVar[0]);
            break;
        case 3:
            values = ConstantForm(mCalcSize[2], mCalcVar[2], mCalcVar[1], mCalcOpeNum);
            break;
        case 4:
            values = VariableForm(mCalcSize[2], FormatInt64(mCalcOpeNum), mCalcVar[2], mCalcSize[1], mCalcVar[1]);
            break;
        default:
            return;
        }
    }
    text += QLatin1Char('\t');
    text += Latin1(Rm4Marks::Varcalc);
    text += QString::number(values.size);
    text += Latin1(Rm4Marks::NextData);
    text += values.data;
    text += Latin1(Rm4Marks::NextAddress);
    text += values.address;
    AppendLine(text, Latin1(Rm4Marks::ValueThenContent));
    // Its three inner elements, each a step further in.
    text += kInnerIndent;
    text += Latin1(Rm4Marks::Vconst);
    text += values.vconst;
    AppendValueClose(text);
    text += kInnerIndent;
    text += Latin1(Rm4Marks::Vaddress);
    text += values.vaddressSize;
    text += Latin1(Rm4Marks::NextAddress);
    text += values.vaddress;
    AppendValueClose(text);
    text += kInnerIndent;
    text += Latin1(Rm4Marks::Flagconst);
    text += values.constant ? QLatin1Char('1') : QLatin1Char('0');
    AppendValueClose(text);
}

void MEditClass::WriteComp(QString &text) const
{
    WriteVarcalc(text);
    AppendVarcalcClose(text);
    if (mCalcType == 1 || mCalcType == 2)
        AppendMemoryReadLine(text, mCalcSize[0], mCalcVar[0]);
    if (mCalcType == 1)
        AppendConstantLine(text, mCalcVar[1]);
    else if (mCalcType == 2)
        AppendMemoryReadLine(text, mCalcSize[1], mCalcVar[1]);
    text += GetCompOpeBlockStr();
    // A section read without any jump still gets its Next line.
    text += QLatin1Char('\t');
    AppendJumpLine(text, mJump.isEmpty() ? 0 : mJump[0]);
    // The False jump stands after an empty line.
    AppendLine(text, Latin1(Rm4Marks::CalcEnd));
    text += kLineEnd;
    if (mJump.size() >= 2)
        AppendJumpLine(text, mJump[1]);
}

void MEditClass::WriteCalc(QString &text) const
{
    WriteVarcalc(text);
    AppendVarcalcClose(text);
    const auto appendOperatorLine = [&] {
        text += QLatin1Char('\t');
        text += GetCalcOpeBlockStr();
        text += kLineEnd;
    };
    switch (mCalcType) {
    case 1:
        AppendConstantLine(text, mCalcVar[0]);
        break;
    case 2:
        AppendMemoryReadLine(text, mCalcSize[0], mCalcVar[0]);
        break;
    case 3:
        AppendMemoryReadLine(text, mCalcSize[0], mCalcVar[0]);
        AppendConstantLine(text, mCalcVar[1]);
        appendOperatorLine();
        break;
    case 4:
        AppendMemoryReadLine(text, mCalcSize[0], mCalcVar[0]);
        AppendMemoryReadLine(text, mCalcSize[1], mCalcVar[1]);
        appendOperatorLine();
        break;
    default:
        break;
    }
    text += QLatin1Char('\t');
    text += Latin1(Rm4Marks::MemoryWrite);
    text += QString::number(mCalcSize[2]);
    text += Latin1(Rm4Marks::NextAddress);
    text += mCalcVar[2];
    AppendValueClose(text);
    AppendLine(text, Latin1(Rm4Marks::CalcEnd));
    AppendNextJumpIfAny(text, mJump);
}

QString MEditClass::GetCalcOpeBlockStr() const
{
    switch (mCalcOpeNum) {
    case 1: return Latin1(Rm4Marks::Add);
    case 2: return Latin1(Rm4Marks::Subtract);
    case 3: return Latin1(Rm4Marks::Multiply);
    case 4: return Latin1(Rm4Marks::Divide);
    case 5: return Latin1(Rm4Marks::Modulo);
    case 6: return Latin1(Rm4Marks::And);
    case 7: return Latin1(Rm4Marks::Or);
    case 8: return Latin1(Rm4Marks::Xor);
    default: return QString();
    }
}

QString MEditClass::GetCompOpeBlockStr() const
{
    // The robot compares by subtracting, then tests the difference; code 7
    // tests it for any bit set.
    const auto lines = [](QByteArrayView operation, QByteArrayView test) {
        QString text(QLatin1Char('\t'));
        AppendLine(text, Latin1(operation));
        text += QLatin1Char('\t');
        AppendLine(text, Latin1(test));
        return text;
    };
    if (mCalcOpeNum >= 0 && mCalcOpeNum < qsizetype(std::size(Rm4Marks::Comparisons)))
        return lines(Rm4Marks::Subtract, Rm4Marks::Comparisons[mCalcOpeNum]);
    if (mCalcOpeNum == 7)
        return lines(Rm4Marks::And, Rm4Marks::NotEqual);
    return QString();
}
