/*
 * Keeps the six step arrays in step by adding to, taking from and clearing them together, while
 * the sound list is only emptied here, since its entries do not match steps one to one.
 */
#include "motion/StepQueue.h"

#include <algorithm>

bool StepQueue::HasPackets() const
{
    return std::any_of(mPacket.cbegin(), mPacket.cend(),
                       [](const QByteArray &packet) { return packet != kPlaySoundMarker; });
}

void StepQueue::Clear()
{
    mLine.clear();
    mLLen.clear();
    mData.clear();
    mType.clear();
    mPeriod.clear();
    mPacket.clear();
    mSndFile.clear();
}

void StepQueue::Append(const Step &step)
{
    // All six arrays grow together, because TakeFirst() rebuilds a step from entry 0 of each.
    mLine.append(step.mLine);
    mLLen.append(step.mLLen);
    mData.append(step.mData);
    mType.append(step.mType);
    mPeriod.append(step.mPeriod);
    mPacket.append(step.mPacket);
}

StepQueue::Step StepQueue::TakeFirst()
{
    Step step;
    step.mLine = mLine.takeFirst();
    step.mLLen = mLLen.takeFirst();
    step.mData = mData.takeFirst();
    step.mType = mType.takeFirst();
    step.mPeriod = mPeriod.takeFirst();
    step.mPacket = mPacket.takeFirst();
    return step;
}
