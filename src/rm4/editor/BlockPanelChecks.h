#pragma once

#include <QString>

#include <optional>

class MEditClass;
struct BlockPanelState;

namespace BlockPanel {

// The check Apply makes before it writes anything: the message for the texts
// the file cannot hold, else for the first edited number the block cannot
// hold, else for the first edited name, file name or comment that would not
// read back as typed; nothing when the panel may be applied. Only what the
// user changed is checked: a field that still shows what the block holds
// (letter case aside, as Apply compares) is never refused, whatever the
// block holds, and Apply leaves it as it is.
std::optional<QString> Refusal(const BlockPanelState &state, const MEditClass &block);

} // namespace BlockPanel
