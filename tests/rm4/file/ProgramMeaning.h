#pragma once

#include "Rm4SaveChecks.h"

#include "rm4/editor/BlockRow.h"
#include "rm4/file/Rm4Document.h"
#include "rm4/model/MEditClass.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtTest>

// What a program means to the robot, in the terms a test can compare before
// a save and after the saved bytes are read back: which block each exit of
// each block leads to, by place in the block order.

// One row of the block list: the block's ID and type, whether its section is
// kept as read, and its Next and False cells as the list shows them.
struct ListedRow
{
    int mID = 0;
    int mType = 0;
    bool mKeptAsRead = false;
    QString mNext;
    QString mFalse;
};

// Per row, "place: Next, False", each exit written as the place (1 the
// first row) of the first row carrying the ID its cell names, "r" for
// Return, "-" for no exit and "?" for an ID no row carries. END and EOF end
// the program whatever their cells say, and a section kept as read is
// written as it came: their exits are not compared.
inline QStringList ExitsByPlace(const QList<ListedRow> &rows)
{
    QHash<int, int> placeOf;
    for (int r = int(rows.size()) - 1; r >= 0; --r)
        placeOf.insert(rows.at(r).mID, r + 1);
    const auto exit = [&placeOf](const QString &cell) {
        if (cell.isEmpty())
            return QStringLiteral("-");
        if (cell == QLatin1String("Return"))
            return QStringLiteral("r");
        bool ok = false;
        const int id = cell.mid(2).toInt(&ok);
        if (!cell.startsWith(QLatin1String("ID")) || !ok || !placeOf.contains(id))
            return QStringLiteral("?");
        return QString::number(placeOf.value(id));
    };
    QStringList exits;
    for (int r = 0; r < rows.size(); ++r) {
        const ListedRow &row = rows.at(r);
        if (row.mType == kBlockEnd || row.mType == kBlockEof || row.mKeptAsRead)
            exits << QStringLiteral("%1: ends").arg(r + 1);
        else
            exits << QStringLiteral("%1: %2, %3").arg(r + 1).arg(exit(row.mNext), exit(row.mFalse));
    }
    return exits;
}

// The rows a list shows for the document's blocks.
inline QList<ListedRow> RowsOf(const Rm4Document &doc)
{
    QList<ListedRow> rows;
    for (int i = 1; i < doc.mBlock.size(); ++i) {
        const MEditClass &block = *doc.mBlock.at(i);
        const BlockRow cells = MakeBlockRow(block);
        rows.append({block.mID, block.mType, block.IsKeptAsRead(), cells.mText[kColNext], cells.mText[kColFalse]});
    }
    return rows;
}

#ifdef QT_WIDGETS_LIB
#include <QTreeWidget>

// The rows of a window's block list, from its cells.
inline QList<ListedRow> RowsOf(const QTreeWidget &list)
{
    QList<ListedRow> rows;
    for (int r = 0; r < list.topLevelItemCount(); ++r) {
        const QTreeWidgetItem *item = list.topLevelItem(r);
        const auto block = item->data(kColName, Qt::UserRole).value<Rm4Document::Block>();
        rows.append({item->data(kColID, Qt::UserRole).toInt(), item->data(kColType, Qt::UserRole).toInt(),
                     block && block->IsKeptAsRead(), item->text(kColNext), item->text(kColFalse)});
    }
    return rows;
}
#endif

// The saved bytes, read back, lead every exit to the block the list showed
// before the save, and every jump they hold to the start of a section.
inline void VerifySavedMeaning(const QStringList &shownBeforeSave, const QByteArray &saved)
{
    VerifyJumpsLandOnSections(saved);
    if (QTest::currentTestFailed())
        return;
    Rm4Document reopened;
    reopened.Load(saved);
    QCOMPARE(ExitsByPlace(RowsOf(reopened)), shownBeforeSave);
}
