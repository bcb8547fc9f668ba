/*
 * Runs the editor window of one RM4 program: it loads the text into mDoc, shows the blocks as list
 * rows and carries changes between the two. Block 0 of mDoc has no row, so row r stands for block
 * r + 1 once both have the same order. Selecting a row goes through lb_Change, which sets mTarget
 * and everything that describes the selection. Moves and reorderings change the rows first and
 * then hand their order to mDoc, while added and pasted blocks enter mDoc first and then get a
 * row. Rows are changed with the list's signals blocked, so the selection has to be brought up to
 * date afterwards.
 */
#include "rm4/editor/RM4Editor.h"

#include "app/BringToFront.h"
#include "app/MenuBar1.h"
#include "app/ToolWin.h"
#include "app/WindowMenu.h"
#include "common/FileTypes.h"
#include "common/GlobalState.h"
#include "common/ProjectImages.h"
#include "common/TextHelpers.h"
#include "common/seams/Browser.h"
#include "common/seams/FileDialogs.h"
#include "common/seams/KeyboardState.h"
#include "common/seams/UserMessages.h"
#include "pose/PoseMath.h"
#include "pose/PoseWin.h"
#include "rm4/editor/BlockAutoOrder.h"
#include "rm4/editor/BlockListItem.h"
#include "rm4/editor/BlockListRules.h"
#include "rm4/editor/BlockListView.h"
#include "rm4/editor/BlockPaste.h"
#include "rm4/editor/BlockPropertyPanel.h"
#include "rm4/editor/BlockRenumbering.h"
#include "rm4/editor/BlockRow.h"
#include "rm4/editor/CardPath.h"
#include "rm4/editor/CardRoot.h"
#include "rm4/editor/NewBlockWin.h"
#include "rm4/editor/Rm4Documents.h"
#include "rm4/editor/Rm4InfoPanes.h"
#include "rm4/editor/Rm4PasteCheck.h"
#include "rm4/editor/Rm4PasteText.h"
#include "rm4/model/MEditClass.h"
#include "sound/PlayWin.h"

#include <QApplication>
#include <QComboBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <cstdlib>

namespace {

// Marks the clipboard as holding a copied block. The data under this format is only the type
// number; the block itself stays in Globals().BlockClipboard, so it can be pasted only within the
// same running program.
const QString kCopiedBlockType = QStringLiteral("application/x-kestrova-CMEd");

} // namespace

// ---- Document ------------------------------------------------------------

QString RM4Editor::TitleFor(const QString &path) const
{
    return GetRelativePath(path, FindHartFolder(path));
}

void RM4Editor::SetFile(const QString &path)
{
    mFile = path;
    // The window's file identifies its document: the Window menu finds the
    // editor of a file by it.
    setWindowFilePath(path);
}

// An empty path shows the text as an untitled program, and a later save then asks for a name. The
// scan is optional and is handed on to the document when the caller already has one.
void RM4Editor::ShowData(const QString &path, const QByteArray &text,
                         const std::optional<Rm4Grammar::Program> &scanned)
{
    SetFile(path);
    SaveFolderBB->setEnabled(!path.isEmpty() && QFileInfo::exists(path));
    ExtractRM4Data(text, scanned);
    setWindowTitle(path.isEmpty() ? QStringLiteral("Untitled.RM4") : TitleFor(path));
    // The keys work on the blocks from the start, not on a toolbar button.
    lb->setFocus();
    BringToFront(this);
}

// Rows are added to whatever the list holds, so a window that already shows a program must empty
// lb first, as _FileRevert_Action does.
void RM4Editor::ExtractRM4Data(const QByteArray &text, const std::optional<Rm4Grammar::Program> &scanned)
{
    if (scanned)
        mDoc.Load(text, *scanned);
    else
        mDoc.Load(text);
    QList<Rm4InfoPanes::BlockStart> starts;
    // The starts include block 0, which the rows below leave out.
    for (int k = 0; k < mDoc.mBlock.size(); ++k)
        starts.append({mDoc.mLoadedPos.value(k), mDoc.mBlock.at(k)});
    mInfoPanes->SetDocument(mDoc.mDataSJIS, starts);
    // One row per block, added to the list at once rather than one by one.
    QList<QTreeWidgetItem *> rows;
    rows.reserve(mDoc.mBlock.size());
    // Counting from 1 is what sets rows and blocks one apart: a document of 5 blocks gives rows 0
    // to 3. Each later "index - 1" and "row + 1" relies on this.
    for (int k = 1; k < mDoc.mBlock.size(); ++k)
        rows << new BlockListItem(mDoc.mBlock.at(k));
    lb->addTopLevelItems(rows);
    MakeDebugList();
}

