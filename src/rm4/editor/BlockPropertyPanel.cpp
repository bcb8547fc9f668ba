/*
 * Builds the property panel as a stack of eight pages laid out from fixed design rectangles. The
 * constructor adds the pages in page-number order, and the Build methods fill all but the first
 * through small helpers that create a control, give it its object name and register its rectangle
 * and edges with one shared placement. On each resize that placement lays the controls out again.
 * Start texts and enabled states agree with the defaults of BlockPanelState, so a change to one
 * belongs in the other too.
 */
#include "rm4/editor/BlockPropertyPanel.h"

#include "common/GlobalState.h"
#include "common/ProjectImages.h"
#include "common/ui/UiFonts.h"
#include "rm4/editor/LedSwatch.h"
#include "rm4/editor/PictureCanvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QAbstractItemView>

namespace {

using A = AnchoredPlacement;
// The letters name the panel edges a control is tied to when the panel is resized: LT keeps to the
// top left corner, LTRB is tied to all four sides.
constexpr int LT = A::Left | A::Top;
constexpr int LB = A::Left | A::Bottom;
constexpr int RB = A::Right | A::Bottom;
constexpr int TR = A::Top | A::Right;
constexpr int LTR = A::Left | A::Top | A::Right;
constexpr int LRB = A::Left | A::Right | A::Bottom;
constexpr int LTRB = A::Left | A::Top | A::Right | A::Bottom;

// The panel's place in the editor window, whose coordinates the design uses.
constexpr QPoint kPanelOrigin(730, 137);

// Turns a rectangle in window coordinates into one relative to the panel. The servo table at (735,
// 141) becomes (5, 4) once the origin (730, 137) is taken off; the size is unchanged. Controls
// whose parent is not a page give their rectangles directly instead.
QRect InWindow(int left, int top, int width, int height)
{
    return QRect(QPoint(left, top) - kPanelOrigin, QSize(width, height));
}

// Makes the object name of one control out of a numbered group: "CompVarTF" and 1 give
// "CompVarTF(1)".
QString Indexed(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// Returns the pointer with its own type, so a widget can be created, named and stored in a single
// expression without a cast.
template <typename W>
W *Named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

const QStringList kSizes{"1", "2", "4"};

// Tints the rows in groups of neighbouring servos. Servo 12 falls between the groups and is the
// only row of the table, which runs from 2 to 21, that stays white.
QColor ServoRowColour(int servo)
{
    if (servo >= 2 && servo <= 6)
        return QColor(0xFF, 0xFD, 0xD5);
    if (servo >= 7 && servo <= 11)
        return QColor(0xFF, 0xD5, 0xD5);
    if (servo >= 13 && servo <= 15)
        return QColor(0xE6, 0xD5, 0xFF);
    if (servo >= 16 && servo <= 18)
        return QColor(0xD5, 0xEF, 0xFF);
    if (servo >= 19 && servo <= 21)
        return QColor(0xD5, 0xFF, 0xE7);
    return Qt::white;
}

// The servo number column is not edited.
class ReadOnlyDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // With no editor widget the view cannot start editing. The block has to happen here because a
    // tree item's editable flag counts for its whole row and cannot leave out one column.
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }
};
// The index is the kind kept in mCompVarType and mCalcVarType, 0 for a constant and 1 for a
// variable, so the order is fixed.
const QStringList kValueKinds{QStringLiteral("定数"), QStringLiteral("変数")};

// The page is the label's parent and so deletes it. Without rightAligned the label keeps Qt's
// default, left and vertically centred.
QLabel *AddLabel(AnchoredPlacement &placement, QWidget *page, const QString &name,
                 const QString &text, QRect rect, int edges, bool rightAligned)
{
    auto *label = Named(new QLabel(text, page), name);
    if (rightAligned)
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placement.Place(label, rect, edges);
    return label;
}

QLineEdit *AddField(AnchoredPlacement &placement, QWidget *page, const QString &name,
                    const QString &text, QRect rect, int edges)
{
    auto *field = Named(new QLineEdit(text, page), name);
    placement.Place(field, rect, edges);
    return field;
}

