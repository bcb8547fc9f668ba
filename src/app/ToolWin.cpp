/*
 * Lays out the tool palette, a small fixed-size window whose buttons open the program's other
 * windows. The constructor makes most buttons through AddButton, which files them by number and
 * connects the click to a member action. Those actions mostly use ShowInstance, so clicking again
 * raises the open window and does not make a second one. RM4 files can also be dropped on one of
 * the buttons. Closing the palette ends the whole program through App::Quit.
 */
#include "app/ToolWin.h"

#include "app/App.h"
#include "app/BringToFront.h"
#include "app/MenuBar1.h"
#include "common/FileTypes.h"
#include "common/Localize.h"
#include "common/seams/Browser.h"
#include "motion/MotionWin.h"
#include "pose/PoseWin.h"
#include "rm4/editor/DebugFindWin.h"
#include "rm4/editor/Rm4Documents.h"
#include "servo/ServoWin.h"
#include "sound/MemMapWin.h"
#include "sound/RecWrdPlyWin.h"
#include "startup/RobotCharWin.h"
#include "startup/StartupEditor.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLayout>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace {

// The first local file of a drag, or an empty string.
QString FirstDraggedFile(const QMimeData *dragged)
{
    if (!dragged || !dragged->hasUrls() || dragged->urls().isEmpty())
        return {};
    // Further files in the drag are ignored. A URL that is not a local file, such as a web
    // address, also gives an empty string.
    return dragged->urls().constFirst().toLocalFile();
}

// "Open RM4 File": takes drags of RM4 files only.
class RM4DropButton final : public QPushButton
{
public:
    RM4DropButton(QWidget *parent, std::function<void(const QMimeData *)> onDrop)
        : QPushButton(parent), mOnDrop(std::move(onDrop))
    {
        setAcceptDrops(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (IsFileOfType(FirstDraggedFile(event->mimeData()), QStringLiteral("RM4FILE")))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    // Qt sends a drop only after the drag was accepted on entry. The data goes on as it is, and
    // the callback picks out the path.
    void dropEvent(QDropEvent *event) override
    {
        mOnDrop(event->mimeData());
        event->acceptProposedAction();
    }

private:
    std::function<void(const QMimeData *)> mOnDrop;
};

} // namespace

ToolWin::ToolWin()
{
    setWindowTitle(Localize::kTool());
    // CustomizeWindowHint turns off the default title bar buttons, and no close button is asked
    // for here; the Quit button below closes the palette instead.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowMinimizeButtonHint);
    MenuBar1::InstallOn(this);
    auto *content = new QWidget(this);
    // Buttons are 150 wide with 5 on either side, which makes 160. The last one starts at 323 and
    // is 22 high, so it ends at 345, inside the 352.
    content->setFixedSize(160, 352);
    setCentralWidget(content);
    // Makes the window follow the content's fixed size plus its menu bar, so the user cannot
    // resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    AddButton(1, 5, Localize::kServoTester(), &ToolWin::BevelButton1_Action);
    AddButton(2, 32, Localize::kPoseAndMotion(), &ToolWin::BevelButton2_Action);
    AddButton(10, 74, Localize::kNewRM4File(), &ToolWin::BevelButton10_Action);
    // Must come before AddButton(5, ...), which makes a plain button, without drop support, when
    // the slot is still empty.
    mButtons[5] = new RM4DropButton(content, [this](const QMimeData *dragged) {
        BevelButton5_DropObject(dragged);
    });
    AddButton(5, 99, Localize::kOpenRM4File(), &ToolWin::BevelButton5_Action);
    // Kept outside mButtons because its object name has no number, so AddButton's steps are
    // repeated here.
    mCardBtn = new QPushButton(content);
    mCardBtn->setObjectName(QStringLiteral("CardBtn"));
    mCardBtn->setGeometry(5, 133, 150, 22);
    mCardBtn->setText(QStringLiteral("Wi-Fi Card"));
    mCardBtn->setFocusPolicy(Qt::NoFocus);
    connect(mCardBtn, &QPushButton::clicked, this, &ToolWin::CardBtn_Action);
    // The explicit hide keeps this button hidden when the palette shows. It is connected like the
    // others, and its place from 160 to 182 stays free.
    AddButton(9, 160, QStringLiteral("検索"), &ToolWin::BevelButton9_Action)->hide();
    AddButton(6, 196, Localize::kRobotChar(), &ToolWin::BevelButton6_Action);
    AddButton(4, 221, Localize::kStartUpSetting(), &ToolWin::BevelButton4_Action);
    AddButton(8, 259, Localize::kVoicePlayer(), &ToolWin::BevelButton8_Action);
    AddButton(7, 284, Localize::kMemoryMap(), &ToolWin::BevelButton7_Action);
    AddButton(3, 323, Localize::kQuit(), &ToolWin::BevelButton3_Action);
}

QPushButton *ToolWin::AddButton(int index, int top, const QString &caption,
                                void (ToolWin::*action)())
{
    // A reference to the slot, so that a new button is stored in it. This relies on an unused slot
    // being null.
    QPushButton *&button = mButtons[index];
    if (!button)
        button = new QPushButton(centralWidget());
    button->setObjectName(QStringLiteral("BevelButton%1").arg(index));
    button->setGeometry(5, top, 150, 22);
    button->setText(caption);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, action);
    return button;
}

void ToolWin::BevelButton1_Action() { ShowInstance<ServoWin>(); }

void ToolWin::BevelButton2_Action()
{
    // The pose window is shown second, so it is the one that ends up in front and is asked to
    // become active.
    ShowInstance<MotionWin>();
    ShowInstance<PoseWin>();
}

// Quits by way of closeEvent, the same path as any other close of the palette.
void ToolWin::BevelButton3_Action() { close(); }
void ToolWin::BevelButton4_Action() { ShowInstance<StartupEditor>(); }
void ToolWin::BevelButton5_Action() { OpenRM4File(); }

void ToolWin::BevelButton5_DropObject(const QMimeData *dragged)
{
    // The button tests the type only when a drag enters, so the path is tested again here, with
    // the check App uses for requested documents. Other files are ignored without a message.
    const QString file = FirstDraggedFile(dragged);
    if (IsRm4DocumentPath(file))
        OpenRM4File(file);
}

void ToolWin::BevelButton6_Action() { ShowInstance<RobotCharWin>(); }
void ToolWin::BevelButton7_Action() { ShowInstance<MemMapWin>(); }
void ToolWin::BevelButton8_Action() { ShowInstance<RecWrdPlyWin>(); }
void ToolWin::BevelButton9_Action() { ShowInstance<DebugFindWin>(); }
void ToolWin::BevelButton10_Action() { NewRM4File(); }

void ToolWin::CardBtn_Action()
{
    OpenUrlOrSay(this, QUrl(QString::fromLatin1(kWiFiCardAddress)));
}

void ToolWin::Event_Close()
{
    // When the palette is closed directly, this closes the other windows and ends the event loop.
    // When App::Quit is already closing all windows, the call returns at once.
    App::Current().Quit();
}

void ToolWin::closeEvent(QCloseEvent *event)
{
    Event_Close();
    event->accept();
}
