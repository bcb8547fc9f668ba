#pragma once

#include "rm4/editor/BlockPanelState.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class MEditClass;

// A paste of pose texts and play commands is one command: it is tried on
// copies first, and a line whose values the property panel's check refuses
// refuses the whole paste before any block is added, linked or changed.
namespace Rm4PasteCheck {

// Whether a pasted line for a block of this type changes the selected block
// (Alt held with a block of that type selected) rather than adding a new one.
bool IntoSelected(bool alt, const MEditClass *selected, int type);

struct Paste
{
    const MEditClass *mSelected = nullptr; // none: no block selected
    BlockPanelState mShown;                // the panel as the window shows it
    bool mAlt = false;
    std::array<int, 24> mHome{};           // home angles, servo 1 first
    // The file field's text for the sound a play command names; empty when
    // the paste leaves the block's file as it is.
    std::function<QString(const QString &path)> mSoundField;
};

// The message of the first line the panel's check refuses, as Apply would
// show it, or nothing when every line may be pasted. Lines that are neither
// pose texts nor play commands are passed over, as the paste does.
std::optional<QString> Refusal(const QStringList &lines, const Paste &paste);

} // namespace Rm4PasteCheck
