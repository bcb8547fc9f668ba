#pragma once

// Stand-in phrase tables with the robot's real row counts per category
// (tests/fixtures/phrases, written by make_phrase_fixtures.py).

#include <QFile>
#include <QString>

inline QString PhraseFixtureTable(const char *name)
{
    QFile file(QStringLiteral(KESTROVA_FIXTURES "/phrases/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return QString::fromUtf8(file.readAll());
}
