/*
 * Puts an export plan on disk, sounds first and the program last, collecting failures in an
 * Outcome instead of stopping at one. ProgramReplaceable is a check to make before Write, which
 * does not repeat it.
 */
#include "motion/ExportFiles.h"

#include "common/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace ExportFiles {

bool ProgramReplaceable(const QString &folder)
{
    const QFileInfo program(QDir(folder).filePath(QLatin1String(MotionExport::kProgramName)));
    // Anything but a writable file in its place (a folder, say) could not be
    // replaced; finding that out only at the end would leave the sounds copied.
    return !program.exists() || (program.isFile() && program.isWritable());
}

bool IsSameFile(const QString &a, const QString &b)
{
    struct stat first {};
    struct stat second {};
    // stat follows symbolic links, so a link and its target count as one file. A path that does
    // not exist gives false, so a sound new to the folder is copied.
    if (::stat(QFile::encodeName(a).constData(), &first) != 0
        || ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

namespace {

bool CopySound(const QString &source, const QString &target)
{
    if (IsSameFile(source, target))
        return true;
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    // readAll hands back whatever it got before an error; unchecked, a cut-off sound would replace
    // a whole one.
    if (in.error() != QFileDevice::NoError)
        return false;
    return WriteWholeFile(target, bytes);
}

} // namespace

Outcome Write(const QString &folder, const MotionExport::Plan &plan)
{
    Outcome outcome;
    const QDir dir(folder);
    dir.mkpath(QLatin1String(MotionExport::kVoiceFolder));
    const QDir voice(dir.filePath(QLatin1String(MotionExport::kVoiceFolder)));
    for (const auto &copy : plan.mCopies) {
        // A sound played twice stands in the plan twice, but its failed name is listed once.
        if (!CopySound(copy.mSource, voice.filePath(copy.mName)) && !outcome.mFailedCopies.contains(copy.mName))
            outcome.mFailedCopies << copy.mName;
    }
    // Written even when copies failed, so callers must look at both members.
    outcome.mProgramWritten =
        WriteWholeFile(dir.filePath(QLatin1String(MotionExport::kProgramName)), plan.mProgram);
    return outcome;
}

} // namespace ExportFiles
