#pragma once

#include <QString>

// The block types the Add New Block dialog offers, indexed by type code
// (0 POSE to 10 WAIT), with the menu item and the name a new block of the
// type gets. START has no default name: it cannot be added.
namespace NewBlockTypes {

inline constexpr int kCount = 11;

QString ItemText(int type);
// The default name, blanks included; empty for START and unknown codes.
QString DefaultName(int type);
// Every type but START can be added.
bool CanAdd(int type);

} // namespace NewBlockTypes
