#include "rm4/editor/Rm4Documents.h"

#include "app/WindowMenu.h"
#include "common/FileTypes.h"
#include "common/GlobalState.h"
#include "common/seams/FileDialogs.h"
#include "common/seams/UserMessages.h"
#include "rm4/editor/CardRoot.h"
#include "common/DocumentFiles.h"
#include "rm4/editor/NewRm4Template.h"
#include "rm4/editor/RM4Editor.h"
#include "rm4/file/Rm4EndMarkerMend.h"
#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4ProgramSize.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Told by the file's size alone, before a byte of it is read: reading a
// file of gigabytes whole is itself the harm.
bool FitsAProgram(const QString &path, QString *reason)
{
    const QString tooLarge = Rm4ProgramSize::TooLarge(QFileInfo(path).size());
    if (!tooLarge.isEmpty() && reason)
        *reason = tooLarge;
    return tooLarge.isEmpty();
}

} // namespace

RM4Editor *OpenRM4File(const QString &path)
{
    QString file = path;
    if (file.isEmpty()) {
        file = FileDialogs::Current().GetOpenFileIn(QApplication::activeWindow(), QString(),
                                                    FileDialogFilter(QStringLiteral("RM4FILE")),
                                                    OpenDialogStartFolder());
        if (file.isEmpty())
            return nullptr;
    }

    // A file too large to be a program is no program of any card: it is
    // refused before its card is looked up or its editor brought forward.
    QString reason;
    if (!FitsAProgram(file, &reason)) {
        ShowUnreadableFile(QApplication::activeWindow(), file, reason);
        return nullptr;
    }

    // The card is looked up first, also for a file already open. An editor
    // of the same file comes forward; another card's file of the same name
    // opens beside it.
    FindHartFolder(file);
    if (ShowRM4Window(file))
        return qobject_cast<RM4Editor *>(ListedRM4Window(file));

    QByteArray text;
    std::optional<Rm4Grammar::Program> scanned;
    if (!ReadRM4File(file, text, &reason, &scanned)) {
        ShowUnreadableFile(QApplication::activeWindow(), file, reason);
        return nullptr;
    }

    auto *editor = new RM4Editor;
    editor->ShowData(file, text, scanned);
    AddWindowMenu(editor);
    // Told once, as it opens: what a save of a damaged file writes
    // otherwise than the file holds.
    if (!editor->Document().LoadNotes().IsEmpty())
        UserMessages::Current().ShowMessage(editor, editor->Document().LoadNotes().Text());
    Globals().LastDocumentFolder = QFileInfo(file).absolutePath();
    return editor;
}

bool ReadRM4File(const QString &path, QByteArray &text, QString *reason,
                 std::optional<Rm4Grammar::Program> *scanned)
{
    if (!FitsAProgram(path, reason))
        return false;
    // A window on a half-read file would replace the whole one at its save.
    QByteArray bytes;
    if (!DocumentFiles::Current().ReadWhole(path, bytes, reason))
        return false;
    if (Rm4Grammar::HoldsNothing(bytes)) {
        text = NewRM4Text();
        return true;
    }
    // Scanned as the load reads them, so that the load takes this scan: a
    // file whose end marker is one byte off is not scanned twice, and holds
    // a program where the whole marker would.
    Rm4Grammar::Program program = Rm4Grammar::Read(WithEndMarkerMended(bytes));
    if (!Rm4Grammar::HoldsProgram(bytes, program)) {
        if (reason)
            *reason = QStringLiteral("It holds no RM4 program.");
        return false;
    }
    text = std::move(bytes);
    if (scanned)
        *scanned = std::move(program);
    return true;
}

QString OpenDialogStartFolder()
{
    for (const QString &folder : {Globals().LastDocumentFolder, Globals().HartFolder}) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void ShowUnreadableFile(QWidget *parent, const QString &path, const QString &reason)
{
    UserMessages::Current().ShowMessage(
        parent, QStringLiteral("The file \"%1\" could not be read.\n%2").arg(QDir::toNativeSeparators(path), reason));
}

bool IsRm4DocumentPath(const QString &path)
{
    return QFileInfo(path).isFile()
        && path.right(4).compare(QLatin1String(".RM4"), Qt::CaseInsensitive) == 0;
}

RM4Editor *NewRM4File()
{
    auto *editor = new RM4Editor;
    editor->ShowData(QString(), NewRM4Text());
    ++Globals().UntitledCount;
    editor->setWindowTitle(QStringLiteral("Untitled %1.RM4")
                               .arg(Globals().UntitledCount, 3, 10, QLatin1Char('0')));
    AddWindowMenu(editor);
    return editor;
}
