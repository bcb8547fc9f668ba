#pragma once

#include "app/MenuClient.h"
#include "app/SingleInstance.h"

#include <QDialog>

class QLabel;

// The modal About box: the program's pictures, what it does, its version.
// A mouse press in it or File > Close closes it.
class AboutWin : public QDialog, public MenuClient, public SingleInstance<AboutWin>
{
    Q_OBJECT
public:
    AboutWin();

    // Runs the box modally; returns once it has closed.
    int exec() override;
    bool IsRunning() const { return mRunning; }

    void Label2_Open(QLabel *label);
    bool Event_MouseDown(int x, int y);
    bool _FileClose_Action();

    bool HandleMenuItem(const QString &itemName) override;
    void EnableMenuItems() override;

    QLabel *Label1() const { return mLabel1; }
    QLabel *Label2() const { return mLabel2; }
    QLabel *Label3() const { return mLabel3; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QLabel *mLabel1;
    QLabel *mLabel2;
    QLabel *mLabel3;
    bool mRunning = false;
};
