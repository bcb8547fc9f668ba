#include "rm4/editor/Rm4CheckScan.h"

#include "rm4/file/Rm4Marks.h"
#include "rm4/model/MEditClass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QByteArrayAlgorithms>

void Rm4CheckScan::Reset()
{
    mFndFile.clear();
    mFndRes.clear();
    mUnreadable.clear();
    mFndCnt = 0;
    mTtlCnt = 0;
}

void Rm4CheckScan::FindData(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        const QDir dir(path);
        // System keeps dangling links, which show up later as unreadable.
        const QFileInfoList items = dir.entryInfoList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
            QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &item : items) {
            if (item.isSymLink() && item.isDir())
                continue;
            FindData(item.filePath());
        }
        return;
    }
    if (!info.fileName().endsWith(QLatin1String(".RM4"), Qt::CaseInsensitive))
        return;
    // Regular files only: opening a pipe or a device would wait for ever. A
    // dangling link is queued and shows up as unreadable.
    const bool dangling = info.isSymLink() && !info.exists();
    if (info.isFile() || dangling)
        mFndFile.append(info.filePath());
}

QString Rm4CheckScan::TakeNext()
{
    if (mFndFile.isEmpty())
        return {};
    ++mTtlCnt;
    return mFndFile.takeFirst();
}

void Rm4CheckScan::Check(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        mUnreadable += name + QLatin1String(" (unreadable)\n");
        return;
    }
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        mUnreadable += name + QLatin1String(" (unreadable)\n");
        return;
    }
    if (!HasEndBlock(text)) {
        mFndRes += name + QLatin1Char('\n');
        ++mFndCnt;
    }
}

QString Rm4CheckScan::ProgressText() const
{
    return QString::number(mFndCnt) + QLatin1Char('/') + QString::number(mTtlCnt);
}

QString Rm4CheckScan::ResultText() const
{
    return mFndRes + mUnreadable + ProgressText();
}

bool Rm4CheckScan::HasEndBlock(QByteArrayView sjis)
{
    // A blank is never the second byte of a double-byte character, so
    // everything after it here is plain ASCII: comparing the raw bytes with
    // ASCII case folding finds exactly what a search of the decoded text does.
    // An END block's type as its tag line holds it, blanks on both sides.
    static const QByteArray kEndAttribute = Rm4Marks::Type.sliced(Rm4Marks::Quote.size()).toByteArray()
                                            + QByteArray::number(kBlockEnd)
                                            + Rm4Marks::BetweenAttributes.toByteArray();
    const qsizetype last = sjis.size() - kEndAttribute.size();
    for (qsizetype i = 0; i <= last; ++i) {
        if (sjis[i] == ' '
            && qstrnicmp(sjis.data() + i, kEndAttribute.size(), kEndAttribute.data(),
                         kEndAttribute.size()) == 0)
            return true;
    }
    return false;
}
