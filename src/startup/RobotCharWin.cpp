/*
 * Shows four radio buttons whose group ids are the choice numbers of the character file, and moves
 * that choice to and from disk. Load checks a file's size, ticks the button its bytes name and
 * keeps the path. Save turns the ticked button into bytes and writes them to the kept path, or to
 * a file it asks for when none was loaded. A failed step beeps and shows a message, and leaves the
 * kept path as it was.
 */
#include "startup/RobotCharWin.h"

#include "common/FileTypes.h"
#include "common/GlobalState.h"
#include "common/Localize.h"
#include "common/seams/FileDialogs.h"
#include "common/seams/UserMessages.h"
#include "common/ui/UiFonts.h"
#include "common/DocumentFiles.h"
#include "startup/CharacterFile.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

namespace {

template <typename Control>
Control *Place(Control *control, const QRect &area)
{
    SetTextPixels(control, 11);
    control->setGeometry(area);
    return control;
}

} // namespace

RobotCharWin::RobotCharWin()
    : ToolWindow(Localize::kRobotChar(), QSize(424, 98), Sizing::Resizable, MenuClose::NotServed)
{
    QWidget *content = centralWidget();
    mGroup = new QButtonGroup(this);
    mGroup->setExclusive(true);
    // Built in this order, which is also the tab order.
    const struct { int Index; int Left; int Top; QString Caption; } buttons[] = {
        {1, 30, 58, Localize::kNaughty()},
        {2, 160, 58, Localize::kNormal()},
        {3, 290, 58, Localize::kOptimistic()},
        {0, 30, 15, Localize::kNotSet()},
    };
    for (const auto &button : buttons) {
        // Stored by choice number, not by build order: "Not Set" is built last but is element 0,
        // so an element's index, its group id and the file's choice agree.
        mCharRb[button.Index] =
            Place(new QRadioButton(button.Caption, content), {button.Left, button.Top, 100, 20});
        mGroup->addButton(mCharRb[button.Index], button.Index);
    }
    mCharRb[0]->setChecked(true);
    mPushButton2 = Place(new QPushButton(Localize::kSaveB(), content), {324, 15, 80, 20});
    mPushButton3 = Place(new QPushButton(Localize::kLoad(), content), {218, 15, 80, 20});
    mPushButton2->setAutoDefault(false);
    mPushButton3->setAutoDefault(false);

    // idClicked reports clicks only, so the setChecked() in Load does not come through here.
    connect(mGroup, &QButtonGroup::idClicked, this, &RobotCharWin::CharRb_Action);
    connect(mPushButton2, &QPushButton::clicked, this, &RobotCharWin::PushButton2_Action);
    connect(mPushButton3, &QPushButton::clicked, this, &RobotCharWin::PushButton3_Action);
}

bool &RobotCharWin::OpenFlag()
{
    return Globals().RobotCharWinOpen;
}

void RobotCharWin::CharRb_Action(int)
{
    // The choice is only read when saving.
}

int RobotCharWin::Selection() const
{
    // Starts at "Not Set", so the result stays within the 0 to 3 that CharacterFileBytes expects
    // even if no button is ticked.
    int selected = 0;
    for (int index = 0; index < 4; ++index) {
        if (mCharRb[index]->isChecked())
            selected = index;
    }
    return selected;
}

// The text in what completes "could not be ...", so callers pass wording such as "read".
void RobotCharWin::Fail(const QString &file, const QString &what)
{
    UserMessages::Current().Beep();
    // Both values go into one arg() call, so a "%2" inside a file name is not taken for the second
    // placeholder.
    UserMessages::Current().ShowMessage(
        this, QStringLiteral("The file \"%1\" could not be %2.").arg(QDir::toNativeSeparators(file), what));
}

void RobotCharWin::PushButton2_Action()
{
    QString target = mCharFile;
    if (target.isEmpty()) {
        // Only an existing file can be chosen; the choice serves this Save only.
        target = FileDialogs::Current().GetOpenFileToWrite(this, Localize::kSelectCharactorFile(),
                                                           FileDialogFilter(QStringLiteral("LOGFILE")),
                                                           Localize::kSaveB());
        if (target.isEmpty())
            return;
    }
    // "Optimistic" (3) is written as 1, 2 and six zeros; "Not Set" as eight zeros.
    if (!DocumentFiles::Current().WriteWhole(target, CharacterFileBytes(Selection())))
        Fail(target, QStringLiteral("written; it keeps its previous content"));
}

void RobotCharWin::PushButton3_Action()
{
    const QString file = FileDialogs::Current().GetOpenFile(this, Localize::kSelectCharactorFile(),
                                                            FileDialogFilter(QStringLiteral("LOGFILE")));
    if (file.isEmpty())
        return;
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        Fail(file, QStringLiteral("read"));
        return;
    }
    // One byte more than a character file holds tells a longer file apart.
    const QByteArray bytes = input.read(kCharacterFileSize + 1);
    // Checked before the size: a read that failed also yields too few bytes and would otherwise be
    // reported as a file of the wrong kind.
    if (input.error() != QFile::NoError) {
        Fail(file, QStringLiteral("read"));
        return;
    }
    // Any other file would become the Save target and be replaced by 8 bytes.
    if (!IsCharacterFile(bytes)) {
        UserMessages::Current().Beep();
        UserMessages::Current().ShowMessage(
            this, QStringLiteral("The file \"%1\" is not a character file: a character file is exactly "
                                 "%2 bytes long. It was not loaded.")
                      .arg(QDir::toNativeSeparators(file))
                      .arg(kCharacterFileSize));
        return;
    }
    // Bytes 1, 2 tick button 3. Bytes 1, 7 name no character, so the ticked button stays, yet the
    // file still becomes the Save target.
    if (const auto choice = CharacterFromBytes(bytes))
        mCharRb[*choice]->setChecked(true);
    mCharFile = file;
}
