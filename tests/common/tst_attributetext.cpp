/*
 * Checks which characters of a typed text AttributeText::Refused reports and how RefusalMessage
 * words the report. Two data tables feed the same function, one without a line mode and one with
 * the modes One and Many side by side, so a row shows what the mode changes. Results are lists of
 * strings, not of QChars, because one character may take two UTF-16 units.
 */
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
        // Both € signs give one entry, which stands before é because the order is that of first
        // appearance; E and Z pass.
        QTest::newRow("no Shift-JIS form, each once, in order")
            << QStringLiteral("E€éZ€") << QStringList{"€", "é"};
        // Wave dash, minus and the others here have a second Unicode form for the same Shift-JIS
        // character, depending on the mapping table. These forms must pass too.
        QTest::newRow("what input methods give for the table's characters")
            << QStringLiteral("〜−‖¢£¬") << QStringList();
        QTest::newRow("a surrogate pair is one character")
            << QStringLiteral("a😀b\"") << QStringList{"😀", "\""};
        // Half a pair has no partner to join, yet it must come back as an entry of its own and not
        // be dropped.
        QTest::newRow("a lone surrogate") << QString(QChar(0xD83D)) << QStringList{QString(QChar(0xD83D))};
        QTest::newRow("empty") << QString() << QStringList();
    }
    void refused()
    {
        QFETCH(QString, text);
        QTEST(AttributeText::Refused(text), "refused");
    }

    // A name or a file name is one line; a comment may hold lines.
    void oneLineRefusesControlCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("oneLine");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("line breaks") << QStringLiteral("SUB\r\nX.RM4") << QStringList{"\r", "\n"}
                                     << QStringList();
        QTest::newRow("TAB") << QStringLiteral("a\tb") << QStringList{"\t"} << QStringList();
        // Joined from QChars so that the NUL lies inside the text instead of ending it. Mode Many
        // lets NUL and DEL through, which leaves only 0x85.
        QTest::newRow("NUL, DEL and C1 controls")
            << QString(QStringLiteral("a") + QChar(0) + QChar(0x7F) + QChar(0x85))
            << QStringList{QString(QChar(0)), QString(QChar(0x7F)), QString(QChar(0x85))}
            << QStringList{QString(QChar(0x85))}; // no Shift-JIS form either
        QTest::newRow("a quote as well") << QStringLiteral("\"\n") << QStringList{"\"", "\n"} << QStringList{"\""};
        QTest::newRow("blanks are no control characters") << QStringLiteral(" a　b ") << QStringList() << QStringList();
    }
    void oneLineRefusesControlCharacters()
    {
        QFETCH(QString, text);
        QTEST(AttributeText::Refused(text, AttributeText::Lines::One), "oneLine");
        QTEST(AttributeText::Refused(text, AttributeText::Lines::Many), "lines");
    }

    void messageNamesEachCharacter()
    {
        QCOMPARE(AttributeText::RefusalMessage({"\"", "€", "😀"}),
                 QStringLiteral("These characters cannot be written to the robot's file: \" € 😀"));
        // A control character has nothing to show: it is named by its code.
        QCOMPARE(AttributeText::RefusalMessage({"\n", "\t", QString(QChar(0x7F))}),
                 QStringLiteral("These characters cannot be written to the robot's file: U+000A U+0009 U+007F"));
    }
};

QTEST_APPLESS_MAIN(TestAttributeText)
#include "tst_attributetext.moc"
