#include "rm4/editor/RM4Editor.h"

#include "app/BringToFront.h"
#include "app/MenuBar1.h"
#include "app/WindowMenu.h"
#include "common/FileTypes.h"
#include "common/GlobalState.h"
#include "common/Localize.h"
#include "common/ProjectImages.h"
#include "common/TextHelpers.h"
#include "common/seams/Browser.h"
#include "common/seams/FileDialogs.h"
#include "common/seams/UserMessages.h"
#include "rm4/editor/BlockListRules.h"
#include "rm4/editor/BlockListView.h"
#include "rm4/editor/BlockPropertyPanel.h"
#include "rm4/editor/BlockRow.h"
#include "rm4/editor/CardPath.h"
#include "rm4/editor/CardRoot.h"
#include "rm4/editor/DocumentFiles.h"
#include "rm4/editor/Rm4Documents.h"
#include "rm4/editor/Rm4InfoPanes.h"
#include "rm4/model/MEditClass.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kToolbarHeight = 34;
constexpr int kBlockPanelWidth = 220;
constexpr int kInfoHeight = 134;
constexpr int kBottomBarHeight = 22;
const QString kCopiedBlockType = QStringLiteral("application/x-kestrova-CMEd");
const QUrl kCardPage(QStringLiteral("http://flashair/"));

QToolButton *PictureButton(QWidget *parent, const QImage &picture, const QString &tip,
                           int width, bool bevel)
{
    auto *button = new QToolButton(parent);
    button->setIcon(QIcon(QPixmap::fromImage(picture)));
    button->setIconSize(QSize(width - 4, 26));
    button->setFixedSize(width, 30);
    button->setAutoRaise(!bevel);
    button->setToolTip(tip);
    return button;
}

} // namespace

RM4Editor::RM4Editor(QWidget *parent) : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("RM4Editor"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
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

    wspBlock = new QSplitter(Qt::Vertical, central);
    wspBlock->setOpaqueResize(true);
    wspBlock->setChildrenCollapsible(false);
    wspBlock->setHandleWidth(10);
    BuildListArea();
    BuildInfoArea();
    column->addWidget(wspBlock, 1);

    auto *bottom = new QWidget(central);
    bottom->setFixedHeight(kBottomBarHeight);
    auto *bar = new QHBoxLayout(bottom);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    InfoBtn1 = new QToolButton(bottom);
    InfoBtn1->setIcon(QIcon(QPixmap::fromImage(ProjectImages::rbsTbtn())));
    InfoBtn1->setCheckable(true);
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

    FindTimer.setInterval(500);
    FindingTimer.setInterval(5);
    RowOrderCheckTimer.setInterval(150);
    CheckPanelTimer.setInterval(300);
    for (QTimer *timer : {&FindTimer, &FindingTimer, &RowOrderCheckTimer, &CheckPanelTimer})
        timer->setSingleShot(true);

    mInfoPanes = new Rm4InfoPanes({InfoPP, InfoBtn1, InfoBtn2, flb, FindResEF, SearchEF, SrhDelCV,
                                   &FindTimer, &FindingTimer},
                                  this);
    mInfoPanes->SelectBlock = [this](const void *block) { SelectRowOf(block); };
    WireHandlers();
    resize(950, 620);
}

RM4Editor::~RM4Editor() = default;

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
    for (QToolButton *button : {SaveBB, BackBB, ForeBB, UpBB, DownBB, DeleteBB})
        button->setEnabled(false);
    const std::pair<QToolButton *, int> left[] = {{NewBB, 1}, {SaveBB, 32}, {SaveFolderBB, 84},
                                                  {CardBB, 126}, {AutoOrderBB, 184}, {ReNumberBB1, 226},
                                                  {BackBB, 330}, {ForeBB, 371}};
    for (const auto &[button, x] : left)
        button->move(x, 2);
}

