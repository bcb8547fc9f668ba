#include "SeamDoubles.h"

#include <QtTest>

// The doubles must replace the real services while alive and restore them after,
// or one test's dialogs would leak into the next.
class TestSeams : public QObject
{
    Q_OBJECT
private slots:
    void doublesInstallAndRestore()
    {
        UserMessages *real = &UserMessages::Current();
        {
            RecordingUserMessages messages;
            QCOMPARE(&UserMessages::Current(), &messages);
            UserMessages::Current().ShowMessage(nullptr, QStringLiteral("hello"));
            QCOMPARE(messages.mMessages, QStringList{QStringLiteral("hello")});
        }
        QCOMPARE(&UserMessages::Current(), real);
    }

    void scriptedDialogsAnswerInOrderThenCancel()
    {
        ScriptedFileDialogs dialogs;
        dialogs.mAnswers = {QStringLiteral("/a.RM4")};
        QCOMPARE(FileDialogs::Current().GetOpenFile(nullptr, QStringLiteral("Open"), {}),
                 QStringLiteral("/a.RM4"));
        QVERIFY(FileDialogs::Current().GetOpenFile(nullptr, QStringLiteral("Open"), {}).isEmpty());
    }
};

QTEST_MAIN(TestSeams)
#include "tst_seams.moc"
