#include "motion/MotionFileList.h"

#include "common/Localize.h"
#include "common/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace {

class RealScriptFiles final : public MotionFileList::Files
{
public:
    std::optional<QByteArray> Read(const QString &path) override
    {
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return std::nullopt;
        return bytes;
    }
    bool Write(const QString &path, const QByteArray &bytes) override { return WriteWholeFile(path, bytes); }
};

// The line end a text uses most: CR LF, CR or LF (LF when it has none).
QString MostUsedLineEnd(const QString &text)
{
    const qsizetype crLf = text.count(QLatin1String("\r\n"));
    const qsizetype cr = text.count(QLatin1Char('\r')) - crLf;
    const qsizetype lf = text.count(QLatin1Char('\n')) - crLf;
    if (crLf > 0 && crLf >= cr && crLf >= lf)
        return QStringLiteral("\r\n");
    if (cr > lf)
        return QStringLiteral("\r");
    return QStringLiteral("\n");
}

bool IsLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator;
}

// Where each character of shown (and its end) starts in file, the editor
// having shown every line end of file (CR LF, CR, LF or U+2029) as one LF;
// empty when shown is not file so shown.
QList<qsizetype> ShownToFile(const QString &shown, const QString &file)
{
    QList<qsizetype> at;
    at.reserve(shown.size() + 1);
    qsizetype j = 0;
    for (QChar c : shown) {
        at.append(j);
        if (j >= file.size())
            return {};
        if (c == u'\n' && IsLineEnd(file[j])) {
            j += file[j] == u'\r' && j + 1 < file.size() && file[j + 1] == u'\n' ? 2 : 1;
        } else if (c == file[j] && !IsLineEnd(c)) {
            ++j;
        } else {
            return {};
        }
    }
    if (j != file.size())
        return {};
    at.append(j);
    return at;
}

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
    mRows.append({NewEntryName(), QString(), QString(), false, QString(), std::nullopt});
    mHost.AppendRow(mRows.last().mName);
    mHost.SelectRow(row);
}

void MotionFileList::OpenData(const QString &path)
{
    const QString file = path.isEmpty() ? mHost.AskOpenFile() : path;
    if (file.isEmpty())
        return;
    const std::optional<QByteArray> bytes = mFiles->Read(file);
    if (!bytes) {
        mHost.ReportNotRead(file);
        return;
    }
    // Shown as UTF-8, another encoding's text would be saved with U+FFFD in
    // place of its characters, also on lines the user never touched.
    const std::optional<QString> text = ScriptText(*bytes);
    if (!text) {
        mHost.ReportNotUtf8(file);
        return;
    }
    const int row = int(mRows.size());
    mRows.append({QFileInfo(file).fileName(), file, *text, false, *text, std::nullopt});
    mHost.AppendRow(mRows.last().mName);
    mHost.SelectRow(row);
}

std::optional<QString> MotionFileList::ScriptText(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.toUtf8() != bytes)
        return std::nullopt;
    return text;
}

QString MotionFileList::TextToWrite(const Row &row, const QString &editorText) const
{
    const QString lineEnd = MostUsedLineEnd(row.mFileText);
    const QList<qsizetype> at =
        row.mFileTextShown ? ShownToFile(*row.mFileTextShown, row.mFileText) : QList<qsizetype>();
    if (at.isEmpty())
        return QString(editorText).replace(QLatin1Char('\n'), lineEnd);
    // Around the part the user changed, the file keeps its own bytes; line
    // ends typed are the file's usual ones.
    const QString &shown = *row.mFileTextShown;
    const qsizetype shorter = std::min(shown.size(), editorText.size());
    qsizetype head = 0;
    while (head < shorter && shown[head] == editorText[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && shown[shown.size() - 1 - tail] == editorText[editorText.size() - 1 - tail])
        ++tail;
    const QString typed = editorText.mid(head, editorText.size() - head - tail);
    return row.mFileText.left(at[head]) + QString(typed).replace(QLatin1Char('\n'), lineEnd)
        + row.mFileText.mid(at[shown.size() - tail]);
}

bool MotionFileList::WriteRow(int row, const QString &path, const QString &editorText)
{
    Row &entry = mRows[row];
    const QString text = TextToWrite(entry, editorText);
    if (!mFiles->Write(path, text.toUtf8())) {
        entry.mUnsaved = true;
        mHost.ReportNotWritten(path);
        return false;
    }
    entry.mFileText = text;
    entry.mFileTextShown = editorText;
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
    const bool fileTextShown = !row.mFileTextShown && row.mHeldText == row.mFileText && !row.mFile.isEmpty();
    row.mHeldText = mHost.EditorText();
    if (fileTextShown)
        row.mFileTextShown = row.mHeldText;
}
