// MEditClass: reading one block section of a program file.

#include "rm4/model/MEditClass.h"

#include "common/ShiftJis.h"
#include "common/TextHelpers.h"
#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4JumpAddressMend.h"
#include "rm4/model/BlockTag.h"
#include "rm4/model/BlockTextReading.h"
#include "rm4/model/PoseImageWords.h"

#include <algorithm>
#include <array>

namespace {

const QString kWaitElement = Rm4Grammar::Latin1(Rm4Grammar::WaitLine);
const QString kQuote = QStringLiteral("\"");
const QString kElementEnd = Rm4Grammar::Latin1(Rm4Grammar::ElementEnd);
const QString kTagStart = Rm4Grammar::Latin1(Rm4Grammar::TagStart);
const QString kServoEnable = Rm4Grammar::Latin1(Rm4Grammar::ServoEnableStart) + QStringLiteral(" size=\"");
const QString kAddressAttribute = QStringLiteral("adr=\"");
const QString kMemoryRead = QStringLiteral("<mem_r size=");
const QString kMemoryReadQuoted = QStringLiteral("<mem_r size=\"");

// How far before the expected start a section may begin, and how far before
// the end of the file the last try looks (the end marker section).
constexpr qsizetype kSearchSlack = 5;
constexpr qsizetype kEndMarkerReach = 35;

qint32 ReadInt32(QStringView text, bool hexAllowed = false)
{
    return qint32(ReadNumber(text, hexAllowed));
}

qint16 ReadWord(QStringView text)
{
    return qint16(ReadNumber(text, true));
}

// The operator code a varcalc element's operation word carries in its low
// half; 0 when there is no such word.
qint32 OperationWordCode(const QString &data)
{
    const QString opening = TagValueInLine(data, QStringLiteral("<varcalc "), QStringLiteral(">"));
    return quint16(ReadNumber(GetTagValue(opening, QStringLiteral("data=\""), kQuote), false));
}

// A Calc's or a Comp's value (a constant, an address) and a Read's or a
// Write's address, as far as a value can stand: to its closing quote, or to
// a "<", which no number or address holds. What follows on its line is not
// the value's: written back inside the value's quotes it would read as
// other values or elements, and the next save would differ.
QString ValueOnly(QStringView value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'"' || value[i] == u'<')
            return value.first(i).toString();
    }
    return value.toString();
}

qsizetype FindSection(const QByteArray &fileText, const QByteArray &blockText, qsizetype from)
{
    const qsizetype found = fileText.indexOf(blockText, std::max<qsizetype>(from, 0));
    return found < 0 ? -1 : found;
}

// A comment may hold line breaks: the panel takes them and the writer keeps
// them. Where it ends is the grammar's to say.
QString CommentText(const QString &data)
{
    const Rm4Grammar::CommentValue value = Rm4Grammar::CommentAt(QStringView(data));
    return value.from < 0 ? QString() : data.sliced(value.from, value.end - value.from);
}

} // namespace

MEditClass::MEditClass(const QByteArray &blockText, int id, const QByteArray &fileText, qsizetype searchFrom,
                       BlockReadNotes *notes)
{
    mID = id;
    mBlockSJIS = blockText;
    mBlockSJISx = blockText;
    mBlockUTF = FromSJIS(blockText);

    const BlockTag tag = ReadBlockTag(mBlockUTF);
    mNameUTF = tag.name;
    if (!tag.type.isEmpty())
        mType = ReadInt32(tag.type);
    const QString data = SectionData(mBlockUTF, tag);

    // Offsets are Shift-JIS bytes, as the caller's searchFrom is.
    mPos = FindSection(fileText, blockText, searchFrom - kSearchSlack);
    if (mPos <= 0)
        mPos = FindSection(fileText, blockText, fileText.size() - kEndMarkerReach);

    mTypeXYpos = QStringLiteral("\" type=\"") + QString::number(mType) + QStringLiteral("\" xpos=\"")
                 + tag.positions + kElementEnd + tag.tail;

    for (const Rm4Grammar::JumpElement &jump : Rm4Grammar::JumpElements(data)) {
        const QStringView address = QStringView(data).sliced(jump.from, jump.length);
        if (notes && !IsWholeNumber(address, true))
            notes->unreadableJumps.append(int(mJump.size()));
        if (notes && !Rm4JumpAddressMend::IsWrittenAddress(address))
            notes->damagedJumps.append({int(mJump.size()), address.toString()});
        mJump.append(ReadInt32(address, true));
    }

    mWait = ContainsElement(data, kWaitElement);
    mReturn = ContainsElement(data, u"<return/>");

    switch (mType) {
    case kBlockPose:
        ReadPose(data);
        break;
    case kBlockComp:
        ReadComp(data);
        break;
    case kBlockCalc:
        ReadCalc(data);
        break;
    default:
        ReadOtherFields(data);
        break;
    }

    // The writer makes a block section of a regular type only; a block tag
    // of any other type, EOF's code included, would lose its lines.
    // A Comp without operands and without jumps has nothing the writer
    // could put in its compare element; as read it goes on to the next block,
    // which is what the list shows.
    const bool regularType = mType >= kBlockPose && mType <= kBlockWait;
    mKeepAsRead = (!regularType && ContainsElement(mBlockUTF, kTagStart)) || IsBareComp();
    mBlockUTFx = MakeBlockData();
}

