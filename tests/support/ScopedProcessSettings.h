#pragma once

// Settings of the test process that a test changes for its own length and
// that go back when it ends, failed or not.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QtGlobal>

// TMPDIR: where the folder for temporary files is.
class TempFolderNamed
{
public:
    explicit TempFolderNamed(const QByteArray &path)
        : mWas(qgetenv("TMPDIR")), mHad(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", path);
    }
    ~TempFolderNamed()
    {
        if (mHad)
            qputenv("TMPDIR", mWas);
        else
            qunsetenv("TMPDIR");
    }
    TempFolderNamed(const TempFolderNamed &) = delete;
    TempFolderNamed &operator=(const TempFolderNamed &) = delete;

private:
    QByteArray mWas;
    bool mHad;
};

// The working folder.
class WorkingFolder
{
public:
    explicit WorkingFolder(const QString &path) : mWas(QDir::currentPath()) { mEntered = QDir::setCurrent(path); }
    ~WorkingFolder() { QDir::setCurrent(mWas); }
    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;
    bool Entered() const { return mEntered; }

private:
    QString mWas;
    bool mEntered = false;
};
