#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Looks through a card for RM4 programs without an END block. The walk queues
// the files; the caller reads them one at a time so a large card never blocks
// the window.
class Rm4CheckScan
{
public:
    // Empties the queue, the result and both counts.
    void Reset();

    // Walks a file or folder depth first and queues every file whose name
    // ends in ".RM4" (any case). Linked folders are not entered, so a link
    // loop cannot make the walk endless.
    void FindData(const QString &path);

    bool HasQueued() const { return !mFndFile.isEmpty(); }

    // Takes the first queued file and counts it as read.
    QString TakeNext();

    // Reads one file and records it when it lacks an END block. A file that
    // cannot be read is listed apart and not counted as lacking END.
    void Check(const QString &path);

    // "found/read", as shown while the files are read.
    QString ProgressText() const;
    // The names found, the unreadable files, then the counts.
    QString ResultText() const;

    // True when the text holds an END block line (the attribute type="4"
    // with a blank on each side, letter case ignored).
    static bool HasEndBlock(QByteArrayView sjis);

    QStringList mFndFile;     // files still to read, in walk order
    QString mFndRes;          // names lacking END, each followed by a line end
    QString mUnreadable;      // files that could not be read, same form
    int mFndCnt = 0;          // names in mFndRes
    int mTtlCnt = 0;          // files taken from the queue
};
