/*
 * Back and Forward only move an index over the list, so later entries survive until Select cuts
 * them.
 */
#include "rm4/editor/SelectionHistory.h"

void SelectionHistory::Select(int id)
{
    if (mForeBackNum >= 0 && mForeBackList.at(mForeBackNum) == id)
        return;
    // At index 1 of [3, 5, 8], selecting 9 gives [3, 5, 9].
    mForeBackList.resize(mForeBackNum + 1);
    mForeBackList.append(id);
    mForeBackNum = int(mForeBackList.size()) - 1;
}

int SelectionHistory::Back()
{
    if (mForeBackNum < 1)
        return -1;
    return mForeBackList.at(--mForeBackNum);
}

int SelectionHistory::Forward()
{
    if (!CanGoForward())
        return -1;
    return mForeBackList.at(++mForeBackNum);
}
