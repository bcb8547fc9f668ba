/*
 * Moves the home pose and the card root between the global state and one small text file each.
 * Loading takes a file's first line and changes the state only once that line passes its check;
 * saving rewrites the whole file from the state. Every path goes through GetPrefFolder, so the
 * folder is created on the first load or save.
 */
#include "Preferences.h"

#include "GlobalState.h"
#include "TextHelpers.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kHomeDataFile = QStringLiteral("HomeData01.txt");
const QString kHartFolderFile = QStringLiteral("HartFolder01.txt");

// The first line of a file without its line end (CR, LF or CR LF), or a
// null string when the file is missing or cannot be read.
QString ReadFirstLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    // readAll returns whatever it got before an error, so without this check a cut-off line could
    // pass for a complete one.
    if (file.error() != QFile::NoError)
        return {};
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    return text.left(end);
}

QString PrefFile(const QString &name) { return QDir(GetPrefFolder()).filePath(name); }

// One line with the platform's own line end.
QByteArray LineOf(const QString &text)
{
#ifdef Q_OS_WIN
    // ReadFirstLine stops at either CR or LF, so a file written with one platform's line end also
    // loads on another.
    return (text + QStringLiteral("\r\n")).toUtf8();
#else
    return (text + QLatin1Char('\n')).toUtf8();
#endif
}

} // namespace

QString GetPrefFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QDir(documents).filePath(QStringLiteral("Kestrova/Robot"));
    QDir().mkpath(folder);
    return QDir::toNativeSeparators(folder);
}

void LoadPreferences()
{
    LoadHomeData();
    LoadHartFolder();
}

void LoadHomeData()
{
    const QStringList fields = ReadFirstLine(PrefFile(kHomeDataFile)).split(QLatin1Char(','));
    // A missing file gives an empty line, which splits into one empty field and fails here too.
    // Checking the count before the loop keeps a short line from overwriting part of the pose.
    if (fields.size() != kServoSlotCount)
        return;
    for (int slot = 0; slot < kServoSlotCount; ++slot)
        Globals().HomeData[std::size_t(slot)] = ValInt(fields[slot]);
}

bool SaveHomeData()
{
    QStringList fields;
    for (const int angle : Globals().HomeData)
        fields.append(QString::number(angle));
    return WriteWholeFile(PrefFile(kHomeDataFile), LineOf(fields.join(QLatin1Char(','))));
}

void LoadHartFolder()
{
    const QString path = ReadFirstLine(PrefFile(kHartFolderFile));
    if (!path.isEmpty() && QFileInfo::exists(path))
        Globals().HartFolder = QDir::toNativeSeparators(path);
}

bool SaveHartFolder()
{
    const QString &folder = Globals().HartFolder;
    // A file saved earlier is left untouched here, so the next load still tries the folder it
    // names.
    if (folder.isEmpty() || !QFileInfo::exists(folder))
        return true;
    return WriteWholeFile(PrefFile(kHartFolderFile), LineOf(QDir::toNativeSeparators(folder)));
}
