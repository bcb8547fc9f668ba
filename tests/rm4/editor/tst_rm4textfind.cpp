/*
 * Checks how a search through Shift-JIS program bytes turns each match into a line, a column, a
 * block and a byte offset. The document and its block starts go in through SetDocument, Start
 * takes the needle, and Next then hands out one hit per call until it has none left. Columns count
 * decoded characters while blocks and byte offsets count the encoded bytes, so the tests use
 * double-byte text to tell the two apart. The number limits and the row tints by block are tested
 * beside the search.
 */
#include "../file/Rm4TestFiles.h"
#include "rm4/editor/Rm4TextFind.h"

#include <QtTest>

namespace {

// Header at 0, START named "開始" (four Shift-JIS bytes, two characters) at
// 44, END at 172, the end marker at 293.
const QList<qsizetype> kFixtureStarts{0, 44, 172, 293};

// The offsets in kFixtureStarts and the expected rows and columns hold for this one file; a
// changed fixture needs them all worked out again.
QByteArray FixtureBytes()
{
    return Fixture(QStringLiteral("double-byte-start.RM4"));
}

// Collects the hits in the order Next gives them. Start comes first because it sets the needle and
// begins a new search, so one Rm4TextFind can be passed in repeatedly. The loop relies on Next
// returning an empty value after the last hit.
QList<Rm4FindHit> FindAll(Rm4TextFind &find, const QString &needle)
{
    QList<Rm4FindHit> hits;
    find.Start(needle);
    while (const auto hit = find.Next())
        hits << *hit;
    return hits;
}

} // namespace

// QtTest runs a slot once per row of the slot with the same name plus "_data". Tests that search
// build their own Rm4TextFind, so no needle or position carries over from one row to the next.
class TestRm4TextFind : public QObject
{
    Q_OBJECT

private slots:
    void hitsInFixture_data()
    {
        // The four lists run in parallel: entry i of each describes hit i. QFETCH needs the same
        // name and type as declared here, so the int and qsizetype lists must not be mixed up.
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QList<int>>("rows");     // line numbers, from 1
        QTest::addColumn<QList<qsizetype>>("cols");
        QTest::addColumn<QList<int>>("blocks");
        QTest::addColumn<QList<qsizetype>>("bytes");

        // Counting characters would put END's "<medit>" at 170, inside START.
        QTest::newRow("section starts")
            << "<medit>" << QList<int>{1, 6, 12} << QList<qsizetype>{1, 1, 1}
            << QList<int>{0, 1, 2} << QList<qsizetype>{0, 44, 172};
        // The column counts "開始" as two characters, not four bytes.
        QTest::newRow("capitals find small letters")
            << "TYPE" << QList<int>{7, 13} << QList<qsizetype>{19, 26} << QList<int>{1, 2}
            << QList<qsizetype>{73, 206};
        // Counting characters or UTF-8 bytes misplaces the end marker.
        QTest::newRow("last section")
            << "adr=" << QList<int>{9, 18} << QList<qsizetype>{7, 16} << QList<int>{1, 3}
            << QList<qsizetype>{148, 308};
        QTest::newRow("double-byte needle")
            << QString::fromUtf8("始") << QList<int>{7} << QList<qsizetype>{16} << QList<int>{1}
            << QList<qsizetype>{69};
        QTest::newRow("nowhere") << "zzz" << QList<int>{} << QList<qsizetype>{} << QList<int>{}
                                 << QList<qsizetype>{};
        // An empty needle gives no hits, rather than one at each position.
        QTest::newRow("empty field") << "" << QList<int>{} << QList<qsizetype>{} << QList<int>{}
                                     << QList<qsizetype>{};
    }
    void hitsInFixture()
    {
        QFETCH(QString, needle);
        QFETCH(QList<int>, rows);
        QFETCH(QList<qsizetype>, cols);
        QFETCH(QList<int>, blocks);
        QFETCH(QList<qsizetype>, bytes);

        const QByteArray fixture = FixtureBytes();
        // Fails first when the fixture's length changes, before the offsets below give a confusing
        // mismatch.
        QCOMPARE(fixture.size(), 328);
        Rm4TextFind find;
        find.SetDocument(fixture, kFixtureStarts);
        const QList<Rm4FindHit> hits = FindAll(find, needle);

        QList<int> gotRows, gotBlocks;
        QList<qsizetype> gotCols;
        QList<qsizetype> gotBytes;
        for (const Rm4FindHit &hit : hits) {
            gotRows << hit.Line + 1;
            gotCols << hit.Column;
            gotBlocks << hit.Block;
            gotBytes << hit.BytePos;
            // CharOffset indexes the decoded text, not the bytes. Both sides are lowered because
            // the search ignores case.
            QCOMPARE(find.Text().mid(hit.CharOffset, needle.size()).toLower(), needle.toLower());
        }
        QCOMPARE(gotRows, rows);
        QCOMPARE(gotCols, cols);
        QCOMPARE(gotBlocks, blocks);
        QCOMPARE(gotBytes, bytes);
    }

