#include "common/AttributeText.h"

#include <QtTest>

// The one rule for texts typed into attribute values of robot files.
class TestAttributeText : public QObject
{
    Q_OBJECT
private slots:
    void refused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("refused");
        QTest::newRow("Japanese, kana and the yen sign") << QStringLiteral("歩行 ｱ ① voice¥a.wav") << QStringList();
        QTest::newRow("double quote") << QStringLiteral("q\"uote") << QStringList{"\""};
        QTest::newRow("no Shift-JIS form, each once, in order")
            << QStringLiteral("E€éZ€") << QStringList{"€", "é"};
        QTest::newRow("what input methods give for the table's characters")
            << QStringLiteral("〜−‖¢£¬") << QStringList();
        QTest::newRow("a surrogate pair is one character")
            << QStringLiteral("a😀b\"") << QStringList{"😀", "\""};
        QTest::newRow("a lone surrogate") << QString(QChar(0xD83D)) << QStringList{QString(QChar(0xD83D))};
        QTest::newRow("empty") << QString() << QStringList();
    }
    void refused()
    {
        QFETCH(QString, text);
        QTEST(AttributeText::Refused(text), "refused");
    }

    void messageNamesEachCharacter()
    {
        QCOMPARE(AttributeText::RefusalMessage({"\"", "€", "😀"}),
                 QStringLiteral("These characters cannot be written to the robot's file: \" € 😀"));
    }
};

QTEST_APPLESS_MAIN(TestAttributeText)
#include "tst_attributetext.moc"