void RM4Editor::BuildListArea()
{
    auto *top = new QWidget(wspBlock);
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    ListPP = new QStackedWidget(top);
    lb = new BlockListView(ListPP);
    lb->setColumnCount(kBlockColumnCount);
    lb->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Type"), QStringLiteral("Name"),
                         QStringLiteral("Next"), QStringLiteral("False"), QStringLiteral("Data"),
                         QStringLiteral("L"), QStringLiteral("R"), QStringLiteral("M"),
                         QStringLiteral("Speed"), QStringLiteral("W")});
    QHeaderView *header = lb->header();
    header->setStretchLastSection(false);
    const int widths[kBlockColumnCount] = {40, 45, 110, 50, 50, 0, 22, 22, 22, 55, 22};
    for (int column = 0; column < kBlockColumnCount; ++column) {
        if (column == kColData) {
            header->setSectionResizeMode(column, QHeaderView::Stretch);
        } else {
            header->setSectionResizeMode(column, QHeaderView::Fixed);
            lb->setColumnWidth(column, widths[column]);
        }
    }
    lb->mCellBackground = [this](int r, int c) { return lb_CellBackgroundPaint(r, c); };
    ListPP->addWidget(lb);
    row->addWidget(ListPP, 1);

    mPropertyColumn = new QWidget(top);
    mPropertyColumn->setFixedWidth(kBlockPanelWidth);
    auto *panel = new QVBoxLayout(mPropertyColumn);
    panel->setContentsMargins(5, 1, 5, 0);
    panel->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    TypeLB = new QLabel(QStringLiteral("Not selected"), mPropertyColumn);
    QFont typeFont = TypeLB->font();
    typeFont.setPointSize(12);
    typeFont.setBold(true);
    QFont idFont = typeFont;
    typeFont.setUnderline(true);
    TypeLB->setFont(typeFont);
    IDNumLB = new QLabel(QStringLiteral("ID###"), mPropertyColumn);
    IDNumLB->setFont(idFont);
    IDNumLB->hide();
    ApplyPB = new QPushButton(QStringLiteral("Apply"), mPropertyColumn);
    ApplyPB->setFixedSize(60, 20);
    ApplyPB->setEnabled(false);
    ApplyPB->hide();
    auto *labels = new QVBoxLayout;
    labels->addWidget(TypeLB);
    labels->addWidget(IDNumLB);
    titleRow->addLayout(labels, 1);
    titleRow->addWidget(ApplyPB, 0, Qt::AlignTop);
    panel->addLayout(titleRow);
    BlockNameEF = new QTextEdit(mPropertyColumn);
    BlockNameEF->setFixedHeight(34);
    BlockNameEF->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    BlockNameEF->hide();
    panel->addWidget(BlockNameEF);
    auto *nextRow = new QHBoxLayout;
    NextLB = new QLabel(QStringLiteral("Next"), mPropertyColumn);
    NextLB->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NextLB->hide();
    NextPM = new QComboBox(mPropertyColumn);
    NextPM->addItem(QStringLiteral("123"));
    NextPM->setFixedWidth(60);
    NextPM->hide();
    ReturnCB = new QCheckBox(QStringLiteral("Return"), mPropertyColumn);
    QFont small = ReturnCB->font();
    small.setPointSize(10);
    ReturnCB->setFont(small);
    ReturnCB->hide();
    nextRow->addStretch(1);
    nextRow->addWidget(NextLB);
    nextRow->addWidget(NextPM);
    nextRow->addWidget(ReturnCB);
    panel->addLayout(nextRow);
    BlockPP = new BlockPropertyPanel(mPropertyColumn);
    panel->addWidget(BlockPP, 1);
    row->addWidget(mPropertyColumn);

    top->setMinimumHeight(35);
    wspBlock->addWidget(top);
    wspBlock->setStretchFactor(0, 1);
}

void RM4Editor::BuildInfoArea()
{
    InfoPP = new QStackedWidget(wspBlock);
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
    wspBlock->setStretchFactor(1, 0);
    wspBlock->setSizes({414, kInfoHeight});
}

void RM4Editor::WireHandlers()
{
    connect(NewBB, &QToolButton::clicked, this, &RM4Editor::NewBB_Action);
    connect(SaveBB, &QToolButton::clicked, this, &RM4Editor::SaveBB_Action);
    connect(SaveFolderBB, &QToolButton::clicked, this, &RM4Editor::SaveFolderBB_Action);
    connect(CardBB, &QToolButton::clicked, this, &RM4Editor::CardBB_Action);
    connect(BackBB, &QToolButton::clicked, this, &RM4Editor::BackBB_Action);
    connect(ForeBB, &QToolButton::clicked, this, &RM4Editor::ForeBB_Action);
    connect(UpBB, &QToolButton::clicked, this, &RM4Editor::UpBB_Action);
    connect(DownBB, &QToolButton::clicked, this, &RM4Editor::DownBB_Action);
    connect(DeleteBB, &QToolButton::clicked, this, &RM4Editor::DeleteBB_Action);
    connect(lb, &QTreeWidget::itemSelectionChanged, this, &RM4Editor::lb_Change);
    connect(lb, &BlockListView::DoubleClicked, this, [this] { lb_DoubleClick(lb->mDoubleClickX); });
    connect(lb, &BlockListView::RowsDropped, this, [this] { lb_DragReorderRows(); });
    connect(&RowOrderCheckTimer, &QTimer::timeout, this, &RM4Editor::RowOrderCheckTimer_Action);
}

