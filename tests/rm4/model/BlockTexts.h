#pragma once

// Helpers the block model tests share: writing section texts line by line
// and reading a section on its own.

#include "common/ShiftJis.h"
#include "rm4/model/MEditClass.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <initializer_list>

Q_DECLARE_METATYPE(MEditClass)

// Every line followed by CR LF, as in a program file.
inline QString Lines(std::initializer_list<QString> lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

inline QString Tabbed(const QString &line) { return QLatin1Char('\t') + line; }

// A section read as if it were a whole file of its own.
inline MEditClass ParseSection(const QString &text, int id = 1)
{
    const QByteArray bytes = ToSJIS(text);
    return MEditClass(bytes, id, bytes, 0);
}

// A fixed attribute tail, so texts do not depend on random positions.
inline QString FixedTail(int type)
{
    return QStringLiteral("\" type=\"%1\" xpos=\"50\" ypos=\"10\" bluearrow=\"6\" redarrow=\"6\"/>").arg(type);
}

inline QString BlockLine(const QString &name, int type)
{
    return Tabbed(QStringLiteral("<block name=\"") + name + FixedTail(type));
}

// A new block of the type's defaults with the fixed tail.
inline MEditClass NewBlock(int type, const QString &name = QStringLiteral("B"), int jumpID = 2)
{
    MEditClass block(name, type, 1, jumpID);
    block.mTypeXYpos = FixedTail(type);
    return block;
}