// With update set, the Save button and the menus follow the answer. EnableMenuItems asks without
// it, as it is setting the menu items itself.
bool RM4Editor::IsDirty(bool update)
{
    const bool dirty = mDoc.IsDirty();
    if (update) {
        SetButton(SaveBB, dirty, ProjectImages::rbsSave(), ProjectImages::rbsSaveG());
        RefreshMenus();
    }
    return dirty;
}

// An empty path means Save As. A cancelled dialog, a refused replacement or a failed write returns
// before the window's file, title and buttons are touched.
void RM4Editor::SaveData(const QString &path)
{
    QString target = path;
    const bool saveAs = target.isEmpty();
    if (saveAs) {
        const QString folder = mFile.isEmpty() ? Globals().HartFolder : QFileInfo(mFile).absolutePath();
        // Only the last part of the title is proposed, so a title with folders in it still gives a
        // plain file name, and a program without a file proposes Untitled.RM4.
        const QString proposed = QDir(folder).filePath(QFileInfo(windowTitle()).fileName());
        target = FileDialogs::Current().GetSaveFile(this, QStringLiteral("Save As"), proposed,
                                                    FileDialogFilter(QStringLiteral("RM4FILE")));
        if (target.isEmpty())
            return;
        // "walk" becomes "walk.RM4", while "walk.rm4" stays as typed because case is ignored.
        if (!target.endsWith(QStringLiteral(".RM4"), Qt::CaseInsensitive)) {
            target += QStringLiteral(".RM4");
            // The dialog confirmed the name it returned, not this one.
            if (QFileInfo::exists(target) && !ConfirmReplace(target))
                return;
        }
    }

    if (!mDoc.SaveTo(target, !saveAs)) {
        UserMessages::Current().Beep();
        UserMessages::Current().ShowMessage(
            this, QFileInfo(target).fileName() + QStringLiteral("is not Writeable..."));
        return;
    }
    // Only Save As changes which file the window belongs to; a plain save wrote to the one it
    // already has.
    if (saveAs) {
        SetFile(target);
        setWindowTitle(TitleFor(target));
    }
    Globals().LastDocumentFolder = QFileInfo(target).absolutePath();
    IsDirty(true);
    SaveFolderBB->setEnabled(QFileInfo::exists(mFile));
}

bool RM4Editor::ConfirmReplace(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return UserMessages::Current().Confirm(
        this, QStringLiteral("\"%1\" already exists. Do you want to replace it?").arg(name),
        QStringLiteral("A file with the same name already exists in this folder."), QStringLiteral("Replace"));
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
    QString reason;
    std::optional<Rm4Grammar::Program> scanned;
    // The file is read before the list is emptied, so one that cannot be read leaves the present
    // document and its rows as they are.
    if (!ReadRM4File(mFile, text, &reason, &scanned)) {
        ShowUnreadableFile(this, mFile, reason);
        return true;
    }
    const int remembered = lb->SelectionIndex();
    {
        // Emptying the list must not report selection changes while mDoc still holds the old
        // program; ClearSelectionState does the reset afterwards.
        const QSignalBlocker quiet(lb);
        lb->clear();
    }
    // The panel must not go on showing a block of the replaced document.
    ClearSelectionState();
    ShowData(mFile, text, scanned);
    // The selection goes back to the same row number, or to the last row if the file is now
    // shorter: row 9 of a list that has 6 rows left becomes row 5.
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
    OpenUrlOrSay(this, QUrl::fromLocalFile(QFileInfo(mFile).absolutePath()));
}

void RM4Editor::CardBB_Action()
{
    OpenUrlOrSay(this, QUrl(QString::fromLatin1(kWiFiCardAddress)));
}

// ---- Rows ----------------------------------------------------------------

RM4Editor::Block RM4Editor::BlockOfRow(int row) const
{
    const QTreeWidgetItem *item = lb->Row(row);
    // The item's type is checked before the cast. A missing row or an item of another kind gives a
    // null Block, which callers test for.
    return item && item->type() == BlockListItem::kType ? static_cast<const BlockListItem *>(item)->Block()
                                                         : Block();
}

