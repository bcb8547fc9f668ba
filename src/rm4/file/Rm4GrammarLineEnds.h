#pragma once

#include "rm4/file/Rm4Grammar.h"

// The line-end measures: what a stretch of CRs and LFs may stand for in the
// editor's text.
namespace Rm4Grammar {

// What a gap held in the editor's text: three CR LF.
inline constexpr qsizetype kGapBytes = 2 * kGapLineEnds;

// A stretch of line ends measured: what each run of CRs before an LF, and
// each lone CR, may stand for.
struct Measured : Bounds
{
    qsizetype units = 0;
    // Units that are a lone CR or LF, and those that end in an LF.
    qsizetype lone = 0;
    qsizetype withLf = 0;
    // The CRs of runs before an LF beyond each run's own: each may be a
    // byte a card put in place of another.
    qsizetype extraCrs = 0;
    bool plain = true;
    // A lone CR or LF stands beside a CR LF: a card may have inserted it,
    // and it joins nothing.
    bool endsInLoneCrAfterCrLf = false;
};

// `textMode`: the file holds no plain CR LF; it went through text mode
// whole, and every run of CRs before an LF is one line end.
Measured Measure(QByteArrayView stretch, bool insideALine, bool textMode);

// Whether the stretch from..to stands inside a line: the byte before it
// ends no line (a line ends with a tag's bracket or a POSE's data) and the
// byte after it begins none (a line begins with a tag or a TAB).
bool InsideALine(QByteArrayView text, qsizetype from, qsizetype to);

// Whether some line end of the text is a CR LF without a CR before it.
bool HasPlainCrLf(QByteArrayView text);

// How many bytes a card lost, put in or changed if the line ends were
// written as `lineEnds` CR LFs.
qsizetype DamagedBytes(QByteArrayView stretch, qsizetype lineEnds);

} // namespace Rm4Grammar
