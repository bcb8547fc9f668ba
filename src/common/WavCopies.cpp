/*
 * Shares one converted copy among all holders of the same file state. Acquire joins a listed entry
 * or lists a new one, whose conversion runs in the pool and returns through a queued call to
 * Finished. Settle then ends the Making state and runs the waiting callbacks. When the last Use
 * goes, Release drops the copy or starts its time as unused. Workers get copied values and the
 * atomic cancel flag, never the entry, so entries have no lock and belong to this object's thread.
 */
#include "WavCopies.h"

#include "common/WholeFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>

namespace {

qint64 SteadyMs()
{
    // Starts on the first call. Only differences between readings are used, so the arbitrary zero
    // does not matter.
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

// The file as a copy of it stands for: where it is, its size and its time.
struct Original
{
    QString mPath; // canonical; empty when the file is gone
    qint64 mSize = 0;
    qint64 mModified = 0;

    static Original Of(const QString &path)
    {
        const QFileInfo info(path);
        return {info.canonicalFilePath(), info.size(), info.lastModified().toMSecsSinceEpoch()};
    }
    bool operator==(const Original &) const = default;
};

} // namespace

struct WavCopies::Entry
{
    struct Waiter
    {
        QPointer<QObject> mContext;
        std::function<void()> mDone;
    };

    quint64 mId = 0;
    Original mOriginal;
    QString mCopy;
    Use::State mState = Use::State::Making;
    QString mFailure;
    qint64 mCopyBytes = 0;
    // Live Use objects. They share ownership, so an entry can outlast its place in mEntries.
    int mUsers = 0;
    // Has meaning only for a ready copy without users.
    qint64 mUnusedSince = 0;
    // Shared with the worker, which may still read it after the entry is gone.
    std::shared_ptr<std::atomic<bool>> mCancel = std::make_shared<std::atomic<bool>>(false);
    std::vector<Waiter> mWaiting;

    void Settle(Use::State state, const QString &failure = {})
    {
        mState = state;
        mFailure = failure;
        // The list is taken out first, so a callback that reaches this entry again cannot disturb
        // the loop, and no waiter runs twice.
        for (const Waiter &waiter : std::exchange(mWaiting, {})) {
            if (waiter.mContext)
                waiter.mDone();
        }
    }
};

// --- Use --------------------------------------------------------------------------

WavCopies::Use::Use(WavCopies *owner, std::shared_ptr<Entry> entry) : mOwner(owner), mEntry(std::move(entry))
{
    ++mEntry->mUsers;
}

WavCopies::Use::~Use()
{
    // Counted down before Release, which acts only at zero.
    --mEntry->mUsers;
    if (mOwner)
        mOwner->Release(mEntry);
}

WavCopies::Use::State WavCopies::Use::CurrentState() const
{
    return mEntry->mState;
}

QString WavCopies::Use::Path() const
{
    return mEntry->mState == State::Ready ? mEntry->mCopy : QString();
}

QString WavCopies::Use::Failure() const
{
    return mEntry->mFailure;
}

void WavCopies::Use::WhenDone(QObject *context, std::function<void()> done)
{
    if (mEntry->mState == State::Making)
        mEntry->mWaiting.push_back({context, std::move(done)});
    else
        done();
}

// --- WavCopies --------------------------------------------------------------------

WavCopies::WavCopies(Clock clock, qint64 keepBytes)
    : mClock(clock ? std::move(clock) : Clock(SteadyMs)), mKeepBytes(keepBytes)
{
    mWorkers.setMaxThreadCount(kWorkers);
    // 300000 / 5 gives a tick each 60000 ms, so an unused copy can outstay kKeepMs by about a
    // minute.
    mExpiry.setInterval(int(kKeepMs / 5));
    connect(&mExpiry, &QTimer::timeout, this, &WavCopies::RemoveExpired);
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &WavCopies::RemoveAll);
}

WavCopies::~WavCopies()
{
    RemoveAll();
}

