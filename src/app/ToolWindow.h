#pragma once

#include "app/MenuClient.h"

#include <QMainWindow>
#include <QSize>

// A tool window with the shared menu bar and a content area of a given size.
// Windows that close from File > Close say so; subclasses add their own items.
class ToolWindow : public QMainWindow, public MenuClient
{
    Q_OBJECT
public:
    enum class Sizing { Fixed, Resizable };
    enum class MenuClose { Served, NotServed };

    ToolWindow(const QString &title, QSize contentSize, Sizing sizing, MenuClose menuClose);

    bool HandleMenuItem(const QString &itemName) override;
    void EnableMenuItems() override;
    bool _FileClose_Action();

private:
    bool mServesClose;
};