    // A hit belongs to the last block starting at or before its Shift-JIS
    // byte offset, or to the header when none does.
    void blockOfAHit_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<qsizetype>>("starts");
        QTest::addColumn<QList<int>>("blocks");  // of each "x", in order

        // The hits are at bytes 0, 2, 4 and 6. Byte 4 is still in block 1, as block 2 starts at 5.
        QTest::newRow("at a start and one byte before the next")
            << QByteArray("x.x.x.x") << QList<qsizetype>{0, 2, 5} << QList<int>{0, 1, 1, 2};
        QTest::newRow("in the header") << QByteArray("x.x") << QList<qsizetype>{0, 100}
                                       << QList<int>{0, 0};
        QTest::newRow("equal starts name the later block")
            << QByteArray("x.x.x") << QList<qsizetype>{0, 2, 2} << QList<int>{0, 2, 2};
        // The highest block number wins, not the nearest start: byte 6 is where block 1 starts,
        // yet block 2, starting at 2, comes later in the list.
        QTest::newRow("starts out of order")
            << QByteArray("x.x.x.x") << QList<qsizetype>{0, 6, 2} << QList<int>{0, 2, 2, 2};
        // The hit at byte 0 falls back to 0 although entry 0 starts at byte 1.
        QTest::newRow("no start at or before the hit")
            << QByteArray("x.x") << QList<qsizetype>{1, 2} << QList<int>{0, 1};
        // "開" and "始" take two bytes each: the second x is at byte 5.
        QTest::newRow("after double-byte text")
            << QByteArray("\x8a\x4a" "x" "\x8e\x6e" "x") << QList<qsizetype>{0, 4, 5}
            << QList<int>{0, 2};
        // A half-width kana and the yen sign (byte 5C) take one byte each.
        QTest::newRow("single-byte kana and yen")
            << QByteArray("\xb1" "x" "\x5c" "x") << QList<qsizetype>{0, 1, 3, 4}
            << QList<int>{1, 2};
    }
    void blockOfAHit()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<qsizetype>, starts);
        QFETCH(QList<int>, blocks);
        Rm4TextFind find;
        find.SetDocument(text, starts);
        QList<int> got;
        for (const Rm4FindHit &hit : FindAll(find, "x"))
            got << hit.Block;
        QCOMPARE(got, blocks);
    }

    // An open document that is never searched holds no decoded text.
    void decodesOnlyForASearch()
    {
        Rm4TextFind find;
        find.SetDocument(FixtureBytes(), kFixtureStarts);
        // An empty needle can match nothing, so starting it must not cost a decoding.
        find.Start(QString());
        QVERIFY(!find.IsDecoded());
        find.Start("type");
        QVERIFY(find.IsDecoded());
        // Even the same bytes drop the decoded text, so a later search cannot read what was
        // decoded for an earlier document.
        find.SetDocument(FixtureBytes(), kFixtureStarts);
        QVERIFY(!find.IsDecoded());
    }

    void lineTextIsTheWholeLine()
    {
        Rm4TextFind find;
        find.SetDocument(FixtureBytes(), kFixtureStarts);
        // The needle runs across two attributes so that it matches once. The line text keeps its
        // leading tab but not its line end.
        const QList<Rm4FindHit> hits = FindAll(find, "3\" xpos");
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits[0].LineText,
                 QString::fromUtf8("\t<block name=\"開始\" type=\"3\" xpos=\"50\" ypos=\"10\" "
                                   "bluearrow=\"6\" redarrow=\"0\"/>"));
    }

    void literalMatching_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QList<qsizetype>>("cols");

        QTest::newRow("dot is a dot") << QByteArray("axb a.b") << "a.b" << QList<qsizetype>{5};
        // The search goes on behind the end of a hit; an overlapping search would also report
        // column 2.
        QTest::newRow("no overlap") << QByteArray("aaaa") << "aa" << QList<qsizetype>{1, 3};
        QTest::newRow("brackets") << QByteArray("f(x) [y] {z}") << "(x) [" << QList<qsizetype>{2};
        QTest::newRow("pattern signs") << QByteArray("a?*+|^$b a") << "?*+|^$" << QList<qsizetype>{2};
        // 5C reads as the yen sign; a typed backslash writes the same byte.
        QTest::newRow("backslash") << QByteArray("voice\\a.wav") << "\\" << QList<qsizetype>{6};
        QTest::newRow("yen sign") << QByteArray("voice\\a.wav") << QString::fromUtf8("¥a")
                                  << QList<qsizetype>{6};
        // A lone LF and a lone CR each end a line. Were the CR not counted, "ab" would be in
        // column 3.
        QTest::newRow("lone line ends") << QByteArray("x\ny\rab") << "ab" << QList<qsizetype>{1};
    }
    void literalMatching()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, needle);
        QFETCH(QList<qsizetype>, cols);
        Rm4TextFind find;
        find.SetDocument(text, {0});
        QList<qsizetype> got;
        for (const Rm4FindHit &hit : FindAll(find, needle))
            got << hit.Column;
        QCOMPARE(got, cols);
    }

    void numberLimitsHoldEveryHit_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<qsizetype>>("starts");
        QTest::addColumn<QList<qsizetype>>("limits"); // row, column, block

        // The column limit counts the line end too: five characters plus CR LF make 7, though the
        // hit is in column 5.
        QTest::newRow("hit at the end of the longest line")
            << QByteArray("ab\r\ncdefx\r\nx") << QList<qsizetype>{0, 4} << QList<qsizetype>{3, 7, 1};
        QTest::newRow("lone line ends") << QByteArray("x\ny\rabx") << QList<qsizetype>{0, 2, 4}
                                        << QList<qsizetype>{3, 3, 2};
        QTest::newRow("double-byte characters count once")
            << QByteArray("\x8a\x4a\x8e\x6e" "x") << QList<qsizetype>{0} << QList<qsizetype>{1, 3, 0};
        // Row and column count from 1, so their limits stay at 1 even without text.
        QTest::newRow("empty text") << QByteArray() << QList<qsizetype>{0} << QList<qsizetype>{1, 1, 0};
        QTest::newRow("no block starts") << QByteArray("x") << QList<qsizetype>{} << QList<qsizetype>{1, 1, 0};
    }
    // What the find pane sizes its number columns for: no hit ever shows a
    // larger row, column or block.
    void numberLimitsHoldEveryHit()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<qsizetype>, starts);
        QFETCH(QList<qsizetype>, limits);
        Rm4TextFind find;
        find.SetDocument(text, starts);
        // Asked before any Start: the limits come from the document alone, not from a needle.
        const Rm4TextFind::Limits got = find.NumberLimits();
        QCOMPARE((QList<qsizetype>{got.Row, got.Column, got.Block}), limits);
        for (const Rm4FindHit &hit : FindAll(find, "x")) {
            QVERIFY(hit.Line + 1 <= got.Row);
            QVERIFY(hit.Column <= got.Column);
            QVERIFY(hit.Block <= got.Block);
        }
    }

    void newSearchStartsOver()
    {
        Rm4TextFind find;
        find.SetDocument(FixtureBytes(), kFixtureStarts);
        // Two of the three hits are taken, leaving the first search unfinished. The next Start
        // must go back to the top, or fewer than three hits would follow.
        find.Start("<medit>");
        QVERIFY(find.Next());
        QVERIFY(find.Next());
        const QList<Rm4FindHit> hits = FindAll(find, "<MEDIT>");
        QCOMPARE(hits.size(), 3);
        QCOMPARE(hits[2].BytePos, qsizetype(172));
    }

    void rowTint_data()
    {
        QTest::addColumn<int>("block");
        QTest::addColumn<double>("hue");
        // Each block moves the hue on by about 0.1613 of the colour circle. Block 7 reaches 1.129,
        // and dropping the whole turn leaves 0.129.
        QTest::newRow("header") << 0 << 0.0;
        QTest::newRow("1") << 1 << 0.1613;
        QTest::newRow("2") << 2 << 0.3226;
        QTest::newRow("6") << 6 << 0.9677;
        QTest::newRow("wraps at 7") << 7 << 0.129;
    }
    void rowTint()
    {
        QFETCH(int, block);
        QFETCH(double, hue);
        const QColor tint = Rm4TextFind::RowTint(block);
        // QColor stores its components as integers, so hue and saturation come back rounded and
        // are compared with a tolerance.
        QVERIFY(qAbs(tint.hsvHueF() - hue) < 0.001);
        QVERIFY(qAbs(tint.hsvSaturationF() - 0.1) < 0.01);
        QCOMPARE(tint.valueF(), 1.0f);
        QCOMPARE(tint.alpha(), 255);
    }
};

// QColor needs no GUI application, so the tests run without a display.
QTEST_GUILESS_MAIN(TestRm4TextFind)
#include "tst_rm4textfind.moc"
