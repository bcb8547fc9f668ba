#pragma once

#include <QByteArray>

#include <optional>

// The robot's 8-byte character file: byte 0 says whether a character is set,
// byte 1 which one, bytes 2 to 7 are reserved and written as 0.
// The choices are the window's buttons: 0 Not Set, 1 Naughty, 2 Normal,
// 3 Optimistic.

inline constexpr int kCharacterFileSize = 8;

// Whether a file's whole content has the character file's size; any other
// file is not one, whatever its name.
bool IsCharacterFile(const QByteArray &content);

// The eight bytes that store the choice (0 to 3).
QByteArray CharacterFileBytes(int choice);

// The choice a file's bytes hold, or nothing when they name no known
// character or are too short to say: the window then keeps its choice.
// Any non-zero byte 0 counts as set; bytes 2 to 7 are never looked at.
std::optional<int> CharacterFromBytes(const QByteArray &bytes);
