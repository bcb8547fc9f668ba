#pragma once

#include "app/SingleInstance.h"
#include "app/ToolWindow.h"

class QTableWidget;

// The robot's named memory addresses, read-only, in the order of the shared
// memory-map table. One at a time, reached through Instance().
class MemMapWin : public ToolWindow, public SingleInstance<MemMapWin>
{
    Q_OBJECT
public:
    static bool &OpenFlag();

    MemMapWin();

    QTableWidget *mlb() const { return mList; }

private:
    void FillList();

    QTableWidget *mList;
};