std::unique_ptr<WavCopies::Use> WavCopies::Acquire(const QString &path)
{
    const Original original = Original::Of(path);
    // Entries still being made match too, so a second caller joins the running conversion. Failed
    // ones are not listed, so asking again makes a new attempt.
    for (const std::shared_ptr<Entry> &entry : mEntries) {
        if (entry->mOriginal == original)
            return std::unique_ptr<Use>(new Use(this, entry));
    }
    // Copies of the file as it was before are of no more use.
    std::vector<std::shared_ptr<Entry>> outdated;
    // Collected first because Drop erases from mEntries. Outdated copies still in use stay until
    // their last Use goes.
    for (const std::shared_ptr<Entry> &entry : mEntries) {
        if (entry->mOriginal.mPath == original.mPath && entry->mUsers == 0)
            outdated.push_back(entry);
    }
    for (const std::shared_ptr<Entry> &entry : outdated)
        Drop(entry);

    auto entry = std::make_shared<Entry>();
    entry->mId = mNextId++;
    entry->mOriginal = original;
    QString why;
    const QString folder = mFolder.Path(&why);
    if (original.mPath.isEmpty())
        entry->Settle(Use::State::Failed, QStringLiteral("the file could not be read"));
    else if (folder.isEmpty())
        entry->Settle(Use::State::Failed, why);
    if (entry->mState == Use::State::Failed)
        return std::unique_ptr<Use>(new Use(this, entry));

    entry->mCopy = QDir(folder).filePath(WavCopyFolder::CopyName(entry->mId));
    mEntries.push_back(entry);
    auto use = std::unique_ptr<Use>(new Use(this, entry));
    Convert(entry);
    return use;
}

void WavCopies::Convert(const std::shared_ptr<Entry> &entry)
{
    ++mConversionsBegun;
    const quint64 id = entry->mId;
    const QString source = entry->mOriginal.mPath;
    const QString copy = entry->mCopy;
    const std::shared_ptr<std::atomic<bool>> cancel = entry->mCancel;
    // RemoveAll, run by the destructor, waits for the pool, so this outlives the task.
    mWorkers.start([this, id, source, copy, cancel] {
        WavConversion outcome = WavConversion::Cancelled;
        QString why;
        QFile in(source);
        if (cancel->load()) {
            // Let go before it began.
        } else if (!in.open(QIODevice::ReadOnly)) {
            outcome = WavConversion::ReadFailed;
        } else {
            const bool written = WriteFileThrough(
                copy,
                [&](QIODevice &out) {
                    // Returning false for any other outcome keeps a partial copy from being
                    // renamed into place.
                    outcome = WritePlainPcmWav(in, out, cancel.get());
                    return outcome == WavConversion::Written;
                },
                &why);
            // The samples may all be written and the final commit still fail.
            if (!written && outcome == WavConversion::Written)
                outcome = WavConversion::WriteFailed;
        }
        QMetaObject::invokeMethod(
            this, [this, id, copy, outcome, why] { Finished(id, copy, outcome, why); }, Qt::QueuedConnection);
    });
}

void WavCopies::Finished(quint64 id, const QString &copy, WavConversion outcome, const QString &why)
{
    // Looked up by id because the entry may have been dropped meanwhile. Ids only count up, so a
    // late result cannot hit a newer entry.
    const auto found = std::find_if(mEntries.begin(), mEntries.end(), [id](const auto &e) { return e->mId == id; });
    if (found == mEntries.end()) {
        // Nobody wanted it any more.
        QFile::remove(copy);
        return;
    }
    // Keeps the entry alive past the erase below, which also invalidates found.
    const std::shared_ptr<Entry> entry = *found;
    switch (outcome) {
    case WavConversion::Written:
        entry->mCopyBytes = QFileInfo(copy).size();
        entry->Settle(Use::State::Ready);
        return;
    case WavConversion::WriteFailed:
        // Unlisted before Settle, so a callback that calls Acquire starts afresh instead of
        // joining the failed entry.
        mEntries.erase(found);
        entry->Settle(Use::State::Failed, QStringLiteral("the copy could not be written in %1 (%2)")
                                              .arg(QDir::toNativeSeparators(QFileInfo(copy).path()), why));
        return;
    case WavConversion::NotPlayable:
    case WavConversion::ReadFailed:
    case WavConversion::Cancelled:
        mEntries.erase(found);
        entry->Settle(Use::State::Failed, QStringLiteral("the file could not be read"));
        return;
    }
}

