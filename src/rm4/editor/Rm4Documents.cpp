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
#include "rm4/file/Rm4Grammar.h"
#include "rm4/file/Rm4Sections.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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

    // The card is looked up first, also for a file already open. An editor
    // of the same file comes forward; another card's file of the same name
    // opens beside it.
    FindHartFolder(file);
    if (ShowRM4Window(file))
        return qobject_cast<RM4Editor *>(ListedRM4Window(file));

    QByteArray text;
    QString reason;
    if (!ReadRM4File(file, text, &reason)) {
        ShowUnreadableFile(QApplication::activeWindow(), file, reason);
        return nullptr;
    }

    auto *editor = new RM4Editor;
    editor->ShowData(file, text);
    AddWindowMenu(editor);
    // Told once, as it opens: what a save of a damaged file writes
    // otherwise than the file holds.
    if (!editor->Document().LoadNotes().IsEmpty())
        UserMessages::Current().ShowMessage(editor, editor->Document().LoadNotes().Text());
    Globals().LastDocumentFolder = QFileInfo(file).absolutePath();
    return editor;
}

bool ReadRM4File(const QString &path, QByteArray &text, QString *reason)
{
    // A window on a half-read file would replace the whole one at its save.
    QByteArray bytes;
    if (!DocumentFiles::Current().ReadWhole(path, bytes, reason))
        return false;
    if (Rm4Sections::HoldsNothing(bytes)) {
        text = NewRM4Text();
        return true;
    }
    if (!Rm4Grammar::HoldsProgram(bytes)) {
        if (reason)
            *reason = QStringLiteral("It holds no RM4 program.");
        return false;
    }
    text = std::move(bytes);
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
