#include "rm4/editor/Rm4PasteCheck.h"

#include "common/TextHelpers.h"
#include "rm4/editor/BlockPanelChecks.h"
#include "rm4/editor/Rm4PasteText.h"
#include "rm4/model/MEditClass.h"

#include <QRandomGenerator>

#include <memory>

namespace Rm4PasteCheck {

namespace {

// The panel as the window shows a block once it is selected or applied.
BlockPanelState ShownFor(const MEditClass &block)
{
    BlockPanelState panel;
    const PanelRow row{block.mID, block.mType, block.mNameUTF, 0, -1};
    BlockPanel::Show(panel, &row, &block, {});
    return panel;
}

} // namespace

bool IntoSelected(bool alt, const MEditClass *selected, int type)
{
    return alt && selected && selected->mType == type;
}

std::optional<QString> Refusal(const QStringList &lines, const Paste &paste)
{
    // The block each line goes into, as a copy, and the panel it is put into:
    // the panel as shown until the selection moves or a line is applied.
    std::shared_ptr<MEditClass> target(paste.mSelected ? paste.mSelected->Duplicate() : nullptr);
    std::optional<BlockPanelState> panel;
    if (target)
        panel = paste.mShown;
    for (const QString &line : lines) {
        const int type = IsMoveText(line) ? kBlockPose : IsPlayText(line) ? kBlockPlay : -1;
        if (type < 0)
            continue;
        if (!IntoSelected(paste.mAlt, target.get(), type)) {
            // Its place on the canvas is drawn at random: a generator of its
            // own leaves the program's draws as they would be.
            QRandomGenerator place;
            target = std::make_shared<MEditClass>(QString(), type, 0, 0, &place);
            panel.reset();
        }
        if (!panel)
            panel = ShownFor(*target);
        if (type == kBlockPose) {
            Rm4PasteText::PutMoveLine(*panel, line, paste.mHome);
        } else {
            const QString field = paste.mSoundField ? paste.mSoundField(Rm4PasteText::PlayPath(line)) : QString();
            if (field.isEmpty())
                continue;
            panel->mFileName = field;
        }
        if (std::optional<QString> refusal = BlockPanel::Refusal(*panel, *target))
            return refusal;
        BlockPanel::Apply(*panel, *target);
        panel.reset();
    }
    return std::nullopt;
}

} // namespace Rm4PasteCheck