void WavCopies::Release(const std::shared_ptr<Entry> &entry)
{
    if (entry->mUsers > 0 || std::find(mEntries.begin(), mEntries.end(), entry) == mEntries.end())
        return;
    // Half made, or standing for a file that has changed since: no use
    // to keep.
    if (entry->mState != Use::State::Ready || Original::Of(entry->mOriginal.mPath) != entry->mOriginal) {
        Drop(entry);
        return;
    }
    // Stamped before the budget check, which picks the oldest by this time. A copy larger than the
    // whole budget is dropped right here.
    entry->mUnusedSince = mClock();
    KeepWithinBudget();
    // An active timer is not restarted, or frequent releases would keep putting off the expiry.
    if (!mExpiry.isActive())
        mExpiry.start();
}

// Pass a pointer of your own, not a reference into mEntries, which the erase would change. For a
// copy still being made only the flag is set; Finished removes whatever file the worker leaves.
void WavCopies::Drop(const std::shared_ptr<Entry> &entry)
{
    entry->mCancel->store(true);
    if (entry->mState == Use::State::Ready)
        QFile::remove(entry->mCopy);
    std::erase(mEntries, entry);
}

void WavCopies::KeepWithinBudget()
{
    // Sums afresh after each drop. With a 512 MB limit and copies of 300, 200 and 100 MB, oldest
    // first, 600 is too much; dropping the first leaves 300.
    for (;;) {
        qint64 kept = 0;
        std::shared_ptr<Entry> oldest;
        for (const std::shared_ptr<Entry> &entry : mEntries) {
            if (entry->mUsers > 0 || entry->mState != Use::State::Ready)
                continue;
            kept += entry->mCopyBytes;
            if (!oldest || entry->mUnusedSince < oldest->mUnusedSince)
                oldest = entry;
        }
        if (kept <= mKeepBytes)
            return;
        Drop(oldest);
    }
}

void WavCopies::RemoveExpired()
{
    const qint64 now = mClock();
    std::vector<std::shared_ptr<Entry>> expired;
    bool keptAny = false;
    for (const std::shared_ptr<Entry> &entry : mEntries) {
        if (entry->mUsers > 0 || entry->mState != Use::State::Ready)
            continue;
        if (now - entry->mUnusedSince >= kKeepMs)
            expired.push_back(entry);
        else
            keptAny = true;
    }
    for (const std::shared_ptr<Entry> &entry : expired)
        Drop(entry);
    // Release starts the timer again when another copy falls unused.
    if (!keptAny)
        mExpiry.stop();
}

void WavCopies::RemoveAll()
{
    // Every flag is set before the wait, so queued conversions end without starting and running
    // ones stop between chunks.
    for (const std::shared_ptr<Entry> &entry : mEntries)
        entry->mCancel->store(true);
    // Must come before the removal, or a worker could still put a copy in place afterwards.
    mWorkers.waitForDone();
    mExpiry.stop();
    // Emptied first, so a Use released by a callback finds its entry unlisted. Unsettled entries
    // may have a file too, when their Finished call is still queued.
    for (const std::shared_ptr<Entry> &entry : std::exchange(mEntries, {})) {
        QFile::remove(entry->mCopy);
        if (entry->mState == Use::State::Making)
            entry->Settle(Use::State::Failed, QStringLiteral("the application is ending"));
    }
    mFolder.RemoveAll();
}

QStringList WavCopies::CopyPaths() const
{
    QStringList paths;
    for (const std::shared_ptr<Entry> &entry : mEntries) {
        if (entry->mState == Use::State::Ready)
            paths << entry->mCopy;
    }
    return paths;
}
