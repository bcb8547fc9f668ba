/*
 * A first scan hands the text back as it is when no line end in it needs changing; otherwise a
 * second pass copies it, writing CR LF for each line end it meets.
 */
#include "rm4/file/WithCrLf.h"

#include "rm4/file/Rm4Grammar.h"

namespace {

const QString kMedit = QString::fromLatin1(Rm4Grammar::Medit);

} // namespace

QString WithCrLf(const QString &text)
{
    const QChar *chars = text.constData();
    const qsizetype size = text.size();
    bool plain = true;
    for (qsizetype i = 0; i < size && plain; ++i) {
        if (chars[i] == u'\n' || (chars[i] == u'\r' && (i + 1 == size || chars[i + 1] != u'\n')))
            plain = false;
        else if (chars[i] == u'\r')
            ++i;
    }
    if (plain)
        return text;
    QString out;
    out.reserve(size + size / 16);
    for (qsizetype i = 0; i < size;) {
        const QChar c = chars[i];
        if (c != u'\r' && c != u'\n') {
            out.append(c);
            ++i;
            continue;
        }
        if (c == u'\r' && QStringView(text).sliced(i + 1).startsWith(kMedit)) {
            out.append(c);
            ++i;
            continue;
        }
        // A run of CRs before an LF is one line end.
        qsizetype end = i;
        // Two CRs and an LF become one CR LF, but two CRs before a letter become two, since i then
        // moves on by one.
        while (end < size && chars[end] == u'\r')
            ++end;
        // Else a lone CR or LF, each one line end.
        i = end < size && chars[end] == u'\n' ? end + 1 : i + 1;
        out.append(u"\r\n");
    }
    return out;
}