QPlainTextEdit *AddTextArea(AnchoredPlacement &placement, QWidget *page, const QString &name,
                            QRect rect, int edges)
{
    auto *area = Named(new QPlainTextEdit(page), name);
    // Without a horizontal bar the text wraps at the area's width, which is the default of
    // QPlainTextEdit. The vertical bar is always there, so the wrapping width does not jump when
    // the text outgrows the area.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placement.Place(area, rect, edges);
    return area;
}

// A popup menu: a fixed list of items, the first one shown.
QComboBox *AddPopup(AnchoredPlacement &placement, QWidget *page, const QString &name,
                    const QStringList &items, QRect rect, int edges)
{
    // Adding items to an empty box selects index 0. With an empty list nothing is selected and the
    // index stays -1.
    auto *popup = Named(new QComboBox(page), name);
    popup->addItems(items);
    placement.Place(popup, rect, edges);
    return popup;
}

// A memory pick list: every line of the memory map, none chosen, so the
// same line can be chosen again.
QComboBox *AddPickList(AnchoredPlacement &placement, QWidget *page, const QString &name, QRect rect,
                       int edges)
{
    // The lines are copied at this moment, so the list offers what Globals() holds while the panel
    // is being built. Line k of the map is item k, which is the number ChooseMemoryLine takes.
    auto *pick = AddPopup(placement, page, name, Globals().MemMapLine, rect, edges);
    pick->setCurrentIndex(-1);
    // The closed box is only about 20 pixels wide, so the opened list needs a width of its own for
    // its lines to be readable.
    pick->view()->setMinimumWidth(220);
    return pick;
}

// A byte-size combo box: 1, 2 or 4, or typed, without completion.
QComboBox *AddSizeCombo(AnchoredPlacement &placement, QWidget *page, const QString &name,
                        QRect rect)
{
    auto *combo = Named(new QComboBox(page), name);
    // This has to come before the completer is removed: the completer belongs to the line edit,
    // which exists only once the box is editable.
    combo->setEditable(true);
    combo->setCompleter(nullptr);
    // A typed size followed by Enter stays in the field but is not added to the list, which keeps
    // its three items.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(kSizes);
    placement.Place(combo, rect, LT);
    return combo;
}

QCheckBox *AddBusyWait(AnchoredPlacement &placement, QWidget *page, int index, QRect rect,
                       int edges)
{
    auto *box = Named(new QCheckBox(QStringLiteral("IP Busy Wait"), page),
                      Indexed("BusyWaitCB", index));
    placement.Place(box, rect, edges);
    return box;
}

// Links neighbours pairwise: for a, b, c it sets a to b, then b to c. Qt needs both widgets of a
// pair in the same window, so the calls come at the end of a Build method, when the controls exist
// and their page is already in the stack.
void ChainFocus(std::initializer_list<QWidget *> order)
{
    QWidget *previous = nullptr;
    for (QWidget *widget : order) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

} // namespace

BlockPropertyPanel::BlockPropertyPanel(QWidget *parent) : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("BlockPP"));
    SetTextPixels(this, 11);
    resize(kDesignSize);
    // A stacked widget numbers its pages in the order they are added. That number is the page
    // index the rest of the editor selects by, so moving one of these calls would show a block
    // type the controls of another.
    AddPage(QStringLiteral("Not, EOF"));
    BuildPosePage(AddPage(QStringLiteral("POSE")));
    BuildComparePage(AddPage(QStringLiteral("Compare")));
    BuildCalcPage(AddPage(QStringLiteral("Calc")));
    BuildStartEndPage(AddPage(QStringLiteral("Start, End")));
    BuildCallWritePage(AddPage(QStringLiteral("Call-Write")));
    BuildCommentPage(AddPage(QStringLiteral("Comment")));
    BuildWaitPage(AddPage(QStringLiteral("Wait")));
    setCurrentIndex(NotEofPage);
}

