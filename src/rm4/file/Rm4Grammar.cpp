// A program file read: its places and the damages its bytes show, and
// whether it holds a program at all.

#include "rm4/file/Rm4Grammar.h"

#include "rm4/file/Rm4EndMarkerMend.h"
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
    return HoldsProgram(file, Read(WithEndMarkerMended(file)));
}

} // namespace Rm4Grammar
