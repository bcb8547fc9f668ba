#pragma once

// What a program is after one save, in the words of the checked-in record
// of damaged programs: one line per section with its ID, type, name, where
// its exits lead, whether it is kept as read, and a digest of its text.

#include "common/ShiftJis.h"
#include "rm4/model/BlockExits.h"
#include "rm4/file/Rm4Document.h"
#include "rm4/model/MEditClass.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QSet>
#include <QString>

// A stable hash of the bytes, the same on every machine and every run.
inline quint32 Fnv1a(const QByteArray &bytes)
{
    quint32 hash = 2166136261u;
    for (const char byte : bytes) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return hash;
}

// The digest of a section's saved text: where its jumps lead is said by its
// exits, so a block that only moved keeps its digest.
inline QByteArray Digest(const QString &text)
{
    static const QRegularExpression address(QStringLiteral("(<jump adr=\")0x[0-9a-fA-F]{8}(\"/>)"));
    QString withoutAddresses = text;
    withoutAddresses.replace(address, QStringLiteral("\\1\\2"));
    return QByteArray::number(Fnv1a(ToSJIS(withoutAddresses)), 16).rightJustified(8, '0');
}

// A text on one line of the record, in printable ASCII.
inline QByteArray Printable(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += '\\' + QByteArray(1, char(c.unicode()));
        else if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            out += char(c.unicode());
        else
            out += "\\u" + QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    }
    return out;
}

inline QByteArray ExitText(const ShownExit &exit, const QSet<int> &ids)
{
    switch (exit.mKind) {
    case ShownExit::Kind::None:
        return "-";
    case ShownExit::Kind::Return:
        return "return";
    case ShownExit::Kind::Jump:
    case ShownExit::Kind::FallThrough:
        return ids.contains(exit.mID) ? QByteArray::number(exit.mID) : QByteArray("none");
    }
    return "?";
}

// The program the text holds after one save, as the record says it.
inline QByteArray MeaningAfterOneSave(const QByteArray &text)
{
    Rm4Document first;
    first.Load(text);
    Rm4Document saved;
    saved.Load(first.NowSJIS());

    QSet<int> ids;
    for (int i = 1; i < saved.mBlock.size(); ++i)
        ids.insert(saved.mBlock.at(i)->mID);
    QByteArray meaning;
    if (!saved.mBlock.isEmpty())
        meaning += "  header " + Digest(saved.mBlock.at(0)->mBlockUTF) + "\n";
    for (int i = 1; i < saved.mBlock.size(); ++i) {
        const MEditClass &block = *saved.mBlock.at(i);
        meaning += "  " + QByteArray::number(block.mID) + " " + block.GetType().toUtf8() + " \""
                   + Printable(block.mNameUTF) + "\" next " + ExitText(ShownNext(block), ids) + " false "
                   + ExitText(ShownFalse(block), ids) + (block.IsKeptAsRead() ? " kept " : " ")
                   + Digest(Rm4Document::BlockText(block)) + "\n";
    }
    return meaning;
}

