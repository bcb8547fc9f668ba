// The RM4 editor's block property panel: the controls follow the panel
// state (BlockPanelState), whose rules show, compare and apply a block.

#include "rm4/editor/RM4Editor.h"

#include "common/FileTypes.h"
#include "common/GlobalState.h"
#include "common/seams/FileDialogs.h"
#include "common/seams/UserMessages.h"
#include "rm4/editor/BlockListView.h"
#include "rm4/editor/BlockPanelChecks.h"
#include "rm4/editor/BlockPropertyPanel.h"
#include "rm4/editor/BlockRow.h"
#include "rm4/editor/CardRoot.h"
#include "rm4/editor/LedSwatch.h"
#include "rm4/editor/PictureCanvas.h"
#include "rm4/model/MEditClass.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QStringListModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Setting a line's text moves its cursor to the end, so a text that is already there is left alone
// and the user can go on typing in the middle of it. The signals are blocked because textChanged
// would copy the text into the panel state and start a check.
void SetLine(QLineEdit *field, const QString &text)
{
    if (field->text() != text) {
        const QSignalBlocker quiet(field);
        field->setText(text);
    }
}

// Writing a plain-text area resets its cursor, so only a new text is written.
template <typename Area>
void SetArea(Area *area, const QString &text)
{
    if (area->toPlainText() != text) {
        // BlockNameEF writes to itself from its own textChanged handler; with the signal let
        // through, that handler would be entered again.
        const QSignalBlocker quiet(area);
        area->setPlainText(text);
        // setPlainText leaves the cursor at the start, where the next typed letter would land in
        // front of the text.
        area->moveCursor(QTextCursor::End);
    }
}

// For editable boxes only: setEditText does nothing on a box without a line edit.
void SetEditable(QComboBox *combo, const QString &text)
{
    if (combo->currentText() != text) {
        const QSignalBlocker quiet(combo);
        combo->setEditText(text);
    }
}

// An index past the last item clears the box. With 4 items, 3 is shown but 4 becomes -1, which
// selects nothing.
void SetIndex(QComboBox *popup, int index)
{
    const QSignalBlocker quiet(popup);
    popup->setCurrentIndex(index < popup->count() ? index : -1);
}

void SetItems(QComboBox *popup, const QStringList &items, int index)
{
    // The target pop-ups list every block: they hold their items as one list,
    // which is handed over whole, and only when it differs.
    const QSignalBlocker quiet(popup);
    // On the first call the box still has the model it was built with, so a string list takes its
    // place, owned by the box. Later calls find that list and reuse it.
    auto *list = qobject_cast<QStringListModel *>(popup->model());
    if (!list) {
        list = new QStringListModel(popup);
        popup->setModel(list);
    }
    // Setting the list resets the model and loses the current item, so the index has to be set
    // after it, and is set even when the items are unchanged.
    if (list->stringList() != items)
        list->setStringList(items);
    popup->setCurrentIndex(index);
}

