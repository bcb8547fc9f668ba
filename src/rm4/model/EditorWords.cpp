/*
 * Packs constants and operator codes into decimal words, and mends a damaged word or constant by
 * writing out the candidates and keeping the one that is one edit away. Both searches give up when
 * two candidates fit, so a guess is never returned.
 */
#include "rm4/model/EditorWords.h"

#include "common/TextHelpers.h"
#include "rm4/file/Rm4MarkEdits.h"
#include "rm4/file/Rm4Marks.h"

QString WordText(quint32 word)
{
    // A word with its top bit set is written as a negative number.
    return FormatInt64(qint32(word));
}

quint16 Low16OfNumber(const QString &text)
{
    return quint16(ValInt(text));
}

QString OperationWord(const QString &constant, qint32 operatorCode)
{
    // Constant 5 with code 2 gives 5 * 65536 + 2, written "327682".
    return WordText(quint32(Low16OfNumber(constant)) << 16 | quint16(operatorCode));
}

QString ConstantWord(const QString &constant)
{
    return FormatInt64(65536 + Low16OfNumber(constant));
}

qint32 OperatorCodeOfDamagedWord(const QString &word, const QString &constant)
{
    const QByteArray damaged = word.toLatin1();
    qint32 found = -1;
    for (qint32 code = 0; code <= Rm4Marks::LastOperatorCode; ++code) {
        const QByteArray candidate = OperationWord(constant, code).toLatin1();
        if (candidate == damaged || !Rm4MarkEdits::OneEditAway(damaged, candidate, 0))
            continue;
        if (found >= 0)
            return -1;
        found = code;
    }
    return found;
}

QString ConstantOfDamagedText(const QString &text, const QString &constantWord)
{
    bool read = false;
    const qint64 word = constantWord.toLongLong(&read);
    if (!read || word < 65536 || word > 131071)
        return {};
    // The low half does not tell the sign: 131071 leaves 65535, which may have been written
    // "65535" or "-1", so both are tried.
    const qint64 low = word - 65536;
    QString found;
    for (const qint64 value : {low, low - 65536}) {
        if (value < -32768)
            continue;
        const QString candidate = QString::number(value);
        if (candidate == text || !Rm4MarkEdits::OneEditAway(text.toLatin1(), candidate.toLatin1(), 0))
            continue;
        if (!found.isEmpty())
            return {};
        found = candidate;
    }
    return found;
}