QWidget *BlockPropertyPanel::AddPage(const QString &name)
{
    // The page is made without a parent; addWidget makes the stack its parent and owner. It joins
    // the stack before it is filled, so its controls belong to the panel's window from the start.
    auto *page = Named(new QWidget, name);
    addWidget(page);
    return page;
}

void BlockPropertyPanel::resizeEvent(QResizeEvent *event)
{
    QStackedWidget::resizeEvent(event);
    // The placement holds the controls of all pages, so hidden pages are laid out along with the
    // visible one and need nothing more when they come to the front.
    mPlacement.Apply(event->size());
}

void BlockPropertyPanel::BuildPosePage(QWidget *page)
{
    plb = Named(new QTreeWidget(page), QStringLiteral("plb"));
    // Columns 1 to 3 are the three cells of a row in mServoRows; column 0 is only the servo number
    // and has no counterpart there.
    plb->setColumnCount(4);
    plb->setHeaderLabels({"#", "ANGLE", "PWR", "Enable"});
    plb->setRootIsDecorated(false);
    plb->setSelectionMode(QAbstractItemView::SingleSelection);
    plb->setDragEnabled(false);
    // Code that goes from a row to its servo relies on position, so the rows must keep the order
    // in which they are added.
    plb->setSortingEnabled(false);
    plb->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    plb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView *header = plb->header();
    // A tree's header stretches its last column by default. That is turned off so Enable keeps its
    // 45 pixels and ANGLE alone takes up the slack: at 210 pixels wide, 35 + 45 + 45 = 125 are
    // fixed and the remaining 85, less frame and scroll bar, go to ANGLE.
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->resizeSection(0, 35);
    header->resizeSection(2, 45);
    header->resizeSection(3, 45);
    // Row r stands for servo r + 2: servos 1 and 22 to 24 are not edited here.
    for (int servo = 2; servo <= 21; ++servo) {
        auto *row = new QTreeWidgetItem(QStringList{QString::number(servo), "0", "0", QString()});
        // Tree items are not editable unless told so. Setting the whole set of flags also drops
        // the default ones for dragging, dropping and check boxes.
        row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
        for (int column = 0; column < 4; ++column)
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        for (int column = 0; column < 4; ++column)
            row->setBackground(column, ServoRowColour(servo));
        plb->addTopLevelItem(row);
    }
    plb->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                         | QAbstractItemView::SelectedClicked);
    // The view does not take ownership of a delegate, so the table is passed as its parent to have
    // it deleted along with the table.
    plb->setItemDelegateForColumn(0, new ReadOnlyDelegate(plb));
    mPlacement.Place(plb, InWindow(735, 141, 210, 201), LTRB);

    // Colour texts behind the swatches; they are never shown.
    for (int i = 0; i < 3; ++i) {
        // The parent is the table, not the page, so the rectangle is relative to the table and
        // skips InWindow; the three fields lie at y 41, 64 and 87.
        LEDEF[i] = AddField(mPlacement, plb, Indexed("LEDEF", i), QStringLiteral("FFFFFF"),
                            QRect(45, 41 + 23 * i, 50, 22), RB);
        LEDEF[i]->hide();
    }

    BlockPanelLB[0] = AddLabel(mPlacement, page, Indexed("BlockPanelLB", 0), QStringLiteral("Speed"),
                               InWindow(824, 346, 40, 20), LB, true);
    // Wide enough for the longest speed a POSE block holds, 1310700 ms.
    PoseSpeedEF = AddField(mPlacement, page, QStringLiteral("PoseSpeedEF"), QStringLiteral("500"),
                           InWindow(866, 346, 58, 22), LRB);
    PoseSpeedEF->setAlignment(Qt::AlignRight);
    BlockPanelLB[15] = AddLabel(mPlacement, page, Indexed("BlockPanelLB", 15), QStringLiteral("ms"),
                                InWindow(926, 346, 20, 20), RB, false);

    pcv = Named(new PictureCanvas(page), QStringLiteral("pcv"));
    pcv->SetBackdrop(ProjectImages::robotledpichalf());
    mPlacement.Place(pcv, InWindow(734, 346, 90, 100), LB);
    // The two eye tiles sit inside the squares that show the eyes' colours.
    LedPtnCV[2] = Named(new PictureCanvas(pcv), Indexed("LedPtnCV", 2));
    mPlacement.Place(LedPtnCV[2], QRect(18, 52, 14, 10), LT);
    LedPtnCV[0] = Named(new PictureCanvas(pcv), Indexed("LedPtnCV", 0));
    mPlacement.Place(LedPtnCV[0], QRect(61, 52, 14, 10), LT);
    // Tile 1 has the page as its parent, so it does not follow the picture, and it is hidden as
    // soon as it is placed.
    LedPtnCV[1] = Named(new PictureCanvas(page), Indexed("LedPtnCV", 1));
    mPlacement.Place(LedPtnCV[1], InWindow(846, 366, 14, 10), LT);
    LedPtnCV[1]->hide();

    const char *ledCaptions[3] = {"L Eye", "R Eye", "Mouth"};
    const QRect ledLabels[3] = {InWindow(826, 376, 30, 20), InWindow(826, 400, 30, 20),
                                InWindow(819, 422, 40, 20)};
    const QRect swatches[3] = {InWindow(924, 377, 22, 20), InWindow(924, 400, 22, 20),
                               InWindow(924, 423, 22, 20)};
    // Creates the caption and swatch of LED i, where 0 is the left eye, 1 the right eye and 2 the
    // mouth. Only the mouth's caption is right-aligned.
    auto addLed = [&](int i) {
        LedLB[i] = AddLabel(mPlacement, page, Indexed("LedLB", i), QLatin1String(ledCaptions[i]),
                            ledLabels[i], RB, i == 2);
        FitText(LedLB[i]);
        LEDRT[i] = Named(new LedSwatch(page), Indexed("LEDRT", i));
        mPlacement.Place(LEDRT[i], swatches[i], RB);
    };
    addLed(0);

    EyeLedBB = Named(new QToolButton(page), QStringLiteral("EyeLedBB"));
    // setMenu does not take ownership, so the button is made the menu's parent to have it deleted
    // with the button.
    auto *patterns = new QMenu(EyeLedBB);
    // Each action carries its pattern number as data, so a handler can read the number without
    // comparing names. The names are taken from Globals() now, as is the icon below, so both must
    // be loaded before the panel is built.
    for (int p = 0; p < Globals().LEDName.size(); ++p)
        patterns->addAction(Globals().LEDName.at(p))->setData(p);
    EyeLedBB->setMenu(patterns);
    EyeLedBB->setIcon(QIcon(QPixmap::fromImage(Globals().LEDPict[2][0])));
    EyeLedBB->setIconSize(QSize(60, 19));
    // A click opens the menu at once; the button has no separate action of its own.
    EyeLedBB->setPopupMode(QToolButton::InstantPopup);
    EyeLedBB->setToolButtonStyle(Qt::ToolButtonIconOnly);
    mPlacement.Place(EyeLedBB, InWindow(857, 381, 64, 38), RB);

    LedEyeBothCB = Named(new QCheckBox(page), QStringLiteral("LedEyeBothCB"));
    LedEyeBothCB->setToolTip(QStringLiteral("Same color..."));
    LedEyeBothCB->setChecked(true);
    mPlacement.Place(LedEyeBothCB, InWindow(926, 388, 20, 20), RB);

    // Siblings created later lie on top in Qt, so this right eye swatch would cover part of the
    // check box made just before it. The box spans y 388 to 408, the left swatch 377 to 397 and
    // the right one 400 to 420, hence the raise at the end.
    addLed(1);
    addLed(2);
    // The mouth's swatch is a fixed red and, being disabled, takes no clicks; what the user can
    // change for the mouth is the ON box.
    LEDRT[2]->SetFillColor(QColor(0xFF, 0x00, 0x00));
    LEDRT[2]->setEnabled(false);

    LedMOnCB = Named(new QCheckBox(QStringLiteral("ON"), page), QStringLiteral("LedMOnCB"));
    LedMOnCB->setChecked(true);
    mPlacement.Place(LedMOnCB, InWindow(872, 424, 43, 20), RB);

    // The check box covers part of both eye swatches and must stay clickable.
    LedEyeBothCB->raise();

    // Without this, Tab would follow the order of creation and start in the table instead of the
    // speed field.
    ChainFocus({PoseSpeedEF, plb, LedEyeBothCB, LedMOnCB, EyeLedBB});
}

