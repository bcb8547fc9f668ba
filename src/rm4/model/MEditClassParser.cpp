// MEditClass: reading one block section of a program file.

#include "rm4/model/MEditClass.h"

#include "common/ShiftJis.h"
#include "common/TextHelpers.h"
#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4JumpAddressMend.h"
#include "rm4/file/Rm4Marks.h"
#include "rm4/model/BlockTag.h"
#include "rm4/model/BlockTextReading.h"
#include "rm4/model/DamagedHexWord.h"
#include "rm4/model/EditorWords.h"
#include "rm4/model/PoseImageWords.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

using Rm4Grammar::Latin1;

const QString kWaitElement = Latin1(Rm4Marks::WaitLine);
const QString kQuote = Latin1(Rm4Marks::Quote);
const QString kElementEnd = Latin1(Rm4Marks::ValueClose);
const QString kTagStart = Latin1(Rm4Marks::BlockName);
const QString kServoEnable = Latin1(Rm4Marks::ServoEnable);
const QString kAddressAttribute = Latin1(Rm4Marks::AttributeMarkOf(Rm4Marks::NextAddress));
const QString kAddressName = Latin1(Rm4Marks::AttributeNameOf(Rm4Marks::NextAddress));
// A read's element with its first attribute, up to its value's quote: an
// operand is found whether its size is quoted or not.
const QString kMemoryRead = Latin1(Rm4Marks::MemoryRead.chopped(Rm4Marks::Quote.size()));
const QString kMemoryReadQuoted = Latin1(Rm4Marks::MemoryRead);

// How far before or after the expected start a section may begin, and how
// far before the end of the file the last try looks (the end marker section).
constexpr qsizetype kSearchSlack = 5;
constexpr qsizetype kEndMarkerReach = 35;

qint32 ReadInt32(QStringView text, bool hexAllowed = false)
{
    return qint32(ReadNumber(text, hexAllowed));
}

// A POSE's speed or image word: one damaged byte that leaves its four
// digits standing leaves its value.
qint64 ReadPoseWord(QStringView text)
{
    if (const std::optional<quint16> value = ValueOfHexWord(text))
        return *value;
    // A line end in place of a byte of the "0x" is no part of the word; one
    // in place of a digit leaves no four digits standing.
    if (text.contains(u'\r') || text.contains(u'\n')) {
        if (const std::optional<quint16> value = ValueOfHexWord(text.toString().remove(u'\r').remove(u'\n')))
            return *value;
    }
    return ReadNumber(text, true);
}

qint16 ReadWord(QStringView text)
{
    return qint16(ReadPoseWord(text));
}

// A varcalc element's operation word, as its line holds it.
QString OperationWordOf(const QString &data)
{
    // The element's start and the blank after its name.
    static const QString kStart = Latin1(Rm4Marks::Varcalc.first(Rm4Marks::ElementStartOf(Rm4Marks::Varcalc).size() + 1));
    static const QString kData = Latin1(Rm4Marks::AttributeMarkOf(Rm4Marks::NextData));
    // Its line, not its start tag: a ">" a card put into the size ends no
    // tag. A line whose marks a card damaged is mended before it is read.
    return GetTagValue(TagValueInLine(data, kStart, QString()), kData, kQuote);
}

