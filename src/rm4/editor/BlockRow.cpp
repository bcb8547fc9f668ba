#include "rm4/editor/BlockRow.h"

#include "common/MemoryMap.h"
#include "rm4/model/MEditClass.h"

namespace {

QString IdText(int id) { return QStringLiteral("ID") + QString::number(id); }

int FalseTarget(const MEditClass &block)
{
    return block.mJumpID.size() >= 2 ? block.mJumpID.at(1) : block.mID + 1;
}

bool SameAddress(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString MemAddAndCont(const QString &address)
{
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
    if (block.mCalcType != 1 && block.mCalcType != 2)
        return {};
    const int next = block.mJumpID.isEmpty() ? block.mID + 1 : block.mJumpID.at(0);
    const QString gotos = QStringLiteral(" then goto ID") + QString::number(next)
                          + QStringLiteral(" else goto ID") + QString::number(FalseTarget(block));
    if (block.mCalcType == 1)
        return QStringLiteral("if x ") + block.mCalcOpeStr + u' ' + block.mCalcConst + gotos
               + QStringLiteral(" (X:") + MemAddAndCont(block.mCalcVar[0]) + u')';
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
        if (SameAddress(result, a))
            return QStringLiteral("x = x ") + op + u' ' + block.mCalcConst + QStringLiteral(" (X:")
                   + name(result) + u')';
        return QStringLiteral("y = x ") + op + u' ' + block.mCalcConst + QStringLiteral(" (Y:")
               + name(result) + QStringLiteral(",X:") + name(a) + u')';
    case 4:
        if (SameAddress(result, a))
            return QStringLiteral("y = y ") + op + QStringLiteral(" x (Y:") + name(result)
                   + QStringLiteral(",X:") + name(b) + u')';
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
    const auto write = [&row](int column, const QString &text) {
        row.mText[column] = text;
        row.mWritten[column] = true;
    };
    write(kColID, QStringLiteral("%1").arg(block.mID, 3, 10, QLatin1Char('0')));
    row.mTag[kColID] = block.mID;
    write(kColType, block.GetType());
    row.mTag[kColType] = block.mType;
    write(kColName, block.mNameUTF);
    row.mTag[kColNext] = -1;
    row.mTag[kColFalse] = -1;

    if (block.mType == kBlockComp) {
        const int next = block.mJumpID.isEmpty() ? block.mID + 1 : block.mJumpID.at(0);
        write(kColNext, IdText(next));
        row.mTag[kColNext] = next;
        write(kColFalse, IdText(FalseTarget(block)));
        row.mTag[kColFalse] = FalseTarget(block);
    } else if (!block.mJumpID.isEmpty()) {
        write(kColNext, IdText(block.mJumpID.at(0)));
        row.mTag[kColNext] = block.mJumpID.at(0);
    } else {
        const QString type = block.GetType();
        const bool ends = type.compare(QStringLiteral("END"), Qt::CaseInsensitive) == 0
                          || type.compare(QStringLiteral("EOF"), Qt::CaseInsensitive) == 0;
        if (!ends) {
            if (block.mReturn) {
                write(kColNext, QStringLiteral("Return"));
                row.mTag[kColNext] = QString();
            } else {
                write(kColNext, IdText(block.mID + 1));
                row.mTag[kColNext] = block.mID + 1;
            }
        }
    }
    write(kColW, block.DoWait());

    switch (block.mType) {
    case kBlockPose:
        write(kColData, block.GetServoString(1, 22));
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
        comment.remove(u'\r');
        comment.remove(u'\n');
        write(kColData, comment);
        break;
    }
    case kBlockWait:
        write(kColData, QString::number(qint64(block.mWaitData) * 20) + QStringLiteral("ms"));
        break;
    default:
        break;
    }
    return row;
}
