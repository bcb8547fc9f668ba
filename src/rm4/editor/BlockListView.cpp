/*
 * Sets up the flat, drag-to-reorder block list and routes its painting, selection, double-clicks
 * and drops. A cell's background comes from the owner's mCellBackground callback, which the
 * delegate paints first so that the stock text lands on top. Mouse and drop events still go
 * through QTreeWidget, and the list's own signals follow once the base class has finished, so a
 * handler finds the list already updated.
 */
#include "rm4/editor/BlockListView.h"

#include "rm4/editor/BlockListRules.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyledItemDelegate>

namespace {

class CellDelegate final : public QStyledItemDelegate
{
public:
    explicit CellDelegate(BlockListView *list) : QStyledItemDelegate(list), mList(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // An empty std::function throws when called, so a list whose owner has set no callback
        // just shows the alternating row colours.
        if (mList->mCellBackground)
            painter->fillRect(option.rect, mList->mCellBackground(index.row(), index.column()));
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    BlockListView *mList;
};

// Alternating colours also below the last row.
class EmptyAreaStyle final : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *data) const override
    {
        if (hint == SH_ItemView_PaintAlternatingRowColorsForEmptyArea)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

BlockListView::BlockListView(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setItemDelegate(new CellDelegate(this));
    auto *style = new EmptyAreaStyle;
    // setStyle does not take ownership, so the list becomes the style's parent and deletes it at
    // the end.
    style->setParent(this);
    setStyle(style);
    setAlternatingRowColors(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, BlockListRules::kEvenRow);
    colours.setColor(QPalette::AlternateBase, BlockListRules::kOddRow);
    setPalette(colours);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(false);
    header()->setSortIndicatorShown(false);
    // Rows dropped between top-level rows are drops on the invisible root, which has to accept
    // them or no reordering is possible.
    invisibleRootItem()->setFlags(invisibleRootItem()->flags() | Qt::ItemIsDropEnabled);
}

int BlockListView::SelectionIndex() const
{
    int lowest = -1;
    // The selected rows may come in selection order rather than list order, hence the search for
    // the minimum: rows 7, 3, 5 give 3.
    const QModelIndexList rows = selectionModel()->selectedRows();
    for (const QModelIndex &index : rows) {
        if (lowest < 0 || index.row() < lowest)
            lowest = index.row();
    }
    return lowest;
}

void BlockListView::SelectOnly(int row)
{
    QTreeWidgetItem *item = topLevelItem(row);
    if (!item)
        return;
    // Selecting the row that is already the only one selected still tells
    // the list's handler, as a click does; any other row is selected in one
    // change, so the handler runs once and not for an empty list first.
    const QList<QTreeWidgetItem *> selected = selectedItems();
    if (selected.size() == 1 && selected.first() == item)
        clearSelection();
    setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QList<int> BlockListView::ColumnWidths() const
{
    QList<int> widths;
    for (int column = 0; column < columnCount(); ++column)
        widths << columnWidth(column);
    return widths;
}

namespace {
const QString kRowsFormat = QStringLiteral("application/x-kestrova-rows");
}

QStringList BlockListView::mimeTypes() const
{
    return {kRowsFormat};
}

QMimeData *BlockListView::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    auto *data = new QMimeData;
    // The payload is just the row count. On an internal move QTreeWidget shifts the items itself
    // and does not decode this data.
    data->setData(kRowsFormat, QByteArray::number(items.size()));
    return data;
}

void BlockListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Stored before the base class runs, because that call emits the stock double-click signals
    // and their handlers may already read it.
    mDoubleClickX = int(event->position().x());
    QTreeWidget::mouseDoubleClickEvent(event);
    emit DoubleClicked();
}

void BlockListView::dropEvent(QDropEvent *event)
{
    QTreeWidget::dropEvent(event);
    emit RowsDropped();
}
