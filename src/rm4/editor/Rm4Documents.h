#pragma once

#include "rm4/file/Rm4Grammar.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QWidget;
class RM4Editor;

// Opens the RM4 file at `path` in a new editor window listed in the Window
// menu, or brings its editor forward when that file is open already.
// An empty path asks the user for the file. A file that cannot be read, or
// holds no program, is reported by name and opens nothing; one too large to
// be a program is refused so before anything is looked up or read. Returns
// the editor showing the file, or null when nothing was opened.
RM4Editor *OpenRM4File(const QString &path = QString());

// Reads the RM4 file at `path` whole into `text` (Shift-JIS bytes). False,
// with the reason when asked for, when it is too large to be a program (told
// before a byte is read), cannot be read whole or holds no program; an empty
// file reads as the text of a new program, so its first save is a program.
// With `scanned`, the grammar's reading of the file's bytes that told they
// hold a program is handed on there for the load (none for a new program's
// text).
bool ReadRM4File(const QString &path, QByteArray &text, QString *reason = nullptr,
                 std::optional<Rm4Grammar::Program> *scanned = nullptr);

// The message for a document file that could not be read whole.
void ShowUnreadableFile(QWidget *parent, const QString &path, const QString &reason);

// Whether a file offered by the system or dropped on the palette opens as an
// RM4 document: a regular file (not a folder, pipe or device) whose name
// ends in ".RM4", any letter case.
bool IsRm4DocumentPath(const QString &path);

// Where the Open dialog starts: the folder of the program last opened or
// saved, else the card folder, else the user's Documents folder.
QString OpenDialogStartFolder();

// Opens a new untitled RM4 program, "Untitled 001.RM4" and so on, in a new
// editor window listed in the Window menu.
RM4Editor *NewRM4File();
