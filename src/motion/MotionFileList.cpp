#include "motion/MotionFileList.h"

#include "common/Localize.h"
#include "common/WholeFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

class RealScriptFiles final : public MotionFileList::Files
{
public:
    std::optional<QString> Read(const QString &path) override
    {
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return std::nullopt;
        return QString::fromUtf8(bytes);
    }
    bool Write(const QString &path, const QString &text) override
    {
        return WriteWholeFile(path, text.toUtf8());
    }
};

} // namespace

MotionFileList::MotionFileList(Host &host, Files *files) : mHost(host), mFiles(files)
{
    if (!mFiles)
        mFiles = mOwnedFiles = new RealScriptFiles;
}

MotionFileList::~MotionFileList()
{
    delete mOwnedFiles;
}

QString MotionFileList::NewEntryName() const
{
    return Localize::kUntitled() + QString::number(mRows.size() + 1) + QStringLiteral(".txt");
}

void MotionFileList::MakeNewData()
{
    const int row = int(mRows.size());
    mRows.append({NewEntryName(), QString(), QString(), false});
    mHost.AppendRow(mRows.last().mName);
    mHost.SelectRow(row);
}

void MotionFileList::OpenData(const QString &path)
{
    const QString file = path.isEmpty() ? mHost.AskOpenFile() : path;
    if (file.isEmpty())
        return;
    const std::optional<QString> text = mFiles->Read(file);
    if (!text) {
        mHost.ReportNotRead(file);
        return;
    }
    const int row = int(mRows.size());
    mRows.append({QFileInfo(file).fileName(), file, *text, false});
    mHost.AppendRow(mRows.last().mName);
    mHost.SelectRow(row);
}

bool MotionFileList::WriteRow(int row, const QString &path, const QString &text)
{
    Row &entry = mRows[row];
    if (!mFiles->Write(path, text)) {
        entry.mUnsaved = true;
        mHost.ReportNotWritten(path);
        return false;
    }
    entry.mUnsaved = false;
    entry.mFile = path;
    entry.mName = QFileInfo(path).fileName();
    mHost.SetRowName(row, entry.mName);
    return true;
}

void MotionFileList::SaveData()
{
    if (mTargetNum < 0 || mTargetNum >= mRows.size())
        return;
    Row &row = mRows[mTargetNum];
    if (mTargetFile.isEmpty())
        mTargetFile = mHost.AskSaveFile(row.mName);
    if (mTargetFile.isEmpty()) {
        // A cancelled dialog is the user's choice not to save.
        row.mFile.clear();
        row.mUnsaved = false;
        return;
    }
    if (WriteRow(mTargetNum, mTargetFile, mHost.EditorText()))
        mHost.SetFileNameLabel(row.mName);
    else
        mTargetFile = row.mFile;
}

void MotionFileList::ChangeData(int newRow)
{
    if (mTargetNum >= 0 && mTargetNum < mRows.size()) {
        Row &row = mRows[mTargetNum];
        const QString text = mHost.EditorText();
        // Letter case alone is no change, as everywhere in the program.
        const bool changed = row.mUnsaved || QString::compare(row.mHeldText, text, Qt::CaseInsensitive) != 0;
        row.mHeldText = text;
        if (changed) {
            if (mTargetFile.isEmpty()) {
                mTargetFile = mHost.AskSaveFile(row.mName);
                if (mTargetFile.isEmpty()) {
                    row.mFile.clear();
                    row.mUnsaved = false;
                }
            }
            if (!mTargetFile.isEmpty() && !WriteRow(mTargetNum, mTargetFile, text))
                mTargetFile = row.mFile;
        }
    }

    if (newRow != mTargetNum) {
        mTargetNum = newRow < mRows.size() ? newRow : -1;
        if (mTargetNum >= 0)
            mTargetFile = mRows[mTargetNum].mFile;
    }

    if (mTargetNum < 0) {
        mHost.SetFileNameLabel(QString());
        mHost.SetEditorText(QString());
        return;
    }
    Row &row = mRows[mTargetNum];
    mTargetFile = row.mFile;
    mHost.SetFileNameLabel(row.mName);
    mHost.SetEditorText(row.mHeldText);
    // The editor may hand back the text with other line ends (a CR LF file
    // reads back with LF): what it holds now is the unchanged state, so a
    // file that is only viewed is never rewritten.
    row.mHeldText = mHost.EditorText();
}
