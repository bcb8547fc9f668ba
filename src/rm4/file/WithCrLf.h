#pragma once

#include <QString>

// A section's text with every line end turned into CR LF: a run of CRs
// before an LF, a lone CR and a lone LF are one line end each. A CR just
// before a section's opening line stays a lone CR: the text holds it so (a
// comment read as the robot reads it), and made a line end it could set a
// section apart that the text does not hold.
QString WithCrLf(const QString &text);
