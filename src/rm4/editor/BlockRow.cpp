/*
 * Turns one block into what its list row shows: a text, a tag and a written mark per column.
 * MakeBlockRow fills the columns shared by the types first, then lets the type choose the data
 * text, which for Comp and Calc comes from the summary functions. Both the row and the Comp
 * summary take their exits from ShownNext and ShownFalse, so they name the same targets.
 * RenumberBlocks reads the Next and False tags back, so those tags are data as well as display.
 */
#include "rm4/editor/BlockRow.h"

#include "common/MemoryMap.h"
#include "rm4/model/BlockExits.h"
#include "rm4/model/MEditClass.h"

namespace {

QString IdText(int id) { return QStringLiteral("ID") + QString::number(id); }

bool SameAddress(const QString &a, const QString &b)
{
    // Compares the spelling, not the number: "0x0F00" equals "0x0f00" but not "0F00".
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString MemAddAndCont(const QString &address)
{
    // The name is looked up with the address as given, before the prefix is removed, and joined
    // after toUpper so that it keeps its own letter case.
    const QString name = GetMemoryName(address);
    QString shown = address;
    const qsizetype at = shown.indexOf(QStringLiteral("0x"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        shown.remove(at, 2);
    shown = shown.toUpper();
    return name.isEmpty() ? shown : shown + u':' + name;
}

QString CompSummary(const MEditClass &block)
{
    // Form 1 compares with a constant, form 2 with another variable.
    if (block.mCalcType != 1 && block.mCalcType != 2)
        return {};
    const QString gotos = QStringLiteral(" then goto ID") + QString::number(ShownNext(block).mID)
                          + QStringLiteral(" else goto ID") + QString::number(ShownFalse(block).mID);
    if (block.mCalcType == 1)
        return QStringLiteral("if x ") + block.mCalcOpeStr + u' ' + block.mCalcConst + gotos
               + QStringLiteral(" (X:") + MemAddAndCont(block.mCalcVar[0]) + u')';
    // The left operand is mCalcVar[0], shown as y; the right one is mCalcVar[1], shown as x.
    return QStringLiteral("if y ") + block.mCalcOpeStr + QStringLiteral(" x") + gotos
           + QStringLiteral(" (Y:") + MemAddAndCont(block.mCalcVar[0]) + QStringLiteral(",X:")
           + MemAddAndCont(block.mCalcVar[1]) + u')';
}

QString CalcSummary(const MEditClass &block)
{
    const QString &op = block.mCalcOpeStr;
    const QString &a = block.mCalcVar[0];
    const QString &b = block.mCalcVar[1];
    const QString &result = block.mCalcVar[2];
    const auto name = [](const QString &address) { return MemAddAndCont(address); };
    switch (block.mCalcType) {
    case 1:
        return QStringLiteral("x = ") + block.mCalcConst + QStringLiteral(" (X:") + name(result) + u')';
    case 2:
        return QStringLiteral("y = x (Y:") + name(result) + QStringLiteral(",X:") + name(a) + u')';
    case 3:
        // One letter serves for both when the result overwrites its operand: with "+" and "5" this
        // gives "x = x + 5" instead of "y = x + 5".
        if (SameAddress(result, a))
            return QStringLiteral("x = x ") + op + u' ' + block.mCalcConst + QStringLiteral(" (X:")
                   + name(result) + u')';
        return QStringLiteral("y = x ") + op + u' ' + block.mCalcConst + QStringLiteral(" (Y:")
               + name(result) + QStringLiteral(",X:") + name(a) + u')';
    case 4:
        // Tested before the second operand, so this form is also the one used when all three
        // addresses are equal.
        if (SameAddress(result, a))
            return QStringLiteral("y = y ") + op + QStringLiteral(" x (Y:") + name(result)
                   + QStringLiteral(",X:") + name(b) + u')';
        // The operands keep their stored order, because x - y and y - x differ.
        if (SameAddress(result, b))
            return QStringLiteral("y = x ") + op + QStringLiteral(" y (Y:") + name(result)
                   + QStringLiteral(",X:") + name(a) + u')';
        return QStringLiteral("z = x ") + op + QStringLiteral(" y (Z:") + name(result)
               + QStringLiteral(",X:") + name(a) + QStringLiteral(",Y:") + name(b) + u')';
    default:
        return {};
    }
}

BlockRow MakeBlockRow(const MEditClass &block)
{
    BlockRow row;
    // Marks the cell even when the text is empty, so that an empty name still replaces what the
    // row held.
    const auto write = [&row](int column, const QString &text) {
        row.mText[column] = text;
        row.mWritten[column] = true;
    };
    write(kColID, QStringLiteral("%1").arg(block.mID, 3, 10, QLatin1Char('0')));
    row.mTag[kColID] = block.mID;
    write(kColType, block.GetType());
    row.mTag[kColType] = block.mType;
    write(kColName, block.mNameUTF);
    // -1 means no target and stays unless an exit below replaces it.
    row.mTag[kColNext] = -1;
    row.mTag[kColFalse] = -1;

    const ShownExit next = ShownNext(block);
    if (next.mKind == ShownExit::Kind::Return) {
        write(kColNext, QStringLiteral("Return"));
        // The empty string reads as 0 through toInt, which keeps Return apart from the -1 of a
        // block without a next exit.
        row.mTag[kColNext] = QString();
    } else if (next.mKind != ShownExit::Kind::None) {
        write(kColNext, IdText(next.mID));
        row.mTag[kColNext] = next.mID;
    }
    if (const ShownExit no = ShownFalse(block); no.mKind != ShownExit::Kind::None) {
        write(kColFalse, IdText(no.mID));
        row.mTag[kColFalse] = no.mID;
    }
    write(kColW, block.DoWait());

    switch (block.mType) {
    case kBlockPose:
        write(kColData, block.GetServoString(1, 22));
        // The LED cells get a tag but no text, so their mWritten stays false.
        row.mTag[kColL] = block.mLEDEyeLC;
        row.mTag[kColR] = block.mLEDEyeRC;
        row.mTag[kColM] = block.mLEDMouthCx;
        write(kColSpeed, QString::number(int(block.mSpeed) * 20) + QStringLiteral("ms"));
        break;
    case kBlockComp:
        write(kColData, CompSummary(block));
        break;
    case kBlockCalc:
        write(kColData, CalcSummary(block));
        break;
    case kBlockCall:
    case kBlockPlay:
    case kBlockRead:
    case kBlockWrite:
        write(kColData, block.mExecFile);
        break;
    case kBlockRem: {
        QString comment = block.mComment;
        // Line ends vanish without a space in their place: "a", CR LF, "b" shows as "ab".
        comment.remove(u'\r');
        comment.remove(u'\n');
        write(kColData, comment);
        break;
    }
    case kBlockWait:
        // Widened to 64 bits before the multiplication, so that a large wait does not overflow
        // int.
        write(kColData, QString::number(qint64(block.mWaitData) * 20) + QStringLiteral("ms"));
        break;
    default:
        break;
    }
    return row;
}
