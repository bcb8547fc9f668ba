#pragma once

// Test doubles for the platform seams. Each installs itself on construction
// and restores the real service when it goes out of scope.

#include "common/seams/Browser.h"
#include "common/seams/FileDialogs.h"
#include "common/seams/KeyboardState.h"
#include "common/seams/SoundOutput.h"
#include "common/seams/UserMessages.h"
#include "common/WavProbe.h"

#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>

// Records what would have been shown; Confirm answers mConfirmAnswer.
//
// With mBoxOpenMs above 0 a message is also put up as a modal box would be,
// for that long (a user reading it before pressing OK): an application-modal
// dialog, with the event loop running meanwhile, so timers go on and mouse
// input that the platform delivers to the windows behind it is taken from
// them (a button's release too). Each message records the mouse buttons held
// as it came and how many boxes were open then.
class RecordingUserMessages final : public UserMessages
{
public:
    RecordingUserMessages() { UserMessages::Install(this); }
    ~RecordingUserMessages() override { UserMessages::Install(nullptr); }
    void Beep() override { ++mBeeps; }
    void ShowMessage(QWidget *parent, const QString &text) override
    {
        mMessages << text;
        mButtonsHeld << QGuiApplication::mouseButtons();
        mBoxesOpen << mOpenBoxes;
        if (mOnMessage)
            mOnMessage(text);
        // A runaway of boxes opening inside boxes stops here.
        if (mBoxOpenMs <= 0 || mOpenBoxes >= kMostBoxesOpen)
            return;
        ++mOpenBoxes;
        QDialog box(parent);
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        QEventLoop reading;
        QTimer::singleShot(mBoxOpenMs, &reading, &QEventLoop::quit);
        reading.exec();
        --mOpenBoxes;
    }
    bool Confirm(QWidget *, const QString &text, const QString &explanation,
                 const QString &actionCaption) override
    {
        mQuestions << text;
        mExplanations << explanation;
        mActionCaptions << actionCaption;
        return mConfirmAnswer;
    }

    int mBeeps = 0;
    QStringList mMessages;
    QStringList mQuestions;
    QStringList mExplanations;
    QStringList mActionCaptions;
    bool mConfirmAnswer = true;
    // Per message: the mouse buttons held and the boxes open as it came.
    QList<Qt::MouseButtons> mButtonsHeld;
    QList<int> mBoxesOpen;
    int mBoxOpenMs = 0;
    // Called as each message comes, before its box opens: a test looks at
    // what is going on at that moment, or hands in more work for the box's
    // event loop.
    std::function<void(const QString &text)> mOnMessage;

private:
    static constexpr int kMostBoxesOpen = 200;
    int mOpenBoxes = 0;
};

// Answers each dialog with the next scripted path ("" = cancelled).
class ScriptedFileDialogs final : public FileDialogs
{
public:
    ScriptedFileDialogs() { FileDialogs::Install(this); }
    ~ScriptedFileDialogs() override { FileDialogs::Install(nullptr); }
    QString GetOpenFile(QWidget *, const QString &caption, const QString &) override
    {
        return next(caption);
    }
    QString GetSaveFile(QWidget *, const QString &caption, const QString &suggested,
                        const QString &) override
    {
        mSuggested << suggested;
        return next(caption);
    }
    QString SelectFolder(QWidget *, const QString &caption, const QString &) override
    {
        return next(caption);
    }
    QString GetOpenFileToWrite(QWidget *, const QString &caption, const QString &,
                               const QString &acceptCaption) override
    {
        mAcceptCaptions << acceptCaption;
        return next(caption);
    }

    QString GetOpenFileIn(QWidget *, const QString &caption, const QString &,
                          const QString &startFolder) override
    {
        mStartFolders << startFolder;
        return next(caption);
    }

