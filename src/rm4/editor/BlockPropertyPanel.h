#pragma once

#include "rm4/editor/AnchoredPlacement.h"

#include <QStackedWidget>

#include <array>

class LedSwatch;
class PictureCanvas;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

// The editor's block property panel: one page per group of block types, with
// every control in its place and at its starting value. The block editing
// fills, compares and applies the controls; this class only builds them.
// Arrays are indexed as their members are numbered; an index that names no
// member holds nullptr.
class BlockPropertyPanel : public QStackedWidget
{
    Q_OBJECT

public:
    enum Page {
        NotEofPage = 0,  // EOF, unknown types, nothing selected
        PosePage = 1,
        ComparePage = 2,
        CalcPage = 3,
        StartEndPage = 4,
        CallWritePage = 5,
        CommentPage = 6,
        WaitPage = 7,
    };

    // The panel's designed size; it keeps its width and grows in height.
    static constexpr QSize kDesignSize{220, 313};

    explicit BlockPropertyPanel(QWidget *parent = nullptr);

    // Labels with a caption of their own, members 0 to 11 and 13 to 15.
    std::array<QLabel *, 16> BlockPanelLB{};

    // POSE
    QTreeWidget *plb = nullptr;
    std::array<QLineEdit *, 3> LEDEF{};
    QLineEdit *PoseSpeedEF = nullptr;
    PictureCanvas *pcv = nullptr;
    std::array<PictureCanvas *, 3> LedPtnCV{};
    std::array<QLabel *, 3> LedLB{};
    std::array<LedSwatch *, 3> LEDRT{};
    QToolButton *EyeLedBB = nullptr;
    QCheckBox *LedEyeBothCB = nullptr;
    QCheckBox *LedMOnCB = nullptr;

    // Compare
    QComboBox *FalsePM = nullptr;
    std::array<QLineEdit *, 2> CompVarTF{};
    std::array<QComboBox *, 2> CompVarPM{};
    std::array<QComboBox *, 2> CompSizeCB{};
    QComboBox *CompOpePM = nullptr;
    QComboBox *CompVarTypePM = nullptr;

    // Calc
    std::array<QLineEdit *, 3> CalcVarTF{};
    std::array<QComboBox *, 3> CalcVarPM{};
    std::array<QComboBox *, 3> CalcSizeCB{};
    std::array<QComboBox *, 2> CalcVarTypePM{};
    QLabel *CalcEqLB = nullptr;
    QComboBox *CalcOpePM = nullptr;

    // Start, End and Call-Write
    std::array<QCheckBox *, 2> BusyWaitCB{};
    QPushButton *SelectPB = nullptr;
    QPlainTextEdit *FileNameEF = nullptr;
    QLabel *RWVarLB = nullptr;
    QLineEdit *RWVarEF = nullptr;
    QComboBox *RWVarPM = nullptr;

    // Comment and Wait
    QPlainTextEdit *ComEF = nullptr;
    QLineEdit *WaitTimeEF = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *AddPage(const QString &name);
    void BuildPosePage(QWidget *page);
    void BuildComparePage(QWidget *page);
    void BuildCalcPage(QWidget *page);
    void BuildStartEndPage(QWidget *page);
    void BuildCallWritePage(QWidget *page);
    void BuildCommentPage(QWidget *page);
    void BuildWaitPage(QWidget *page);

    AnchoredPlacement mPlacement{kDesignSize};
};
