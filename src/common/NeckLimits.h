#pragma once

// Slot 13 (neck turn) may only move within bounds that depend on the angle of
// slot 14. The bounds live in Globals().LimitMinTable / LimitMaxTable, in
// whole degrees, entry 22 standing for angles from 0 up to 1 degree.

// Fills both tables.
void InitLimitTables();

// Bounds of slot 13 for an angle of slot 14, all in tenths of a degree.
int GetLimitMin(int angle);
int GetLimitMax(int angle);
