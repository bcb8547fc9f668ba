#include "rm4/editor/Rm4InfoPanes.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace {

// The width each number column has at least: room for "Row" and for four
// digits.
constexpr int kNumberColumnWidth = 40;

// The width a cell of the list needs to show a number of that many digits
// whole, in the list's font and style: measured on the widest digit, with
// the margins the style keeps around an item's text.
int NumberCellWidth(const QTreeWidget *list, int digits)
{
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.font = list->font();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    QChar widest = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        if (option.fontMetrics.horizontalAdvance(QChar(digit)) > option.fontMetrics.horizontalAdvance(widest))
            widest = QChar(digit);
    }
    option.text = QString(digits, widest);
    return list->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), list).width();
}

} // namespace

Rm4InfoPanes::Rm4InfoPanes(const Controls &controls, QObject *parent)
    : QObject(parent), mUi(controls)
{
    mUi.flb->setSelectionMode(QAbstractItemView::SingleSelection);
    mUi.flb->setSortingEnabled(false);
    mUi.flb->setDragEnabled(false);
    mUi.flb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView *header = mUi.flb->header();
    header->setSectionsMovable(false);
    header->setStretchLastSection(true);
    for (int column = RowColumn; column < DataColumn; ++column) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        header->resizeSection(column, kNumberColumnWidth);
    }
    QPalette palette = mUi.flb->palette();
    palette.setColor(QPalette::Base, Qt::white);  // below the last result
    mUi.flb->setPalette(palette);

    mUi.FindTimer->setSingleShot(true);
    mUi.FindTimer->setInterval(500);
    mUi.FindingTimer->setSingleShot(true);
    mUi.FindingTimer->setInterval(5);

    connect(mUi.InfoBtn1, &QAbstractButton::clicked, this, [this] { InfoBtn_Action(1); });
    connect(mUi.InfoBtn2, &QAbstractButton::clicked, this, [this] { InfoBtn_Action(2); });
    connect(mUi.SearchEF, &QLineEdit::textChanged, this, &Rm4InfoPanes::SearchEF_TextChange);
    connect(mUi.FindTimer, &QTimer::timeout, this, &Rm4InfoPanes::FindTimer_Action);
    connect(mUi.FindingTimer, &QTimer::timeout, this, &Rm4InfoPanes::FindingTimer_Action);
    connect(mUi.flb, &QTreeWidget::itemSelectionChanged, this, &Rm4InfoPanes::flb_Change);
    mUi.SrhDelCV->installEventFilter(this);
}

void Rm4InfoPanes::SetDocument(const QByteArray &sjis, const QList<BlockStart> &blocks)
{
    QList<qsizetype> starts;
    mBlocks.clear();
    for (const BlockStart &block : blocks) {
        starts << block.Pos;
        mBlocks << block.Block;
    }
    mFind.SetDocument(sjis, starts);
    mPaneStale = true;
}

bool Rm4InfoPanes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mUi.SrhDelCV && event->type() == QEvent::MouseButtonPress)
        SrhDelCV_MouseDown();
    return QObject::eventFilter(watched, event);
}

QAbstractButton *Rm4InfoPanes::InfoBtn(int index) const
{
    return index == 1 ? mUi.InfoBtn1 : mUi.InfoBtn2;
}

void Rm4InfoPanes::ChangeInfoPanel(int page)
{
    InfoBtn(page)->setChecked(true);
    mUi.InfoPP->setCurrentIndex(page);
    InfoBtn(page == 1 ? 2 : 1)->setChecked(false);
}

// The clicked button keeps the state the click gave it, so a click on the
// pressed one leaves neither pressed.
void Rm4InfoPanes::InfoBtn_Action(int index)
{
    mUi.InfoPP->setCurrentIndex(index);
    InfoBtn(index == 1 ? 2 : 1)->setChecked(false);
}

void Rm4InfoPanes::SearchEF_TextChange()
{
    mUi.FindTimer->start();
}

void Rm4InfoPanes::SrhDelCV_MouseDown()
{
    mUi.SearchEF->setText(QString());
    ChangeInfoPanel(1);
}

void Rm4InfoPanes::FindTimer_Action()
{
    mUi.FindTimer->stop();
    mUi.flb->clear();
    mRowBlocks.clear();
    const QString needle = mUi.SearchEF->text();
    if (needle.isEmpty()) {
        mUi.FindingTimer->stop();
        return;
    }
    ChangeInfoPanel(2);
    // The largest numbers a result can show depend on the document alone.
    if (mPaneStale)
        FitNumberColumns();
    ShowSearchedText();
    mUi.FindingTimer->stop();
    mFind.Start(needle);
    mSearchedLength = int(needle.size());
    mUi.FindingTimer->start();
}

