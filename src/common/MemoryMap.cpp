/*
 * Reads the table of memory locations from the application's resources into two parallel lists in
 * the global state and finds names in them. GetMemoryName searches only those lists, so
 * InitMemoryMap has to fill them first.
 */
#include "common/MemoryMap.h"

#include "common/GlobalState.h"

#include <QFile>

QString kMemMapTable()
{
    QFile table(QStringLiteral(":/tables/MemoryMap.txt"));
    if (!table.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(table.readAll());
}

void InitMemoryMap()
{
    QString text = kMemMapTable();
    // CR LF must go first: replacing single CRs earlier would turn each CR LF into two line ends
    // and put an empty entry between the lines.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    GlobalState &state = Globals();
    // Built afresh, so a second run leaves the same table rather than twice it.
    state.MemMapLine = text.isEmpty() ? QList<QString>() : text.split(QLatin1Char('\n'));
    state.MemMapAddress.clear();
    state.MemMapAddress.reserve(state.MemMapLine.size());
    for (const QString &line : std::as_const(state.MemMapLine))
        state.MemMapAddress.append(line.section(QLatin1Char(','), 0, 0));
}

QString GetMemoryName(const QString &address)
{
    const GlobalState &state = Globals();
    // The first match wins when an address is listed twice.
    for (qsizetype i = 0; i < state.MemMapAddress.size(); ++i) {
        if (state.MemMapAddress.at(i).compare(address, Qt::CaseInsensitive) == 0)
            return state.MemMapLine.value(i).section(QLatin1Char(','), 2, 2);
    }
    return QString();
}
