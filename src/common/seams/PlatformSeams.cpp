/*
 * Implements four platform services with Qt and binds each one to its interface through a Seam. A
 * caller asks the interface for Current(), which hands back the installed replacement if there is
 * one, and otherwise a static Qt object built on the first call. The Qt classes here declare no
 * data, so a call carries nothing over to the next, and each box or dialog lives only as long as
 * the call that shows it. The free function at the end joins two services: it tries the browser
 * and turns a refusal into a message box.
 */
#include "Browser.h"
#include "FileDialogs.h"
#include "KeyboardState.h"
#include "Seam.h"
#include "UserMessages.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

class QtUserMessages final : public UserMessages
{
public:
    void Beep() override { QApplication::beep(); }
    void ShowMessage(QWidget *parent, const QString &text) override
    {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text,
                        QMessageBox::Ok, parent);
        box.exec();
    }
    bool Confirm(QWidget *parent, const QString &text, const QString &explanation,
                 const QString &actionCaption) override
    {
        // Starts with no standard button, because the accepting one carries the caller's own
        // caption and is added by hand below.
        QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::NoButton, parent);
        box.setInformativeText(explanation);
        QPushButton *action = box.addButton(actionCaption, QMessageBox::AcceptRole);
        // As the only button with a reject role, Cancel also answers Escape and closing the box,
        // so both make Confirm return false.
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(action);
        box.exec();
        // Compares button pointers, since the value exec() returns is not meaningful for a button
        // with a custom caption.
        return box.clickedButton() == action;
    }
};

// "RM4 file (*.rm4 *.RM4)" -> "RM4": the last pattern's extension, as the
// file types spell it; empty for a filter without one.
QString DefaultSuffix(const QString &filter)
{
    // The last pair of brackets is used, so brackets in the description do no harm: "Sound (PCM)
    // (*.wav)" gives "wav". With several filters in one string, the last filter decides.
    const qsizetype open = filter.lastIndexOf(u'(');
    const qsizetype close = filter.lastIndexOf(u')');
    // A missing closing bracket gives -1, which is below any valid open, so the second test covers
    // it too.
    if (open < 0 || close < open)
        return {};
    // For "RM4 file (*.rm4 *.RM4)" open is 9 and close is 21, so mid(10, 11) yields "*.rm4 *.RM4",
    // split into two patterns.
    const QStringList patterns = filter.mid(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts);
    for (auto it = patterns.crbegin(); it != patterns.crend(); ++it) {
        // Takes only a plain "*." pattern with something after it: "*.*" fails on its second star
        // and "*." on its length, and the search moves on to the pattern before. "*.tar.gz" gives
        // "tar.gz".
        if (it->startsWith(QLatin1String("*.")) && it->indexOf(u'*', 1) < 0 && it->size() > 2)
            return it->mid(2);
    }
    return {};
}

class QtFileDialogs final : public FileDialogs
{
public:
    QString GetOpenFile(QWidget *parent, const QString &caption, const QString &filter) override
    {
        // An empty string comes back when the user cancels; the other dialogs here report a cancel
        // the same way.
        return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
    }
    QString GetOpenFileIn(QWidget *parent, const QString &caption, const QString &filter,
                          const QString &startFolder) override
    {
        return QFileDialog::getOpenFileName(parent, caption, startFolder, filter);
    }
    QString GetSaveFile(QWidget *parent, const QString &caption, const QString &suggestedPath,
                        const QString &filter) override
    {
        // A dialog object is needed here because the static getSaveFileName has no parameter for a
        // default suffix.
        QFileDialog dialog(parent, caption, suggestedPath, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Lets the user name a file that does not exist yet.
        dialog.setFileMode(QFileDialog::AnyFile);
        // The dialog adds the extension before it asks about replacing a
        // file, so a name typed without it is checked as it will be saved.
        dialog.setDefaultSuffix(DefaultSuffix(filter));
        // Acceptance is tested first, as a cancelled dialog may still have a file selected; the
        // second test keeps constFirst() off an empty list.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
    QString SelectFolder(QWidget *parent, const QString &caption, const QString &startFolder) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, startFolder);
    }
    QString GetOpenFileToWrite(QWidget *parent, const QString &caption, const QString &filter,
                               const QString &acceptCaption) override
    {
        // Built as an object so that the accept button can be relabelled. Only a path is returned:
        // nothing is opened or written here.
        QFileDialog dialog(parent, caption, QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setLabelText(QFileDialog::Accept, acceptCaption);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
};

class QtKeyboardState final : public KeyboardState
{
public:
    bool AltKey() const override { return modifiers() & Qt::AltModifier; }
    bool ShiftKey() const override { return modifiers() & Qt::ShiftModifier; }
    bool ControlKey() const override { return modifiers() & Qt::ControlModifier; }

private:
    // Asks the platform for the keys down right now; keyboardModifiers() would give the state as
    // of the last event received. Each of the three queries asks afresh, so two in a row can see
    // different states.
    static Qt::KeyboardModifiers modifiers() { return QApplication::queryKeyboardModifiers(); }
};

class QtBrowser final : public Browser
{
public:
    // True means that the platform accepted the request, not that the page or folder was shown.
    bool OpenUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

using UserMessagesSeam = Seam<UserMessages, QtUserMessages>;
using FileDialogsSeam = Seam<FileDialogs, QtFileDialogs>;
using KeyboardStateSeam = Seam<KeyboardState, QtKeyboardState>;
using BrowserSeam = Seam<Browser, QtBrowser>;

} // namespace

UserMessages &UserMessages::Current() { return UserMessagesSeam::Current(); }
// The seam keeps the bare pointer and takes no ownership, so a replacement must live until another
// one, or null, is installed. The same holds for the three Install functions below.
void UserMessages::Install(UserMessages *replacement) { UserMessagesSeam::Install(replacement); }
FileDialogs &FileDialogs::Current() { return FileDialogsSeam::Current(); }
void FileDialogs::Install(FileDialogs *replacement) { FileDialogsSeam::Install(replacement); }
KeyboardState &KeyboardState::Current() { return KeyboardStateSeam::Current(); }
void KeyboardState::Install(KeyboardState *replacement) { KeyboardStateSeam::Install(replacement); }
Browser &Browser::Current() { return BrowserSeam::Current(); }
void Browser::Install(Browser *replacement) { BrowserSeam::Install(replacement); }

void OpenUrlOrSay(QWidget *parent, const QUrl &url)
{
    if (Browser::Current().OpenUrl(url))
        return;
    // A local file is shown as a path with the platform's own separators, and anything else as the
    // URL itself.
    const QString what = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    UserMessages::Current().ShowMessage(
        parent, url.isLocalFile()
                    ? QStringLiteral("No file manager could be started to show \"%1\".").arg(what)
                    : QStringLiteral("No web browser could be started to open \"%1\".").arg(what));
}
