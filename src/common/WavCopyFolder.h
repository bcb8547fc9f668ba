#pragma once

#include <QString>

#include <memory>
#include <vector>

class QTemporaryDir;

// The folder that holds this run's converted sound copies: a new folder
// named "kestrova-sounds-" and six random characters inside the folder for
// temporary files (TMPDIR, else the system's; a TMPDIR that is not a full
// path names none), and nowhere else. A lock on a file inside it lasts as
// long as the run, even a run that crashes, so a later start can tell a
// folder a crash left behind from one still in use.
class WavCopyFolder
{
public:
    WavCopyFolder();
    // Removes every folder it made, with the copies in it.
    ~WavCopyFolder();
    WavCopyFolder(const WavCopyFolder &) = delete;
    WavCopyFolder &operator=(const WavCopyFolder &) = delete;

    // The folder, made on first use, inside the folder for temporary files
    // as it is now. Empty when there is none that can take it; why then
    // says what is wrong with the folder for temporary files.
    QString Path(QString *why);
    // Removes every folder it made, with the copies in it.
    void RemoveAll();

    // Removes the copy folders, in the folder for temporary files, of runs
    // that have ended: their lock is free. Folders in use stay, and so does
    // any folder that holds anything this program does not write there.
    static void RemoveLeftovers();

    static const QString &NamePrefix();
    // The lock file's name, which no other program writes.
    static const QString &LockName();
    // The name of a copy in the folder.
    static QString CopyName(quint64 id);

private:
    struct Made;
    std::vector<std::unique_ptr<Made>> mMade;
};
