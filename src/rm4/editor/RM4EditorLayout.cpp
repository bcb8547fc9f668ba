// Building the editor window: its controls, their places and their wiring.

#include "rm4/editor/RM4Editor.h"

#include "app/MenuBar1.h"
#include "common/Localize.h"
#include "common/ProjectImages.h"
#include "common/ui/UiFonts.h"
#include "rm4/editor/BlockListView.h"
#include "rm4/editor/BlockPropertyPanel.h"
#include "rm4/editor/BlockRow.h"
#include "rm4/editor/Rm4InfoPanes.h"

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The toolbar's buttons are 30 pixels high and are placed at y 2, so 34 leaves two pixels free
// above and below them.
constexpr int kToolbarHeight = 34;
// With the list's 730 this makes 950, the width the constructor gives the window.
constexpr int kBlockPanelWidth = 220;
// The list's top edge and width in the window's design, and the height of
// the property panel's header between that edge and the panel.
constexpr int kListTop = 36;
constexpr int kListWidth = 730;
// 137 - 36 = 101 pixels, enough for the lowest header control, which ends at 133 in design
// coordinates.
constexpr int kPanelHeaderHeight = 137 - kListTop;
constexpr int kInfoHeight = 134;
constexpr int kBottomBarHeight = 22;

// Makes one toolbar button, owned by `parent` but in no layout, so the caller has to move it into
// place. Without a bevel the button is auto-raised and draws its frame only under the mouse.
QToolButton *PictureButton(QWidget *parent, const QImage &picture, const QString &tip,
                           int width, bool bevel)
{
    auto *button = new QToolButton(parent);
    button->setIcon(QIcon(QPixmap::fromImage(picture)));
    // The icon is four pixels narrower than its button, so a 30 pixel button shows 26 x 26 and a
    // 50 pixel one 46 x 26.
    button->setIconSize(QSize(width - 4, 26));
    button->setFixedSize(width, 30);
    button->setAutoRaise(!bevel);
    button->setToolTip(tip);
    return button;
}

} // namespace

// The order of the steps matters. Each Build method needs its parent in place, the info panes take
// pointers to finished controls, and the handlers are connected last, so that nothing set while
// building reaches them: adding the first item to NextPM, for one, already changes its index from
// -1 to 0.
RM4Editor::RM4Editor(QWidget *parent) : QMainWindow(parent)
{
    // Closing the window deletes it, so an editor must be made with new, and a pointer to it is
    // dead once the close has been accepted.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("RM4Editor"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    // The menu bar has to be there before the resize at the end, which adds its height to the
    // content's.
    MenuBar1::InstallOn(this);

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(central);

    BuildToolbar();
    column->addWidget(mToolbar);
    Placard1 = new QFrame(central);
    Placard1->setFrameShape(QFrame::HLine);
    Placard1->setFixedHeight(2);
    column->addWidget(Placard1);

    // Both panes below are made as children of this splitter, so it must exist first. The list
    // area is added before the info area, and their stretch factors count on the indexes 0 and 1
    // that this gives.
    wspBlock = new QSplitter(Qt::Vertical, central);
    wspBlock->setOpaqueResize(true);
    // A pane can be dragged down to its minimum of 35 pixels but not folded away.
    wspBlock->setChildrenCollapsible(false);
    wspBlock->setHandleWidth(10);
    BuildListArea();
    BuildInfoArea();
    // The toolbar, the line and the bottom bar have fixed heights, so the splitter takes all the
    // rest.
    column->addWidget(wspBlock, 1);

    auto *bottom = new QWidget(central);
    bottom->setFixedHeight(kBottomBarHeight);
    auto *bar = new QHBoxLayout(bottom);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    InfoBtn1 = new QToolButton(bottom);
    InfoBtn1->setIcon(QIcon(QPixmap::fromImage(ProjectImages::rbsTbtn())));
    InfoBtn1->setCheckable(true);
    // Checked from the start, in step with page 1 of InfoPP, which BuildInfoArea has made current.
    InfoBtn1->setChecked(true);
    InfoBtn1->setFixedSize(30, kBottomBarHeight);
    InfoBtn2 = new QToolButton(bottom);
    InfoBtn2->setIcon(QIcon(QPixmap::fromImage(ProjectImages::rbsFndbtn())));
    InfoBtn2->setCheckable(true);
    InfoBtn2->setFixedSize(30, kBottomBarHeight);
    SearchEF = new QLineEdit(bottom);
    SearchEF->setFixedSize(120, kBottomBarHeight);
    SrhDelCV = new QLabel(bottom);
    SrhDelCV->setPixmap(QPixmap::fromImage(ProjectImages::hud_close_pressed()).scaled(17, 17));
    SrhDelCV->setFixedSize(17, 17);
    SrhDelCV->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(InfoBtn1);
    bar->addWidget(InfoBtn2);
    bar->addWidget(SearchEF);
    bar->addSpacing(2);
    bar->addWidget(SrhDelCV);
    bar->addStretch(1);
    column->addWidget(bottom);

    // The find timers are set up by the info panes, which run them.
    RowOrderCheckTimer.setInterval(150);
    // Counted from the last edit: edits at 0, 100 and 200 ms lead to one comparison, at 500 ms.
    CheckPanelTimer.setInterval(300);
    for (QTimer *timer : {&RowOrderCheckTimer, &CheckPanelTimer})
        timer->setSingleShot(true);

    // Every control in this list has to exist by now, which is why it follows the info area and
    // the bottom bar. The two timers are members of the window and are passed by address.
    mInfoPanes = new Rm4InfoPanes({InfoPP, InfoBtn1, InfoBtn2, flb, FindResEF, SearchEF, SrhDelCV,
                                   &FindTimer, &FindingTimer},
                                  this);
    mInfoPanes->SelectBlock = [this](const void *block) { SelectRowOf(block); };
    WireHandlers();
    WirePanelHandlers();
    // The designed size is the content's; the menu bar comes on top of it.
    resize(950, 620 + menuBar()->sizeHint().height());
}



