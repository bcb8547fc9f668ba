#pragma once

#include <QLocalServer>
#include <QObject>
#include <QStringList>

#include <functional>

// One running copy per user. A second launch with file paths hands them to
// the copy that runs (over a local socket only this user can reach) and
// exits; the running copy opens them as its own open-document requests,
// one by one in the order handed, each from the event loop once the
// socket's signal that brought it has returned.
class RunningCopy : public QObject
{
    Q_OBJECT
public:
    using OpenDocument = std::function<void(const QString &path)>;

    explicit RunningCopy(OpenDocument openDocument, QObject *parent = nullptr);

    // The socket's path: in the user's private runtime folder when there is
    // one, else a per-user name in the temporary folder.
    static QString ServerName();

    // True when a running copy listening on `name` took the paths.
    static bool HandOver(const QStringList &paths, const QString &name = ServerName());

    // Starts taking hand-overs; false when another copy already listens.
    bool Listen(const QString &name = ServerName());

private:
    void TakeConnection();
    void OpenHandedPaths();

    OpenDocument mOpenDocument;
    QLocalServer mServer;
    // Read from the sockets, not yet opened.
    QStringList mHanded;
    bool mOpening = false;
};