    QStringList mAnswers;
    QStringList mAcceptCaptions;
    QStringList mStartFolders;
    QStringList mCaptions;
    QStringList mSuggested;

private:
    QString next(const QString &caption)
    {
        mCaptions << caption;
        return mAnswers.isEmpty() ? QString() : mAnswers.takeFirst();
    }
};

class FakeKeyboardState final : public KeyboardState
{
public:
    FakeKeyboardState() { KeyboardState::Install(this); }
    ~FakeKeyboardState() override { KeyboardState::Install(nullptr); }
    bool AltKey() const override { return mAlt; }
    bool ShiftKey() const override { return mShift; }
    bool ControlKey() const override { return mControl; }

    bool mAlt = false;
    bool mShift = false;
    bool mControl = false;
};

class RecordingBrowser final : public Browser
{
public:
    RecordingBrowser() { Browser::Install(this); }
    ~RecordingBrowser() override { Browser::Install(nullptr); }
    bool OpenUrl(const QUrl &url) override
    {
        mOpened << url;
        return mStarts;
    }

    QList<QUrl> mOpened;
    // False: no browser or file manager could be started.
    bool mStarts = true;
};

// Opens sounds that never reach a speaker. Like the real output it opens only
// regular files that probe as WAV; every opened sound leaves a record that
// outlives the sound, so a test can see what was started, stopped or dropped.
// A test plays the platform by setting playing (say, false = ended by itself)
// and loading (still being read, or its copy still being made).
// With mPlayFailure set, sounds opened from then on fail as the real output's
// do without an audio device: every Play ends at once, and the sound tells
// that cause once per Play.
class RecordingSoundOutput final : public SoundOutput
{
public:
    struct Record
    {
        QString path;
        int plays = 0;
        int stops = 0;
        QList<int> volumes; // every SetVolume, in order
        bool playing = false;
        bool failed = false;
        bool destroyed = false;
        QString playFailure; // every Play fails for this cause
        QString untold;      // the failure TakePlayFailure gives next
        bool loading = false;
    };

    RecordingSoundOutput() { SoundOutput::Install(this); }
    ~RecordingSoundOutput() override { SoundOutput::Install(nullptr); }

    std::unique_ptr<Sound> Open(const QString &path) override
    {
        mOpenAttempts << path;
        if (!ProbeWavFile(path))
            return nullptr;
        auto record = std::make_shared<Record>();
        record->path = path;
        record->failed = mFailLoading;
        record->playFailure = mPlayFailure;
        mOpened << record;
        return std::make_unique<FakeSound>(record);
    }

    // The last record opened for path, or none.
    std::shared_ptr<Record> Find(const QString &path) const
    {
        for (qsizetype i = mOpened.size() - 1; i >= 0; --i)
            if (mOpened[i]->path == path)
                return mOpened[i];
        return nullptr;
    }

    QStringList mOpenAttempts;
    QList<std::shared_ptr<Record>> mOpened;
    bool mFailLoading = false; // sounds opened from now on report Failed()
    QString mPlayFailure;      // sounds opened from now on cannot be heard

private:
    class FakeSound final : public Sound
    {
    public:
        explicit FakeSound(std::shared_ptr<Record> record) : mRecord(std::move(record)) {}
        ~FakeSound() override
        {
            mRecord->playing = false;
            mRecord->destroyed = true;
        }
        void Play() override
        {
            ++mRecord->plays;
            mRecord->playing = mRecord->playFailure.isEmpty();
            mRecord->untold = mRecord->playFailure;
        }
        void Stop() override
        {
            ++mRecord->stops;
            mRecord->playing = false;
        }
        bool IsPlaying() const override { return mRecord->playing; }
        void SetVolume(int percent) override { mRecord->volumes << percent; }
        bool Failed() const override { return mRecord->failed; }
        bool IsLoading() const override { return mRecord->loading; }
        QString TakePlayFailure() override { return std::exchange(mRecord->untold, QString()); }

    private:
        std::shared_ptr<Record> mRecord;
    };
};
