#pragma once

// Test doubles for the platform seams. Each installs itself on construction
// and restores the real service when it goes out of scope.

#include "common/seams/Browser.h"
#include "common/seams/FileDialogs.h"
#include "common/seams/KeyboardState.h"
#include "common/seams/UserMessages.h"

#include <QStringList>
#include <QUrl>
#include <QList>

// Records what would have been shown; Confirm answers mConfirmAnswer.
class RecordingUserMessages final : public UserMessages
{
public:
    RecordingUserMessages() { UserMessages::Install(this); }
    ~RecordingUserMessages() override { UserMessages::Install(nullptr); }
    void Beep() override { ++mBeeps; }
    void ShowMessage(QWidget *, const QString &text) override { mMessages << text; }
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

    QStringList mAnswers;
    QStringList mAcceptCaptions;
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
        return true;
    }

    QList<QUrl> mOpened;
};