// ---- Document ------------------------------------------------------------

QString RM4Editor::TitleFor(const QString &path) const
{
    return GetRelativePath(path, FindHartFolder(path));
}

void RM4Editor::ShowData(const QString &path, const QByteArray &text)
{
    mFile = path;
    SaveFolderBB->setEnabled(!path.isEmpty() && QFileInfo::exists(path));
    ExtractRM4Data(text);
    setWindowTitle(path.isEmpty() ? QStringLiteral("Untitled.RM4") : TitleFor(path));
    BringToFront(this);
}

void RM4Editor::ExtractRM4Data(const QByteArray &text)
{
    mDoc.Load(text);
    QList<Rm4InfoPanes::BlockStart> starts;
    for (int k = 0; k < mDoc.mBlock.size(); ++k)
        starts.append({mDoc.mLoadedPos.value(k), mDoc.mBlock.at(k)});
    mInfoPanes->SetDocument(mDoc.mDataSJIS, starts);
    for (int k = 1; k < mDoc.mBlock.size(); ++k)
        SetBlockToList(mDoc.mBlock.at(k), -1);
    MakeDebugList();
}

void RM4Editor::MakeNowData()
{
    mDoc.MakeNowData();
}

bool RM4Editor::IsDirty(bool update)
{
    const bool dirty = mDoc.IsDirty();
    if (update)
        SetButton(SaveBB, dirty, ProjectImages::rbsSave(), ProjectImages::rbsSaveG());
    return dirty;
}

void RM4Editor::SaveData(const QString &path)
{
    QString target = path;
    const bool saveAs = target.isEmpty();
    if (saveAs) {
        const QString folder = mFile.isEmpty() ? Globals().HartFolder : QFileInfo(mFile).absolutePath();
        const QString proposed = QDir(folder).filePath(QFileInfo(windowTitle()).fileName());
        target = FileDialogs::Current().GetSaveFile(this, QStringLiteral("Save As"), proposed,
                                                    FileDialogFilter(QStringLiteral("RM4FILE")));
        if (target.isEmpty())
            return;
        if (!target.endsWith(QStringLiteral(".RM4"), Qt::CaseInsensitive))
            target += QStringLiteral(".RM4");
    }

    if (!mDoc.SaveTo(target, !saveAs)) {
        UserMessages::Current().Beep();
        UserMessages::Current().ShowMessage(
            this, QFileInfo(target).fileName() + QStringLiteral("is not Writeable..."));
        return;
    }
    if (saveAs) {
        mFile = target;
        setWindowTitle(TitleFor(target));
    }
    IsDirty(true);
    SaveFolderBB->setEnabled(QFileInfo::exists(mFile));
}

bool RM4Editor::_FileSave_Action()
{
    SaveData(mFile);
    return true;
}

bool RM4Editor::_FileSaveAs_Action()
{
    SaveData(QString());
    return true;
}

bool RM4Editor::_FileRevert_Action()
{
    if (mFile.isEmpty())
        return true;
    QByteArray text;
    if (!DocumentFiles::Current().ReadWhole(mFile, text))
        return true;
    const int remembered = lb->SelectionIndex();
    {
        const QSignalBlocker quiet(lb);
        lb->clear();
    }
    ClearSelectionState();
    ShowData(mFile, text);
    if (remembered >= 0 && lb->RowCount() > 0)
        lb->SelectOnly(std::min(remembered, lb->RowCount() - 1));
    return true;
}

void RM4Editor::SaveBB_Action()
{
    SaveData(mFile);
}