// The operator code a varcalc element's operation word carries in its low
// half; 0 when there is no such word.
qint32 OperationWordCode(const QString &data)
{
    return quint16(ReadNumber(OperationWordOf(data), false));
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

// A Calc's or a Comp's number, from its calc lines: the editor's varcalc
// lines before them hold a vconst line that, its "v" lost, reads as one.
// That line writes the number's low 16 bits again, and so does the
// operation word's high half: a number whose bits both gainsay a card
// damaged, and it is read as the one number of those bits a byte from it.
QString CalcConstant(const QString &data)
{
    static const QString kCalc = Latin1(Rm4Marks::Calc);
    const qsizetype calc = FindIgnoringCase(data, kCalc);
    const QString constant = ValueOnly(TagValueInLine(calc < 0 ? data : data.sliced(calc),
                                                      Latin1(Rm4Marks::Constant), kQuote));
    const QString word = TagValueInLine(data, Latin1(Rm4Marks::Vconst), kQuote);
    // A number the words agree with stays as it stands, a stray byte after
    // its digits too: the writer writes the words from its digits, and a
    // save must read back as itself.
    if (word.isEmpty() || word == ConstantWord(constant)
        || quint16(ReadNumber(OperationWordOf(data), false) >> 16) == Low16OfNumber(constant))
        return constant;
    const QString mended = ConstantOfDamagedText(constant, word);
    return mended.isEmpty() ? constant : mended;
}

// Where the section starts in the file, from `from` up to `lastStart`: a
// block the reading wrote anew stands nowhere, and a search to the file's
// end for each such block made a load with many of them quadratic.
qsizetype FindSection(const QByteArray &fileText, const QByteArray &blockText, qsizetype from, qsizetype lastStart)
{
    from = std::clamp<qsizetype>(from, 0, fileText.size());
    const qsizetype end = std::clamp<qsizetype>(lastStart + blockText.size(), from, fileText.size());
    const qsizetype found = QByteArrayView(fileText).sliced(from, end - from).indexOf(blockText);
    return found < 0 ? -1 : from + found;
}

// A comment may hold line breaks: the panel takes them and the writer keeps
// them. Where it ends is the grammar's to say.
QString CommentText(const QString &data)
{
    const Rm4Grammar::CommentValue value = Rm4Grammar::CommentAt(QStringView(data));
    return value.from < 0 ? QString() : data.sliced(value.from, value.end - value.from);
}

// A file element's name, up to its closing quote. Where a card replaced
// that quote by "<", the name ends there: no file name holds that byte,
// and a save would write what follows it (the element's close, or Read's
// and Write's address) into the name. The quote is lost where none stands
// on the line, or where the address follows the "<" at once; a "<" between
// two letters is a damaged byte of the name.
QString FileNameIn(const QString &data, const QString &start)
{
    QString name = TagValueInLine(data, start, kQuote);
    const bool closed = name.size() == GetTagValue(data, start, kQuote).size();
    for (qsizetype at = 0; at < name.size(); ++at) {
        if (name.at(at) != u'<'
            || (at > 0 && at + 1 < name.size() && name.at(at - 1).isLetter() && name.at(at + 1).isLetter()))
            continue;
        if (!closed || QStringView(name).sliced(at + 1).trimmed().startsWith(kAddressName)) {
            name.truncate(at);
            break;
        }
    }
    return name;
}

// A calculation's address as the editor writes it: "0x" and four
// hexadecimal digits.
bool IsWholeAddress(QStringView text)
{
    constexpr qsizetype kDigits = 4;
    return text.size() == 2 + kDigits && text.startsWith(u"0x", Qt::CaseInsensitive)
           && std::all_of(text.begin() + 2, text.end(), [](QChar c) { return Rm4Grammar::IsHexDigit(c.toLatin1()); });
}

// A memory operand's size: a byte, a word or a long word.
bool IsOperandSize(qint32 size)
{
    return size == 1 || size == 2 || size == 4;
}

// An operand in the editor's varcalc lines: the varcalc's own, or its
// vaddress's.
struct VarcalcOperand
{
    qint32 size = 0;
    QString address;
};

VarcalcOperand VarcalcOperandOf(const QString &data, QByteArrayView mark)
{
    const QString start = Latin1(mark.chopped(Rm4Marks::Quote.size()));
    const QString line = TagValueInLine(data, start, kElementEnd);
    const QString size = TagValueInLine(data, Latin1(mark), kQuote);
    return {IsWholeNumber(size, false) ? ReadInt32(size) : 0, ValueOnly(SplitField(line, kAddressAttribute, 2))};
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
    mPos = FindSection(fileText, blockText, searchFrom - kSearchSlack, searchFrom + kSearchSlack);
    if (mPos <= 0)
        mPos = FindSection(fileText, blockText, fileText.size() - kEndMarkerReach, fileText.size());

    mTypeXYpos = TagAttributesText(QString::number(mType), tag.positions) + tag.tail;

    for (const Rm4Grammar::JumpElement &jump : Rm4Grammar::JumpElements(data)) {
        const QStringView address = QStringView(data).sliced(jump.from, jump.length);
        if (notes && !IsWholeNumber(address, true))
            notes->unreadableJumps.append(int(mJump.size()));
        if (notes && !Rm4JumpAddressMend::IsWrittenAddress(address))
            notes->damagedJumps.append({int(mJump.size()), address.toString()});
        mJump.append(ReadInt32(address, true));
    }

    mWait = ContainsElement(data, kWaitElement);
    static const QString kReturn = Latin1(Rm4Marks::Return);
    mReturn = ContainsElement(data, kReturn);

    switch (mType) {
    case kBlockPose:
        ReadPose(data);
        break;
    case kBlockComp:
        ReadComp(data);
        TakeDamagedOperandsFromTheVarcalc(data);
        break;
    case kBlockCalc:
        ReadCalc(data);
        TakeDamagedOperandsFromTheVarcalc(data);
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
    static const QString kSpeedStart = Latin1(Rm4Marks::PoseSpeed);
    static const QString kImageStart = Latin1(Rm4Marks::PoseImage);
    static const QString kMemoryEnd = Latin1(Rm4Marks::MemoryWriteEnd);
    const QString speed = GetTagValue(data, kSpeedStart, kMemoryEnd);
    mSpeed = quint16(ReadPoseWord(speed));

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
        const QString start = kServoEnable + QString::number(servo - 1) + Latin1(Rm4Marks::NextData);
        const QString enable = TagValueInLine(enableLines, start, kElementEnd);
        // Only the low half is the enable value; the high half repeats the servo value.
        if (!enable.isEmpty())
            mEnable[servo] = QString::number(quint16(ReadNumber(enable, false)));
    }
    for (int j = 0; j < 3; ++j) {
        mLEDEyeL[j] = qint32(ReadPoseWord(word(65 + j)));
        mLEDEyeR[j] = qint32(ReadPoseWord(word(68 + j)));
        mLEDMouth[j] = qint32(ReadPoseWord(word(71 + j)));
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
    static const QString kAnd = Latin1(Rm4Marks::And), kNotEqual = Latin1(Rm4Marks::NotEqual);
    bool comparisonElement = true;
    if (ContainsElement(data, kAnd) && ContainsElement(data, kNotEqual)) {
        mCalcOpeNum = 7;
    } else {
        comparisonElement = false;
        for (int code = 0; code < int(std::size(Rm4Marks::Comparisons)); ++code) {
            if (ContainsElement(data, QString(Latin1(Rm4Marks::Comparisons[code])))) {
                mCalcOpeNum = code;
                comparisonElement = true;
                break;
            }
        }
    }
    // A comparison line damaged past reading ("<t/>" is "<gt/>" or "<lt/>"
    // with a byte lost) is read from the varcalc line, whose operation word
    // carries the same code.
    if (!comparisonElement) {
        const qint32 code = OperationWordCode(data);
        if (code < qint32(std::size(Rm4Marks::Comparisons)) || code == 7)
            mCalcOpeNum = code;
    }
    mCalcOpeStr = GetCompareString(mCalcOpeNum);
    mCalcConst = CalcConstant(data);

    const int reads = ReadMemoryOperands(data);
    if (reads >= 1)
        mCalcType = reads == 2 ? 2 : 1;
    if (reads == 1)
        mCalcVar[1] = mCalcConst;
}

void MEditClass::TakeDamagedOperandsFromTheVarcalc(const QString &data)
{
    // Each operand stands twice: in the calc lines the block is read from,
    // and in the varcalc lines the editor writes from the same fields. An
    // address or size a card damaged in the first (a digit lost, changed or
    // put in, its mark one byte off) is read from the second, where that
    // one stands whole.
    const auto take = [](qint32 &size, QString &address, const VarcalcOperand &mirror) {
        if (address != mirror.address && !IsWholeAddress(address) && IsWholeAddress(mirror.address))
            address = mirror.address;
        if (!IsOperandSize(size) && IsOperandSize(mirror.size))
            size = mirror.size;
    };
    const VarcalcOperand varcalc = VarcalcOperandOf(data, Rm4Marks::Varcalc);
    const VarcalcOperand vaddress = VarcalcOperandOf(data, Rm4Marks::Vaddress);
    if (mType == kBlockComp) {
        if (mCalcType == 1 || mCalcType == 2)
            take(mCalcSize[0], mCalcVar[0], varcalc);
        if (mCalcType == 2)
            take(mCalcSize[1], mCalcVar[1], vaddress);
        return;
    }
    if (mCalcType >= 1 && mCalcType <= 4)
        take(mCalcSize[2], mCalcVar[2], varcalc);
    if (mCalcType == 2)
        take(mCalcSize[0], mCalcVar[0], vaddress);
    if (mCalcType == 4)
        take(mCalcSize[1], mCalcVar[1], vaddress);
}

void MEditClass::ReadCalc(const QString &data)
{
    // Subtract before add: a block holding both subtracts.
    static const struct
    {
        QString element;
        int code;
    } kOrder[] = {{Latin1(Rm4Marks::Subtract), 2}, {Latin1(Rm4Marks::Add), 1},    {Latin1(Rm4Marks::Multiply), 3},
                  {Latin1(Rm4Marks::Divide), 4},   {Latin1(Rm4Marks::Modulo), 5}, {Latin1(Rm4Marks::And), 6},
                  {Latin1(Rm4Marks::Or), 7},       {Latin1(Rm4Marks::Xor), 8}};
    bool operatorElement = false;
    for (const auto &entry : kOrder) {
        if (ContainsElement(data, entry.element)) {
            mCalcOpeNum = entry.code;
            operatorElement = true;
            break;
        }
    }
    mCalcConst = CalcConstant(data);

    static const QString kMemoryWrite = Latin1(Rm4Marks::MemoryWrite.chopped(Rm4Marks::Quote.size()));
    static const QString kMemoryWriteQuoted = Latin1(Rm4Marks::MemoryWrite);
    mCalcVar[2] = ValueOnly(SplitField(TagValueInLine(data, kMemoryWrite, kElementEnd), kAddressAttribute, 2));
    mCalcSize[2] = ReadInt32(TagValueInLine(data, kMemoryWriteQuoted, kQuote));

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
    }
    // A constant Calc is written with no operator line: its code stands in
    // the operation word alone, and is read back from there, so that the
    // next save writes the word the robot was given. A Calc of a read and a
    // number, or of two reads, carries it there too: an operator line
    // damaged past reading is read from the word.
    if (!operatorElement) {
        const QString word = OperationWordOf(data);
        qint32 code = quint16(ReadNumber(word, false));
        // A constant Calc's operator is written in its word alone. A word a
        // card damaged is not the word of its constant and its code: the
        // code is the one whose word it stands a byte from.
        if (mCalcType == 1 && word != OperationWord(mCalcConst, code)) {
            if (const qint32 near = OperatorCodeOfDamagedWord(word, mCalcConst); near >= 0)
                code = near;
        }
        if (mCalcType == 1 || (mCalcType != 2 && code >= 1 && code <= Rm4Marks::LastOperatorCode))
            mCalcOpeNum = code;
    }
    mCalcOpeStr = GetCalcString(mCalcOpeNum);
}

void MEditClass::ReadOtherFields(const QString &data)
{
    const auto fileName = [&data](const QString &start) { return FileNameIn(data, start); };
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
        mExecFile = fileName(Latin1(Rm4Marks::Call));
        break;
    case kBlockPlay:
        mExecFile = fileName(Latin1(Rm4Marks::Play));
        break;
    case kBlockRead:
        mExecFile = fileName(Latin1(Rm4Marks::FileRead));
        mCalcVar[2] = fileAddress(Latin1(Rm4Marks::FileRead));
        break;
    case kBlockWrite:
        mExecFile = fileName(Latin1(Rm4Marks::FileWrite));
        mCalcVar[2] = fileAddress(Latin1(Rm4Marks::FileWrite));
        break;
    case kBlockRem:
        mComment = CommentText(data);
        break;
    case kBlockWait: {
        static const QString kTimeStart = Latin1(Rm4Marks::WaitTime);
        const QString time = TagValueInLine(data, kTimeStart, kQuote);
        mWaitData = ReadInt32(time);
        break;
    }
    default:
        break;
    }
}
