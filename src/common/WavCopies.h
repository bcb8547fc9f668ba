#pragma once

#include "common/WavConversion.h"
#include "common/WavCopyFolder.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

// Plain PCM copies of the WAV files that Qt's reader does not take
// (WavConversion.h). A copy is made on a worker thread, so the window that
// asked for it keeps answering, and made once while its file stays the same
// (same path, size and modification time): every sound of the file shares it.
// A copy no sound uses any more is kept for kKeepMs, and only while the
// copies kept that way stay within kKeepBytes together, so that Execute
// again or a row chosen again plays at once; then it is removed. The rest go
// when the application quits or this object does. Copies live in this run's
// folder (WavCopyFolder) and nowhere else.
class WavCopies : public QObject
{
    Q_OBJECT
public:
    class Use;
    // Monotonic milliseconds.
    using Clock = std::function<qint64()>;

    static constexpr qint64 kKeepMs = 5 * 60 * 1000;
    static constexpr qint64 kKeepBytes = qint64(512) << 20;
    static constexpr int kWorkers = 2;

    // keepBytes: the most that unused copies may take together.
    explicit WavCopies(Clock clock = {}, qint64 keepBytes = kKeepBytes);
    // Stops the conversions under way, waits for them and removes every copy.
    ~WavCopies() override;

    // The copy of the WAV file at path, held while the returned use lives.
    // Made now when there is none of the file as it is; when it cannot even
    // be begun (no folder for it), the use has failed at once.
    std::unique_ptr<Use> Acquire(const QString &path);

    // Removes the unused copies kept for kKeepMs or longer. Runs by itself,
    // about every minute, while there are such copies.
    void RemoveExpired();
    // Cancels and waits for every conversion and removes every copy. Uses
    // of a copy still being made then read as failed.
    void RemoveAll();

    // What the tests and the benchmark look at.
    int ConversionsBegun() const { return mConversionsBegun; }
    QStringList CopyPaths() const;

private:
    struct Entry;
    void Release(const std::shared_ptr<Entry> &entry);
    void Finished(quint64 id, const QString &copy, WavConversion outcome, const QString &why);
    void Drop(const std::shared_ptr<Entry> &entry);
    void KeepWithinBudget();
    void Convert(const std::shared_ptr<Entry> &entry);

    Clock mClock;
    qint64 mKeepBytes;
    WavCopyFolder mFolder;
    std::vector<std::shared_ptr<Entry>> mEntries; // being made, or ready
    QThreadPool mWorkers;
    QTimer mExpiry;
    quint64 mNextId = 1;
    int mConversionsBegun = 0;
};

// One sound's hold on a copy.
class WavCopies::Use
{
public:
    enum class State { Making, Ready, Failed };

    ~Use();
    Use(const Use &) = delete;
    Use &operator=(const Use &) = delete;

    State CurrentState() const;
    // The copy, once ready.
    QString Path() const;
    // Why there is no copy, once failed: words naming the cause.
    QString Failure() const;
    // Runs done on context's thread once the copy is ready or has failed,
    // unless context is gone by then; at once when it already is.
    void WhenDone(QObject *context, std::function<void()> done);

private:
    friend class WavCopies;
    Use(WavCopies *owner, std::shared_ptr<Entry> entry);

    QPointer<WavCopies> mOwner;
    std::shared_ptr<Entry> mEntry;
};
