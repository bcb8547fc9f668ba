// MEditClass: the block section text the robot reads, built from the fields.

#include "rm4/model/MEditClass.h"

#include "common/ShiftJis.h"
#include "common/TextHelpers.h"
#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4MarkRepair.h"
#include "rm4/model/BlockTag.h"
#include "rm4/model/BlockTextReading.h"

#include <algorithm>

namespace {

using Rm4Grammar::Latin1;

const QString kHexPrefix = QStringLiteral("0x");
const QLatin1StringView kLineEnd = Latin1(Rm4Grammar::LineEnd);
const QLatin1StringView kMedit = Latin1(Rm4Grammar::Medit);
const QLatin1StringView kMeditEnd = Latin1(Rm4Grammar::MeditEnd);
constexpr QLatin1String kReturnLine("<return/>\r\n");
constexpr QLatin1String kZeroWord("0x0000");
// The place a constant operand takes in the varcalc element.
constexpr QLatin1String kConstantAddress("0x0f00");

// Lines 3 to 5 of the pose image carry nothing but the eyes and the mouth.
constexpr int kZeroWordsBeforeEyes = 16;
constexpr int kWordsPerZeroLine = 24;
constexpr QLatin1String kLastImageLine(
    "\t0x0000,0x0000,0x0000,0x0000,0x0000,0x0000,0x0000,0x0000\r\n");

void AppendLine(QString &text, QLatin1StringView line)
{
    text += line;
    text += kLineEnd;
}

void AppendJumpLine(QString &text, qint32 address)
{
    text += Latin1(Rm4Grammar::JumpStart);
    text += AddHex32(quint32(address), kHexPrefix);
    text += Latin1(Rm4Grammar::ElementEnd);
    text += kLineEnd;
}

void AppendWaitLine(QString &text)
{
    AppendLine(text, Latin1(Rm4Grammar::WaitLine));
}

// Every type but Comp and END writes its Next exit only when it has one.
void AppendNextJumpIfAny(QString &text, const QList<qint32> &jumps)
{
    if (!jumps.isEmpty())
        AppendJumpLine(text, jumps[0]);
}

void AppendMemoryReadLine(QString &text, qint32 size, const QString &operand)
{
    text += QLatin1String("\t<mem_r size=\"");
    text += QString::number(size);
    text += QLatin1String("\" adr=\"");
    text += operand;
    text += QLatin1String("\"/>\r\n");
}

void AppendConstantLine(QString &text, const QString &constant)
{
    text += QLatin1String("\t<const data=\"");
    text += constant;
    text += QLatin1String("\"/>\r\n");
}

// A POSE writes some hundred of these, each in place.
void AppendImageWord(QString &text, qint32 word)
{
    AppendHex16(text, word, kHexPrefix);
    text += QLatin1Char(',');
}

// A 32-bit word written as its signed reading, so that readers taking the
// decimal as signed or as wrapping unsigned both get the same bits.
QString WordText(quint32 word)
{
    return FormatInt64(qint32(word));
}

quint16 Low16OfNumber(const QString &text)
{
    return quint16(ValInt(text));
}

// A constant c enters the varcalc element twice: its low 16 bits above the
// operator code, and with bit 16 set as the constant word.
QString OperationWord(const QString &constant, qint32 operatorCode)
{
    return WordText(quint32(Low16OfNumber(constant)) << 16 | quint16(operatorCode));
}

QString ConstantWord(const QString &constant)
{
    return FormatInt64(65536 + Low16OfNumber(constant));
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
            address += Latin1(Rm4Grammar::ElementEnd);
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

// The part both calculation blocks share, up to their <calc> line.
void AppendVarcalcClose(QString &text)
{
    text += kLineEnd;
    text += QLatin1String("\t</varcalc>\r\n");
    AppendLine(text, kMeditEnd);
    text += QLatin1String("<calc>\r\n");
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
    text += Latin1(Rm4Grammar::TagStart);
    text += mNameUTF;
    text += mTypeXYpos;
    text += kLineEnd;

    const auto appendFileLine = [&](QLatin1String element, bool withAddress) {
        text += element;
        text += mExecFile;
        if (withAddress) {
            text += QLatin1String("\" adr=\"");
            text += mCalcVar[2];
        }
        text += QLatin1String("\"/>\r\n");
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
            text += kReturnLine;
        break;
    case kBlockCall:
    case kBlockPlay:
        AppendLine(text, kMeditEnd);
        if (mWait)
            AppendWaitLine(text);
        appendFileLine(mType == kBlockCall ? QLatin1String("<call filename=\"")
                                           : QLatin1String("<play filename=\""),
                       false);
        if (mReturn)
            text += kReturnLine;
        AppendNextJumpIfAny(text, mJump);
        break;
    case kBlockRead:
        AppendLine(text, kMeditEnd);
        appendFileLine(QLatin1String("<fread filename=\""), true);
        AppendNextJumpIfAny(text, mJump);
        break;
    case kBlockWrite:
        AppendLine(text, kMeditEnd);
        appendFileLine(QLatin1String("<fwrite filename=\""), true);
        if (mReturn)
            text += kReturnLine;
        AppendNextJumpIfAny(text, mJump);
        break;
    case kBlockRem:
        text += QLatin1Char('\t');
        text += Latin1(Rm4Grammar::CommentStart);
        text += mComment;
        AppendLine(text, Latin1(Rm4Grammar::CommentEnd));
        AppendLine(text, kMeditEnd);
        AppendNextJumpIfAny(text, mJump);
        break;
    case kBlockWait:
        AppendLine(text, kMeditEnd);
        text += QLatin1String("<wait data=\"");
        text += QString::number(mWaitData);
        text += QLatin1String("\"/>\r\n");
        if (mReturn)
            text += kReturnLine;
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
    text += QLatin1String("<mem_w size=\"2\" adr=\"0x0a00\">\r\n");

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
    text += kLastImageLine;

    text += QLatin1String("</mem_w>\r\n<mem_w size=\"2\" adr=\"0x0b00\">");
    text += AddHexU16(mSpeed, kHexPrefix);
    text += QLatin1String("</mem_w>\r\n");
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
            text += Latin1(Rm4Grammar::ServoEnableStart);
            text += QLatin1String(" size=\"");
            text += QString::number(servo - 1);
            text += QLatin1String("\" data=\"");
            text += WordText(word);
            text += QLatin1String("\"/>\r\n");
        }
        AppendLine(text, kMeditEnd);
    }
    if (mReturn)
        text += kReturnLine;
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
    text += QLatin1String("\t<varcalc size=\"");
    text += QString::number(values.size);
    text += QLatin1String("\" data=\"");
    text += values.data;
    text += QLatin1String("\" adr=\"");
    text += values.address;
    text += QLatin1String("\">\r\n\t\t<vconst data=\"");
    text += values.vconst;
    text += QLatin1String("\"/>\r\n\t\t<vaddress size=\"");
    text += values.vaddressSize;
    text += QLatin1String("\" adr=\"");
    text += values.vaddress;
    text += QLatin1String("\"/>\r\n\t\t<flagconst data=\"");
    text += values.constant ? QLatin1Char('1') : QLatin1Char('0');
    text += QLatin1String("\"/>\r\n");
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
    text += QLatin1String("</calc>\r\n");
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
    text += QLatin1String("\t<mem_w size=\"");
    text += QString::number(mCalcSize[2]);
    text += QLatin1String("\" adr=\"");
    text += mCalcVar[2];
    text += QLatin1String("\"/>\r\n</calc>\r\n");
    AppendNextJumpIfAny(text, mJump);
}

QString MEditClass::GetCalcOpeBlockStr() const
{
    switch (mCalcOpeNum) {
    case 1: return QStringLiteral("<add/>");
    case 2: return QStringLiteral("<sub/>");
    case 3: return QStringLiteral("<mul/>");
    case 4: return QStringLiteral("<div/>");
    case 5: return QStringLiteral("<mod/>");
    case 6: return QStringLiteral("<and/>");
    case 7: return QStringLiteral("<or/>");
    case 8: return QStringLiteral("<xor/>");
    default: return QString();
    }
}

QString MEditClass::GetCompOpeBlockStr() const
{
    static const char *const kCompareElements[] = {"<eq/>", "<ne/>", "<ge/>", "<gt/>", "<le/>", "<lt/>"};
    if (mCalcOpeNum >= 0 && mCalcOpeNum <= 5)
        return QStringLiteral("\t<sub/>\r\n\t%1\r\n").arg(QLatin1String(kCompareElements[mCalcOpeNum]));
    if (mCalcOpeNum == 7)
        return QStringLiteral("\t<and/>\r\n\t<ne/>\r\n");
    return QString();
}
