#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <array>
#include <memory>

class LinkState;
class MEditClass;

// Number of servo slots: slot 0 to 23 stands for servo ID 1 to 24.
inline constexpr int kServoSlotCount = 24;
// Entries of each neck limit table.
inline constexpr int kNeckLimitCount = 31;
// Eye patterns, each drawn in three kinds of picture.
inline constexpr int kLedPatternCount = 64;
inline constexpr int kLedPictKindCount = 3;

std::shared_ptr<LinkState> MakeLinkState();

// An RM4 block copied in an RM4 editor: a duplicate of it, and beside each of
// its jumps the block that jump led to where it was copied (none when it led
// to no block). Targets are held by block, not by ID: renumbering changes
// IDs, a deleted block's ID goes to the next new block, and in another
// program the same IDs name other blocks.
struct CopiedBlock
{
    std::shared_ptr<MEditClass> mBlock;
    QList<std::weak_ptr<MEditClass>> mJumpTargets;
};

// The state every window shares for the whole run, filled by InitGlobals.
// Robot text goes through FromSJIS / ToSJIS (common/ShiftJis.h); program text
// is QString throughout.
struct GlobalState
{
    // Window-open flags behind the Window menu; the pose and motion editors
    // share one.
    bool ServoWinOpen = false;
    bool PoseMotionWinOpen = false;
    bool RobotCharWinOpen = false;
    bool StartupWinOpen = false;
    bool RecWrdWinOpen = false;
    bool MemMapWinOpen = false;

    // New RM4 documents made in this run; raised before titling each one.
    int UntitledCount = 0;
    // The serial link as every window shows it: the ports, the port the
    // next connect opens, the baud rate, up or down, the pose editor's torque.
    std::shared_ptr<LinkState> Link = MakeLinkState();
    // The RM4 block last copied in any RM4 editor.
    CopiedBlock BlockClipboard;
    // Native path of the card root (the folder holding STARTUP.XML); empty = none.
    QString HartFolder;
    // Folder of the RM4 program last opened or saved in this run; empty = none.
    QString LastDocumentFolder;

    QString CRLF;
    QString CR;
    QString LF;
    QString TAB;

    // Per servo slot: home angle in tenths of a degree, and the sign between
    // a joint angle and its servo position (+1 or -1).
    std::array<int, kServoSlotCount> HomeData{};
    std::array<int, kServoSlotCount> ServoDirection{};

    // Neck limits, filled by InitLimitTables.
    std::array<int, kNeckLimitCount> LimitMinTable{};
    std::array<int, kNeckLimitCount> LimitMaxTable{};

    // Memory-map lines and the address field of each, parallel lists.
    QList<QString> MemMapLine;
    QList<QString> MemMapAddress;

    // Eye-pattern pictures [kind][pattern] and the pattern names.
    std::array<std::array<QImage, kLedPatternCount>, kLedPictKindCount> LEDPict;
    QList<QString> LEDName;
};

// The one shared state of the program (user-interface thread only).
GlobalState &Globals();

// Puts every member back to its value before InitGlobals (for tests).
void ResetGlobals();
