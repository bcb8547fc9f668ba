#pragma once

#include <QByteArrayView>

// The marks of an RM4 program file, each spelled here once, as the editor
// writes them; the readers take them in any letter case. The grammar, the
// block reader and writer, the repairs and the motion export all take their
// marks from here: a mark the writer writes is then the mark the reader
// seeks, and no copy of one can drift from another.
//
// Where a reader needs a piece of a mark (an element's name, an attribute's
// name), it takes the piece from the whole mark with the helpers at the
// end, rather than spelling it again.
namespace Rm4Marks {

// A section: its opening and closing lines, the end of each of its lines,
// and what a save writes after its last line end.
inline constexpr QByteArrayView Opening{"<medit>"};
inline constexpr QByteArrayView Closing{"</medit>"};
inline constexpr QByteArrayView LineEnd{"\r\n"};
inline constexpr QByteArrayView Gap{"\r\n\r\n"};

// The header's one line, after its TAB.
inline constexpr QByteArrayView Format{"<format data=\"1\"/>"};

// A block's own wait line; as the last section's whole text, it is the end
// marker that closes the program.
inline constexpr QByteArrayView WaitLine{"<wait size=\"1\" adr=\"0x0b43\"/>"};
inline constexpr QByteArrayView EndMarker = WaitLine;

// A block's tag line: after its TAB, its start up to the name, then each
// attribute's mark before its value, and the close after the last value.
inline constexpr QByteArrayView BlockName{"<block name=\""};
inline constexpr QByteArrayView Type{"\" type=\""};
inline constexpr QByteArrayView Xpos{"\" xpos=\""};
inline constexpr QByteArrayView Ypos{"\" ypos=\""};
inline constexpr QByteArrayView BlueArrow{"\" bluearrow=\""};
inline constexpr QByteArrayView RedArrow{"\" redarrow=\""};
// The close of a value and of its element: a tag, a jump, most lines.
inline constexpr QByteArrayView ValueClose{"\"/>"};
// The tag line's attribute marks in the order the editor writes them.
inline constexpr QByteArrayView TagAttributes[] = {Type, Xpos, Ypos, BlueArrow, RedArrow};

// A jump: its address between this and ValueClose.
inline constexpr QByteArrayView JumpAddress{"<jump adr=\""};
inline constexpr QByteArrayView Return{"<return/>"};
// A WAIT's time.
inline constexpr QByteArrayView WaitTime{"<wait data=\""};
// A REM's comment: its text between these two.
inline constexpr QByteArrayView CommentData{"<comment data=\""};
inline constexpr QByteArrayView CommentClose{"\" />"};

// A POSE: its image and its speed, each closed by MemoryWriteEnd, and a
// servo-enable line, the servo's number after its start.
inline constexpr QByteArrayView PoseImage{"<mem_w size=\"2\" adr=\"0x0a00\">"};
inline constexpr QByteArrayView PoseSpeed{"<mem_w size=\"2\" adr=\"0x0b00\">"};
inline constexpr QByteArrayView MemoryWriteEnd{"</mem_w>"};
inline constexpr QByteArrayView ServoEnable{"<servoenable size=\""};

// The attributes after an element's first value, and the end of the value
// of an element that holds more.
inline constexpr QByteArrayView NextData{"\" data=\""};
inline constexpr QByteArrayView NextAddress{"\" adr=\""};
inline constexpr QByteArrayView ValueThenContent{"\">"};

// Call, Play, Read and Write: the file's name after these.
inline constexpr QByteArrayView Call{"<call filename=\""};
inline constexpr QByteArrayView Play{"<play filename=\""};
inline constexpr QByteArrayView FileRead{"<fread filename=\""};
inline constexpr QByteArrayView FileWrite{"<fwrite filename=\""};

// Calc and Comp: the editor's own varcalc element, then the calculation the
// robot runs, its operands and the variable it writes.
inline constexpr QByteArrayView Varcalc{"<varcalc size=\""};
inline constexpr QByteArrayView VarcalcEnd{"</varcalc>"};
inline constexpr QByteArrayView Vconst{"<vconst data=\""};
inline constexpr QByteArrayView Vaddress{"<vaddress size=\""};
inline constexpr QByteArrayView Flagconst{"<flagconst data=\""};
inline constexpr QByteArrayView Calc{"<calc>"};
inline constexpr QByteArrayView CalcEnd{"</calc>"};
inline constexpr QByteArrayView MemoryRead{"<mem_r size=\""};
inline constexpr QByteArrayView MemoryWrite{"<mem_w size=\""};
inline constexpr QByteArrayView Constant{"<const data=\""};

// A Calc's operators, by the code the block keeps.
inline constexpr QByteArrayView Add{"<add/>"};
inline constexpr QByteArrayView Subtract{"<sub/>"};
inline constexpr QByteArrayView Multiply{"<mul/>"};
inline constexpr QByteArrayView Divide{"<div/>"};
inline constexpr QByteArrayView Modulo{"<mod/>"};
inline constexpr QByteArrayView And{"<and/>"};
inline constexpr QByteArrayView Or{"<or/>"};
inline constexpr QByteArrayView Xor{"<xor/>"};
// Xor's code, the highest a varcalc line's operation word carries in its low half.
inline constexpr int LastOperatorCode = 8;
// A Comp's comparisons, by the code the block keeps (0 to 5).
inline constexpr QByteArrayView Comparisons[] = {"<eq/>", "<ne/>", "<ge/>", "<gt/>", "<le/>", "<lt/>"};
inline constexpr QByteArrayView NotEqual = Comparisons[1];

// Pieces every element shares, taken from the marks above.
// A value's quote.
inline constexpr QByteArrayView Quote = ValueClose.first(1);
// The close of an element that holds nothing.
inline constexpr QByteArrayView EmptyElementEnd = ValueClose.sliced(1);
// The start of any closing element.
inline constexpr QByteArrayView ClosingElementStart = Closing.first(2);
// The end of an element's start tag where content follows it.
inline constexpr QByteArrayView StartTagEnd = ValueThenContent.last(1);
// Between a value's quote and the next attribute's name, and between a
// name and its value.
inline constexpr QByteArrayView BetweenAttributes = Type.first(2);
inline constexpr QByteArrayView ValueOpen = Type.last(2);

namespace Detail {

constexpr bool EndsAName(char c)
{
    return c == ' ' || c == '/' || c == '>' || c == '=' || c == '"';
}

// Where the last "=" of the mark stands.
constexpr qsizetype LastEquals(QByteArrayView mark)
{
    qsizetype at = mark.size() - 1;
    while (at > 0 && mark[at] != '=')
        --at;
    return at;
}

// Where the name of the mark's last attribute begins.
constexpr qsizetype LastAttributeStart(QByteArrayView mark)
{
    qsizetype at = LastEquals(mark);
    while (at > 0 && mark[at - 1] != ' ')
        --at;
    return at;
}

} // namespace Detail

// The name of the element a mark opens or closes: "jump" of JumpAddress,
// "/medit" of Closing.
constexpr QByteArrayView ElementNameOf(QByteArrayView mark)
{
    qsizetype from = 0;
    while (mark[from] != '<')
        ++from;
    ++from;
    qsizetype end = mark[from] == '/' ? from + 1 : from;
    while (end < mark.size() && !Detail::EndsAName(mark[end]))
        ++end;
    return mark.sliced(from, end - from);
}

// The mark up to the end of its element's name: "<block" of BlockName.
constexpr QByteArrayView ElementStartOf(QByteArrayView mark)
{
    const QByteArrayView name = ElementNameOf(mark);
    return mark.first(name.data() - mark.data() + name.size());
}

// The mark's last attribute from its name to the mark's end:
// `adr="0x0a00">` of PoseImage.
constexpr QByteArrayView LastAttributeOf(QByteArrayView mark)
{
    return mark.sliced(Detail::LastAttributeStart(mark));
}

// The last attribute's name, "=" and opening quote: `type="` of Type.
constexpr QByteArrayView AttributeMarkOf(QByteArrayView mark)
{
    const qsizetype from = Detail::LastAttributeStart(mark);
    return mark.sliced(from, Detail::LastEquals(mark) + ValueOpen.size() - from);
}

// The last attribute's name: "type" of Type.
constexpr QByteArrayView AttributeNameOf(QByteArrayView mark)
{
    return AttributeMarkOf(mark).chopped(ValueOpen.size());
}

// The value the mark's last attribute holds: "0x0a00" of PoseImage.
constexpr QByteArrayView LastValueOf(QByteArrayView mark)
{
    const qsizetype from = Detail::LastEquals(mark) + ValueOpen.size();
    qsizetype end = from;
    while (end < mark.size() && mark[end] != '"')
        ++end;
    return mark.sliced(from, end - from);
}

} // namespace Rm4Marks
