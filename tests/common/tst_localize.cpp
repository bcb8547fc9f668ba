/*
 * Checks the text accessors of Localize and the translation tables that can override them. An
 * accessor takes a language and gives the entry under its key from the regional table, else from
 * the language's table, else the English text. SetTranslation replaces the table of one language,
 * and without a language that of the current one. These tables outlast a case, so cleanup empties
 * the ones used here.
 */
#include "common/Localize.h"

#include <QtTest>

using TextAccessor = QString (*)(const QString &);
// Registers the function pointer type with Qt's meta types, which addColumn and QFETCH need to
// carry an accessor through the data table.
Q_DECLARE_METATYPE(TextAccessor)

class TestLocalize : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each case, also after a failed one, so a leftover table cannot change the English
    // texts that another case expects. A case that sets a further language must have it emptied
    // here too.
    void cleanup()
    {
        Localize::SetTranslation({}, QStringLiteral("de_DE"));
        Localize::SetTranslation({}, QStringLiteral("de"));
        Localize::SetTranslation({});
    }

    void englishTextsAreExact_data()
    {
        QTest::addColumn<TextAccessor>("accessor");
        QTest::addColumn<QByteArray>("utf8");
        // Texts are compared as UTF-8 bytes, so a lost trailing blank or three full stops in place
        // of the one ellipsis character fail the row.
        QTest::newRow("label with trailing blank") << TextAccessor(&Localize::kPortC) << QByteArray("Port: ");
        QTest::newRow("torque label") << TextAccessor(&Localize::kTorqueC) << QByteArray("Torque: ");
        QTest::newRow("sentence with trailing blank") << TextAccessor(&Localize::kIDcanbeknow)
            << QByteArray("ID can be known when the half-duplex circuit is being used. ");
        QTest::newRow("blank before ellipsis") << TextAccessor(&Localize::kOpenP) << QByteArray("Open \xE2\x80\xA6");
        QTest::newRow("menu save has ellipsis") << TextAccessor(&Localize::kSave) << QByteArray("Save\xE2\x80\xA6");
        QTest::newRow("button save has none") << TextAccessor(&Localize::kSaveB) << QByteArray("Save");
        QTest::newRow("about ends in full stops") << TextAccessor(&Localize::kAboutKestrova) << QByteArray("About Kestrova...");
        // In menu and button texts Qt takes a single ampersand as the mark of a shortcut key; two
        // of them show one.
        QTest::newRow("doubled ampersand") << TextAccessor(&Localize::kPoseAndMotion) << QByteArray("Pose && Motion");
        QTest::newRow("name need not spell text") << TextAccessor(&Localize::kAllServos) << QByteArray("Move all servos");
        QTest::newRow("quotes inside") << TextAccessor(&Localize::kHomeSaveErrorMessage)
            << QByteArray("Rewrite Home data, Click together with \"OPT\" or \"Alt\" key\xE2\x80\xA6");
        QTest::newRow("last constant") << TextAccessor(&Localize::kRobot) << QByteArray("Robot");
    }

    void englishTextsAreExact()
    {
        QFETCH(TextAccessor, accessor);
        QFETCH(QByteArray, utf8);
        // The language is named, so the result does not hang on the locale of the machine.
        QCOMPARE(accessor(QStringLiteral("en")).toUtf8(), utf8);
    }

    void connectionInstructionKeepsItsBlanks()
    {
        const QString text = Localize::kCnctExpl(QStringLiteral("en"));
        // This counts UTF-8 bytes, not characters.
        QCOMPARE(text.toUtf8().size(), 396);
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Ten line feeds make eleven lines; the empty ones at index 2 and 7 part the paragraphs.
        QCOMPARE(lines.size(), 11);
        QVERIFY(lines.at(2).isEmpty());
        QVERIFY(lines.at(7).isEmpty());
        QCOMPARE(lines.at(4), QStringLiteral("1.  Choose Servo ID with Up/Down Button. "));
        QVERIFY(lines.at(5).endsWith(QStringLiteral("used)   ")));
        QVERIFY(!text.contains(QLatin1Char('\r')));
        // Each line that has text ends in a blank, which an editor that trims line ends would
        // remove.
        for (const QString &line : lines)
            QVERIFY(line.isEmpty() || line.endsWith(QLatin1Char(' ')));
    }

    void translationOverridesByKey()
    {
        // A key is a prefix, a dot and the constant's name. Accessors look under the prefix
        // Localize; a text with another prefix goes through Lookup, where the caller supplies the
        // English text.
        Localize::SetTranslation({{QStringLiteral("Localize.kPortC"), QStringLiteral("Anschluss: ")},
                                  {QStringLiteral("App.kFileQuit"), QStringLiteral("Beenden")}},
                                 QStringLiteral("de"));
        QCOMPARE(Localize::kPortC(QStringLiteral("de")), QStringLiteral("Anschluss: "));
        // A regional form falls back to its language's table.
        QCOMPARE(Localize::kPortC(QStringLiteral("de_AT")), QStringLiteral("Anschluss: "));
        QCOMPARE(Localize::Lookup(QStringLiteral("App.kFileQuit"), QStringLiteral("Quit"),
                                  QStringLiteral("de")),
                 QStringLiteral("Beenden"));
        // Keys the table lacks, and other languages, give the English text.
        QCOMPARE(Localize::kConnect(QStringLiteral("de")), QStringLiteral("Connect"));
        // No table was set for fr, and the German one must not leak into it.
        QCOMPARE(Localize::kPortC(QStringLiteral("fr")), QStringLiteral("Port: "));
    }

    void regionalTableWinsOverLanguageTable()
    {
        Localize::SetTranslation({{QStringLiteral("Localize.kFile"), QStringLiteral("Datei")}},
                                 QStringLiteral("de"));
        // The second call adds a table beside the one for de and does not replace it: de_CH, which
        // has no table of its own, still finds the entry of de.
        Localize::SetTranslation({{QStringLiteral("Localize.kFile"), QStringLiteral("Datei (DE)")}},
                                 QStringLiteral("de_DE"));
        QCOMPARE(Localize::kFile(QStringLiteral("de_DE")), QStringLiteral("Datei (DE)"));
        QCOMPARE(Localize::kFile(QStringLiteral("de_CH")), QStringLiteral("Datei"));
    }

    void emptyLanguageMeansCurrentLanguage()
    {
        QCOMPARE(Localize::kScan(), QStringLiteral("Scan"));
        // Without a language the table goes to the current one, whatever that is on this machine,
        // and kScan() without an argument reads the same table.
        Localize::SetTranslation({{QStringLiteral("Localize.kScan"), QStringLiteral("Suchen")}});
        QCOMPARE(Localize::kScan(), QStringLiteral("Suchen"));
        QCOMPARE(Localize::kScan(Localize::CurrentLanguage()), QStringLiteral("Suchen"));
        // An empty table takes the override away again, so the English text returns.
        Localize::SetTranslation({});
        QCOMPARE(Localize::kScan(), QStringLiteral("Scan"));
    }
};

QTEST_GUILESS_MAIN(TestLocalize)
#include "tst_localize.moc"
