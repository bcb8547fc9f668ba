#include "../file/Rm4TestFiles.h"
#include "rm4/editor/Rm4InfoPanes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <chrono>
#include <memory>

namespace {

QByteArray FixtureBytes()
{
    return Fixture(QStringLiteral("double-byte-start.RM4"));
}

// The controls as an editor window lays them out, and the panes over them,
// searching the fixture or the given text with its block starts.
struct Panes
{
    Panes(const QByteArray &text = FixtureBytes(), const QList<qsizetype> &starts = {0, 44, 172, 293})
    {
        auto *findPage = new QWidget;
        flb = new QTreeWidget(findPage);
        flb->setColumnCount(4);
        FindResEF = new QPlainTextEdit(findPage);
        blockEF = new QPlainTextEdit;
        InfoPP.addWidget(new QWidget);
        InfoPP.addWidget(blockEF);
        InfoPP.addWidget(findPage);
        InfoPP.setCurrentIndex(1);
        for (QToolButton *button : {&InfoBtn1, &InfoBtn2})
            button->setCheckable(true);
        InfoBtn1.setChecked(true);
        panes = std::make_unique<Rm4InfoPanes>(Rm4InfoPanes::Controls{
            &InfoPP, &InfoBtn1, &InfoBtn2, flb, FindResEF, &SearchEF, &SrhDelCV, &FindTimer,
            &FindingTimer});
        panes->SelectBlock = [this](const void *block) { selected << block; };

        QList<Rm4InfoPanes::BlockStart> snapshot;
        for (qsizetype start : starts) {
            blocks << std::make_shared<int>(int(start));
            snapshot.append({start, blocks.last()});
        }
        panes->SetDocument(text, snapshot);
    }

    // Runs the walk tick by tick, as FindingTimer would; gives the ticks.
    int Walk()
    {
        int ticks = 0;
        for (; FindingTimer.isActive() && ticks < 100000; ++ticks)
            panes->FindingTimer_Action();
        return ticks;
    }

    // Types the text and runs the search to its end, as the timers would.
    void Search(const QString &text)
    {
        SearchEF.setText(text);
        panes->FindTimer_Action();
        Walk();
    }

    // Every cell of every row (text, tag, alignment, tint) and the block
    // each row selects when chosen.
    QStringList Rows()
    {
        QStringList rows;
        for (int row = 0; row < flb->topLevelItemCount(); ++row) {
            const QTreeWidgetItem *item = flb->topLevelItem(row);
            QStringList cells;
            for (int column = 0; column < 4; ++column)
                cells << item->text(column) << item->data(column, Qt::UserRole).toString()
                      << QString::number(item->textAlignment(column))
                      << item->background(column).color().name();
            selected.clear();
            flb->setCurrentItem(flb->topLevelItem(row));
            for (int block = 0; block < blocks.size(); ++block) {
                if (selected.value(0) == blocks[block].get())
                    cells << QString::number(block);
            }
            rows << cells.join(u'|');
        }
        return rows;
    }

    QStringList Row(int row) const
    {
        QStringList cells;
        for (int column = 0; column < 4; ++column)
            cells << flb->topLevelItem(row)->text(column);
        return cells;
    }

    QStackedWidget InfoPP;
    QToolButton InfoBtn1, InfoBtn2;
    QLineEdit SearchEF;
    QLabel SrhDelCV;
    QTimer FindTimer, FindingTimer;
    QTreeWidget *flb;
    QPlainTextEdit *FindResEF;
    QPlainTextEdit *blockEF;
    std::unique_ptr<Rm4InfoPanes> panes;
    QList<std::shared_ptr<int>> blocks;
    QList<const void *> selected;
};

} // namespace

class TestRm4InfoPanes : public QObject
{
    Q_OBJECT

private slots:
    void typingArmsOneSearch()
    {
        Panes p;
        p.panes->SetListingSlice(std::chrono::nanoseconds(0));
        p.SearchEF.setText("<me");
        p.SearchEF.setText("<medit>");
        QVERIFY(p.FindTimer.isActive());
        QCOMPARE(p.FindTimer.interval(), 500);
        QVERIFY(p.FindTimer.isSingleShot());
        p.panes->FindTimer_Action();
        QCOMPARE(p.InfoPP.currentIndex(), 2);
        QVERIFY(p.InfoBtn2.isChecked() && !p.InfoBtn1.isChecked());
        QCOMPARE(p.FindingTimer.interval(), 5);

        // With no time to spare, one row per tick; then the first result is
        // selected.
        QCOMPARE(p.flb->topLevelItemCount(), 0);
        p.panes->FindingTimer_Action();
        QCOMPARE(p.flb->topLevelItemCount(), 1);
        QVERIFY(p.FindingTimer.isActive());
        p.panes->FindingTimer_Action();
        p.panes->FindingTimer_Action();
        QCOMPARE(p.flb->topLevelItemCount(), 3);
        QVERIFY(!p.FindingTimer.isActive());
        QCOMPARE(p.flb->currentItem(), p.flb->topLevelItem(0));
        // The first result lies in the header: no block is selected.
        QVERIFY(p.selected.isEmpty());
    }

