#pragma once

#include <QList>

// The IDs of the blocks selected one after another, with a current position
// that Back and Forward move. Selecting a block other than the current one
// drops everything ahead of the position and appends the block.
class SelectionHistory
{
public:
    void Select(int id);
    // Moves the position and returns the ID now current; -1 when it cannot move.
    int Back();
    int Forward();
    bool CanGoBack() const { return mForeBackNum >= 1 && mForeBackNum < mForeBackList.size(); }
    bool CanGoForward() const { return mForeBackNum < mForeBackList.size() - 1; }

    QList<int> mForeBackList;
    int mForeBackNum = -1;
};