// The buttons stand at fixed places rather than in a layout. One left out of the table at the end,
// as Up, Down and Delete are, gets no position here.
void RM4Editor::BuildToolbar()
{
    mToolbar = new QWidget(this);
    mToolbar->setFixedHeight(kToolbarHeight);
    NewBB = PictureButton(mToolbar, ProjectImages::tbsPlus(), Localize::kNew(), 30, true);
    SaveBB = PictureButton(mToolbar, ProjectImages::rbsSaveG(), QStringLiteral("Save"), 50, false);
    SaveFolderBB = PictureButton(mToolbar, ProjectImages::rbsFolder(),
                                 QStringLiteral("Open the folder that the file is saved in...."), 40, false);
    CardBB = PictureButton(mToolbar, ProjectImages::CardLogo(), QStringLiteral("Show Wi-Fi Card..."), 40, false);
    AutoOrderBB = PictureButton(mToolbar, ProjectImages::rbsAutoOrder(), QStringLiteral("Auto reorder..."), 40, false);
    ReNumberBB1 = PictureButton(mToolbar, ProjectImages::rbsReorder(), QStringLiteral("ID Renumbering..."), 40, false);
    BackBB = PictureButton(mToolbar, ProjectImages::tbsBackD(), QStringLiteral("Previous select..."), 40, true);
    ForeBB = PictureButton(mToolbar, ProjectImages::tbsForeD(), QStringLiteral("Fore selecct..."), 40, true);
    UpBB = PictureButton(mToolbar, ProjectImages::tbsUpD(), QString(), 40, true);
    DownBB = PictureButton(mToolbar, ProjectImages::tbsDownD(), QString(), 40, true);
    DeleteBB = PictureButton(mToolbar, ProjectImages::tbsTrashD(), QStringLiteral("Delete"), 40, true);
    // A new window has no selected row and no document yet, so the commands that depend on them
    // start disabled.
    for (QToolButton *button : {SaveBB, BackBB, ForeBB, UpBB, DownBB, DeleteBB})
        button->setEnabled(false);
    // Left edges in pixels, to be read with the widths above: New covers 1 to 30 and Save starts
    // at 32, Save ends at 81 and the folder button starts at 84. A changed width means moving the
    // buttons after it.
    const std::pair<QToolButton *, int> left[] = {{NewBB, 1}, {SaveBB, 32}, {SaveFolderBB, 84},
                                                  {CardBB, 126}, {AutoOrderBB, 184}, {ReNumberBB1, 226},
                                                  {BackBB, 330}, {ForeBB, 371}};
    for (const auto &[button, x] : left)
        button->move(x, 2);
}