void BlockPropertyPanel::BuildComparePage(QWidget *page)
{
    auto &at = mPlacement;
    BlockPanelLB[1] = AddLabel(at, page, Indexed("BlockPanelLB", 1), QStringLiteral("False"),
                               InWindow(785, 139, 30, 20), LT, true);
    // Starts empty because its items are the jump targets of the program being shown. They come
    // from mFalseItems, with the matching row IDs in mFalseItemIDs.
    FalsePM = AddPopup(at, page, QStringLiteral("FalsePM"), {}, InWindow(824, 139, 60, 20), TR);
    BlockPanelLB[2] = AddLabel(at, page, Indexed("BlockPanelLB", 2), QStringLiteral("変数"),
                               InWindow(756, 187, 60, 20), LT, true);
    CompVarTF[0] = AddField(at, page, Indexed("CompVarTF", 0), QStringLiteral("0x0F00"),
                            InWindow(824, 185, 90, 22), LT);
    CompVarPM[0] = AddPickList(at, page, Indexed("CompVarPM", 0), InWindow(916, 185, 20, 20), LT);
    BlockPanelLB[3] = AddLabel(at, page, Indexed("BlockPanelLB", 3), QStringLiteral("サイズ"),
                               InWindow(746, 211, 70, 20), LT, true);
    CompSizeCB[0] = AddSizeCombo(at, page, Indexed("CompSizeCB", 0), InWindow(824, 209, 113, 20));
    BlockPanelLB[4] = AddLabel(at, page, Indexed("BlockPanelLB", 4), QStringLiteral("条件"),
                               InWindow(765, 242, 50, 20), LT, true);
    // The item's index is the operator code, from 0 for "=" to 7 for "AND !=". The order must
    // stay, and the count must match kCompOperatorCount.
    CompOpePM = AddPopup(at, page, QStringLiteral("CompOpePM"),
                         {"=", "!=", ">=", ">", "<=", "<", "-", "AND !="},
                         InWindow(824, 242, 80, 20), LT);
    // The second operand starts as the constant 0, in keeping with the first item of its kind
    // pop-up; the first operand has no such pop-up and is an address.
    CompVarTF[1] = AddField(at, page, Indexed("CompVarTF", 1), QStringLiteral("0"),
                            InWindow(824, 272, 90, 22), LT);
    CompVarPM[1] = AddPickList(at, page, Indexed("CompVarPM", 1), InWindow(916, 272, 20, 20), LT);
    CompVarTypePM = AddPopup(at, page, QStringLiteral("CompVarTypePM"), kValueKinds,
                             InWindow(750, 278, 70, 14), LT);
    FitText(CompVarTypePM);
    BlockPanelLB[5] = AddLabel(at, page, Indexed("BlockPanelLB", 5), QStringLiteral("サイズ"),
                               InWindow(746, 297, 70, 20), LT, true);
    CompSizeCB[1] = AddSizeCombo(at, page, Indexed("CompSizeCB", 1), InWindow(824, 295, 113, 20));

    ChainFocus({FalsePM, CompOpePM, CompVarTypePM, CompSizeCB[0], CompSizeCB[1], CompVarTF[0],
                CompVarPM[0], CompVarTF[1], CompVarPM[1]});
}

