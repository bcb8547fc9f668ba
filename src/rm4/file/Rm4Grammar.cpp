// A program file read: its places and the damages its bytes show, and
// whether it holds a program at all.

#include "rm4/file/Rm4Grammar.h"

#include "rm4/file/Rm4GrammarScanner.h"

namespace Rm4Grammar {

namespace {

constexpr QByteArrayView kByteOrderMark{"\xEF\xBB\xBF"};

} // namespace

qsizetype LeadingMarks(QByteArrayView text)
{
    qsizetype marks = 0;
    while (text.sliced(marks).startsWith(kByteOrderMark))
        marks += kByteOrderMark.size();
    return marks;
}

Program Read(const QByteArray &file)
{
    Program program;
    program.marks = LeadingMarks(file);
    if (program.marks > 0) {
        // No part of the program; whether the editor counted them is the
        // reading's to tell.
        Damage marks;
        marks.kind = Damage::Kind::Gap;
        marks.place = Damage::Setting::BeforeSection;
        marks.from = 0;
        marks.to = program.marks;
        program.damages.append(marks);
    }
    Scanner(file, program).Run();
    return program;
}

bool HoldsProgram(const QByteArray &file)
{
    const Program program = Read(file);
    if (program.places.size() > 1)
        return true;
    // The header alone, as the editor writes a program whose last block was
    // deleted: one "<medit>" ... "</medit>" section and empty lines after it.
    QByteArrayView header = QByteArrayView(file).sliced(program.marks);
    while (!header.isEmpty() && IsLineEnd(header.back()))
        header.chop(1);
    if (!header.startsWith(Medit) || !header.endsWith(MeditEnd) || header.indexOf(Medit, 1) >= 0)
        return false;
    return header.size() > Medit.size() && IsLineEnd(header[Medit.size()])
           && IsLineEnd(header[header.size() - MeditEnd.size() - 1]);
}

} // namespace Rm4Grammar
