#include "rm4/file/Rm4GrammarMatch.h"
#include "rm4/file/Rm4GrammarScans.h"
#include "rm4/file/Rm4Marks.h"

#include <QRandomGenerator>

#include <QtTest>

#include <algorithm>

// The scans that find line ends sixteen bytes at a time must find what a
// byte at a time finds, wherever the line end falls among the sixteen and
// whatever bytes stand around it; and both must find the first CR or LF.
// The count of stretches of line ends that are not one CR LF (how many
// damages a scan may list) likewise.
class TestRm4Scans : public QObject
{
    Q_OBJECT
private slots:
    void sixteenAtATimeFindsWhatAByteAtATimeFinds_data();
    void sixteenAtATimeFindsWhatAByteAtATimeFinds();
    void markSearchFindsWhatQtFinds();
};

namespace {

// What a reader without either scan finds: the first CR or LF from `from`.
qsizetype FirstLineEndFrom(QByteArrayView text, qsizetype from)
{
    const qsizetype cr = text.indexOf('\r', from);
    const qsizetype lf = text.indexOf('\n', from);
    if (cr < 0 && lf < 0)
        return text.size();
    return cr < 0 ? lf : lf < 0 ? cr : std::min(cr, lf);
}

// The byte after the last CR or LF before `at`, or 0.
qsizetype AfterLastLineEndBefore(QByteArrayView text, qsizetype at)
{
    const QByteArrayView before = text.first(at);
    return std::max(before.lastIndexOf('\r'), before.lastIndexOf('\n')) + 1;
}

QByteArray HighBytes()
{
    QByteArray bytes;
    for (int c = 0x80; c <= 0xFF; ++c)
        bytes += char(c);
    return bytes;
}

// The stretches of line ends other than one CR LF from `from` on, a byte at
// a time.
qsizetype StretchesOneByOne(QByteArrayView text, qsizetype from)
{
    qsizetype count = 0;
    for (qsizetype at = from; at < text.size(); ++at)
        count += Rm4Grammar::StartsAStretchOtherThanOneCrLf(text, at) ? 1 : 0;
    return count;
}

} // namespace

void TestRm4Scans::sixteenAtATimeFindsWhatAByteAtATimeFinds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    // Lengths on either side of one, two and three blocks of sixteen.
    for (int length = 1; length <= 40; ++length) {
        QTest::addRow("%d bytes, no line end", length) << QByteArray(length, 'a');
        for (int at = 0; at < length; ++at) {
            for (const char lineEnd : {'\r', '\n'}) {
                QByteArray text(length, 'a');
                text[at] = lineEnd;
                QTest::addRow("%d bytes, %s at %d", length, lineEnd == '\r' ? "CR" : "LF", at) << text;
            }
        }
    }
    // Bytes whose low seven bits are a CR's or an LF's, and every other byte
    // a Shift-JIS text holds, are no line end.
    const QByteArray high = HighBytes();
    QTest::newRow("bytes 0x80-0xFF") << high;
    QTest::newRow("bytes 0x80-0xFF around a CR LF") << high + "\r\n" + high;
    QTest::newRow("bytes 0x80-0xFF, a lone LF inside") << high.first(37) + '\n' + high.sliced(37);
    QByteArray every;
    for (int c = 0; c <= 0xFF; ++c)
        every += char(c);
    QTest::newRow("every byte value") << every;
    // Long runs: a POSE's image line, and the empty lines of a comment.
    QTest::newRow("a long line") << QByteArray(3000, 'x');
    QTest::newRow("a long line, then a CR LF") << QByteArray(3000, 'x') + "\r\n";
    QTest::newRow("a CR LF, then a long line") << "\r\n" + QByteArray(3000, 'x');
    QTest::newRow("long lines apart by a lone CR") << QByteArray(301, 'x') + '\r' + QByteArray(299, 'y');
    QTest::newRow("many CR LF") << QByteArray("\r\n").repeated(700);
    // Line ends of two and three bytes across the sixteen-byte blocks.
    for (const QByteArray &lineEnd : {QByteArray("\r\n"), QByteArray("\r\r\n"), QByteArray("\n\n"),
                                      QByteArray("\r\n\r"), QByteArray("\r\n\n")}) {
        for (int at = 0; at + lineEnd.size() <= 40; ++at)
            QTest::addRow("%s at %d of 40", lineEnd.toPercentEncoding().constData(), at)
                << QByteArray(at, 'a') + lineEnd + QByteArray(40 - at - lineEnd.size(), 'a');
    }
    QTest::newRow("CR LF and damaged line ends mixed")
        << QByteArray("ab\r\ncd\r\r\nef\ng\r\n\r\nh\rij\r\n\r\n\r\nk\n\n\r\nl").repeated(9);
    QTest::newRow("many CRs") << QByteArray(500, '\r');
    QTest::newRow("many LFs") << QByteArray(500, '\n');
}

void TestRm4Scans::sixteenAtATimeFindsWhatAByteAtATimeFinds()
{
    QFETCH(QByteArray, text);
    // From every byte on, and back from every byte.
    for (qsizetype at = 0; at <= text.size(); ++at) {
        const qsizetype end = Rm4Grammar::EndOfLineByteByByte(text, at);
        QCOMPARE(end, FirstLineEndFrom(text, at));
        const qsizetype start = Rm4Grammar::StartOfLineByteByByte(text, at);
        QCOMPARE(start, AfterLastLineEndBefore(text, at));
#if defined(__SSE2__)
        QCOMPARE(Rm4Grammar::EndOfLineSixteenAtATime(text, at), end);
        QCOMPARE(Rm4Grammar::StartOfLineSixteenAtATime(text, at), start);
#endif
        QCOMPARE(Rm4Grammar::EndOfLine(text, at), end);
        QCOMPARE(Rm4Grammar::StartOfLine(text, at), start);
        QCOMPARE(Rm4Grammar::StretchesOtherThanOneCrLf(text, at), StretchesOneByOne(text, at));
    }
}

// The exact search of a tag's marks finds what Qt's general search finds,
// from every byte on, in texts dense with the marks' bytes and pieces.
void TestRm4Scans::markSearchFindsWhatQtFinds()
{
    const QList<QByteArrayView> needles = {Rm4Marks::Type, Rm4Marks::Xpos, Rm4Marks::BlueArrow, "arrow=\"", "\"", "ty"};
    const QByteArray alphabet = "\"type=xpos arw\r\n<>\x81";
    QRandomGenerator random(20261216);
    for (int round = 0; round < 2000; ++round) {
        QByteArray text;
        const int length = int(random.bounded(40));
        for (int i = 0; i < length; ++i) {
            // Whole marks among single bytes, so that they stand at every
            // place and overlap the text's end.
            if (random.bounded(8) == 0)
                text += needles.at(random.bounded(needles.size()));
            else
                text += alphabet.at(random.bounded(alphabet.size()));
        }
        for (const QByteArrayView needle : needles) {
            for (qsizetype from = 0; from <= text.size() + 1; ++from)
                QCOMPARE(Rm4Grammar::IndexOfBytes(text, needle, from), QByteArrayView(text).indexOf(needle, from));
        }
    }
}

QTEST_APPLESS_MAIN(TestRm4Scans)
#include "tst_rm4scans.moc"
