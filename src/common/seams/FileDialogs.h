#pragma once

#include <QString>

class QWidget;

// Open and save dialogs and the folder chooser. Each returns the chosen
// native path, or an empty string when the user cancelled.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    virtual QString GetOpenFile(QWidget *parent, const QString &caption,
                                const QString &filter) = 0;
    // A name typed without an extension is given the filter's extension
    // before the dialog asks whether to replace an existing file.
    virtual QString GetSaveFile(QWidget *parent, const QString &caption,
                                const QString &suggestedPath, const QString &filter) = 0;
    virtual QString SelectFolder(QWidget *parent, const QString &caption,
                                 const QString &startFolder) = 0;
    // An open dialog (only an existing file can be chosen) whose action
    // button says what will be done with the file, such as "Save".
    virtual QString GetOpenFileToWrite(QWidget *parent, const QString &caption, const QString &filter,
                                       const QString &acceptCaption)
    {
        Q_UNUSED(acceptCaption);
        return GetOpenFile(parent, caption, filter);
    }

    // An open dialog that starts in `startFolder` (empty: the dialog's own
    // choice).
    virtual QString GetOpenFileIn(QWidget *parent, const QString &caption, const QString &filter,
                                  const QString &startFolder)
    {
        Q_UNUSED(startFolder);
        return GetOpenFile(parent, caption, filter);
    }

    static FileDialogs &Current();
    static void Install(FileDialogs *replacement);
};
