#pragma once

#include <QString>

#include <optional>

// The rule that keeps a servo offset field within -999 to 999, and the
// arrows beside it. Both read the field's number as Save does, so "&h3E8"
// is 1000 here too.

inline constexpr int kOffsetLimit = 999;

// The text that replaces a field's text, or nothing when it stays. Only a
// number beyond the limits, or one that is not whole, is replaced (by the
// limited integer); a text that begins with no number stays as typed.
std::optional<QString> OffsetReplacement(const QString &text);

// The field's number as an integer, plus delta, in plain decimal. The limits
// are left to the rule that the new text runs.
QString SteppedOffset(const QString &text, int delta);