// Reads from top to bottom as result = operand 0, operator, operand 1. The arrays number the
// operands 0 and 1 and the result 2, so index 2 is the topmost group, at y 148, above operand 0 at
// 225 and operand 1 at 319.
void BlockPropertyPanel::BuildCalcPage(QWidget *page)
{
    auto &at = mPlacement;
    CalcVarTF[2] = AddField(at, page, Indexed("CalcVarTF", 2), QStringLiteral("0x0F00"),
                            InWindow(824, 148, 90, 22), LT);
    CalcVarPM[2] = AddPickList(at, page, Indexed("CalcVarPM", 2), InWindow(916, 148, 20, 20), LT);
    BlockPanelLB[6] = AddLabel(at, page, Indexed("BlockPanelLB", 6), QStringLiteral("結果"),
                               InWindow(746, 149, 70, 20), LT, true);
    BlockPanelLB[7] = AddLabel(at, page, Indexed("BlockPanelLB", 7), QStringLiteral("サイズ"),
                               InWindow(746, 174, 70, 20), LT, true);
    CalcSizeCB[2] = AddSizeCombo(at, page, Indexed("CalcSizeCB", 2), InWindow(824, 172, 113, 20));
    CalcEqLB = AddLabel(at, page, QStringLiteral("CalcEqLB"), QStringLiteral("="),
                        InWindow(828, 198, 40, 20), LT, false);
    CalcVarTF[0] = AddField(at, page, Indexed("CalcVarTF", 0), QStringLiteral("0x0F00"),
                            InWindow(824, 225, 90, 22), LT);
    CalcVarPM[0] = AddPickList(at, page, Indexed("CalcVarPM", 0), InWindow(916, 225, 20, 20), LT);
    CalcVarTypePM[0] = AddPopup(at, page, Indexed("CalcVarTypePM", 0), kValueKinds,
                                InWindow(750, 231, 70, 14), LT);
    FitText(CalcVarTypePM[0]);
    BlockPanelLB[8] = AddLabel(at, page, Indexed("BlockPanelLB", 8), QStringLiteral("サイズ"),
                               InWindow(746, 251, 70, 20), LT, true);
    CalcSizeCB[0] = AddSizeCombo(at, page, Indexed("CalcSizeCB", 0), InWindow(824, 249, 113, 20));
    BlockPanelLB[9] = AddLabel(at, page, Indexed("BlockPanelLB", 9), QStringLiteral("計算"),
                               InWindow(756, 282, 59, 20), LT, true);
    // The third item is the minus sign U+2212, unlike the compare page's "-".
    CalcOpePM = AddPopup(at, page, QStringLiteral("CalcOpePM"),
                         {QStringLiteral("なし"), "+", QStringLiteral("\u2212"), "*", "/", "MOD",
                          "AND", "OR", "XOR"},
                         InWindow(824, 287, 61, 14), LT);
    FitText(CalcOpePM);
    CalcVarTF[1] = AddField(at, page, Indexed("CalcVarTF", 1), QStringLiteral("0"),
                            InWindow(824, 319, 90, 22), LT);
    CalcVarPM[1] = AddPickList(at, page, Indexed("CalcVarPM", 1), InWindow(916, 319, 20, 20), LT);
    CalcVarTypePM[1] = AddPopup(at, page, Indexed("CalcVarTypePM", 1), kValueKinds,
                                InWindow(750, 324, 70, 14), LT);
    FitText(CalcVarTypePM[1]);
    BlockPanelLB[10] = AddLabel(at, page, Indexed("BlockPanelLB", 10), QStringLiteral("サイズ"),
                                InWindow(746, 345, 70, 20), LT, true);
    CalcSizeCB[1] = AddSizeCombo(at, page, Indexed("CalcSizeCB", 1), InWindow(824, 343, 113, 20));

    // The first operator item is "none", so the second operand starts unused.
    for (QWidget *unused : std::initializer_list<QWidget *>{
             CalcVarTF[1], CalcVarPM[1], CalcVarTypePM[1], BlockPanelLB[10], CalcSizeCB[1]})
        unused->setEnabled(false);

    // The operator comes first, since it decides whether the second operand is used. Tab passes
    // over disabled widgets, so with no operator chosen it goes from the first kind pop-up to the
    // result's size.
    ChainFocus({CalcOpePM, CalcVarTypePM[0], CalcVarTypePM[1], CalcSizeCB[1], CalcSizeCB[2],
                CalcSizeCB[0], CalcVarTF[0], CalcVarPM[0], CalcVarTF[1], CalcVarPM[1],
                CalcVarPM[2], CalcVarTF[2]});
}