void RM4Editor::SetBlockToList(const Block &block, int row)
{
    // The row number has three meanings: -2 rewrites the selected row in place, any other negative
    // number or one past the last row appends, and the rest insert in front of that row.
    if (row == -2) {
        if (QTreeWidgetItem *selected = lb->Row(lb->SelectionIndex()))
            WriteRowCells(selected, block);
        return;
    }
    // This has to be asked before the insert changes the rows. Only facts that matched the rows
    // until now can be carried along by the same insert; otherwise they stay out of date and
    // CurrentRowFacts builds them again.
    const bool factsWereCurrent = RowFactsCurrent();
    auto *item = new BlockListItem(block);
    const int at = row < 0 || row >= lb->RowCount() ? lb->RowCount() : row;
    lb->insertTopLevelItem(at, item);
    if (factsWereCurrent) {
        mRowFacts.Insert(at, block);
        mRowFactsRevision = mRowsRevision;
    }
}

void RM4Editor::ShowBlockInRow(QTreeWidgetItem *item, const Block &block)
{
    if (item->type() == BlockListItem::kType)
        static_cast<BlockListItem *>(item)->ShowAnew(block);
}

void RM4Editor::WriteRowCells(QTreeWidgetItem *item, const Block &block)
{
    if (item->type() != BlockListItem::kType)
        return;
    // If the block's ID or type has changed since it was noted, the Shows test below fails and the
    // facts are not marked as current, so the next reader collects them anew.
    const bool factsWereCurrent = RowFactsCurrent();
    static_cast<BlockListItem *>(item)->Show(block);
    // A row written anew for the block it showed keeps what is known of all
    // the rows.
    if (factsWereCurrent && mRowFacts.Shows(lb->RowOf(item), block))
        mRowFactsRevision = mRowsRevision;
}

void RM4Editor::RewriteRowOf(const Block &block)
{
    // A copy, which QList makes cheap by sharing its data, so the loop does not depend on
    // mRowFacts while it writes rows.
    const QList<Block> rows = CurrentRowFacts().Blocks();
    for (int row = 0; row < rows.size(); ++row) {
        if (rows.at(row) == block)
            WriteRowCells(lb->Row(row), block);
    }
}

void RM4Editor::SelectRowOf(const void *block)
{
    const int row = CurrentRowFacts().RowOf(static_cast<const MEditClass *>(block));
    if (row < 0)
        return;
    lb->SelectOnly(row);
    lb->scrollToItem(lb->topLevelItem(row), QAbstractItemView::PositionAtTop);
}

