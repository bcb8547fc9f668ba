#include "WavCopyFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// An open lock file, or -1. Never inherited by a program this one starts,
// which would otherwise keep a crashed run's folder locked.
// A folder without a lock file is never taken for a leftover: its run may
// be about to make it.
int openLockFile(const QString &folder, bool create)
{
    const int flags = O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0);
    return ::open(QFile::encodeName(QDir(folder).filePath(WavCopyFolder::LockName())).constData(), flags, 0600);
}
bool lockNow(int fd)
{
    return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}
void closeLockFile(int fd)
{
    if (fd >= 0)
        ::close(fd);
}
#endif

// Why the folder for temporary files cannot take a copy folder; empty
// when it can be tried.
QString unusableTempFolder(const QString &temp)
{
    const QString named = QFile::decodeName(qgetenv("TMPDIR"));
    // A relative one would be taken from whatever the working folder is,
    // whether a folder of that name is there or not.
    if (!named.isEmpty() && QDir::isRelativePath(named))
        return QStringLiteral("the folder for temporary files that TMPDIR names, %1, is not a full path")
            .arg(QDir::toNativeSeparators(named));
    if (temp.isEmpty()) {
        if (!named.isEmpty())
            return QStringLiteral("the folder for temporary files that TMPDIR names, %1, does not exist")
                .arg(QDir::toNativeSeparators(named));
        return QStringLiteral("there is no folder for temporary files");
    }
    if (!QDir::isAbsolutePath(temp) || !QFileInfo(temp).isDir())
        return QStringLiteral("the folder for temporary files, %1, is not a folder").arg(QDir::toNativeSeparators(temp));
    return {};
}

// Whether a copy folder holds nothing but what a run writes there: its lock
// file and copies, whole or half written. Anything else, or a link in
// place of either, is not this program's to remove.
bool holdsOnlyCopies(const QString &folder)
{
    // CopyName's names, and the name a copy has while it is written.
    static const QRegularExpression copyName(QStringLiteral(R"(\Acopy-\d+\.wav(\.[A-Za-z0-9]{6})?\z)"));
    bool locked = false;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || !entry.isFile())
            return false;
        if (entry.fileName() == WavCopyFolder::LockName())
            locked = true;
        else if (!copyName.match(entry.fileName()).hasMatch())
            return false;
    }
    return locked;
}

} // namespace

struct WavCopyFolder::Made
{
    explicit Made(const QString &temp) : mDir(QDir(temp).filePath(NamePrefix() + QStringLiteral("XXXXXX"))) {}
    ~Made()
    {
#ifdef Q_OS_UNIX
        closeLockFile(mLock);
#endif
    }
    QString mTemp;
    QTemporaryDir mDir; // removed with everything in it when this goes
#ifdef Q_OS_UNIX
    int mLock = -1;
#endif
};

WavCopyFolder::WavCopyFolder() = default;
WavCopyFolder::~WavCopyFolder() = default;

void WavCopyFolder::RemoveAll()
{
    mMade.clear();
}

const QString &WavCopyFolder::NamePrefix()
{
    static const QString prefix = QStringLiteral("kestrova-sounds-");
    return prefix;
}

const QString &WavCopyFolder::LockName()
{
    static const QString name = QStringLiteral("kestrova-sounds.lock");
    return name;
}

QString WavCopyFolder::CopyName(quint64 id)
{
    return QStringLiteral("copy-%1.wav").arg(id);
}

QString WavCopyFolder::Path(QString *why)
{
    const QString temp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    for (const auto &made : mMade) {
        if (made->mTemp == temp && QFileInfo(made->mDir.path()).isDir())
            return made->mDir.path();
    }
    if (const QString wrong = unusableTempFolder(temp); !wrong.isEmpty()) {
        if (why)
            *why = wrong;
        return {};
    }
    auto made = std::make_unique<Made>(temp);
    made->mTemp = temp;
    bool ready = made->mDir.isValid();
#ifdef Q_OS_UNIX
    if (ready) {
        made->mLock = openLockFile(made->mDir.path(), true);
        ready = lockNow(made->mLock);
    }
#endif
    if (!ready) {
        if (why)
            *why = QStringLiteral("the folder for temporary files, %1, cannot be written").arg(QDir::toNativeSeparators(temp));
        return {};
    }
    mMade.push_back(std::move(made));
    return mMade.back()->mDir.path();
}

void WavCopyFolder::RemoveLeftovers()
{
#ifdef Q_OS_UNIX
    const QString temp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (!unusableTempFolder(temp).isEmpty())
        return;
    const QFileInfoList found = QDir(temp).entryInfoList({NamePrefix() + QLatin1Char('*')},
                                                          QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &folder : found) {
        // Another user's folder, or a link planted in a shared folder, is
        // never this program's to remove.
        if (folder.isSymLink() || folder.ownerId() != ::getuid() || !holdsOnlyCopies(folder.filePath()))
            continue;
        const int lock = openLockFile(folder.filePath(), false);
        if (lockNow(lock))
            QDir(folder.filePath()).removeRecursively();
        closeLockFile(lock);
    }
#endif
}
