#include "rm4/editor/NewRm4Template.h"

#include <QFile>

QByteArray NewRM4Text()
{
    // The built-in table keeps one LF a line; a program's lines end with
    // CR LF.
    QFile table(QStringLiteral(":/tables/NewProgram.RM4"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    return table.readAll().replace("\n", "\r\n");
}
