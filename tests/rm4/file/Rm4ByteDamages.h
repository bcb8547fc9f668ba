#pragma once

// Damages of a byte or two, as a card or a transfer does them to a saved
// program, where they stand, and the rows of them a test walks; the tests
// of sections, line ends, jumps and values try the same damages.

#include "PlannedPrograms.h"
#include "Rm4TestFiles.h"
#include "rm4/file/Rm4Document.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtTest>

// Where the named block's section begins.
inline qsizetype SectionOf(const QByteArray &program, const QByteArray &name)
{
    return program.lastIndexOf("<medit>", program.indexOf("<block name=\"" + name + "\""));
}

inline QByteArray WithInserted(const QByteArray &text, qsizetype at, const QByteArray &bytes)
{
    return QByteArray(text).insert(at, bytes);
}

inline QByteArray WithInserted(const QByteArray &text, qsizetype at, char byte)
{
    return WithInserted(text, at, QByteArray(1, byte));
}

inline QByteArray WithReplaced(const QByteArray &text, qsizetype at, char byte)
{
    QByteArray out = text;
    out[at] = byte;
    return out;
}

// START, REM R holding the comment, END.
inline QByteArray RemBeforeEnd(const QString &comment)
{
    return PlannedProgram({{kBlockStart, QStringLiteral("START"), {2}},
                           {kBlockRem, QStringLiteral("R"), {3}, comment},
                           {kBlockEnd, QStringLiteral("END"), {}}});
}

// Every block's exits but the named one's.
inline QStringList ExitsBut(const Rm4Document &doc, const QString &name)
{
    QStringList exits = ExitsByName(doc);
    exits.removeIf([&name](const QString &exit) { return exit.startsWith(name + QLatin1Char(':')); });
    return exits;
}

// The columns of a program and a damaged copy of it; the program.
inline QByteArray OriginalAndDamagedColumns(const QString &fixture)
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("damaged");
    return Fixture(fixture);
}

// Rows of the byte at `i` lost, an "x" put before it and, unless left out,
// turned into an "x".
inline void AddOneByteDamages(const QByteArray &where, const QByteArray &original, qsizetype i,
                              bool changedToo = true)
{
    QTest::newRow(where + " lost") << original << QByteArray(original).remove(i, 1);
    QTest::newRow(where + " put before") << original << QByteArray(original).insert(i, 'x');
    QByteArray changed = original;
    changed[i] = 'x';
    if (changedToo && changed != original)
        QTest::newRow(where + " changed") << original << changed;
}

// The damaged file as read: its save writes the original again, and its
// message tells of the damage.
inline void VerifyOriginalSavedAndTold(const Rm4Document &document, const QByteArray &original)
{
    QCOMPARE(document.NowSJIS(), original);
    QVERIFY(!document.LoadNotes().IsEmpty());
}
