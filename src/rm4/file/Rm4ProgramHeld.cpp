#include "rm4/file/Rm4Grammar.h"

namespace Rm4Grammar {

bool HoldsNothing(const QByteArray &file)
{
    return LeadingMarks(file) == file.size();
}

bool HoldsProgram(const QByteArray &file, const Program &program)
{
    if (program.places.size() > 1)
        return true;
    // The header alone, as the editor writes a program whose last block was
    // deleted: one section, its opening and closing lines, and empty lines
    // after it.
    QByteArrayView header = QByteArrayView(file).sliced(program.marks);
    while (!header.isEmpty() && IsLineEnd(header.back()))
        header.chop(1);
    if (!header.startsWith(Medit) || !header.endsWith(MeditEnd) || header.indexOf(Medit, 1) >= 0)
        return false;
    return header.size() > Medit.size() && IsLineEnd(header[Medit.size()])
           && IsLineEnd(header[header.size() - MeditEnd.size() - 1]);
}

} // namespace Rm4Grammar
