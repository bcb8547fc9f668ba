#pragma once

#include "app/SingleInstance.h"

#include <QMainWindow>

class QMimeData;
class QPushButton;

// The address of the page a Wi-Fi SD card serves on its own network.
inline constexpr char kWiFiCardAddress[] = "http://192.168.0.1/";

// The tool palette, the application's home window: a column of buttons that
// open the tool windows, create and open RM4 documents, open the Wi-Fi card's
// page and quit. Closing it quits the application.
class ToolWin : public QMainWindow, public SingleInstance<ToolWin>
{
    Q_OBJECT
public:
    ToolWin();

    QPushButton *BevelButton1() const { return mButtons[1]; }
    QPushButton *BevelButton2() const { return mButtons[2]; }
    QPushButton *BevelButton3() const { return mButtons[3]; }
    QPushButton *BevelButton4() const { return mButtons[4]; }
    QPushButton *BevelButton5() const { return mButtons[5]; }
    QPushButton *BevelButton6() const { return mButtons[6]; }
    QPushButton *BevelButton7() const { return mButtons[7]; }
    QPushButton *BevelButton8() const { return mButtons[8]; }
    QPushButton *BevelButton9() const { return mButtons[9]; }
    QPushButton *BevelButton10() const { return mButtons[10]; }
    QPushButton *CardBtn() const { return mCardBtn; }

    void BevelButton1_Action();
    void BevelButton2_Action();
    void BevelButton3_Action();
    void BevelButton4_Action();
    void BevelButton5_Action();
    // A drop on "Open RM4 File": the first dragged file opens when it is an
    // RM4 file; anything else is ignored.
    void BevelButton5_DropObject(const QMimeData *dragged);
    void BevelButton6_Action();
    void BevelButton7_Action();
    void BevelButton8_Action();
    void BevelButton9_Action();
    void BevelButton10_Action();
    void CardBtn_Action();
    void Event_Close();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPushButton *AddButton(int index, int top, const QString &caption,
                           void (ToolWin::*action)());

    QPushButton *mButtons[11] = {};
    QPushButton *mCardBtn = nullptr;
};
