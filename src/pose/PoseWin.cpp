#include "pose/PoseWin.h"

#include "common/GlobalState.h"
#include "common/Localize.h"
#include "motion/MotionWin.h"

#include <QCloseEvent>

PoseWin::PoseWin()
    : ToolWindow(Localize::kLongpacketPOSE(), QSize(850, 600), Sizing::Fixed, MenuClose::Served)
{
}

bool &PoseWin::OpenFlag()
{
    return Globals().PoseMotionWinOpen;
}

void PoseWin::closeEvent(QCloseEvent *event)
{
    if (MotionWin *other = MotionWin::OpenInstance())
        other->close();
    event->accept();
}
