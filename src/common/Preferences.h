#pragma once

#include <QString>

// Two one-line files in Documents/Kestrova/Robot keep the home pose and the
// card root between runs. Loading is quiet: a missing, unreadable or
// malformed file leaves the state as it was. Saving reports failure to the
// caller, which tells the user.

// Native path of the preference folder; each missing level is created.
QString GetPrefFolder();

// LoadHomeData, then LoadHartFolder.
void LoadPreferences();

// HomeData from HomeData01.txt when its first line has exactly 24 fields.
void LoadHomeData();
// Writes HomeData to HomeData01.txt. False when the file could not be written.
bool SaveHomeData();

// HartFolder from HartFolder01.txt when the path it names exists.
void LoadHartFolder();
// Writes HartFolder to HartFolder01.txt; writes nothing (and succeeds) when
// there is no card root or it no longer exists. False when writing failed.
bool SaveHartFolder();
