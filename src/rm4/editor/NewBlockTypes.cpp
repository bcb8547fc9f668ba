/*
 * Looks up the menu text and the default name of a block type in one constant table whose array
 * position is the type code. A code outside 0 to 10 gives an empty string, or false from CanAdd,
 * and never reads past the table.
 */
#include "rm4/editor/NewBlockTypes.h"

#include "rm4/model/MEditClass.h"

#include <array>

namespace NewBlockTypes {

namespace {

struct TypeEntry
{
    const char *mItem;
    const char *mName;
};

// The blanks in the names are part of them: the robot maker's own editor
// gives new blocks exactly these.
constexpr std::array<TypeEntry, kCount> kTypes{{
    {"Pose Block (0)", "POSE XXX"},
    {"Conditional branch Block (1)", "$$ Compare  $$"},
    {"Calculation Block (2)", "%  Calc  %"},
    {"Start Block (3)", ""},
    {"End Block (4)", "   END   "},
    {"Execute file Block (5)", "&& Call && "},
    {"Play sound file Block (6)", " <<  SOUND  >> "},
    {"Read file Block (7)", " [[  Read data  ]]"},
    {"Write file Block (8)", " [[  Write data  ]]"},
    {"Comment Block (9)", "//COMMENT//"},
    {"Wait Block (10)", "(( Wait ))"},
}};

// The check stands before each index into kTypes; a combo box with nothing chosen, for one,
// reports index -1.
bool Known(int type) { return type >= 0 && type < kCount; }

} // namespace

QString ItemText(int type)
{
    return Known(type) ? QString::fromLatin1(kTypes[type].mItem) : QString();
}

QString DefaultName(int type)
{
    return Known(type) ? QString::fromLatin1(kTypes[type].mName) : QString();
}

bool CanAdd(int type)
{
    return Known(type) && type != kBlockStart;
}

} // namespace NewBlockTypes
