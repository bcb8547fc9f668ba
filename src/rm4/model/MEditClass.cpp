#include "rm4/model/MEditClass.h"

#include "common/TextHelpers.h"
#include "rm4/model/BlockTag.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {

// A new block lands somewhere in the 800 x 800 area of the robot's flow view.
int RandomCanvasPosition(QRandomGenerator &random)
{
    return int(std::floor(random.generateDouble() * 800 + 20));
}

// The arrow codes a new block's tag is written with.
constexpr int kNewArrow = 6;

// LED words may exceed one colour component (an unlit mouth even gives -1).
int ColorComponent(qint64 value)
{
    return int(std::clamp<qint64>(value, 0, 255));
}

} // namespace

MEditClass::MEditClass() = default;

MEditClass::MEditClass(const QString &name, int type, int id, int jumpID, QRandomGenerator *random)
{
    QRandomGenerator &source = random ? *random : *QRandomGenerator::global();
    mNameUTF = name;
    mType = type;
    mID = id;
    const int xpos = RandomCanvasPosition(source);
    const int ypos = RandomCanvasPosition(source);
    mTypeXYpos = TagAttributesText(type, xpos, ypos, kNewArrow, kNewArrow);
    mJump = {0};
    mJumpID = {jumpID};

    switch (type) {
    case kBlockPose:
        mWait = true;
        for (int servo = 2; servo <= 21; ++servo)
            mPower[servo] = 100;
        mSpeed = 20;
        break;
    case kBlockComp:
        mCalcType = 1;
        mCalcVar[0] = QStringLiteral("0x0f00");
        mCalcSize[0] = 2;
        mCalcVar[1] = QStringLiteral("1");
        mCalcConst = QStringLiteral("1");
        mCalcOpeNum = 0;
        mCalcOpeStr = GetCompareString(0);
        mJump = {0, 0};
        mJumpID = {jumpID, 1};
        break;
    case kBlockCalc:
        mCalcType = 1;
        mCalcVar[0] = QStringLiteral("5");
        mCalcConst = QStringLiteral("5");
        mCalcVar[2] = QStringLiteral("0x0f00");
        mCalcSize[2] = 2;
        mCalcOpeNum = 0;
        mCalcOpeStr = GetCalcString(0);
        break;
    case kBlockEnd:
        mWait = true;
        mReturn = true;
        break;
    case kBlockCall:
        mExecFile = QStringLiteral("tempsdmotion.RM4");
        mWait = true;
        break;
    case kBlockPlay:
        mExecFile = QStringLiteral("voice¥001a.wav");
        mWait = true;
        break;
    case kBlockRead:
    case kBlockWrite:
        mExecFile = QStringLiteral("性格.LOG");
        mCalcVar[2] = QStringLiteral("0x0ff0");
        break;
    case kBlockRem:
        mComment = QStringLiteral("/// Comment ///");
        break;
    case kBlockWait:
        mWaitData = 50;
        break;
    default:
        break;
    }
}

QString MEditClass::GetType() const
{
    // The shared names differ only for -1, which the list shows as unknown.
    if (mType == kBlockHeader)
        return QStringLiteral("Unknown -1");
    return GetBlockTypeString(mType);
}

QString MEditClass::DoWait() const
{
    return mWait ? QStringLiteral("o") : QString();
}

QString MEditClass::GetServoString(int first, int last) const
{
    first = std::max(first, 0);
    last = std::min(last, kServoNumberCount);
    QString text;
    for (int servo = first; servo <= last; ++servo) {
        text += QString::number(mServo[servo]);
        if (servo < kServoNumberCount)
            text += QLatin1Char(',');
    }
    return text;
}

std::unique_ptr<MEditClass> MEditClass::Duplicate() const
{
    // Every member is a value (Qt containers detach on write), so a copy
    // shares nothing that a later change could reach.
    return std::make_unique<MEditClass>(*this);
}

void MEditClass::UpdateLEDColors()
{
    mLEDEyeLC = QColor(ColorComponent(mLEDEyeL[0]), ColorComponent(mLEDEyeL[1]), ColorComponent(mLEDEyeL[2]));
    mLEDEyeRC = QColor(ColorComponent(mLEDEyeR[0]), ColorComponent(mLEDEyeR[1]), ColorComponent(mLEDEyeR[2]));
    mLEDMouthC = QColor(ColorComponent(mLEDMouth[0]), 0, 0);
    mLEDMouthCx = QColor(ColorComponent(qint64(mLEDMouth[0]) * 8 - 1), 0, 0);
}