// This page uses entry 0 of BusyWaitCB and the Call-Write page entry 1, matching the two entries
// of mBusyWait.
void BlockPropertyPanel::BuildStartEndPage(QWidget *page)
{
    // Both busy-wait boxes sit on the address row's top edge: on the
    // Call-Write page the box and the address row are never shown together.
    BusyWaitCB[0] = AddBusyWait(mPlacement, page, 0, InWindow(822, 229, 100, 20), LT);
}

void BlockPropertyPanel::BuildCallWritePage(QWidget *page)
{
    auto &at = mPlacement;
    BlockPanelLB[11] = AddLabel(at, page, Indexed("BlockPanelLB", 11),
                                QStringLiteral("Path from Hart Folder"),
                                InWindow(745, 153, 123, 20), LT, false);
    SelectPB = Named(new QPushButton(QStringLiteral("Select"), page), QStringLiteral("SelectPB"));
    // In a dialog, push buttons are auto-default, and Enter typed in a field could then press
    // Select and open a choice nobody asked for.
    SelectPB->setAutoDefault(false);
    at.Place(SelectPB, InWindow(880, 153, 60, 20), LT);
    // A file name is a single line; the area is used so that a long path wraps within its 42
    // pixels of height instead of running out of view.
    FileNameEF = AddTextArea(at, page, QStringLiteral("FileNameEF"), InWindow(740, 179, 200, 42),
                             LTR);
    RWVarLB = AddLabel(at, page, QStringLiteral("RWVarLB"), QStringLiteral("アドレス"),
                       InWindow(748, 229, 70, 20), LB, true);
    RWVarEF = AddField(at, page, QStringLiteral("RWVarEF"), QStringLiteral("0x0F00"),
                       InWindow(827, 229, 90, 22), LT);
    RWVarPM = AddPickList(at, page, QStringLiteral("RWVarPM"), InWindow(920, 229, 20, 20), LT);
    BusyWaitCB[1] = AddBusyWait(at, page, 1, InWindow(827, 229, 96, 20), LB);

    ChainFocus({FileNameEF, SelectPB, BusyWaitCB[1], RWVarEF, RWVarPM});
}

void BlockPropertyPanel::BuildCommentPage(QWidget *page)
{
    // Tied to all four edges, the text area takes up whatever size the panel gains in either
    // direction.
    ComEF = AddTextArea(mPlacement, page, QStringLiteral("ComEF"), InWindow(740, 150, 200, 235),
                        LTRB);
}

void BlockPropertyPanel::BuildWaitPage(QWidget *page)
{
    auto &at = mPlacement;
    BlockPanelLB[13] = AddLabel(at, page, Indexed("BlockPanelLB", 13), QStringLiteral("Time"),
                                InWindow(778, 152, 41, 20), LT, true);
    // Wide enough for the longest time a WAIT block holds, 42949672940 ms.
    WaitTimeEF = AddField(at, page, QStringLiteral("WaitTimeEF"), QString(),
                          InWindow(824, 151, 90, 22), LTR);
    // Right alignment sets the digits next to the "ms" label. The field starts empty, unlike the
    // speed field, which starts at 500.
    WaitTimeEF->setAlignment(Qt::AlignRight);
    BlockPanelLB[14] = AddLabel(at, page, Indexed("BlockPanelLB", 14), QStringLiteral("ms"),
                                InWindow(915, 151, 30, 20), LT, false);
}