    // However many results a tick lists, the rows are the same and in the
    // same order, and the first is selected once the walk has ended.
    void batchesKeepTheRows()
    {
        QByteArray text;
        QList<qsizetype> starts{0};
        for (int line = 0; line < 40; ++line) {
            if (line % 8 == 7)
                starts << text.size();
            text += line % 3 ? QByteArray("ab ab x\r\n") : QByteArray("\x8a\x4a" " ab Ab\r\n");
        }
        QList<QStringList> listed;
        for (const auto slice : {std::chrono::nanoseconds(0), std::chrono::nanoseconds(std::chrono::hours(1))}) {
            Panes p(text, starts);
            p.panes->SetListingSlice(slice);
            p.SearchEF.setText("AB");
            p.panes->FindTimer_Action();
            QCOMPARE(p.Walk(), slice.count() == 0 ? 80 : 1);
            QCOMPARE(p.flb->topLevelItemCount(), 80);
            QCOMPARE(p.flb->currentItem(), p.flb->topLevelItem(0));
            listed << p.Rows();
        }
        QCOMPARE(listed[0], listed[1]);
        const QString tint = Rm4TextFind::RowTint(0).name();
        QCOMPARE(listed[0].first(), (QStringList{"1", "0", "130", tint, "3", "3", "130", tint, "0", "0",
                                                 "130", tint, QString::fromUtf8("開 ab Ab"), "2", "0",
                                                 tint}.join(u'|')));
        QVERIFY(listed[0].last().endsWith("|5"));  // the last block, chosen
    }

    // Loading the text pane is slow for a large program: a later search on
    // the same document shows it from its start without loading it again.
    void paneLoadsOncePerDocument()
    {
        Panes p;
        p.InfoPP.resize(300, 80);
        p.InfoPP.show();
        QSignalSpy loads(p.FindResEF, &QPlainTextEdit::textChanged);
        p.Search("type");
        QCOMPARE(loads.count(), 1);
        p.flb->setCurrentItem(p.flb->topLevelItem(1));
        QVERIFY(p.FindResEF->textCursor().hasSelection());
        QVERIFY(p.FindResEF->verticalScrollBar()->value() > 0);
        p.FindResEF->horizontalScrollBar()->setValue(20);

        p.Search("zzz");
        QCOMPARE(loads.count(), 1);
        QVERIFY(!p.FindResEF->textCursor().hasSelection());
        QCOMPARE(p.FindResEF->textCursor().position(), 0);
        QCOMPARE(p.FindResEF->verticalScrollBar()->value(), 0);
        QCOMPARE(p.FindResEF->horizontalScrollBar()->value(), 0);

        // A new document is shown by the next search, not before.
        p.panes->SetDocument("<medit>\r\nnew\r\n", {{0, p.blocks[0]}});
        QCOMPARE(loads.count(), 1);
        p.Search("new");
        QCOMPARE(loads.count(), 2);
        QCOMPARE(p.FindResEF->toPlainText(), QString("<medit>\nnew\n"));
    }

    void resultRows()
    {
        Panes p;
        p.Search("TYPE");
        QCOMPARE(p.flb->topLevelItemCount(), 2);
        QCOMPARE(p.Row(0), (QStringList{"7", "19", "1",
                                        QString::fromUtf8("\t<block name=\"開始\" type=\"3\" "
                                                          "xpos=\"50\" ypos=\"10\" bluearrow=\"6\" "
                                                          "redarrow=\"0\"/>")}));
        QCOMPARE(p.Row(1).mid(0, 3), (QStringList{"13", "26", "2"}));
        QCOMPARE(p.flb->topLevelItem(1)->background(0).color(), Rm4TextFind::RowTint(2));
        QCOMPARE(p.selected, QList<const void *>{p.blocks[1].get()});
    }

