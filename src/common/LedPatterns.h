#pragma once

#include <QImage>
#include <QString>
#include <QStringView>

// Eye patterns: 64 grids of 7 x 5 dots, one eye showing the pattern and the
// other its mirror image.
inline constexpr int kLedColumns = 7;
inline constexpr int kLedRows = 5;

// All patterns' dots, "1" lit and "0" dark: the dot at column c, row r of
// pattern p is at 35 * p + 7 * r + c.
QString kLEDEyePatterns();

// The 64 pattern names, CR between them.
QString kLEDEyePatternNames();

// One pattern's 35 dots as a 7 x 5 picture, cyan where lit and black where
// dark; mirrored left to right when asked.
QImage MakeLEDPicture(QStringView dots, bool mirrored);

// The 60 x 19 preview of both eyes: the mirrored picture at (4, 3) and the
// stored one at (33, 3), each dot 3 x 3 pixels, on black; the last two
// columns are transparent.
QImage MakeLEDPreview(const QImage &stored, const QImage &mirrored);

// Fills Globals().LEDPict (kind 0 stored, 1 mirrored, 2 preview, for each
// pattern) and Globals().LEDName.
void InitLEDPatterns();
