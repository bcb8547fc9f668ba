#include "Rm4TestFiles.h"
#include "rm4/editor/Rm4InfoPanes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

QByteArray FixtureBytes()
{
    return Fixture(QStringLiteral("double-byte-start.RM4"));
}

// The controls as an editor window lays them out, and the panes over them.
struct Panes
{
    Panes()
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
        for (qint64 start : {0, 44, 172, 293}) {
            blocks << std::make_shared<int>(int(start));
            snapshot.append({start, blocks.last()});
        }
        panes->SetDocument(FixtureBytes(), snapshot);
    }

    // Types the text and runs the search to its end, as the timers would.
    void Search(const QString &text)
    {
        SearchEF.setText(text);
        panes->FindTimer_Action();
        for (int ticks = 0; FindingTimer.isActive() && ticks < 1000; ++ticks)
            panes->FindingTimer_Action();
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
        p.SearchEF.setText("<me");
        p.SearchEF.setText("<medit>");
        QVERIFY(p.FindTimer.isActive());
        QCOMPARE(p.FindTimer.interval(), 500);
        QVERIFY(p.FindTimer.isSingleShot());
        p.panes->FindTimer_Action();
        QCOMPARE(p.InfoPP.currentIndex(), 2);
        QVERIFY(p.InfoBtn2.isChecked() && !p.InfoBtn1.isChecked());
        QCOMPARE(p.FindingTimer.interval(), 5);

        // One row per tick, then the first result is selected.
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
        for (qint64 start : {0, 44, 172, 293}) {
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
