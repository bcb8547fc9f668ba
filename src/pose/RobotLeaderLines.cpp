#include "pose/RobotLeaderLines.h"

namespace {

struct LeaderLine
{
    int slot;
    bool rightEdge;
    int endX;
    int endY;
    bool endBelowStart; // the neck and shoulder ends follow their row's height
};

// Left of the picture: right leg, right arm, neck. Right of it: the rest.
constexpr LeaderLine kLines[] = {
    {1, false, 120, 225, false},  {2, false, 120, 240, false}, {3, false, 90, 295, false},
    {4, false, 75, 330, false},   {5, false, 73, 348, false},  {15, false, 137, 131, false},
    {16, false, 110, 140, false}, {17, false, 73, 165, false}, {13, false, 135, 102, true},
    {14, false, 135, 67, true},   {12, true, 175, 102, true},  {11, true, 163, -10, true},
    {6, true, 190, 225, false},   {7, true, 190, 240, false},  {8, true, 200, 295, false},
    {9, true, 205, 325, false},   {10, true, 205, 348, false}, {18, true, 190, 130, false},
    {19, true, 220, 140, false},  {20, true, 252, 170, false},
};

} // namespace

int LeaderLineStartY(int labelTop, int canvasTop)
{
    return labelTop - canvasTop + 8;
}

QList<QLine> RobotLeaderLines(const std::array<int, kServoSlotCount> &startY, int width)
{
    QList<QLine> lines;
    for (const LeaderLine &line : kLines) {
        const int y1 = startY[std::size_t(line.slot)];
        const int y2 = line.endBelowStart ? y1 + line.endY : line.endY;
        lines.append(QLine(line.rightEdge ? width : 0, y1, line.endX, y2));
    }
    return lines;
}