// Loading a large text into the pane takes long, so it is loaded once per
// document; a later search shows it from its start, as a fresh load would.
// The widget turns CR LF into one line break; offsets are taken from the
// stored text and mapped to the widget by line and column.
void Rm4InfoPanes::ShowSearchedText()
{
    if (mPaneStale) {
        // A long text brings up the vertical scroll bar, and the view, made
        // narrower, would then lay out every line of the text anew. With the
        // bar up while loading the width stays, and only the lines in view
        // are laid out, when they are painted.
        const Qt::ScrollBarPolicy policy = mUi.FindResEF->verticalScrollBarPolicy();
        mUi.FindResEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        mUi.FindResEF->setPlainText(mFind.Text());
        mUi.FindResEF->setVerticalScrollBarPolicy(policy);
        mPaneStale = false;
        return;
    }
    mUi.FindResEF->setTextCursor(QTextCursor(mUi.FindResEF->document()));
    mUi.FindResEF->verticalScrollBar()->setValue(0);
    mUi.FindResEF->horizontalScrollBar()->setValue(0);
}

// Each number column is made as wide as the largest number it can show for
// the document, so the last hit of a long program never shows as "479…".
// Sized before the document's first search lists a row, the columns stay
// put while the rows come in and for every later search.
void Rm4InfoPanes::FitNumberColumns()
{
    const Rm4TextFind::Limits limits = mFind.NumberLimits();
    const qsizetype largest[] = {limits.Row, limits.Column, limits.Block};
    QHeaderView *header = mUi.flb->header();
    for (int column = RowColumn; column < DataColumn; ++column) {
        const int digits = int(QString::number(largest[column]).size());
        header->resizeSection(column, std::max(kNumberColumnWidth, NumberCellWidth(mUi.flb, digits)));
    }
}

// Lists results until the tick's slice is used up, then lets the window
// run before the next tick; the rows go in at once, which costs far less
// than one by one.
void Rm4InfoPanes::FindingTimer_Action()
{
    mUi.FindingTimer->stop();
    QElapsedTimer slice;
    slice.start();
    QList<QTreeWidgetItem *> rows;
    while (const auto hit = mFind.Next()) {
        rows.append(ResultRow(*hit));
        mRowBlocks.append(mBlocks.value(hit->Block));
        if (slice.nsecsElapsed() >= mListingSlice.count())
            break;
    }
    mUi.flb->addTopLevelItems(rows);
    if (mFind.HasPending())
        mUi.FindingTimer->start();
    else if (mUi.flb->topLevelItemCount() > 0)
        mUi.flb->setCurrentItem(mUi.flb->topLevelItem(0));
}

QTreeWidgetItem *Rm4InfoPanes::ResultRow(const Rm4FindHit &hit) const
{
    auto *row = new QTreeWidgetItem(QStringList{QString::number(hit.Line + 1),
                                                QString::number(hit.Column),
                                                QString::number(hit.Block), hit.LineText});
    row->setData(RowColumn, Qt::UserRole, hit.Line);
    row->setData(ColColumn, Qt::UserRole, qlonglong(hit.Column));
    row->setData(IdColumn, Qt::UserRole, hit.Block);
    row->setData(DataColumn, Qt::UserRole, qlonglong(hit.CharOffset));
    const QColor tint = Rm4TextFind::RowTint(hit.Block);
    for (int column = RowColumn; column <= DataColumn; ++column) {
        row->setBackground(column, tint);
        if (column != DataColumn)
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    return row;
}

void Rm4InfoPanes::flb_Change()
{
    const QList<QTreeWidgetItem *> selected = mUi.flb->selectedItems();
    if (selected.isEmpty()) {
        QTextCursor start(mUi.FindResEF->document());
        mUi.FindResEF->setTextCursor(start);
        mUi.FindResEF->verticalScrollBar()->setValue(0);
        return;
    }
    QTreeWidgetItem *row = selected.first();
    // Each result keeps the block it was found in: after an edit, a move or
    // a revert it selects that block or, when it is gone, nothing.
    const int index = mUi.flb->indexOfTopLevelItem(row);
    if (row->data(IdColumn, Qt::UserRole).toInt() > 0 && index >= 0 && index < mRowBlocks.size()
        && SelectBlock) {
        if (const std::shared_ptr<const void> alive = mRowBlocks[index].lock())
            SelectBlock(alive.get());
    }

    // The shown text has one break per line end; the occurrence is found by
    // its line and column there, and marked for the length of the text that
    // found it, which the field may no longer hold.
    const int line = row->data(RowColumn, Qt::UserRole).toInt();
    const qsizetype column = row->data(ColColumn, Qt::UserRole).toLongLong();
    const QTextBlock textLine = mUi.FindResEF->document()->findBlockByNumber(line);
    if (!textLine.isValid())
        return;
    // The widget counts in int; a column is taken no further than the end
    // of its line, whose length the widget holds in an int.
    const int lineEnd = textLine.position() + textLine.length() - 1;
    const int start = textLine.position() + int(std::min<qsizetype>(column - 1, textLine.length() - 1));
    QTextCursor cursor(mUi.FindResEF->document());
    cursor.setPosition(start);
    cursor.setPosition(std::min(start + mSearchedLength, lineEnd), QTextCursor::KeepAnchor);
    mUi.FindResEF->setTextCursor(cursor);
    mUi.FindResEF->verticalScrollBar()->setValue(line);
}