void RM4Editor::SaveFolderBB_Action()
{
    if (mFile.isEmpty() || !QFileInfo::exists(mFile))
        return;
    Browser::Current().OpenUrl(QUrl::fromLocalFile(QFileInfo(mFile).absolutePath()));
}

void RM4Editor::CardBB_Action()
{
    Browser::Current().OpenUrl(kCardPage);
}

// ---- Rows ----------------------------------------------------------------

RM4Editor::Block RM4Editor::BlockOfRow(int row) const
{
    QTreeWidgetItem *item = lb->Row(row);
    return item ? item->data(kColName, Qt::UserRole).value<Block>() : Block();
}

void RM4Editor::SetBlockToList(const Block &block, int row)
{
    QTreeWidgetItem *item = nullptr;
    if (row == -2) {
        item = lb->Row(lb->SelectionIndex());
        if (!item)
            return;
    } else {
        item = new QTreeWidgetItem;
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
        item->setText(kColID, MakeBlockRow(*block).mText[kColID]);
        if (row < 0 || row >= lb->RowCount())
            lb->addTopLevelItem(item);
        else
            lb->insertTopLevelItem(row, item);
    }
    WriteRowCells(item, block);
}

void RM4Editor::WriteRowCells(QTreeWidgetItem *item, const Block &block)
{
    // The ID text stays as the row was made; cells the block's type does not
    // write keep their text.
    const BlockRow cells = MakeBlockRow(*block);
    item->setTextAlignment(kColID, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(kColSpeed, Qt::AlignRight | Qt::AlignVCenter);
    for (int column = 0; column < kBlockColumnCount; ++column) {
        if (column != kColID && cells.mWritten[column])
            item->setText(column, cells.mText[column]);
        if (cells.mTag[column].isValid())
            item->setData(column, Qt::UserRole, cells.mTag[column]);
    }
    item->setData(kColName, Qt::UserRole, QVariant::fromValue(block));
}

void RM4Editor::RewriteRowOf(const Block &block)
{
    for (int row = 0; row < lb->RowCount(); ++row) {
        if (BlockOfRow(row) == block)
            WriteRowCells(lb->Row(row), block);
    }
}

void RM4Editor::SelectRowOf(const void *block)
{
    for (int row = 0; row < lb->RowCount(); ++row) {
        if (BlockOfRow(row).get() == block) {
            lb->SelectOnly(row);
            return;
        }
    }
}

QColor RM4Editor::lb_CellBackgroundPaint(int row, int column) const
{
    const QTreeWidgetItem *item = lb->Row(row);
    BlockListRules::Selection selection{mNowSelect, mNowSelID, mNowSelJp1, mNowSelJp2};
    if (!item)
        return BlockListRules::CellColour(row, column, nullptr, selection);
    BlockListRules::RowTags tags;
    tags.mID = item->data(kColID, Qt::UserRole).toInt();
    tags.mNext = item->data(kColNext, Qt::UserRole).toInt();
    tags.mFalse = item->data(kColFalse, Qt::UserRole).toInt();
    tags.mPose = item->text(kColType).compare(QStringLiteral("POSE"), Qt::CaseInsensitive) == 0;
    if (tags.mPose) {
        for (int led = 0; led < 3; ++led)
            tags.mLed[led] = item->data(kColL + led, Qt::UserRole).value<QColor>();
    }
    return BlockListRules::CellColour(row, column, &tags, selection);
}

void RM4Editor::SetButton(QToolButton *button, bool enabled, const QImage &bright, const QImage &dimmed)
{
    button->setEnabled(enabled);
    button->setIcon(QIcon(QPixmap::fromImage(enabled ? bright : dimmed)));
}

void RM4Editor::ClearSelectionState()
{
    mTarget.reset();
    mNowSelect = -1;
    mNowSelID = -1;
    mNowSelJp1 = -1;
    mNowSelJp2 = -2;
    blockEF->clear();
    ApplyPB->setEnabled(false);
    CheckPanelTimer.stop();
}

void RM4Editor::lb_Change()
{
    blockEF->clear();
    const int row = lb->SelectionIndex();
    if (row < 0) {
        mTarget.reset();
        mNowSelect = -1;
        mNowSelID = -1;
        mNowSelJp1 = -1;
        mNowSelJp2 = -2;
        // Without a selection Apply has nothing to write into.
        ApplyPB->setEnabled(false);
        CheckPanelTimer.stop();
        lb->viewport()->update();
        return;
    }
    QTreeWidgetItem *item = lb->Row(row);
    mTarget = BlockOfRow(row);
    if (row + 1 < mDoc.mBlock.size())
        blockEF->setPlainText(mDoc.mBlock.at(row + 1)->mBlockUTF);
    SetBlockPanel();

    const int type = item->data(kColType, Qt::UserRole).toInt();
    int ends = 0;
    for (int r = 1; r < lb->RowCount(); ++r) {
        if (lb->Row(r)->data(kColType, Qt::UserRole).toInt() == kBlockEnd)
            ++ends;
    }
    const auto enabling = BlockListRules::ToolbarFor(type, row, lb->RowCount(), ends);
    SetButton(UpBB, enabling.mUp, ProjectImages::tbsUp(), ProjectImages::tbsUpD());
    SetButton(DownBB, enabling.mDown, ProjectImages::tbsDown(), ProjectImages::tbsDownD());
    SetButton(DeleteBB, enabling.mDelete, ProjectImages::tbsTrash(), ProjectImages::tbsTrashD());

    const int id = item->data(kColID, Qt::UserRole).toInt();
    mHistory.Select(id);
    SetForeBackStatus(mHistory.mForeBackNum);

    mNowSelect = row;
    mNowSelID = id;
    mNowSelJp1 = item->data(kColNext, Qt::UserRole).toInt();
    mNowSelJp2 = item->data(kColFalse, Qt::UserRole).toInt();
    lb->viewport()->update();
}

void RM4Editor::SetBlockPanel()
{
    if (!mTarget) {
        TypeLB->setText(GetBlockTypeString(-1));
        IDNumLB->hide();
        BlockPP->setCurrentIndex(0);
        return;
    }
    static const QHash<int, int> pageOfType{{kBlockPose, 1}, {kBlockComp, 2}, {kBlockCalc, 3},
                                            {kBlockStart, 4}, {kBlockEnd, 4}, {kBlockCall, 5},
                                            {kBlockPlay, 5}, {kBlockRead, 5}, {kBlockWrite, 5},
                                            {kBlockRem, 6}, {kBlockWait, 7}};
    BlockPP->setCurrentIndex(pageOfType.value(mTarget->mType, 0));
    TypeLB->setText(GetBlockTypeString(mTarget->mType));
    IDNumLB->setText(QStringLiteral("ID") + QString::number(mTarget->mID));
    IDNumLB->show();
    ApplyPB->setEnabled(false);
}

void RM4Editor::SetForeBackStatus(int num)
{
    mHistory.mForeBackNum = num;
    SetButton(BackBB, mHistory.CanGoBack(), ProjectImages::tbsBack(), ProjectImages::tbsBackD());
    SetButton(ForeBB, mHistory.CanGoForward(), ProjectImages::tbsFore(), ProjectImages::tbsForeD());
}

void RM4Editor::SetForeBackPos()
{
    const int left = (width() - ForeBB->width() - BackBB->width()) / 2;
    BackBB->move(left, BackBB->y());
    ForeBB->move(left + BackBB->width(), ForeBB->y());
    const int right = width();
    UpBB->move(right - 950 + 643, 2);
    DownBB->move(right - 950 + 686, 2);
    DeleteBB->move(right - 950 + 905, 2);
}

void RM4Editor::Event_Resized()
{
    SetForeBackPos();
}

void RM4Editor::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Event_Resized();
}