// Puts the list on the left and the property column on the right. The column's width is fixed, so
// a wider window gives all its extra width to the list.
void RM4Editor::BuildListArea()
{
    auto *top = new QWidget(wspBlock);
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    ListPP = new QStackedWidget(top);
    lb = new BlockListView(ListPP);
    // The labels and the widths below are given in column order, so a new column needs an entry in
    // both; a width left out would be zero.
    lb->setColumnCount(kBlockColumnCount);
    lb->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Type"), QStringLiteral("Name"),
                         QStringLiteral("Next"), QStringLiteral("False"), QStringLiteral("Data"),
                         QStringLiteral("L"), QStringLiteral("R"), QStringLiteral("M"),
                         QStringLiteral("Speed"), QStringLiteral("W")});
    QHeaderView *header = lb->header();
    // The spare width goes to the Data column instead of the last one.
    header->setStretchLastSection(false);
    // The zero is only a place holder for Data, which stretches and is never given a width.
    int widths[kBlockColumnCount] = {40, 45, 110, 50, 50, 0, 22, 22, 22, 55, 22};
    // The longest speed a POSE block holds is listed whole, never cut short.
    const int longestSpeed = lb->fontMetrics().horizontalAdvance(QStringLiteral("1310700ms")) + 12;
    // 55 is the least width. If the longest speed and its margin measure 72 in the list's font the
    // column becomes 72; if they measure 52 it stays at 55.
    widths[kColSpeed] = std::max(widths[kColSpeed], longestSpeed);
    for (int column = 0; column < kBlockColumnCount; ++column) {
        if (column == kColData) {
            header->setSectionResizeMode(column, QHeaderView::Stretch);
        } else {
            // Fixed stops the user from dragging the column's edge, while setColumnWidth still
            // works.
            header->setSectionResizeMode(column, QHeaderView::Fixed);
            lb->setColumnWidth(column, widths[column]);
        }
    }
    // The editor decides the cell colours, as it knows the document; the view only asks by row and
    // column.
    lb->mCellBackground = [this](int r, int c) { return lb_CellBackgroundPaint(r, c); };
    ListPP->addWidget(lb);
    row->addWidget(ListPP, 1);

    mPropertyColumn = new QWidget(top);
    mPropertyColumn->setFixedWidth(kBlockPanelWidth);
    auto *panel = new QVBoxLayout(mPropertyColumn);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(0);
    // The header keeps its height and its controls their places whichever
    // of them a block shows, so the panel below never moves.
    auto *panelHeader = new QWidget(mPropertyColumn);
    panelHeader->setFixedHeight(kPanelHeaderHeight);
    // Takes positions as measured in the whole window's design and shifts them into the header:
    // TypeLB at 740, 37 comes to stand at 10, 1.
    const auto place = [](QWidget *control, int left, int top, int width, int height) {
        control->setGeometry(left - kListWidth, top - kListTop, width, height);
    };
    TypeLB = new QLabel(QStringLiteral("Not selected"), panelHeader);
    QFont idFont = PixelFont(TypeLB->font(), 12);
    idFont.setBold(true);
    // A copy made after the bold was set, so both labels are bold and only the type is underlined.
    QFont typeFont = idFont;
    typeFont.setUnderline(true);
    TypeLB->setFont(typeFont);
    // Wide enough for every type name in the bold face, up to Apply.
    place(TypeLB, 740, 37, 136, 20);
    IDNumLB = new QLabel(QStringLiteral("ID###"), panelHeader);
    IDNumLB->setFont(idFont);
    place(IDNumLB, 742, 54, 68, 20);
    // Hidden like the controls below until WritePanel shows them for a selected block.
    IDNumLB->hide();
    ApplyPB = new QPushButton(QStringLiteral("Apply"), panelHeader);
    place(ApplyPB, 880, 44, 60, 20);
    // CompBlockPanel enables it once the panel differs from the block.
    ApplyPB->setEnabled(false);
    ApplyPB->hide();
    BlockNameEF = new QTextEdit(panelHeader);
    // Lands at x 5 and is 210 wide, which leaves five pixels on either side of the 220 pixel
    // column.
    place(BlockNameEF, 735, 74, 210, 34);
    BlockNameEF->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    BlockNameEF->hide();
    NextLB = new QLabel(QStringLiteral("Next"), panelHeader);
    NextLB->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(NextLB, 785, 112, 30, 20);
    NextLB->hide();
    NextPM = new QComboBox(panelHeader);
    // Only a filler: the first SetItems on this box replaces its whole model, and this item with
    // it.
    NextPM->addItem(QStringLiteral("123"));
    place(NextPM, 824, 112, 60, 20);
    NextPM->hide();
    ReturnCB = new QCheckBox(QStringLiteral("Return"), panelHeader);
    SetTextPixels(ReturnCB, 10);
    place(ReturnCB, 890, 113, 65, 20);
    ReturnCB->hide();
    panel->addWidget(panelHeader);
    BlockPP = new BlockPropertyPanel(mPropertyColumn);
    panel->addWidget(BlockPP, 1);
    row->addWidget(mPropertyColumn);

    top->setMinimumHeight(35);
    wspBlock->addWidget(top);
    wspBlock->setStretchFactor(0, 1);
}

