#include "SeamDoubles.h"
#include "ShellTestHelpers.h"

#include "app/App.h"
#include "app/RunningCopy.h"
#include "app/WindowMenu.h"
#include "rm4/editor/RM4Editor.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kRounds = 20;
// How long each message stays up before the user presses OK: its box's
// event loop meanwhile delivers whatever the sockets have to say.
constexpr int kReadingMs = 10;
constexpr int kPatienceMs = 20000;

QByteArray Fixture(const QString &name)
{
    QFile file(QStringLiteral(KESTROVA_FIXTURES "/rm4/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Png()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// A second launch hands its files to the running copy, which opens them as
// main() wires it: the real server on a socket of its own, handing each
// path to the application's open request. Whatever a file holds and however
// the hand-overs come, each file opens once, in the order handed, every
// message it raises is answered in turn, and the copy goes on taking
// hand-overs.
class TestHandedPrograms : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(mFolder.isValid());
        App::Current().mExitEventLoop = [] {};
        App::Current().Event_Open();

        const QByteArray five = Fixture(QStringLiteral("five-blocks.RM4"));
        QVERIFY(!five.isEmpty());
        WriteFile(Path("GOOD.RM4"), five);
        WriteFile(Path("DAMAGED.RM4"),
                  QByteArray(five).replace("<jump adr=\"0x00000142\"/>", "<jump adr=\"\"          />"));
        // Cut inside the REM's comment line.
        WriteFile(Path("CUT.RM4"), five.left(425));
        // Unreadable for every user, root too: by its size it is empty, and
        // its first byte cannot be read.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), Path("UNREADABLE.RM4")));
        WriteFile(Path("FOREIGN.RM4"), Png());
        // No file at all: the application opens files only, so it is passed
        // over without a word.
        QVERIFY(QDir().mkpath(Path("FOLDER.RM4")));
        mFiles = {Path("GOOD.RM4"),       Path("DAMAGED.RM4"), Path("CUT.RM4"),
                  Path("UNREADABLE.RM4"), Path("FOREIGN.RM4"), Path("FOLDER.RM4")};
    }
    void cleanup()
    {
        CloseToolWindowsAndEditors();
    }

    void everyHandedFileOpensOnceInTheOrderHanded_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("one after another, each once the one before is done") << "in turn";
        QTest::newRow("all in one hand-over") << "together";
        QTest::newRow("each alone, all before any is read") << "at once";
        QTest::newRow("each handed while the message before it is open") << "under a message";
    }
    void everyHandedFileOpensOnceInTheOrderHanded()
    {
        QFETCH(QString, way);
        RecordingUserMessages messages;
        messages.mBoxOpenMs = kReadingMs;
        QStringList handed;
        RunningCopy running([&handed](const QString &path) {
            handed << path;
            App::Current().RequestOpenDocument(path);
        });
        const QString name = Path(QStringLiteral("kestrova.socket"));
        QVERIFY(running.Listen(name));

        qsizetype next = 0;
        const auto handOver = [&](qsizetype count) {
            const QStringList paths = mFiles.mid(next, count);
            next += count;
            QVERIFY(RunningCopy::HandOver(paths, name));
        };
        for (int round = 0; round < kRounds; ++round) {
            next = 0;
            const qsizetype handedBefore = handed.size();
            const qsizetype toldBefore = messages.mMessages.size();
            const auto done = [&](qsizetype files) { return handed.size() == handedBefore + files; };
            if (way == QLatin1String("in turn")) {
                while (next < mFiles.size()) {
                    handOver(1);
                    QTRY_VERIFY_WITH_TIMEOUT(done(next), kPatienceMs);
                }
            } else if (way == QLatin1String("together")) {
                handOver(mFiles.size());
            } else if (way == QLatin1String("at once")) {
                while (next < mFiles.size())
                    handOver(1);
            } else {
                // The first file raises no message: two start the chain.
                messages.mOnMessage = [&](const QString &) {
                    if (next < mFiles.size())
                        handOver(1);
                };
                handOver(1);
                handOver(1);
            }
            QTRY_VERIFY_WITH_TIMEOUT(done(mFiles.size()), kPatienceMs);
            messages.mOnMessage = nullptr;

            QCOMPARE(handed.mid(handedBefore), mFiles);
            // A damaged and a cut program each say what their save changes;
            // the unreadable and the foreign file are refused by name.
            const QStringList told = messages.mMessages.mid(toldBefore);
            QCOMPARE(told.size(), 4);
            for (int k : {0, 1})
                QVERIFY2(!told.at(k).startsWith(QStringLiteral("The file \"")), qPrintable(told.at(k)));
            for (int k : {2, 3})
                QVERIFY2(told.at(k).startsWith(QStringLiteral("The file \"%1\" could not be read.").arg(mFiles.at(k + 1))),
                         qPrintable(told.at(k)));
            QCOMPARE(EditorFiles(), mFiles.mid(0, 3));
            CloseToolWindowsAndEditors();
        }
        // No file opened while another's message was up.
        QCOMPARE(messages.mBoxesOpen.count(0), messages.mBoxesOpen.size());

        // The copy still answers.
        QVERIFY(RunningCopy::HandOver({mFiles.at(1)}, name));
        QTRY_COMPARE_WITH_TIMEOUT(EditorFiles(), QStringList{mFiles.at(1)}, kPatienceMs);
        QCOMPARE(handed.size(), kRounds * mFiles.size() + 1);
    }

private:
    QString Path(const QString &relative) const { return mFolder.filePath(relative); }
    static QStringList EditorFiles()
    {
        QStringList files;
        for (WindowMenuItem *entry : WindowMenuEntries())
            files << qobject_cast<RM4Editor *>(entry->Window())->FilePath();
        return files;
    }

    QTemporaryDir mFolder;
    QStringList mFiles;
};

QTEST_MAIN(TestHandedPrograms)
#include "tst_handedprograms.moc"