void MEditClass::KeepAsRead()
{
    mKeepAsRead = true;
    mBlockUTFx = MakeBlockData();
}

void MEditClass::KeepLinesAsRead()
{
    mKeepLines = true;
    mBlockUTFx = MakeBlockData();
}

void MEditClass::ReadPose(const QString &data)
{
    static const QString kSpeedStart = QStringLiteral("<mem_w size=\"2\" adr=\"0x0b00\">");
    static const QString kImageStart = QStringLiteral("<mem_w size=\"2\" adr=\"0x0a00\">");
    static const QString kMemoryEnd = QStringLiteral("</mem_w>");
    const QString speed = GetTagValue(data, kSpeedStart, kMemoryEnd);
    mSpeed = quint16(ReadNumber(speed, true));

    QString image = GetTagValue(data, kImageStart, kMemoryEnd);
    const bool hasImage = !image.isEmpty() || ContainsElement(data, kImageStart);
    const PoseImageWords words(hasImage ? std::move(image) : QString());
    const auto word = [&words](int place) { return words.At(place); };

    for (int servo = 1; servo <= kServoNumberCount; ++servo) {
        mServo[servo] = ReadWord(word(2 * servo - 1));
        mPower[servo] = ReadWord(word(2 * servo));
    }
    // Most poses hold no enable lines; the rest hold them at the end, so
    // the 24 lookups only need the text from the first one on.
    const qsizetype enables = FindIgnoringCase(data, kServoEnable);
    const QString enableLines = enables < 0 ? QString() : data.mid(enables);
    for (int servo = 1; enables >= 0 && servo <= kServoNumberCount; ++servo) {
        const QString start = kServoEnable + QString::number(servo - 1)
                              + QStringLiteral("\" data=\"");
        const QString enable = TagValueInLine(enableLines, start, kElementEnd);
        // Only the low half is the enable value; the high half repeats the servo value.
        if (!enable.isEmpty())
            mEnable[servo] = QString::number(quint16(ReadNumber(enable, false)));
    }
    for (int j = 0; j < 3; ++j) {
        mLEDEyeL[j] = ReadInt32(word(65 + j), true);
        mLEDEyeR[j] = ReadInt32(word(68 + j), true);
        mLEDMouth[j] = ReadInt32(word(71 + j), true);
    }
    // The mouth's other two words are never written back.
    UpdateLEDColors();
}

int MEditClass::ReadMemoryOperands(const QString &data)
{
    const int reads = CountOccurrences(data, kMemoryRead);
    if (reads >= 1) {
        mCalcVar[0] = ValueOnly(SplitField(TagValueInLine(data, kMemoryRead, kElementEnd), kAddressAttribute, 2));
        mCalcSize[0] = ReadInt32(TagValueInLine(data, kMemoryReadQuoted, kQuote));
    }
    if (reads == 2) {
        const QStringView line = SplitField(WithinLine(SplitField(data, kMemoryRead, 3)), kElementEnd, 1);
        mCalcVar[1] = ValueOnly(SplitField(line, kAddressAttribute, 2));
        mCalcSize[1] = ReadInt32(SplitField(WithinLine(SplitField(data, kMemoryReadQuoted, 3)), kQuote, 1));
    }
    return reads;
}

