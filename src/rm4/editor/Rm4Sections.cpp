#include "rm4/editor/Rm4Sections.h"

namespace Rm4Sections {

QByteArray AsWritten(const QByteArray &text)
{
    QByteArray out = text.startsWith("\xEF\xBB\xBF") ? text.sliced(3) : text;
    if (!out.contains("\r\n") && (out.contains('\n') || out.contains('\r'))) {
        // No Shift-JIS trail byte is a CR or an LF, so bytes can be replaced.
        out.replace('\r', '\n');
        out.replace("\n", "\r\n");
    }
    // Every written section ends with its line end; a last line without one
    // would gain it only on the next save, and a final "<medit>" would not
    // be seen as a section.
    if (out.isEmpty() || out.endsWith("\r\n"))
        return out;
    if (out.endsWith('\n'))
        out.chop(1);
    if (!out.endsWith('\r'))
        out += '\r';
    out += '\n';
    return out;
}

namespace {

// The bytes from..from+length of the text, sharing its buffer rather than
// copying it: the sections of a large program are kept as read, and the
// program's text is kept whole beside them.
QByteArray SharedSlice(const QByteArray &text, qsizetype from, qsizetype length)
{
    // The buffer gains one more owner; the slice gives it back when it goes.
    QByteArray::DataPointer &whole = const_cast<QByteArray &>(text).data_ptr();
    if (!whole.d_ptr())
        return text.sliced(from, length);
    whole.d_ptr()->ref();
    return QByteArray(QByteArray::DataPointer(whole.d_ptr(), whole.data() + from, length));
}

} // namespace

QList<QByteArray> Split(const QByteArray &text)
{
    QList<QByteArray> pieces;
    qsizetype start = 0;
    // Each piece after the first begins with the "<medit>" line that ends
    // the separator before it.
    constexpr qsizetype kEmptyLines = 4;
    for (;;) {
        const qsizetype hit = text.indexOf(Separator, start);
        const qsizetype end = hit < 0 ? text.size() : hit;
        pieces << SharedSlice(text, start, end - start);
        if (hit < 0)
            break;
        start = hit + kEmptyLines;
    }

    // Only the last piece can hold the end-marker section.
    QByteArray marker = QByteArrayLiteral("\r\n\r\n");
    marker += EndMarker;
    QByteArray &last = pieces.last();
    const qsizetype at = last.indexOf(marker);
    if (at >= 0) {
        const qsizetype restStart = at + 4;
        const qsizetype second = last.indexOf(marker, at + marker.size());
        const qsizetype restEnd = second < 0 ? last.size() : second;
        QByteArray eof = last.mid(restStart, restEnd - restStart);
        last.truncate(at);
        pieces << eof;
    }
    return pieces;
}

QString BackupName(const QString &fileName)
{
    const qsizetype at = fileName.indexOf(QStringLiteral(".RM4"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    QString backup = fileName;
    backup.replace(at, 4, QStringLiteral("x.RM4"));
    return backup;
}

QString WithCrLf(const QString &text)
{
    bool crLfOnly = true;
    for (qsizetype i = 0; i < text.size() && crLfOnly; ++i) {
        if (text.at(i) == u'\r')
            crLfOnly = i + 1 < text.size() && text.at(++i) == u'\n';
        else if (text.at(i) == u'\n')
            crLfOnly = false;
    }
    if (crLfOnly)
        return text;

    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            out += QStringLiteral("\r\n");
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace Rm4Sections