    // Choosing a result selects its block and marks the occurrence in the
    // shown text, whose lines end in one break instead of CR LF.
    void choosingAResult()
    {
        Panes p;
        p.Search("<wait");
        p.Search("end");
        QCOMPARE(p.flb->topLevelItemCount(), 1);
        p.selected.clear();
        p.Search("<MEDIT>");
        p.flb->setCurrentItem(p.flb->topLevelItem(2));
        QCOMPARE(p.selected.last(), p.blocks[2].get());
        const QTextCursor mark = p.FindResEF->textCursor();
        QCOMPARE(mark.selectedText(), QString("<medit>"));
        QCOMPARE(mark.block().blockNumber(), 11);
    }

    void markKeepsTheSearchedLength()
    {
        Panes p;
        p.Search("type");
        p.SearchEF.setText("typ");  // typed since; the search has not run again
        p.flb->setCurrentItem(p.flb->topLevelItem(1));
        QCOMPARE(p.FindResEF->textCursor().selectedText(), QString("type"));
    }

    void deletedBlockSelectsNothing()
    {
        Panes p;
        p.Search("type");
        p.selected.clear();
        p.blocks[2].reset();
        p.flb->setCurrentItem(p.flb->topLevelItem(1));
        QVERIFY(p.selected.isEmpty());
        QCOMPARE(p.FindResEF->textCursor().selectedText(), QString("type"));
    }

    // After a revert the blocks are new objects: an old result finds its
    // block gone and selects nothing, though its index names a new block.
    void resultsOutliveTheirDocument()
    {
        Panes p;
        p.Search("type");
        QList<std::shared_ptr<int>> reverted;
        QList<Rm4InfoPanes::BlockStart> snapshot;
        for (qsizetype start : {0, 44, 172, 293}) {
            reverted << std::make_shared<int>(int(start));
            snapshot.append({start, reverted.last()});
        }
        p.panes->SetDocument(FixtureBytes(), snapshot);
        p.blocks.clear();
        p.selected.clear();
        p.flb->setCurrentItem(p.flb->topLevelItem(1));
        QVERIFY(p.selected.isEmpty());
        QCOMPARE(p.FindResEF->textCursor().selectedText(), QString("type"));
    }

    void emptyingTheField()
    {
        Panes p;
        p.Search("type");
        // Deleting the text empties the list later and keeps the find page.
        p.SearchEF.clear();
        QVERIFY(p.FindTimer.isActive());
        p.panes->FindTimer_Action();
        QCOMPARE(p.flb->topLevelItemCount(), 0);
        QCOMPARE(p.InfoPP.currentIndex(), 2);
        QVERIFY(!p.FindResEF->toPlainText().isEmpty());

        // The clear button shows the block text at once.
        p.Search("type");
        QTest::mousePress(&p.SrhDelCV, Qt::LeftButton);
        QCOMPARE(p.SearchEF.text(), QString());
        QCOMPARE(p.InfoPP.currentIndex(), 1);
        QVERIFY(p.InfoBtn1.isChecked() && !p.InfoBtn2.isChecked());
        QVERIFY(p.FindTimer.isActive());
    }

    void pageButtons()
    {
        Panes p;
        p.InfoPP.show();
        QTest::mouseClick(&p.InfoBtn2, Qt::LeftButton);
        QCOMPARE(p.InfoPP.currentIndex(), 2);
        QVERIFY(p.InfoBtn2.isChecked() && !p.InfoBtn1.isChecked());
        // A click on the pressed button releases it and keeps the page.
        QTest::mouseClick(&p.InfoBtn2, Qt::LeftButton);
        QCOMPARE(p.InfoPP.currentIndex(), 2);
        QVERIFY(!p.InfoBtn1.isChecked() && !p.InfoBtn2.isChecked());
        QTest::mouseClick(&p.InfoBtn1, Qt::LeftButton);
        QCOMPARE(p.InfoPP.currentIndex(), 1);
        QVERIFY(p.InfoBtn1.isChecked() && !p.InfoBtn2.isChecked());
    }

    void runsOnItsTimers()
    {
        Panes p;
        p.SearchEF.setText("adr");
        QTRY_COMPARE(p.flb->topLevelItemCount(), 2);
        QTRY_COMPARE(p.flb->currentItem(), p.flb->topLevelItem(0));
        QCOMPARE(p.selected, QList<const void *>{p.blocks[1].get()});
    }
};

QTEST_MAIN(TestRm4InfoPanes)
#include "tst_rm4infopanes.moc"
