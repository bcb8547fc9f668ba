#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RM4Editor;

// "Add New Block": asks for the type and the name of a block and has the
// editor that opened it add the block. Every opening starts from the
// design state (a POSE block named "POSE XXX"); a closed dialog is gone.
class NewBlockWin final : public QDialog
{
    Q_OBJECT
public:
    // The open dialog, or a new hidden one in the design state.
    static NewBlockWin *Instance();

    // Shows the dialog modally for the editor; returns whether "Add" closed
    // it (the block is then already added).
    bool MyShowModal(RM4Editor *win);

    void BlockPM_Change();
    void NameEF_TextChange();
    void AddPB_Action();
    void CancelPB_Action();
    // Escape presses Cancel.
    void reject() override;

    bool mOK = false;
    QPointer<RM4Editor> mWin;

    QLabel *Label1 = nullptr;
    QComboBox *BlockPM = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *NameEF = nullptr;
    QPushButton *CancelPB = nullptr;
    QPushButton *AddPB = nullptr;

private:
    NewBlockWin();
};
