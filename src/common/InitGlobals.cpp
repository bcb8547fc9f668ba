/*
 * Fills the shared state in place, parsing the comma-separated servo defaults into per-slot arrays
 * between calls to the other set-up functions.
 */
#include "InitGlobals.h"

#include "GlobalState.h"
#include "LedPatterns.h"
#include "MemoryMap.h"
#include "NeckLimits.h"
#include "Preferences.h"
#include "TextHelpers.h"

void InitGlobals()
{
    GlobalState &state = Globals();
    state.CRLF = QStringLiteral("\r\n");
    state.CR = QStringLiteral("\r");
    state.LF = QStringLiteral("\n");
    state.TAB = QStringLiteral("\t");

    InitMemoryMap();

    const QList<QStringView> homes = kDefaultHomeData.split(u',');
    const QList<QStringView> directions = kDefaultServoDirection.split(u',');
    for (std::size_t slot = 0; slot < std::size_t(kServoSlotCount); ++slot) {
        // A missing entry reads as empty text instead of running past the list. Slot 3, servo ID
        // 4, gets home -250 (-25.0 degrees) and direction -1.
        state.HomeData[slot] = ValInt(homes.value(qsizetype(slot)));
        state.ServoDirection[slot] = ValInt(directions.value(qsizetype(slot)));
    }

    InitLimitTables();
    LoadPreferences();
    InitLEDPatterns();
}
