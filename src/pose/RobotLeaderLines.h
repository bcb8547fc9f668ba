#pragma once

#include "common/GlobalState.h"

#include <QLine>
#include <QList>

#include <array>

// The red leader lines of the pose editor's robot picture: one from the
// canvas edge beside each servo row of IDs 2 to 21 to that servo's place on
// the picture. IDs 1, 22, 23 and 24 sit below the picture and get none.

// The line's start height for a row: its angle label's top, taken relative
// to the canvas, plus half a label.
int LeaderLineStartY(int labelTop, int canvasTop);

// The 20 lines in drawing order, in canvas coordinates. `startY` holds each
// slot's start height (LeaderLineStartY); `width` is the canvas's width, the
// x of the right edge.
QList<QLine> RobotLeaderLines(const std::array<int, kServoSlotCount> &startY, int width);