// Builds the lower pane. Pages are chosen by number, so the order in which they are added here is
// what makes the block text page 1 and the find results page 2.
void RM4Editor::BuildInfoArea()
{
    InfoPP = new QStackedWidget(wspBlock);
    // An empty page holds index 0.
    InfoPP->addWidget(new QWidget(InfoPP));
    blockEF = new QPlainTextEdit(InfoPP);
    blockEF->setReadOnly(true);
    blockEF->setLineWrapMode(QPlainTextEdit::NoWrap);
    InfoPP->addWidget(blockEF);
    auto *findPage = new QWidget(InfoPP);
    auto *findRow = new QHBoxLayout(findPage);
    findRow->setContentsMargins(0, 0, 0, 0);
    findRow->setSpacing(2);
    flb = new QTreeWidget(findPage);
    flb->setRootIsDecorated(false);
    flb->setColumnCount(4);
    flb->setHeaderLabels({QStringLiteral("Row"), QStringLiteral("Col"), QStringLiteral("ID"),
                          QStringLiteral("Data")});
    // The result list keeps its width, and the text beside it takes what is left.
    flb->setFixedWidth(468);
    FindResEF = new QPlainTextEdit(findPage);
    FindResEF->setReadOnly(true);
    FindResEF->setLineWrapMode(QPlainTextEdit::NoWrap);
    findRow->addWidget(flb);
    findRow->addWidget(FindResEF, 1);
    InfoPP->addWidget(findPage);
    InfoPP->setCurrentIndex(1);
    InfoPP->setMinimumHeight(35);
    wspBlock->addWidget(InfoPP);
    // When the window grows or shrinks, the list area takes the change and this pane keeps its
    // height.
    wspBlock->setStretchFactor(1, 0);
    // Called once both panes are in, as the sizes go to them by index. The splitter fits the two
    // numbers to the height it really gets, so they set the proportion at the start.
    wspBlock->setSizes({414, kInfoHeight});
}

RM4Editor::~RM4Editor()
{
    // The controls are destroyed after this destructor, when the editor is
    // no longer an RM4Editor, and some of them signal on their way (the
    // block list's model resets): nothing they send may reach the editor.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

// Connects the toolbar, the list and the row timer; the property panel is wired in
// WirePanelHandlers. Lambdas are given the window as context, so their connections count as the
// window's and the destructor's disconnect removes them too.
void RM4Editor::WireHandlers()
{
    // Any change of the rows makes the facts kept about them out of date.
    QAbstractItemModel *rows = lb->model();
    // The count only rises. CurrentRowFacts can tell old facts by the revision they were made at,
    // and that starts at the highest value while this one starts at 0, so the first use always
    // finds them out of date.
    const auto rowsChanged = [this] { ++mRowsRevision; };
    connect(rows, &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(rows, &QAbstractItemModel::rowsMoved, this, rowsChanged);
    connect(rows, &QAbstractItemModel::modelReset, this, rowsChanged);
    connect(rows, &QAbstractItemModel::layoutChanged, this, rowsChanged);
    // Changed cells count as well. Writing one row can raise the count several times, which does
    // no harm, as only equality is tested.
    connect(rows, &QAbstractItemModel::dataChanged, this, rowsChanged);
    connect(NewBB, &QToolButton::clicked, this, &RM4Editor::NewBB_Action);
    connect(SaveBB, &QToolButton::clicked, this, &RM4Editor::SaveBB_Action);
    connect(SaveFolderBB, &QToolButton::clicked, this, &RM4Editor::SaveFolderBB_Action);
    connect(CardBB, &QToolButton::clicked, this, &RM4Editor::CardBB_Action);
    connect(AutoOrderBB, &QToolButton::clicked, this, &RM4Editor::AutoOrderBB_Action);
    connect(ReNumberBB1, &QToolButton::clicked, this, &RM4Editor::ReNumberBB1_Action);
    connect(BackBB, &QToolButton::clicked, this, &RM4Editor::BackBB_Action);
    connect(ForeBB, &QToolButton::clicked, this, &RM4Editor::ForeBB_Action);
    connect(UpBB, &QToolButton::clicked, this, &RM4Editor::UpBB_Action);
    connect(DownBB, &QToolButton::clicked, this, &RM4Editor::DownBB_Action);
    connect(DeleteBB, &QToolButton::clicked, this, &RM4Editor::DeleteBB_Action);
    connect(lb, &QTreeWidget::itemSelectionChanged, this, &RM4Editor::lb_Change);
    // The position is not taken from the signal but read from the view when the handler runs.
    connect(lb, &BlockListView::DoubleClicked, this, [this] { lb_DoubleClick(lb->mDoubleClickX); });
    connect(lb, &BlockListView::RowsDropped, this, [this] { lb_DragReorderRows(); });
    connect(&RowOrderCheckTimer, &QTimer::timeout, this, &RM4Editor::RowOrderCheckTimer_Action);
    // Paste follows a copy at once, also one made in another program.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &RM4Editor::RefreshMenus);
}

