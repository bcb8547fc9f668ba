#pragma once

#include "app/SingleInstance.h"
#include "rm4/editor/AnchoredPlacement.h"
#include "rm4/editor/Rm4CheckScan.h"

#include <QMainWindow>

class QPlainTextEdit;
class QPushButton;
class QTimer;

// The card-wide check: lists every RM4 program below the card root that has
// no END block. The walk runs at once; the files are read one per tick of
// FndTmr, so the window stays responsive and Stop can act between two files.
class DebugFindWin : public QMainWindow, public SingleInstance<DebugFindWin>
{
    Q_OBJECT

public:
    explicit DebugFindWin(QWidget *parent = nullptr);

    void StartPB_Action();
    void StopPB_Action();
    void FndTmr_Action();
    // Queues the RM4 files of a file or folder; the first one starts FndTmr.
    void FindData(const QString &path);

    QPushButton *StartPB = nullptr;
    QPlainTextEdit *fta = nullptr;
    QPushButton *StopPB = nullptr;
    QTimer *FndTmr = nullptr;

    bool mFndStp = false;
    Rm4CheckScan mScan;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AnchoredPlacement mPlacement{QSize(600, 400)};
};