void MEditClass::ReadComp(const QString &data)
{
    if (ContainsElement(data, u"<and/>") && ContainsElement(data, u"<ne/>")) {
        mCalcOpeNum = 7;
    } else {
        static const char16_t *const kOrder[] = {u"<eq/>", u"<ne/>", u"<ge/>", u"<gt/>", u"<le/>", u"<lt/>"};
        for (int code = 0; code < 6; ++code) {
            if (ContainsElement(data, kOrder[code])) {
                mCalcOpeNum = code;
                break;
            }
        }
    }
    mCalcOpeStr = GetCompareString(mCalcOpeNum);
    mCalcConst = ValueOnly(TagValueInLine(data, QStringLiteral("<const data=\""), kQuote));

    const int reads = ReadMemoryOperands(data);
    if (reads >= 1)
        mCalcType = reads == 2 ? 2 : 1;
    if (reads == 1)
        mCalcVar[1] = mCalcConst;
}

void MEditClass::ReadCalc(const QString &data)
{
    // "<sub/>" before "<add/>": a block holding both subtracts.
    static const struct
    {
        const char16_t *element;
        int code;
    } kOrder[] = {{u"<sub/>", 2}, {u"<add/>", 1}, {u"<mul/>", 3}, {u"<div/>", 4},
                  {u"<mod/>", 5}, {u"<and/>", 6}, {u"<or/>", 7},  {u"<xor/>", 8}};
    bool operatorElement = false;
    for (const auto &entry : kOrder) {
        if (ContainsElement(data, entry.element)) {
            mCalcOpeNum = entry.code;
            operatorElement = true;
            break;
        }
    }
    mCalcConst = ValueOnly(TagValueInLine(data, QStringLiteral("<const data=\""), kQuote));

    mCalcVar[2] = ValueOnly(SplitField(TagValueInLine(data, QStringLiteral("<mem_w size="), kElementEnd),
                                       kAddressAttribute, 2));
    mCalcSize[2] = ReadInt32(TagValueInLine(data, QStringLiteral("<mem_w size=\""), kQuote));

    const int reads = ReadMemoryOperands(data);
    if (reads >= 1)
        mCalcType = reads == 2 ? 4 : 2;
    if (reads == 1 && !mCalcConst.isEmpty()) {
        mCalcVar[1] = mCalcConst;
        mCalcType = 3;
    }
    if (reads == 0) {
        mCalcVar[0] = mCalcConst;
        mCalcType = 1;
        // A constant Calc is written with no operator line: its code stands
        // in the operation word alone, and is read back from there, so that
        // the next save writes the word the robot was given.
        if (!operatorElement)
            mCalcOpeNum = OperationWordCode(data);
    }
    mCalcOpeStr = GetCalcString(mCalcOpeNum);
}

void MEditClass::ReadOtherFields(const QString &data)
{
    const auto fileName = [&data](const QString &start) { return TagValueInLine(data, start, kQuote); };
    // Read and Write: the address stands after the file name's closing
    // quote, so a name ending in `adr=` keeps it. A name that lost its quote
    // runs into the address: its value's first `adr="` is the address's.
    const auto fileAddress = [&data](const QString &start) {
        const QString value = TagValueInLine(data, start, kElementEnd);
        const qsizetype quote = value.indexOf(u'"');
        const QStringView afterName = quote < 0 ? QStringView() : QStringView(value).sliced(quote + 1);
        if (ContainsElement(afterName, kAddressAttribute))
            return ValueOnly(SplitField(afterName, kAddressAttribute, 2));
        return ValueOnly(SplitField(value, kAddressAttribute, 2));
    };
    switch (mType) {
    case kBlockCall:
        mExecFile = fileName(QStringLiteral("<call filename=\""));
        break;
    case kBlockPlay:
        mExecFile = fileName(QStringLiteral("<play filename=\""));
        break;
    case kBlockRead:
        mExecFile = fileName(QStringLiteral("<fread filename=\""));
        mCalcVar[2] = fileAddress(QStringLiteral("<fread filename=\""));
        break;
    case kBlockWrite:
        mExecFile = fileName(QStringLiteral("<fwrite filename=\""));
        mCalcVar[2] = fileAddress(QStringLiteral("<fwrite filename=\""));
        break;
    case kBlockRem:
        mComment = CommentText(data);
        break;
    case kBlockWait: {
        static const QString kTimeStart = QStringLiteral("<wait data=\"");
        const QString time = TagValueInLine(data, kTimeStart, kQuote);
        mWaitData = ReadInt32(time);
        break;
    }
    default:
        break;
    }
}
