#pragma once

#include <QString>

#include <optional>

class MEditClass;
struct BlockPanelState;

namespace BlockPanel {

// The check Apply makes before it writes anything: the message for the texts
// the file cannot hold, else for the first edited number the block cannot
// hold; nothing when the panel may be applied. A number field that still
// shows what the block holds is never refused.
std::optional<QString> Refusal(const BlockPanelState &state, const MEditClass &block);

} // namespace BlockPanel
