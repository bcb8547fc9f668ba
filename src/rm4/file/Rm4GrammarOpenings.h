#pragma once

#include "rm4/file/Rm4Grammar.h"

// The lines that open a place: a section's opening line or the end marker.
namespace Rm4Grammar {

// What a line is, where it matters to the places.
enum class Opening { Nothing, Medit, EndMarker };

// What the line at `at` opens, read across a lone CR or LF inside it as
// the line's own reading does.
Opening OpeningAt(QByteArrayView text, qsizetype at);

// Whether the line at `at` holds its mark as it stands, not only read
// across a lone CR or LF inside it.
bool StandsWhole(QByteArrayView text, qsizetype at);

} // namespace Rm4Grammar