void RM4Editor::SelectLastRowWithID(int id)
{
    int found = -1;
    for (int row = 0; row < lb->RowCount(); ++row) {
        if (lb->Row(row)->data(kColID, Qt::UserRole).toInt() == id)
            found = row;
    }
    // An ID no row carries any more selects nothing; the position has moved.
    if (found >= 0)
        lb->SelectOnly(found);
}

void RM4Editor::BackBB_Action()
{
    if (mHistory.CanGoBack())
        SelectLastRowWithID(mHistory.Back());
}

void RM4Editor::ForeBB_Action()
{
    if (mHistory.CanGoForward())
        SelectLastRowWithID(mHistory.Forward());
}

void RM4Editor::lb_DoubleClick(int x)
{
    const int row = lb->SelectionIndex();
    if (row < 0)
        return;
    QTreeWidgetItem *item = lb->Row(row);
    const auto cell = BlockListRules::JumpCellAt(x, lb->ColumnWidths());
    if (cell != BlockListRules::JumpCell::None) {
        QString text = item->text(cell == BlockListRules::JumpCell::Next ? kColNext : kColFalse);
        const qsizetype at = text.indexOf(QStringLiteral("ID"), 0, Qt::CaseInsensitive);
        if (at >= 0)
            text.remove(at, 2);
        if (text.trimmed().isEmpty() || !text.trimmed().at(0).isDigit())
            return; // "Return", an empty cell or a target of -1
        const long long target = BlockListRules::LeadingNumber(text);
        for (int r = 0; r < lb->RowCount(); ++r) {
            if (lb->Row(r)->data(kColID, Qt::UserRole).toLongLong() == target) {
                lb->SelectOnly(r);
                return;
            }
        }
        return;
    }

    const int type = item->data(kColType, Qt::UserRole).toInt();
    if (type == kBlockCall || type == kBlockRead || type == kBlockWrite || type == kBlockPlay) {
        if (mFile.isEmpty())
            return;
        const QString root = FindHartFolder(mFile);
        const QString file = ResolveCardPath(root, item->text(kColData));
        if (file.isEmpty() || !QFileInfo(file).isFile())
            return;
        if (type == kBlockPlay)
            return; // sounds play once the sound player exists
        // A Read or Write file is data; saving it as a program would rewrite it.
        if (type != kBlockCall && !IsFileOfType(file, QStringLiteral("RM4FILE")))
            return;
        OpenRM4File(file);
    }
}

