#include "motion/MotionWin.h"

#include "common/GlobalState.h"
#include "common/Localize.h"
#include "pose/PoseWin.h"

#include <QCloseEvent>
#include <QPlainTextEdit>

MotionWin::MotionWin()
    : ToolWindow(Localize::kLongpacketMOTION(), QSize(750, 420), Sizing::Resizable, MenuClose::Served)
{
    // The script field until the motion editor's own layout arrives.
    auto *script = new QPlainTextEdit(centralWidget());
    script->setGeometry(centralWidget()->rect());
}

void MotionWin::DoReadPose(const QString &text)
{
    auto *script = centralWidget()->findChild<QPlainTextEdit *>();
    QTextCursor cursor = script->textCursor();
    cursor.insertText(text + QLatin1Char('\n'));
    script->setTextCursor(cursor);
}

bool &MotionWin::OpenFlag()
{
    return Globals().PoseMotionWinOpen;
}

void MotionWin::closeEvent(QCloseEvent *event)
{
    if (PoseWin *other = PoseWin::OpenInstance())
        other->close();
    event->accept();
}
