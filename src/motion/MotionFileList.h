#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The motion editor's list of scripts: one row per script, new and untitled
// or read from a file. Leaving a row keeps the editor's text in it and, when
// the text changed, writes it to the row's file at once (asking for a file
// when the row has none). The window shows the rows and the editor; this
// class holds the rules.
class MotionFileList
{
public:
    // Reading and writing script files whole, byte for byte.
    class Files
    {
    public:
        virtual ~Files() = default;
        virtual std::optional<QByteArray> Read(const QString &path) = 0;
        // Replaces the file; false when it could not be written (the old
        // file is then intact).
        virtual bool Write(const QString &path, const QByteArray &bytes) = 0;
    };

    // What the list needs of its window.
    class Host
    {
    public:
        virtual ~Host() = default;
        virtual QString EditorText() const = 0;
        virtual void SetEditorText(const QString &text) = 0;
        virtual void SetFileNameLabel(const QString &name) = 0;
        virtual void AppendRow(const QString &name) = 0;
        virtual void SetRowName(int row, const QString &name) = 0;
        // Selects the row (-1: none); the selection change must come back as
        // ChangeData, as a selection by the user does.
        virtual void SelectRow(int row) = 0;
        // "" when cancelled.
        virtual QString AskOpenFile() = 0;
        virtual QString AskSaveFile(const QString &proposedName) = 0;
        virtual void ReportNotWritten(const QString &path) = 0;
        virtual void ReportNotRead(const QString &path) = 0;
        // The file is not UTF-8 text: it is not opened, so never written.
        virtual void ReportNotUtf8(const QString &path) = 0;
    };

    struct Row
    {
        QString mName;     // shown in the list
        QString mFile;     // native path; empty: none
        QString mHeldText; // the text the row was last left with
        // A write of this row failed: it still counts as changed, so the
        // next leave or save tries again.
        bool mUnsaved = false;
        // The text in the row's file as read or last written, and the same
        // as the editor shows it (its line ends made LF), once it has been
        // shown: a text saved unchanged is written back byte for byte.
        QString mFileText;
        std::optional<QString> mFileTextShown;
    };

    // Script files come through a reader and writer of real files by default.
    MotionFileList(Host &host, Files *files = nullptr);
    ~MotionFileList();

    // Appends a new untitled entry and selects it.
    void MakeNewData();
    // Opens the file (asks for one when path is empty) as a new entry.
    void OpenData(const QString &path = QString());
    // Writes the editor's text to the current row's file, asking for one
    // when the row has none.
    void SaveData();
    // Leaves the current row (saving it when changed) and makes row current.
    void ChangeData(int row);

    // "Untitled" + (rows before it + 1) + ".txt", in the user's language.
    QString NewEntryName() const;

    const QList<Row> &Rows() const { return mRows; }
    int mTargetNum = -1;
    QString mTargetFile;

    // The text of a script file's bytes: UTF-8 that gives back the same
    // bytes when written again (an initial byte-order mark is kept), or none.
    static std::optional<QString> ScriptText(const QByteArray &bytes);

private:
    bool WriteRow(int row, const QString &path, const QString &editorText);
    // What a row's editor text is written as: the file's own text when the
    // editor holds it unchanged, else the editor's text with the line ends
    // the file has throughout.
    QString TextToWrite(const Row &row, const QString &editorText) const;

    Host &mHost;
    Files *mFiles;
    Files *mOwnedFiles = nullptr;
    QList<Row> mRows;
};
