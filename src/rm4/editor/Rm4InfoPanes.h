#pragma once

#include "rm4/editor/Rm4TextFind.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The editor's info panes and its find bar: page 1 of InfoPP shows the
// selected block's text, page 2 the find results. Works on controls the
// window owns and lays out; the window hands over the searched document with
// a snapshot of its blocks, and is asked to select a block when a result is
// chosen.
class Rm4InfoPanes : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        QStackedWidget *InfoPP;
        QAbstractButton *InfoBtn1;
        QAbstractButton *InfoBtn2;
        QTreeWidget *flb;
        QPlainTextEdit *FindResEF;
        QLineEdit *SearchEF;
        QWidget *SrhDelCV;
        QTimer *FindTimer;
        QTimer *FindingTimer;
    };

    // Columns of a result row.
    enum Column { RowColumn = 0, ColColumn = 1, IdColumn = 2, DataColumn = 3 };

    // Wires the controls' signals to the handlers below.
    Rm4InfoPanes(const Controls &controls, QObject *parent = nullptr);

    // The text to search, as Shift-JIS bytes with CR LF, and for each block
    // (0: the header) where it starts in those bytes and the block itself.
    // Results name blocks from this snapshot, so later edits, moves and
    // deletions never make a result point at another block.
    struct BlockStart
    {
        qsizetype Pos;
        std::weak_ptr<const void> Block;
    };
    // The text pane is loaded from it by the next search, not before.
    void SetDocument(const QByteArray &sjis, const QList<BlockStart> &blocks);

    // How long one tick of the results walk may go on listing before it lets
    // the window handle its events: zero lists one result per tick.
    void SetListingSlice(std::chrono::nanoseconds slice) { mListingSlice = slice; }

    // Asked to select a block of the document when its result is chosen;
    // never asked for the header or for a block that no longer exists.
    std::function<void(const void *block)> SelectBlock;

    void ChangeInfoPanel(int page);
    void InfoBtn_Action(int index);
    void SearchEF_TextChange();
    void SrhDelCV_MouseDown();
    void FindTimer_Action();
    void FindingTimer_Action();
    void flb_Change();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractButton *InfoBtn(int index) const;
    QTreeWidgetItem *ResultRow(const Rm4FindHit &hit) const;
    void ShowSearchedText();
    void FitNumberColumns();

    Controls mUi;
    Rm4TextFind mFind;
    QList<std::weak_ptr<const void>> mBlocks;     // the snapshot, by block index
    QList<std::weak_ptr<const void>> mRowBlocks;  // the block of each result row
    int mSearchedLength = 0;
    bool mPaneStale = true;  // FindResEF does not show the document's text yet
    std::chrono::nanoseconds mListingSlice = std::chrono::milliseconds(8);
};
