/*
 * Lists the shared memory-map lines in a read-only table of three columns. The constructor sets up
 * the table and then calls FillList once, so the rows are a snapshot: lines that change in the
 * shared state later do not reach an open window. The splitting of a line and the row colours come
 * from the MemMapRows functions.
 */
#include "sound/MemMapWin.h"

#include "common/GlobalState.h"
#include "common/Localize.h"
#include "common/ui/UiFonts.h"
#include "sound/MemMapRows.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

MemMapWin::MemMapWin()
    : ToolWindow(Localize::kMemoryMap(), QSize(300, 500), Sizing::Resizable, MenuClose::NotServed)
    , mList(new QTableWidget(0, 3, centralWidget()))
{
    auto *layout = new QVBoxLayout(centralWidget());
    // The list follows every edge, keeping a 20-pixel strip below it.
    layout->setContentsMargins(0, 0, 0, 20);
    layout->addWidget(mList);

    mList->setHorizontalHeaderLabels({QStringLiteral("Addr"), QStringLiteral("Size"),
                                      QStringLiteral("Content")});
    mList->verticalHeader()->hide();
    QHeaderView *header = mList->horizontalHeader();
    // The first two columns keep the widths set below and the third takes what is left, so the
    // columns follow the window's width and the horizontal scroll bar can stay off.
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->setSectionsClickable(false);
    mList->setColumnWidth(0, 50);
    mList->setColumnWidth(1, 40);
    mList->setShowGrid(true);
    mList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mList->setSelectionMode(QAbstractItemView::SingleSelection);
    mList->setSelectionBehavior(QAbstractItemView::SelectRows);
    mList->setDragEnabled(false);
    mList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mList->setFont(PixelFont(QFontDatabase::systemFont(QFontDatabase::FixedFont), 12));

    FillList();
}

bool &MemMapWin::OpenFlag()
{
    return Globals().MemMapWinOpen;
}

void MemMapWin::FillList()
{
    const QList<QString> &lines = Globals().MemMapLine;
    // The row count must be set before the items go in: setItem does not add rows.
    mList->setRowCount(int(lines.size()));
    for (int i = 0; i < mList->rowCount(); ++i) {
        const MemMapRow row = MemMapRowOf(lines[i]);
        const QString cells[3] = {row.address, row.size, row.name};
        for (int column = 0; column < 3; ++column) {
            // The table takes ownership of the item in setItem.
            auto *item = new QTableWidgetItem(cells[column]);
            if (column < 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setBackground(MemMapRowColour(i));
            mList->setItem(i, column, item);
        }
    }
}
