/*
 * Builds the About box at a fixed size and closes it on a mouse press or on the FileClose menu
 * item. The constructor places pictures and texts at fixed pixel positions below a menu bar of the
 * box's own. Both ways of closing end in close(), which ends the modal loop that exec runs.
 */
#include "app/AboutWin.h"

#include "app/MenuBar1.h"
#include "common/AppInfo.h"
#include "common/ProjectImages.h"
#include "common/ui/UiFonts.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The image is stretched to fill the area, so an area of other proportions would distort it. The
// parent owns the label.
QLabel *Picture(QWidget *parent, const QRect &area, const QImage &image)
{
    auto *canvas = new QLabel(parent);
    canvas->setGeometry(area);
    canvas->setScaledContents(true);
    canvas->setPixmap(QPixmap::fromImage(image));
    return canvas;
}

QLabel *Text(QWidget *parent, const QRect &area, int pixels, Qt::Alignment alignment,
             const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(area);
    SetTextPixels(label, pixels);
    label->setAlignment(alignment | Qt::AlignTop);
    // Plain text keeps Qt from guessing that a text is markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    return label;
}

// Lines are kept apart by carriage returns; a label breaks at line feeds.
QString DisplayLines(QString text)
{
    // The text is taken by value, so the caller's string keeps its carriage returns.
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

AboutWin::AboutWin()
{
    setWindowTitle(QStringLiteral("About Kestrova"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MenuBar1::NewBar(this));
    auto *content = new QWidget(this);
    content->setFixedSize(600, 300);
    layout->addWidget(content);
    // The window follows the layout's size: the 600 by 300 content plus the menu bar's height. The
    // user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Picture(content, QRect(14, 14, 256, 256), ProjectImages::Kestrova256());
    Picture(content, QRect(282, 14, 300, 50), ProjectImages::KestrovaLogo());
    // The texts and the small picture share a right edge at x = 580, here 480 + 100, so a change
    // of x needs a matching change of width.
    mLabel2 = Text(content, QRect(480, 66, 100, 20), 14, Qt::AlignLeft, QString());
    Label2_Open(mLabel2);
    mLabel3 = Text(content, QRect(309, 86, 271, 99), 11, Qt::AlignLeft,
                   DisplayLines(QStringLiteral("Utilities for the humanoid robot kit.\r"
                                               "\tRM4 file editor.\r"
                                               "\tPose & Motion editor...\r"
                                               "\tSound player.\r"
                                               "\t...")));
    Picture(content, QRect(452, 180, 128, 32), ProjectImages::maker128());
    mLabel1 = Text(content, QRect(296, 224, 284, 67), 11, Qt::AlignHCenter,
                   QStringLiteral("Kestrova project\nFree tools for owners of the kit"));
}

int AboutWin::exec()
{
    // QDialog::exec deletes a box that deletes itself on close.
    QPointer<AboutWin> self(this);
    mRunning = true;
    const int result = QDialog::exec();
    // The guarded pointer is null once the box has been deleted, and writing the member then would
    // touch freed memory. The result is a local and can be returned either way.
    if (self)
        mRunning = false;
    return result;
}

void AboutWin::Label2_Open(QLabel *label)
{
    label->setText(QStringLiteral("ver. ") + AppVersion());
}

bool AboutWin::Event_MouseDown(int, int)
{
    close();
    return false;
}

bool AboutWin::_FileClose_Action()
{
    close();
    return true;
}

bool AboutWin::HandleMenuItem(const QString &itemName)
{
    // Another item name gives false without closing anything, because the second operand is then
    // not evaluated.
    return itemName == QLatin1String("FileClose") && _FileClose_Action();
}

void AboutWin::EnableMenuItems()
{
    MenuBar1::Item(QStringLiteral("FileClose"))->setEnabled(true);
}

// Presses on the pictures and texts arrive here too, since plain labels leave them unhandled and
// Qt passes them up to the parent.
void AboutWin::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    Event_MouseDown(at.x(), at.y());
    event->ignore();
}
