// The record's sections: the section each block noted was read from.

#include "rm4/file/Rm4LoadRecord.h"

#include "rm4/model/MEditClass.h"

qsizetype Rm4LoadRecord::SectionOf(const MEditClass *block) const
{
    if (mSectionOf.isEmpty()) {
        mSectionOf.reserve(qsizetype(mSectionBlocks.size()));
        for (std::size_t k = 0; k < mSectionBlocks.size(); ++k)
            mSectionOf.insert(mSectionBlocks[k].get(), qsizetype(k));
    }
    return mSectionOf.value(block, -1);
}
