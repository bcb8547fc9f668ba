#pragma once

#include "rm4/file/Rm4SectionLines.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Lines a card split with a line end, put in among their bytes or in place
// of one: each piece alone reads as no line the editor writes. Each takes
// the section, the line that may be the first piece and where the next
// line begins.
namespace Rm4SplitLines {

// A line split inside its mark (a tag's start with the name's opening
// quote, a comment's opening): a piece of the mark alone on its line, the
// rest of the line on the next. Joined, it is mended as the one line a save
// writes, whatever the text after the mark spells.
std::optional<QByteArray> LineSplitInItsMark(QByteArrayView section, const Rm4SectionLines::Line &line,
                                             qsizetype next, QByteArrayView mark,
                                             std::optional<QByteArray> (*mend)(QByteArrayView),
                                             bool (*isWhole)(QByteArrayView));

// The section's closing line a lone CR or LF splits into two pieces, each
// a part of the mark: the two lines as one, to be written anew whole.
// `crLfToo`: a CR LF splits it too, as the reading writes a lone line end
// in the header, whose lines hold no text of the user's.
std::optional<Rm4SectionLines::Line> ClosingLineSplitByALoneLineEnd(QByteArrayView section,
                                                                    const Rm4SectionLines::Line &line, qsizetype next,
                                                                    bool crLfToo = false);

// A POSE's servo enable line or a memory write line (the image's opening,
// the speed line, a calculation's result) split inside its element's name
// by a line end put in, which the reading of the file's places never joins
// across, or a speed line split after its start tag or in place of its
// close: what the pieces span and the line they make, where it reads whole.
struct SplitLine
{
    Rm4SectionLines::Line span;
    QByteArray joined;
};
std::optional<SplitLine> ElementLineSplitInItsName(QByteArrayView section, const Rm4SectionLines::Line &line,
                                                   qsizetype next);

} // namespace Rm4SplitLines