bool RM4Editor::lb_DragReorderRows()
{
    RowOrderCheckTimer.start();
    return false;
}

// ---- Structure -----------------------------------------------------------

void RM4Editor::ChangeListBlock(int from, int to, bool select)
{
    const Block block = BlockOfRow(from);
    if (!block || to < 0 || to >= lb->RowCount())
        return;
    {
        const QSignalBlocker quiet(lb);
        delete lb->takeTopLevelItem(from);
        SetBlockToList(block, to);
    }
    if (select) {
        lb->SelectOnly(to);
        RowOrderCheckTimer.start();
    }
}

void RM4Editor::RowOrderCheckTimer_Action()
{
    QList<int> types;
    for (int row = 0; row < lb->RowCount(); ++row)
        types << lb->Row(row)->data(kColType, Qt::UserRole).toInt();
    if (const auto move = BlockListRules::NextRowOrderFix(types)) {
        UserMessages::Current().Beep();
        ChangeListBlock(move->mFrom, move->mTo, true);
    }
    UpdateBlockOrder();
}

void RM4Editor::UpdateBlockOrder()
{
    const int remembered = lb->SelectionIndex();
    QList<Block> blocks;
    for (int row = 0; row < lb->RowCount(); ++row)
        blocks << BlockOfRow(row);
    mDoc.SetBlockOrder(blocks);
    ApplyBlockPos();
    if (remembered >= 0 && remembered < lb->RowCount()) {
        lb->SelectOnly(remembered);
    }
}

void RM4Editor::ApplyBlockPos()
{
    mDoc.ApplyBlockPos();
    IsDirty(true);
    MakeDebugList();
}

void RM4Editor::AddNewBlock()
{
    const Block selected = mTarget;
    const Block added = mDoc.AddNewBlock(mAddType, mAddName, selected);
    if (selected)
        RewriteRowOf(selected);
    const int index = int(mDoc.mBlock.indexOf(added));
    {
        const QSignalBlocker quiet(lb);
        SetBlockToList(added, index - 1);
    }
    IsDirty(true);
    lb->SelectOnly(index - 1);
}

void RM4Editor::DeleteBlock(int row)
{
    if (!mTarget || row < 0)
        return;
    const QList<Block> changed = mDoc.RedirectJumpsAway(*mTarget);
    for (const Block &block : changed)
        RewriteRowOf(block);
    {
        const QSignalBlocker quiet(lb);
        delete lb->takeTopLevelItem(row);
        lb->clearSelection();
    }
    mTarget.reset();
    UpdateBlockOrder();
}

int RM4Editor::NextBlockID(const MEditClass &block) const
{
    return mDoc.NextBlockID(block);
}

