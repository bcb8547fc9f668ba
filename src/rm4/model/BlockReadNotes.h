#pragma once

#include <QList>
#include <QtGlobal>

// What reading a block's section finds damaged or missing, which its save
// writes otherwise than the section holds: a value whose text is no whole
// number, or that the section lacks, is read as the number its text begins
// with (0 for none); a jump whose address is no number leads to no block.
struct BlockReadNotes
{
    enum class Value {
        Position, // a servo's position in the pose image
        Power,    // a servo's power
        LeftEye,  // a colour of the left eye
        RightEye, // a colour of the right eye
        Mouth,    // the mouth's colour
        Speed,    // a POSE's speed, in ticks
        Time,     // a WAIT's time, in ticks
    };
    struct ReadValue
    {
        Value value = Value::Position;
        // The servo's number, for a position or a power.
        int servo = 0;
        qint64 read = 0;
        // The section lacks it, rather than holding it damaged.
        bool missing = false;
    };
    QList<ReadValue> values;
    // Indexes of the jump elements whose address is no number.
    QList<int> unreadableJumps;
    // Whether the block's saved bytes differ from its section's, and whether
    // in more than the empty lines it ends with: weighed once the block is
    // made, while both are at hand.
    bool savedOtherwise = false;
    bool linesSavedOtherwise = false;
};
