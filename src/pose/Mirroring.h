#pragma once

#include "common/GlobalState.h"

#include <QList>
#include <QString>

#include <array>

// Left/right mirroring of the pose editor: the contextual menu built for a
// clicked servo row (or the window background) and the pair operations its
// commands carry out on the 24 slider positions.
//
// A command's tag is 100 x group + operation. Groups: 1 every pair, 2 the
// arm pairs, 3 the leg pairs, 9 the clicked servo's own pair. Operations:
// 1 copy right to left, 2 copy left to right, 3 swap, 6 right member home,
// 7 left member home, 8 the clicked (unpaired) servo home. Copies mirror the
// angle: the target gets the negated angle of the source.

using SliderPositions = std::array<int, kServoSlotCount>;

struct MirrorMenuItem
{
    QString caption; // "-" for a separator
    int tag = 0;     // 0 for a separator

    bool IsSeparator() const { return tag == 0; }
};

// The menu for the servo in slot `clickedSlot`, or -1 for the background.
QList<MirrorMenuItem> MirrorMenu(int clickedSlot);

// The tables a pair operation reads.
struct MirrorTables
{
    std::array<int, kServoSlotCount> direction{};
    std::array<int, kServoSlotCount> home{};
};

// One operation on the pair right ID a, left ID b (IDs from 1; b is 0 for
// operation 8). Unknown operations change nothing.
void MirrorPair(int operation, int rightId, int leftId, SliderPositions &positions,
                const MirrorTables &tables);

// Carries out a chosen command for the clicked slot. Returns whether any
// pair operation ran (then the caller sends the pose).
bool ApplyMirrorCommand(int tag, int clickedSlot, SliderPositions &positions,
                        const MirrorTables &tables);