void RM4Editor::NewBB_Action()
{
    // Until blocks can be chosen by type, New adds a POSE block.
    mAddType = kBlockPose;
    mAddName = QStringLiteral("POSE XXX");
    AddNewBlock();
}

void RM4Editor::DeleteBB_Action()
{
    if (!mTarget)
        return;
    const QString question = QStringLiteral("Do you want to delete the selected block data \"")
                             + mTarget->mNameUTF + QStringLiteral("\" ?\n\nThis deleting can't undo...");
    if (UserMessages::Current().Confirm(this, question))
        DeleteBlock(lb->SelectionIndex());
}

void RM4Editor::UpBB_Action()
{
    const int row = lb->SelectionIndex();
    if (row >= 1)
        ChangeListBlock(row, row - 1, true);
}

void RM4Editor::DownBB_Action()
{
    const int row = lb->SelectionIndex();
    if (row >= 0 && row + 1 < lb->RowCount())
        ChangeListBlock(row, row + 1, true);
}

// ---- Menus ---------------------------------------------------------------

bool RM4Editor::HandleMenuItem(const QString &itemName)
{
    if (itemName == QLatin1String("FileClose"))
        return _FileClose_Action();
    if (itemName == QLatin1String("FileSave"))
        return _FileSave_Action();
    if (itemName == QLatin1String("EditPaste"))
        return _EditPaste_Action();
    if (itemName == QLatin1String("EditCopy"))
        return _EditCopy_Action();
    if (itemName == QLatin1String("FileRevert"))
        return _FileRevert_Action();
    if (itemName == QLatin1String("FileSaveAs"))
        return _FileSaveAs_Action();
    return false;
}

void RM4Editor::EnableMenuItems()
{
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    BlockListRules::MenuInputs in;
    in.mHasFile = !mFile.isEmpty();
    in.mFileExists = in.mHasFile && QFileInfo::exists(mFile);
    in.mDirty = IsDirty(false);
    in.mSelectedType = mTarget ? std::optional<int>(mTarget->mType) : std::nullopt;
    in.mClipboardHasText = clip && clip->hasText();
    in.mClipboardText = in.mClipboardHasText ? clip->text() : QString();
    in.mClipboardHasBlock = clip && clip->hasFormat(kCopiedBlockType);
    in.mBlockCopied = Globals().BlockClipboard != nullptr;
    const auto out = BlockListRules::MenuFor(in);
    MenuBar1::Item(QStringLiteral("FileClose"))->setEnabled(true);
    MenuBar1::Item(QStringLiteral("FileRevert"))->setEnabled(out.mRevert);
    MenuBar1::Item(QStringLiteral("FileSave"))->setEnabled(out.mSave);
    MenuBar1::Item(QStringLiteral("FileSaveAs"))->setEnabled(true);
    if (out.mCopy)
        MenuBar1::Item(QStringLiteral("EditCopy"))->setEnabled(*out.mCopy);
    MenuBar1::Item(QStringLiteral("EditPaste"))->setEnabled(out.mPaste);
}

bool RM4Editor::_FileClose_Action()
{
    close();
    return true;
}

bool RM4Editor::_EditCopy_Action()
{
    if (!mTarget)
        return true;
    Globals().BlockClipboard = std::shared_ptr<MEditClass>(mTarget->Duplicate());
    auto *data = new QMimeData;
    data->setData(kCopiedBlockType, QByteArray::number(mTarget->mType));
    QApplication::clipboard()->setMimeData(data);
    return true;
}

bool RM4Editor::_EditPaste_Action()
{
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    if (!clip || clip->hasText() || !clip->hasFormat(kCopiedBlockType) || !Globals().BlockClipboard)
        return true;
    Block pasted(Globals().BlockClipboard->Duplicate());
    pasted->mID = mDoc.NextFreeID();
    mDoc.mBlock.insert(mDoc.InsertIndexForNewBlock(), pasted);
    ApplyBlockPos();
    const int index = int(mDoc.mBlock.indexOf(pasted));
    {
        const QSignalBlocker quiet(lb);
        SetBlockToList(pasted, index - 1);
    }
    lb->SelectOnly(index - 1);
    return true;
}

void RM4Editor::closeEvent(QCloseEvent *event)
{
    RowOrderCheckTimer.stop();
    CheckPanelTimer.stop();
    FindTimer.stop();
    FindingTimer.stop();
    RemoveWindowMenu(this);
    event->accept();
}