QColor RM4Editor::lb_CellBackgroundPaint(int row, int column) const
{
    const QTreeWidgetItem *item = lb->Row(row);
    BlockListRules::Selection selection{mNowSelect, mNowSelID, mNowSelJp1, mNowSelJp2};
    // A row number without an item still gets a colour, worked out without any row tags.
    if (!item)
        return BlockListRules::CellColour(row, column, nullptr, selection);
    BlockListRules::RowTags tags;
    // The numbers come from the item's UserRole data, not from the cell text, which can carry
    // other characters such as "ID".
    tags.mID = item->data(kColID, Qt::UserRole).toInt();
    tags.mNext = item->data(kColNext, Qt::UserRole).toInt();
    tags.mFalse = item->data(kColFalse, Qt::UserRole).toInt();
    tags.mPose = item->text(kColType).compare(QStringLiteral("POSE"), Qt::CaseInsensitive) == 0;
    if (tags.mPose) {
        // The three LED cells are neighbouring columns from kColL on, so led 2 reads column kColL
        // + 2. Rows that are not POSE leave mLed as it was constructed.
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
    // The target is emptied first because SetBlockPanel takes no argument and is called below to
    // show the new state.
    mTarget.reset();
    mNowSelect = -1;
    mNowSelID = -1;
    mNowSelJp1 = -1;
    mNowSelJp2 = -2;
    blockEF->clear();
    CheckPanelTimer.stop();
    // Without a selection the panel shows no block, so nothing can be typed
    // into a block that is gone, Apply has nothing to write into and no row
    // command has a row to act on.
    SetBlockPanel();
    SetRowCommands({});
}

void RM4Editor::SetRowCommands(const BlockListRules::ToolbarEnabling &enabling)
{
    SetButton(UpBB, enabling.mUp, ProjectImages::tbsUp(), ProjectImages::tbsUpD());
    SetButton(DownBB, enabling.mDown, ProjectImages::tbsDown(), ProjectImages::tbsDownD());
    SetButton(DeleteBB, enabling.mDelete, ProjectImages::tbsTrash(), ProjectImages::tbsTrashD());
}

// Brings all that describes the selection in line with the selected row: mTarget, the text pane,
// the panel, the row buttons, the history and the mNow values that lb_CellBackgroundPaint colours
// by. Code that changes rows with the list's signals blocked has to select a row, call this or
// call ClearSelectionState afterwards, or these values go on describing the earlier selection.
void RM4Editor::lb_Change()
{
    blockEF->clear();
    const int row = lb->SelectionIndex();
    if (row < 0) {
        ClearSelectionState();
        lb->viewport()->update();
        RefreshMenus();
        return;
    }
    QTreeWidgetItem *item = lb->Row(row);
    mTarget = BlockOfRow(row);
    // Row 3 takes its text from block 4. The test keeps the index inside mDoc.mBlock.
    if (row + 1 < mDoc.mBlock.size())
        blockEF->setPlainText(Rm4Document::BlockText(*mDoc.mBlock.at(row + 1)));
    SetBlockPanel();

    const int type = item->data(kColType, Qt::UserRole).toInt();
    const int ends = CurrentRowFacts().Ends();
    SetRowCommands(BlockListRules::ToolbarFor(type, row, lb->RowCount(), ends));

    const int id = item->data(kColID, Qt::UserRole).toInt();
    // A step made with the Back or Forward button selects a row as well and so arrives here too,
    // after mHistory has already moved.
    mHistory.Select(id);
    SetForeBackStatus(mHistory.mForeBackNum);

    mNowSelect = row;
    mNowSelID = id;
    mNowSelJp1 = item->data(kColNext, Qt::UserRole).toInt();
    mNowSelJp2 = item->data(kColFalse, Qt::UserRole).toInt();
    // The new mNow values can change the colour of cells in other rows, such as those of the jump
    // targets, so the whole visible list is repainted.
    lb->viewport()->update();
    RefreshMenus();
}

// Reads the rows' items only when the facts no longer match them. The result refers to the member
// itself, so a caller that goes on to change rows must copy what it still needs.
const ListRowFacts &RM4Editor::CurrentRowFacts()
{
    if (RowFactsCurrent())
        return mRowFacts;
    mRowFacts.Clear();
    for (int r = 0; r < lb->RowCount(); ++r)
        mRowFacts.Insert(r, BlockOfRow(r));
    // Noting the rows' revision is what marks the facts as current; each place that moves the
    // facts along with a row change ends the same way.
    mRowFactsRevision = mRowsRevision;
    return mRowFacts;
}

void RM4Editor::RefreshMenus()
{
    // A shortcut of a disabled item does nothing, so the items follow every
    // change of the front document, not only the opening of a menu.
    if (isActiveWindow())
        MenuBar1::Get().RefreshEnabling();
}

// Sets the position in the history and redraws both buttons to suit. lb_Change passes the position
// the history already has, just to refresh the buttons.
void RM4Editor::SetForeBackStatus(int num)
{
    mHistory.mForeBackNum = num;
    SetButton(BackBB, mHistory.CanGoBack(), ProjectImages::tbsBack(), ProjectImages::tbsBackD());
    SetButton(ForeBB, mHistory.CanGoForward(), ProjectImages::tbsFore(), ProjectImages::tbsForeD());
}

void RM4Editor::SetForeBackPos()
{
    // The two buttons stand side by side in the middle: in a window 950 wide, with buttons of 30
    // each, Back starts at 445 and Forward at 475.
    const int left = (width() - ForeBB->width() - BackBB->width()) / 2;
    BackBB->move(left, BackBB->y());
    ForeBB->move(left + BackBB->width(), ForeBB->y());
    const int right = width();
    // These three keep their distance from the right edge. At a width of 950 they stand at 643,
    // 686 and 905; at 1050 each moves 100 further, to 743, 786 and 1005.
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
    // The search does not stop at the first match, so of several rows with the same ID the last is
    // selected. The jump in lb_DoubleClick takes the first instead.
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

// What a double-click does depends first on x. On a jump cell it selects the target's row;
// elsewhere it goes by the block's type and opens a program, plays a sound or shows a pose.
void RM4Editor::lb_DoubleClick(int x)
{
    const int row = lb->SelectionIndex();
    if (row < 0)
        return;
    QTreeWidgetItem *item = lb->Row(row);
    const auto cell = BlockListRules::JumpCellAt(x, lb->ColumnWidths());
    if (cell != BlockListRules::JumpCell::None) {
        QString text = item->text(cell == BlockListRules::JumpCell::Next ? kColNext : kColFalse);
        // A cell reading "ID 12" is left with " 12" and passes the digit test below, while "ID -1"
        // is left with a minus sign in front and is turned away.
        const qsizetype at = text.indexOf(QStringLiteral("ID"), 0, Qt::CaseInsensitive);
        if (at >= 0)
            text.remove(at, 2);
        if (text.trimmed().isEmpty() || !text.trimmed().at(0).isDigit())
            return; // "Return", an empty cell or a target of -1
        const long long target = BlockListRules::LeadingNumber(text);
        for (int r = 0; r < lb->RowCount(); ++r) {
            // IDs are compared as 64-bit numbers, so a target too large for an int is not cut down
            // to the ID of some other row.
            if (lb->Row(r)->data(kColID, Qt::UserRole).toLongLong() == target) {
                lb->SelectOnly(r);
                return;
            }
        }
        // A jump to an ID that no row has ends here, so a double-click on a jump cell does not go
        // on to open a file or a pose.
        return;
    }

    const int type = item->data(kColType, Qt::UserRole).toInt();
    if (type == kBlockCall || type == kBlockRead || type == kBlockWrite || type == kBlockPlay) {
        // A path in the data cell is resolved against the folder found from this program's own
        // file, so a program not yet saved has nothing to resolve it against.
        if (mFile.isEmpty())
            return;
        const QString root = FindHartFolder(mFile);
        const QString file = ResolveCardPath(root, item->text(kColData));
        if (file.isEmpty() || !QFileInfo(file).isFile())
            return;
        if (type == kBlockPlay) {
            PlayWin::PlaySoundFile(file);
            return;
        }
        // Only programs open: any other file (a Read or Write data file, a
        // mistyped Call) would be rewritten as program text by a save.
        if (!IsFileOfType(file, QStringLiteral("RM4FILE")))
            return;
        OpenRM4File(file);
        return;
    }
    if (type == kBlockPose)
        ShowPoseInPoseEditor(*item);
}

void RM4Editor::ShowPoseInPoseEditor(const QTreeWidgetItem &row)
{
    PoseWin *pose = PoseWin::Instance();
    BringToFront(pose);
    // The row lists servos 1 to 22 as offsets from home; 23 and 24 go home.
    const QStringList values = row.text(kColData).split(u',');
    QList<PoseSlotSetting> settings;
    for (int id = 1; id <= kServoSlotCount; ++id) {
        // Servos count from 1 and the lists from 0, so servo 1 uses values[0] and HomeData[0] and
        // sets slot 0. A servo the row does not list gets offset 0. With a home angle of 100 and
        // an offset of -20, the slot gets the position for angle 80.
        const qint64 offset = id <= values.size() ? ValInt64(values[id - 1]) : 0;
        settings.append({id - 1, std::nullopt,
                         PoseMath::PositionOfAngle(id - 1, Globals().HomeData[id - 1] + offset,
                                                   {PoseMath::kFullMinimum, PoseMath::kFullMaximum})});
    }
    pose->SetPoseWhole(settings);
    // The speed cell may read "500ms"; the editor's field takes the bare number.
    QString speed = row.text(kColSpeed);
    const qsizetype ms = speed.indexOf(QStringLiteral("ms"), 0, Qt::CaseInsensitive);
    if (ms >= 0)
        speed.remove(ms, 2);
    pose->mvtEF->setCurrentText(speed);
}

bool RM4Editor::lb_DragReorderRows()
{
    // The new order is not examined here. When the timer fires, RowOrderCheckTimer_Action looks at
    // the rows as they stand by then and passes them to the document.
    RowOrderCheckTimer.start();
    return false;
}

// ---- Structure -----------------------------------------------------------

void RM4Editor::ChangeListBlock(int from, int to, bool select)
{
    // Moves one row in the list alone; mDoc learns of it through UpdateBlockOrder, which the timer
    // started below leads to. The block is fetched before the move because its row is overwritten
    // or deleted on the way.
    const Block block = BlockOfRow(from);
    if (!block || to < 0 || to >= lb->RowCount())
        return;
    {
        const QSignalBlocker quiet(lb);
        // A short move shows the blocks in their new rows; taking a row out
        // and putting it back would lay out the whole list twice.
        constexpr int kRowsShownAgain = 64;
        if (std::abs(to - from) <= kRowsShownAgain) {
            const bool factsWereCurrent = RowFactsCurrent();
            const int step = to > from ? 1 : -1;
            // Each row between takes the block of its neighbour on the far side. Moving row 2 to
            // row 5 shows the blocks of rows 3, 4 and 5 in rows 2, 3 and 4, and then the moved
            // block goes into row 5. Going up, the step is -1 and the same happens in reverse.
            for (int row = from; row != to; row += step)
                ShowBlockInRow(lb->Row(row), BlockOfRow(row + step));
            ShowBlockInRow(lb->Row(to), block);
            if (factsWereCurrent) {
                mRowFacts.Move(from, to);
                mRowFactsRevision = mRowsRevision;
            }
        } else {
            // The row comes out before it goes back in, so the block ends at row "to" in both
            // directions. If that was the last row, it now equals the row count, and
            // SetBlockToList appends.
            delete lb->takeTopLevelItem(from);
            SetBlockToList(block, to);
        }
    }
    if (select) {
        lb->SelectOnly(to);
        RowOrderCheckTimer.start();
    }
}

void RM4Editor::RowOrderCheckTimer_Action()
{
    // At most one row is put right in each run. The move starts the timer again, so a further
    // misplaced row is dealt with by the next run, until no fix is left.
    if (const auto move = BlockListRules::NextRowOrderFix(CurrentRowFacts().Types())) {
        UserMessages::Current().Beep();
        ChangeListBlock(move->mFrom, move->mTo, true);
    }
    UpdateBlockOrder();
}

void RM4Editor::UpdateBlockOrder()
{
    // The selection is kept by row number: the rows already have their final order, and only the
    // document's order changes here.
    const int remembered = lb->SelectionIndex();
    // The rows decide the order. The list handed over starts with block 1, as block 0 has no row.
    mDoc.SetBlockOrder(CurrentRowFacts().Blocks());
    ApplyBlockPos();
    if (remembered >= 0 && remembered < lb->RowCount()) {
        lb->SelectOnly(remembered);
    }
}

void RM4Editor::ApplyBlockPos()
{
    // Structure changes touch the order and the jumps only: the blocks keep
    // their texts and moved addresses are rewritten in place.
    mDoc.ApplyBlockOrder();
    IsDirty(true);
    MakeDebugList();
}

// Reads the type and name from mAddType and mAddName, so these must be set before the call, as
// NewBlockWin and PasteTargetOfType do.
void RM4Editor::AddNewBlock()
{
    // Held in a local because selecting the new row at the end replaces mTarget.
    const Block selected = mTarget;
    const Block added = mDoc.AddNewBlock(mAddType, mAddName, selected);
    // Linking the new block in behind the selected one can change that one's jump cells, so its
    // row is written again.
    if (selected)
        RewriteRowOf(selected);
    // The document chooses the place, and the row follows from it: a block at index 4 goes to row
    // 3.
    const int index = int(mDoc.mBlock.indexOf(added));
    {
        const QSignalBlocker quiet(lb);
        SetBlockToList(added, index - 1);
    }
    IsDirty(true);
    // Done after the signals are back on, so that lb_Change makes the new block the target.
    // PasteTargetOfType relies on that when it checks mTarget.
    lb->SelectOnly(index - 1);
}

void RM4Editor::DeleteBlock(int row)
{
    const Block block = BlockOfRow(row);
    // START and EOF hold the program together; they are never deleted.
    if (!block || block->mType == kBlockStart || block->mType == kBlockEof)
        return;
    // Jumps to this block are turned away from it while it is still in the document, and each
    // block changed by that has its row written again.
    const QList<Block> changed = mDoc.RedirectJumpsAway(*block);
    for (const Block &block : changed)
        RewriteRowOf(block);
    {
        const QSignalBlocker quiet(lb);
        const bool factsWereCurrent = RowFactsCurrent();
        // The list moves its current row off a removed one by laying out all
        // its rows, and again once the row is gone; moving it afterwards, to
        // the row the list would choose, lays them out once.
        QItemSelectionModel *selection = lb->selectionModel();
        const QModelIndex current = selection->currentIndex();
        const bool wasCurrent = current.isValid() && current.row() == row;
        if (wasCurrent)
            selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        delete lb->takeTopLevelItem(row);
        // The row above, else the one that took its place.
        if (wasCurrent && lb->RowCount() > 0) {
            // Deleting row 4 makes row 3 current; deleting row 0 makes the new row 0 current.
            // NoUpdate moves the current row without selecting it.
            const QModelIndex next = lb->model()->index(row > 0 ? row - 1 : 0, current.column());
            selection->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
        }
        if (factsWereCurrent) {
            mRowFacts.Remove(row);
            mRowFactsRevision = mRowsRevision;
        }
        lb->clearSelection();
    }
    // Nothing is selected now: the colours, the text pane and Apply must
    // not go on describing the deleted block.
    ClearSelectionState();
    lb->viewport()->update();
    // With nothing selected, UpdateBlockOrder has no row to select again, so a deletion ends
    // without a selection.
    UpdateBlockOrder();
}

int RM4Editor::NextBlockID(const MEditClass &block) const
{
    return mDoc.NextBlockID(block);
}

void RM4Editor::NewBB_Action()
{
    // The dialog adds the block itself before it closes.
    NewBlockWin::Instance()->MyShowModal(this);
}

void RM4Editor::DeleteBB_Action()
{
    if (!mTarget)
        return;
    // Timers run while the question is open and may change the selection:
    // the block asked about is the one deleted, if it is still listed.
    const Block confirmed = mTarget;
    const QString question = QStringLiteral("Do you want to delete the selected block data \"")
                             + confirmed->mNameUTF + QStringLiteral("\" ?");
    if (!UserMessages::Current().Confirm(this, question, QStringLiteral("This deleting can't undo..."),
                                         QStringLiteral("Delete")))
        return;
    // The row is looked up only after the answer, since the block may have moved meanwhile. If it
    // is no longer listed, RowOf gives -1 and nothing is deleted.
    if (const int row = CurrentRowFacts().RowOf(confirmed.get()); row >= 0)
        DeleteBlock(row);
}

void RM4Editor::UpBB_Action()
{
    const int row = lb->SelectionIndex();
    // Only the end of the list is tested here. An order the row rules do not allow is put right
    // afterwards by RowOrderCheckTimer_Action.
    if (row >= 1)
        ChangeListBlock(row, row - 1, true);
}

void RM4Editor::DownBB_Action()
{
    const int row = lb->SelectionIndex();
    if (row >= 0 && row + 1 < lb->RowCount())
        ChangeListBlock(row, row + 1, true);
}

// Builds the list anew from the given order and makes it the document's order too, so order must
// hold each block that is to stay in the program.
void RM4Editor::RewriteAllRows(const QList<Block> &order)
{
    const int remembered = lb->SelectionIndex();
    {
        const QSignalBlocker quiet(lb);
        // This deletes the items and the block pointers they hold; the blocks live on through the
        // pointers in order.
        lb->clear();
        for (const Block &block : order)
            SetBlockToList(block, -1);
    }
    mDoc.SetBlockOrder(order);
    ApplyBlockPos();
    // The row number is selected again, not the block, so after a reordering another block can be
    // the selected one. Without a row to select, lb_Change is called directly, since the blocked
    // signals reported nothing.
    if (remembered >= 0 && remembered < lb->RowCount())
        lb->SelectOnly(remembered);
    else
        lb_Change();
}

void RM4Editor::AutoOrderBB_Action()
{
    QList<Block> rows;
    for (int row = 0; row < lb->RowCount(); ++row)
        rows << BlockOfRow(row);
    RewriteAllRows(AutoOrderBlocks(rows));
}

void RM4Editor::ReNumberBB1_Action()
{
    // The rows are the block order, also between a drag and its check.
    QList<Block> rows;
    for (int row = 0; row < lb->RowCount(); ++row)
        rows << BlockOfRow(row);
    RenumberBlocks(rows);
    // Renumbering can change the ID and jump cells of many rows at once, so the whole list is
    // written again rather than single rows.
    RewriteAllRows(rows);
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
    // Only an item not listed above gives false. The handlers return true even when they did
    // nothing, as after a cancelled Save As or a copy without a selection.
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
    // Pasting a block needs both this marker and a block kept in Globals().BlockClipboard. Another
    // running copy of the editor can put the marker on the clipboard without the block being here.
    in.mClipboardHasBlock = clip && clip->hasFormat(kCopiedBlockType);
    in.mBlockCopied = Globals().BlockClipboard.mBlock != nullptr;
    const auto out = BlockListRules::MenuFor(in);
    MenuBar1::Item(QStringLiteral("FileClose"))->setEnabled(true);
    MenuBar1::Item(QStringLiteral("FileRevert"))->setEnabled(out.mRevert);
    MenuBar1::Item(QStringLiteral("FileSave"))->setEnabled(out.mSave);
    MenuBar1::Item(QStringLiteral("FileSaveAs"))->setEnabled(true);
    // MenuFor may leave mCopy unset, and the Copy item then stays as it is.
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
    Globals().BlockClipboard = BlockPaste::Copy(mDoc, *mTarget);
    // The clipboard takes ownership of this object, so it is not deleted here. It carries no text,
    // which is why a later paste takes the block branch and not PasteLines.
    auto *data = new QMimeData;
    data->setData(kCopiedBlockType, QByteArray::number(mTarget->mType));
    QApplication::clipboard()->setMimeData(data);
    return true;
}

bool RM4Editor::_EditPaste_Action()
{
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    // Text comes first: once the clipboard has text, the block branch below is not tried, even if
    // the lines are refused.
    if (clip && clip->hasText()) {
        PasteLines(clip->text());
        return true;
    }
    if (!clip || !clip->hasFormat(kCopiedBlockType) || !Globals().BlockClipboard.mBlock)
        return true;
    const Block pasted = BlockPaste::Paste(mDoc, Globals().BlockClipboard);
    IsDirty(true);
    const int index = int(mDoc.mBlock.indexOf(pasted));
    {
        const QSignalBlocker quiet(lb);
        SetBlockToList(pasted, index - 1);
    }
    lb->SelectOnly(index - 1);
    return true;
}

void RM4Editor::PasteLines(const QString &text)
{
    const QStringList lines = Rm4PasteText::Lines(text);
    // A refused line refuses the paste before anything changes: no block
    // added, no jump moved, the selection where it was.
    Rm4PasteCheck::Paste paste;
    // A plain pointer is enough here, as mTarget keeps the block alive and the check is over
    // before a line is pasted.
    paste.mSelected = mTarget.get();
    paste.mShown = mPanel;
    paste.mAlt = KeyboardState::Current().AltKey();
    paste.mHome = Globals().HomeData;
    paste.mSoundField = [](const QString &path) {
        return QFileInfo(path).isFile() ? CardPathBelowRoot(path) : QString();
    };
    if (const std::optional<QString> refusal = Rm4PasteCheck::Refusal(lines, paste)) {
        UserMessages::Current().Beep();
        UserMessages::Current().ShowMessage(this, *refusal);
        return;
    }
    // Lines are pasted one by one, and each added block becomes the selected one. Three move lines
    // without Alt therefore give three blocks, each linked in behind the one before it.
    for (const QString &line : lines) {
        if (IsMoveText(line))
            PastePoseLine(line);
        else if (IsPlayText(line))
            PastePlayLine(line);
    }
}

bool RM4Editor::PasteTargetOfType(int type, const QString &newName)
{
    // Alt (the Option key) at this moment pastes into the selected block of
    // the same type; otherwise a new block is linked in behind it.
    if (!Rm4PasteCheck::IntoSelected(KeyboardState::Current().AltKey(), mTarget.get(), type)) {
        mAddType = type;
        mAddName = newName;
        AddNewBlock();
    }
    // The target is tested again in both cases. False keeps the caller from writing a pose or a
    // sound into a block of another type.
    return mTarget && mTarget->mType == type;
}

void RM4Editor::ApplyPastedPanel()
{
    // As the Apply button does: write the panel into the block, rewrite its
    // row and show it again; a refused field applies nothing.
    if (!ApplyBlockPanel())
        return;
    // -2 rewrites the selected row, which is the target's, instead of inserting one.
    SetBlockToList(mTarget, -2);
    ApplyPB->setEnabled(false);
    lb_Change();
}

void RM4Editor::PastePoseLine(const QString &line)
{
    // Block 0 is left out of the count, which is taken before a block is added: with 7 entries in
    // mBlock the name is made from 6.
    const int blocks = int(mDoc.mBlock.size()) - 1;
    if (!PasteTargetOfType(kBlockPose, Rm4PasteText::PoseName(blocks)))
        return;
    // The line goes into mPanel first and WritePanel follows, because ApplyPastedPanel applies the
    // panel as the Apply button does.
    Rm4PasteText::PutMoveLine(mPanel, line, Globals().HomeData);
    WritePanel();
    ApplyPastedPanel();
}

void RM4Editor::PastePlayLine(const QString &line)
{
    const int blocks = int(mDoc.mBlock.size()) - 1;
    if (!PasteTargetOfType(kBlockPlay, Rm4PasteText::SoundName(blocks)))
        return;
    // A sound that is not there leaves the block's file as it was; one
    // outside the card beeps and leaves it too.
    const QString path = Rm4PasteText::PlayPath(line);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    SetFileData(path);
    ApplyPastedPanel();
}

void RM4Editor::closeEvent(QCloseEvent *event)
{
    // Closing a window need not destroy it at once, so the timers are stopped here to keep them
    // from firing for an editor that has been closed.
    RowOrderCheckTimer.stop();
    CheckPanelTimer.stop();
    FindTimer.stop();
    FindingTimer.stop();
    RemoveWindowMenu(this);
    event->accept();
}
