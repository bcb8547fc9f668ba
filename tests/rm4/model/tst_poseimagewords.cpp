#include "rm4/model/PoseImageWords.h"

#include <QtTest>

// A POSE's image words keep their places: a damaged word or comma moves no
// value of another line.
class TestPoseImageWords : public QObject
{
    Q_OBJECT
private slots:
    void eachWordKeepsItsPlace_data();
    void eachWordKeepsItsPlace();
};

namespace {

// The image as the editor writes it: 24 words a line, the word at place p
// "0x" and p in four digits, so a word tells where it stands.
QString Written()
{
    QString image = QStringLiteral("\r\n");
    for (int line = 0; line < 6; ++line) {
        image += u'\t';
        const int words = line < 5 ? 24 : 8;
        for (int k = 1; k <= words; ++k) {
            image += QStringLiteral("0x%1").arg(line * 24 + k, 4, 10, QLatin1Char('0'));
            if (line < 5 || k < words)
                image += u',';
        }
        image += QStringLiteral("\r\n");
    }
    return image;
}

QString Word(int place)
{
    return QStringLiteral("0x%1").arg(place, 4, 10, QLatin1Char('0'));
}

// The image with the comma after the word at `place` replaced.
QString CommaAfter(int place, const QString &with)
{
    QString image = Written();
    const qsizetype at = image.indexOf(Word(place) + u',');
    return image.replace(at + 6, 1, with);
}

} // namespace

void TestPoseImageWords::eachWordKeepsItsPlace_data()
{
    QTest::addColumn<QString>("image");
    // Places whose words must stand where they stood; every other place of
    // the damaged line may change.
    QTest::addColumn<int>("touchedFrom");
    QTest::addColumn<int>("touchedTo");
    QTest::newRow("as written") << Written() << 0 << 0;
    for (const auto &[name, with] : {std::pair{"a comma turned into a letter", QStringLiteral("x")},
                                     std::pair{"a comma turned into a blank", QStringLiteral(" ")},
                                     std::pair{"a comma turned into a lone CR", QStringLiteral("\r")},
                                     std::pair{"a comma turned into a lone LF", QStringLiteral("\n")},
                                     std::pair{"a comma turned into 0xFF", QStringLiteral("\u00ff")},
                                     std::pair{"a comma lost", QString()}})
        QTest::newRow(name) << CommaAfter(30, with) << 0 << 0;
    QTest::newRow("a word lost with its comma")
        << QString(Written()).remove(Word(30) + u',') << 30 << 48;
    QTest::newRow("a word put in") << QString(Written()).replace(Word(30) + u',', Word(30) + QStringLiteral(",0x7777,"))
                                   << 31 << 48;
    QTest::newRow("a comma put into a word") << QString(Written()).replace(Word(30), QStringLiteral("0x00,30")) << 30 << 48;
    QTest::newRow("a line broken by a lone LF after a comma")
        << QString(Written()).replace(Word(30) + u',', Word(30) + QStringLiteral(",\n")) << 0 << 0;
    QTest::newRow("a line broken by CR LF after a comma")
        << QString(Written()).replace(Word(30) + u',', Word(30) + QStringLiteral(",\r\n\t")) << 0 << 0;
    QTest::newRow("a word broken by a line end")
        << QString(Written()).replace(Word(30), QStringLiteral("0x00\r\n30")) << 0 << 0;
    QTest::newRow("a digit lost") << QString(Written()).replace(Word(30), QStringLiteral("0x030")) << 30 << 30;
    QString oneLine = Written();
    oneLine.remove(QStringLiteral("\r\n\t"));
    QTest::newRow("another writer's single line") << oneLine << 0 << 0;
}

void TestPoseImageWords::eachWordKeepsItsPlace()
{
    QFETCH(QString, image);
    QFETCH(int, touchedFrom);
    QFETCH(int, touchedTo);
    const PoseImageWords words(image);
    for (int place = 1; place <= 128; ++place) {
        if (place >= touchedFrom && place <= touchedTo)
            continue;
        QCOMPARE(words.At(place).toString(), Word(place));
    }
    QCOMPARE(words.At(129).toString(), QString());
}

QTEST_GUILESS_MAIN(TestPoseImageWords)
#include "tst_poseimagewords.moc"
