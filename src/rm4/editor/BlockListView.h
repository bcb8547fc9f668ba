#pragma once

#include <QColor>
#include <QTreeWidget>

#include <functional>
#include <memory>

class MEditClass;
Q_DECLARE_METATYPE(std::shared_ptr<MEditClass>)

// The block list: a flat list whose cells keep tags (Qt::UserRole), paint
// their background through a callback, report the x of a double-click and
// tell when dragged rows have been dropped.
class BlockListView final : public QTreeWidget
{
    Q_OBJECT
public:
    explicit BlockListView(QWidget *parent = nullptr);

    // Background of a cell; the list still draws text and selection on top.
    std::function<QColor(int row, int column)> mCellBackground;

    // The lowest selected row, -1 when none is selected.
    int SelectionIndex() const;
    void SelectOnly(int row);
    int RowOf(QTreeWidgetItem *item) const { return indexOfTopLevelItem(item); }
    QTreeWidgetItem *Row(int row) const { return topLevelItem(row); }
    int RowCount() const { return topLevelItemCount(); }
    QList<int> ColumnWidths() const;

    // x of the last double-click, in the list's own coordinates.
    int mDoubleClickX = -1;

signals:
    void DoubleClicked();
    void RowsDropped();

protected:
    // Rows move inside the list only, so a drag carries no cell data (the
    // block objects in the tags cannot be serialised).
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