// Blocks toggled, which would otherwise store the value again and start a check.
void SetChecked(QAbstractButton *box, bool checked)
{
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

// A 7 x 5 pattern picture as a 14 x 10 icon, each dot 2 x 2 pixels.
QImage PatternTile(const QImage &picture)
{
    // The fast transformation repeats pixels without blending them, so the dots keep hard edges.
    return picture.scaled(14, 10, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

void RM4Editor::StartPanelCheck()
{
    // Restarting a running single-shot timer starts its period again, so a
    // burst of edits is compared once.
    CheckPanelTimer.start();
}

// Brings the selected row into the panel: BlockPanel::Show fills the panel state from the row and
// its block, then WritePanel copies the state to the controls. Without a selected row the same
// path is taken with null pointers, and no check is started.
void RM4Editor::SetBlockPanel()
{
    // Disabled until the check at the end has compared the panel with the block, so a difference
    // left from the block shown before cannot be applied to this one.
    ApplyPB->setEnabled(false);
    const int rowIndex = lb->SelectionIndex();
    QTreeWidgetItem *item = lb->Row(rowIndex);
    BlockPP->setEnabled(item != nullptr);
    if (!item) {
        BlockPanel::Show(mPanel, nullptr, nullptr, {});
        WritePanel();
        return;
    }
    const QList<int> rowIDs = CurrentRowFacts().IDs();
    PanelRow row;
    // The cells keep their numbers under Qt::UserRole, apart from the text they display. A cell
    // without such a value reads as 0.
    row.mID = item->data(kColID, Qt::UserRole).toInt();
    row.mType = item->data(kColType, Qt::UserRole).toInt();
    row.mName = item->text(kColName);
    row.mNextTag = item->data(kColNext, Qt::UserRole).toInt();
    row.mFalseTag = item->data(kColFalse, Qt::UserRole).toInt();
    // Kept in a local so that the block stays alive while Show works with the bare pointer.
    const Block block = BlockOfRow(rowIndex);
    BlockPanel::Show(mPanel, &row, block.get(), rowIDs);
    WritePanel();
    // WritePanel sends no signals, so the check has to be started by hand.
    StartPanelCheck();
}

// Runs one way, from state to controls. The value setters block signals, so a handler that has
// just changed the state can call this without being called again itself. A new control needs a
// line here and a connection in WirePanelHandlers.
void RM4Editor::WritePanel()
{
    const BlockPanelState &s = mPanel;
    TypeLB->setText(s.mTypeText);
    IDNumLB->setText(s.mIDText);
    IDNumLB->setVisible(s.mIDVisible);
    // These controls come and go together, while the ID label has a flag of its own.
    for (QWidget *control : std::initializer_list<QWidget *>{BlockNameEF, NextLB, NextPM, ApplyPB, ReturnCB})
        control->setVisible(s.mHeaderVisible);
    NextLB->setEnabled(s.mNextEnabled);
    NextPM->setEnabled(s.mNextEnabled);
    ReturnCB->setEnabled(s.mReturnEnabled);
    SetChecked(ReturnCB, s.mReturn);
    SetArea(BlockNameEF, s.mName);
    SetItems(NextPM, s.mNextItems, s.mNextIndex);
    BlockPP->setCurrentIndex(s.mPage);

    BlockPropertyPanel &p = *BlockPP;
    SetLine(p.PoseSpeedEF, s.mSpeed);
    {
        // Stops itemChanged, which would copy each cell back into the state. The tree still
        // repaints, because its model's own signals are not blocked.
        const QSignalBlocker quiet(p.plb);
        // Stops at the shorter of the two, so a difference in length reads past neither.
        for (int r = 0; r < int(s.mServoRows.size()) && r < p.plb->topLevelItemCount(); ++r) {
            QTreeWidgetItem *row = p.plb->topLevelItem(r);
            for (int c = 0; c < 3; ++c) {
                // Column 0 is not the state's, so state column c is tree column c + 1:
                // mServoRows[2][0] goes to column 1 of the third row.
                if (row->text(c + 1) != s.mServoRows[r][c])
                    row->setText(c + 1, s.mServoRows[r][c]);
            }
        }
    }
    WriteLeds();

    SetItems(p.FalsePM, s.mFalseItems, s.mFalseIndex);
    for (int i = 0; i < 2; ++i) {
        SetLine(p.CompVarTF[i], s.mCompVar[i]);
        SetEditable(p.CompSizeCB[i], s.mCompSize[i]);
    }
    SetIndex(p.CompOpePM, s.mCompOpe);
    SetIndex(p.CompVarTypePM, s.mCompVarType);
    p.CompSizeCB[1]->setEnabled(s.mCompSize1Enabled);

    for (int i = 0; i < 3; ++i) {
        SetLine(p.CalcVarTF[i], s.mCalcVar[i]);
        SetEditable(p.CalcSizeCB[i], s.mCalcSize[i]);
    }
    SetIndex(p.CalcOpePM, s.mCalcOpe);
    for (int i = 0; i < 2; ++i)
        SetIndex(p.CalcVarTypePM[i], s.mCalcVarType[i]);
    // The second operand's kind, text and pick list are switched as one.
    for (QWidget *operand : std::initializer_list<QWidget *>{p.CalcVarTypePM[1], p.CalcVarTF[1], p.CalcVarPM[1]})
        operand->setEnabled(s.mCalcOperand1Enabled);
    p.CalcSizeCB[0]->setEnabled(s.mCalcSizeEnabled[0]);
    p.CalcSizeCB[1]->setEnabled(s.mCalcSizeEnabled[1]);

    for (int i = 0; i < 2; ++i)
        SetChecked(p.BusyWaitCB[i], s.mBusyWait[i]);
    p.BusyWaitCB[0]->setVisible(s.mBusyWait0Visible);
    p.BusyWaitCB[1]->setVisible(s.mBusyWait1Visible);
    for (QWidget *address : std::initializer_list<QWidget *>{p.RWVarLB, p.RWVarEF, p.RWVarPM})
        address->setVisible(s.mRWVisible);
    SetLine(p.RWVarEF, s.mRWVar);
    SetArea(p.FileNameEF, s.mFileName);
    SetArea(p.ComEF, s.mComment);
    SetLine(p.WaitTimeEF, s.mWaitTime);
}

// The LED part of WritePanel, kept apart so that the LED handlers can refresh it alone.
void RM4Editor::WriteLeds()
{
    BlockPropertyPanel &p = *BlockPP;
    const PanelLeds &leds = mPanel.mLeds;
    // The texts are made from the colours and written quietly, or the textChanged handler of LEDEF
    // would call back into this method.
    for (int i = 0; i < 3; ++i)
        SetLine(p.LEDEF[i], leds.HexText(i));
    p.LEDRT[0]->SetFillColor(ModLEDColor(leds.mLEDEyeLC));
    p.LEDRT[1]->SetFillColor(ModLEDColor(leds.mLEDEyeRC));
    p.LEDRT[2]->SetFillColor(leds.mLEDMouthCx);
    SetChecked(p.LedEyeBothCB, leds.mSameColor);
    SetChecked(p.LedMOnCB, leds.mMouthOn);
    DrawEyePattern(leds.mPattern);
    // Asks for a repaint, in which PaintFace reads the new colours from the state.
    p.pcv->update();
}

// The eyes meet at x 45, covering 10 to 44 and 45 to 79, and the mouth, 35 to 54, is centred on
// that same line.
void RM4Editor::PaintFace(QPainter &painter)
{
    const PanelLeds &leds = mPanel.mLeds;
    painter.fillRect(QRect(10, 40, 35, 35), ModLEDColor(leds.mLEDEyeLC));
    painter.fillRect(QRect(45, 40, 35, 35), ModLEDColor(leds.mLEDEyeRC));
    painter.fillRect(QRect(35, 77, 20, 10), leds.mLEDMouthCx);
}

// The number is stored first, even when there is no picture for it; in that case the pictures
// drawn before stay as they are.
void RM4Editor::DrawEyePattern(int pattern)
{
    mPanel.mLeds.mPattern = pattern;
    const GlobalState &globals = Globals();
    // The range is tested before the array is read, so the order of these conditions must stay. A
    // null picture ends the method as well.
    if (pattern < 0 || pattern >= kLedPatternCount || globals.LEDPict[0][pattern].isNull())
        return;
    BlockPropertyPanel &p = *BlockPP;
    p.EyeLedBB->setIcon(QIcon(QPixmap::fromImage(globals.LEDPict[2][pattern])));
    p.LedPtnCV[0]->SetBackdrop(PatternTile(globals.LEDPict[0][pattern]));
    const QImage mirrored = PatternTile(globals.LEDPict[1][pattern]);
    p.LedPtnCV[1]->SetBackdrop(mirrored);
    p.LedPtnCV[2]->SetBackdrop(mirrored);
}

// The LED handlers share one sequence: change the state, let WriteLeds show it, then start the
// check by hand, as WriteLeds is quiet.
void RM4Editor::ChangeTargetLED(int index)
{
    mPanel.mLeds.ChangeTarget(index);
    WriteLeds();
    StartPanelCheck();
}

void RM4Editor::SetEyePattern(int pattern)
{
    mPanel.mLeds.SetEyePattern(pattern);
    WriteLeds();
    StartPanelCheck();
}

void RM4Editor::SetMouseLED(bool on)
{
    mPanel.mLeds.SetMouth(on);
    WriteLeds();
    StartPanelCheck();
}

void RM4Editor::LEDRT_MouseDown(int index)
{
    // The mouth is switched by its check box only.
    if (index != 0 && index != 1)
        return;
    const PanelLeds &leds = mPanel.mLeds;
    // The dialog opens with the eye's present colour, taken from the state and not from the
    // swatch.
    const QColor chosen = ChooseColor(index == 0 ? leds.mLEDEyeLC : leds.mLEDEyeRC,
                                      index == 0 ? QStringLiteral("Select Left eye's color...")
                                                 : QStringLiteral("Select Right eye's color..."));
    // A cancelled dialog returns an invalid colour; nothing is changed and no check is started.
    if (!chosen.isValid())
        return;
    mPanel.mLeds.PickEyeColor(index, chosen);
    WriteLeds();
    StartPanelCheck();
}

void RM4Editor::CheckPanelTimer_Action()
{
    CompBlockPanel();
}

// Decides whether Apply can be pressed. Setting a field back to the block's value by hand disables
// the button again at the next check.
void RM4Editor::CompBlockPanel()
{
    if (!mTarget)
        return;
    const bool differs = BlockPanel::Compare(mPanel, *mTarget);
    // Brings the name field in line with the state after the comparison; if they already agree,
    // the text and the cursor stay untouched.
    SetArea(BlockNameEF, mPanel.mName);
    ApplyPB->setEnabled(differs);
}

// Changes the block and the document but not the list: a caller that gets true has to rewrite the
// row itself, as ApplyPB_Action does.
bool RM4Editor::ApplyBlockPanel()
{
    if (!mTarget)
        return false;
    // The edited fields are checked first: one refused field applies nothing.
    if (const std::optional<QString> refusal = BlockPanel::Refusal(mPanel, *mTarget)) {
        UserMessages::Current().Beep();
        UserMessages::Current().ShowMessage(this, *refusal);
        return false;
    }
    BlockPanel::Apply(mPanel, *mTarget);
    // The block is regenerated before positions are measured, so its new
    // length moves every jump address with it.
    mDoc.ApplyBlockPosAfterChange(*mTarget);
    IsDirty(true);
    MakeDebugList();
    return true;
}

void RM4Editor::ApplyPB_Action()
{
    // After a refusal the fields and the button stay as they are, so the entry can be corrected
    // and applied again.
    if (!ApplyBlockPanel())
        return;
    SetBlockToList(mTarget, -2);
    ApplyPB->setEnabled(false);
    // Selecting the same row again shows the block as it is now stored.
    lb_Change();
}

// Offers the file kind that suits the block's type and hands the choice to SetFileData. Types
// without a file return before a dialog opens, and a cancelled dialog gives an empty name, which
// is ignored.
void RM4Editor::SelectPB_Action()
{
    if (!mTarget)
        return;
    QString type;
    switch (mTarget->mType) {
    case kBlockCall: type = QStringLiteral("RM4FILE"); break;
    case kBlockPlay: type = QStringLiteral("WAVEFILE"); break;
    case kBlockRead:
    case kBlockWrite: type = QStringLiteral("ANYFILE"); break;
    default: return;
    }
    const QString file = FileDialogs::Current().GetOpenFile(this, QStringLiteral("Select"), FileDialogFilter(type));
    if (!file.isEmpty())
        SetFileData(file);
}

void RM4Editor::SetFileData(const QString &filePath)
{
    const QString below = CardPathBelowRoot(filePath);
    // An empty result means there is no card path for this file; the name already in the panel is
    // kept.
    if (below.isEmpty()) {
        UserMessages::Current().Beep();
        return;
    }
    // The field is written quietly, so the state has to be set here as well and the check started
    // by hand.
    mPanel.mFileName = below;
    SetArea(BlockPP->FileNameEF, below);
    StartPanelCheck();
}

// The helpers below keep pointers to single values inside mPanel. They stay good because mPanel is
// a member and lives as long as the window, but those values must not move: a resizable container
// in place of a fixed array would leave the pointers dangling.
void RM4Editor::WirePanelHandlers()
{
    ChooseColor = [this](const QColor &initial, const QString &prompt) {
        return QColorDialog::getColor(initial, this, prompt);
    };
    connect(&CheckPanelTimer, &QTimer::timeout, this, &RM4Editor::CheckPanelTimer_Action);
    connect(ApplyPB, &QPushButton::clicked, this, &RM4Editor::ApplyPB_Action);

    // Each control keeps its value in the panel state and starts the check.
    const auto line = [this](QLineEdit *field, QString *value) {
        // textChanged also reports text set by the program, not just typing, which is why the
        // setters above block signals.
        connect(field, &QLineEdit::textChanged, this, [this, value](const QString &text) {
            *value = text;
            StartPanelCheck();
        });
    };
    const auto area = [this](QPlainTextEdit *field, QString *value) {
        connect(field, &QPlainTextEdit::textChanged, this, [this, field, value] {
            *value = field->toPlainText();
            StartPanelCheck();
        });
    };
    const auto size = [this](QComboBox *combo, QString *value) {
        // Reports typed sizes as well as those chosen from the list.
        connect(combo, &QComboBox::editTextChanged, this, [this, value](const QString &text) {
            *value = text;
            StartPanelCheck();
        });
    };
    // `then` is for a choice that other fields depend on. It runs once the new index is stored,
    // adjusts the rest of the state, and WritePanel shows the outcome; with nullptr only the index
    // is kept.
    const auto popup = [this](QComboBox *combo, int *value, std::function<void()> then) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, value, then](int index) {
            *value = index;
            if (then) {
                then();
                WritePanel();
            }
            StartPanelCheck();
        });
    };
    const auto box = [this](QAbstractButton *check, bool *value) {
        connect(check, &QAbstractButton::toggled, this, [this, value](bool on) {
            *value = on;
            StartPanelCheck();
        });
    };

    // A name is plain text: pasted formatting would only be dropped later.
    BlockNameEF->setAcceptRichText(false);
    connect(BlockNameEF, &QTextEdit::textChanged, this, [this] {
        const QString text = BlockNameEF->toPlainText();
        // mTarget is read at each edit, not when wiring, so the filter gets the name of the block
        // now selected. Without one the text is taken as typed.
        mPanel.mName = mTarget ? BlockPanel::FilterName(text, mTarget->mNameUTF) : text;
        SetArea(BlockNameEF, mPanel.mName);
        StartPanelCheck();
    });
    popup(NextPM, &mPanel.mNextIndex, nullptr);
    box(ReturnCB, &mPanel.mReturn);

    BlockPropertyPanel &p = *BlockPP;
    line(p.PoseSpeedEF, &mPanel.mSpeed);
    connect(p.plb, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        const int row = BlockPP->plb->indexOfTopLevelItem(item);
        // Column 0 has no place in the state, and the row is -1 for an item that is not at the top
        // level.
        if (column < 1 || column > 3 || row < 0 || row >= int(mPanel.mServoRows.size()))
            return;
        mPanel.mServoRows[row][column - 1] = item->text(column);
        StartPanelCheck();
    });
    for (int i = 0; i < 3; ++i) {
        connect(p.LEDRT[i], &LedSwatch::Pressed, this, [this, i] { LEDRT_MouseDown(i); });
        // The hidden colour texts are written quietly by the panel itself; a
        // text put there from outside sets its LED as the panel would.
        connect(p.LEDEF[i], &QLineEdit::textChanged, this, [this, i](const QString &text) {
            mPanel.mLeds.SetHexText(i, text);
            WriteLeds();
            StartPanelCheck();
        });
    }
    // Only the switch is stored; no colour changes here, so nothing is redrawn or compared.
    connect(p.LedEyeBothCB, &QCheckBox::toggled, this, [this](bool on) { mPanel.mLeds.mSameColor = on; });
    // clicked comes from the user's click and not from setChecked.
    connect(p.LedMOnCB, &QCheckBox::clicked, this, [this](bool on) { SetMouseLED(on); });
    // Each action carries its pattern number as data; one without a number would read as pattern
    // 0.
    connect(p.EyeLedBB->menu(), &QMenu::triggered, this,
            [this](QAction *action) { SetEyePattern(action->data().toInt()); });
    p.pcv->PaintUnder = [this](QPainter &painter) { PaintFace(painter); };

    popup(p.FalsePM, &mPanel.mFalseIndex, nullptr);
    popup(p.CompOpePM, &mPanel.mCompOpe, nullptr);
    popup(p.CompVarTypePM, &mPanel.mCompVarType, [this] { BlockPanel::CompareKindChanged(mPanel); });
    popup(p.CalcOpePM, &mPanel.mCalcOpe, [this] { BlockPanel::CalcOperatorChanged(mPanel); });
    for (int i = 0; i < 2; ++i) {
        line(p.CompVarTF[i], &mPanel.mCompVar[i]);
        size(p.CompSizeCB[i], &mPanel.mCompSize[i]);
        // `i` is captured by value, since the loop is long over when the box changes.
        popup(p.CalcVarTypePM[i], &mPanel.mCalcVarType[i], [this, i] { BlockPanel::CalcKindChanged(mPanel, i); });
        box(p.BusyWaitCB[i], &mPanel.mBusyWait[i]);
    }
    for (int i = 0; i < 3; ++i) {
        line(p.CalcVarTF[i], &mPanel.mCalcVar[i]);
        size(p.CalcSizeCB[i], &mPanel.mCalcSize[i]);
    }

    // A pick list writes its line and shows no item again, so the same line
    // can be chosen once more.
    const auto pick = [this](QComboBox *list, BlockPanel::PickList kind, int index) {
        // activated is sent even when the chosen item was already current; currentIndexChanged
        // would stay silent then.
        connect(list, &QComboBox::activated, this, [this, list, kind, index](int k) {
            if (k < 0)
                return;
            // The choice goes into the state first, and WritePanel then carries it to the text
            // field. Clearing the list afterwards is quiet and leaves that field alone.
            BlockPanel::ChooseMemoryLine(mPanel, kind, index, k);
            WritePanel();
            SetIndex(list, -1);
            StartPanelCheck();
        });
    };
    for (int i = 0; i < 2; ++i)
        pick(p.CompVarPM[i], BlockPanel::PickList::Compare, i);
    for (int i = 0; i < 3; ++i)
        pick(p.CalcVarPM[i], BlockPanel::PickList::Calc, i);
    pick(p.RWVarPM, BlockPanel::PickList::ReadWrite, 0);

    connect(p.SelectPB, &QPushButton::clicked, this, &RM4Editor::SelectPB_Action);
    // A path typed by hand arrives here, while one from the file dialog goes through SetFileData;
    // both end in mFileName.
    area(p.FileNameEF, &mPanel.mFileName);
    line(p.RWVarEF, &mPanel.mRWVar);
    area(p.ComEF, &mPanel.mComment);
    line(p.WaitTimeEF, &mPanel.mWaitTime);
}
