#pragma once

#include <QString>

// A window (or the application object) that serves items of the shared menus.
// HandleMenuItem runs the handler for the item name (a window maps "FileSave"
// to its _FileSave_Action) and says whether it handled the command.
// EnableMenuItems enables the items the window serves while it is in front,
// e.g. MenuBar1::Item("FileSave")->setEnabled(true).
class MenuClient
{
public:
    virtual ~MenuClient() = default;
    virtual bool HandleMenuItem(const QString &itemName) = 0;
    virtual void EnableMenuItems() {}
};
