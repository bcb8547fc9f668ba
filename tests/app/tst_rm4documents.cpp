/*
 * Drives opening, creating, saving and reverting robot programs through the application's own
 * functions, on real files in a temporary folder. A typical test writes files under mRoot, calls
 * OpenRM4File or NewRM4File, and then checks the editor window, the Window menu entries and the
 * card root kept in Globals(). Scripted dialogs and recorded messages stand in for the user while
 * their objects are in scope, so a double must be created before the action it is to catch.
 * Editors and globals outlive a single call; init and cleanup reset them around each data row.
 */
#include "SeamDoubles.h"
#include "ShellTestHelpers.h"

#include "app/WindowMenu.h"
#include "common/GlobalState.h"
#include "rm4/editor/BlockListView.h"
#include "rm4/editor/CardRoot.h"
#include "common/DocumentFiles.h"
#include "rm4/editor/NewRm4Template.h"
#include "rm4/editor/RM4Editor.h"
#include "rm4/file/Rm4Document.h"
#include "rm4/file/Rm4ProgramSize.h"
#include "rm4/editor/Rm4Documents.h"
#include "rm4/model/MEditClass.h"

#include <QDir>
#include <QPushButton>
#include <QTextEdit>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Hidden windows are left out because a closed editor can still be a top-level widget until its
// deferred delete runs, and would then be counted as open.
QList<RM4Editor *> Editors()
{
    QList<RM4Editor *> editors;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *editor = qobject_cast<RM4Editor *>(window); editor && editor->isVisible())
            editors << editor;
    return editors;
}

// Reads of one file that stop short, as a failing card does.
class FailingReads final : public DocumentFiles
{
public:
    // The replacement lasts as long as the object, so the object must stay alive across the open
    // that is to fail.
    explicit FailingReads(QString path) : mPath(std::move(path)) { DocumentFiles::Install(this); }
    ~FailingReads() override { DocumentFiles::Install(nullptr); }
    bool ReadWhole(const QString &path, QByteArray &bytes, QString *reason) override
    {
        // Paths are compared as plain strings: only the exact spelling given to the constructor
        // fails, and other files are read as usual through the base class.
        if (path != mPath)
            return DocumentFiles::ReadWhole(path, bytes, reason);
        if (reason)
            *reason = QStringLiteral("Input/output error");
        return false;
    }

private:
    QString mPath;
};

} // namespace

// QtTest runs init and cleanup around each data row, so rows share no folder, editor or menu
// entry.
class TestRm4Documents : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The card root and the count of untitled documents are globals; a test expecting
        // "Untitled 001.RM4" depends on this reset.
        ResetGlobals();
        // Replacing the pointer also deletes the folder of the row before, whose editors cleanup
        // has already closed.
        mRoot.reset(new QTemporaryDir);
        QVERIFY(mRoot->isValid());
    }
    void cleanup()
    {
        for (RM4Editor *editor : Editors())
            editor->close();
        // No event loop runs between tests, so deferred deletes are sent by hand; otherwise closed
        // editors would live on into the next row.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(WindowMenuEntries().isEmpty());
    }

    void cardRootIsTheNearestFolderHoldingStartupXml_data()
    {
        QTest::addColumn<QStringList>("startupFiles");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expectedRoot");
        QTest::newRow("file beside STARTUP.XML")
            << QStringList{"card/STARTUP.XML"} << "card/MAIN.RM4" << "card";
        QTest::newRow("file in a sub-folder")
            << QStringList{"card/STARTUP.XML"} << "card/Motion/Walk/W1.RM4" << "card";
        // Both folders hold a STARTUP.XML. The search climbs from the file, so it meets
        // card/backup before card and stops there.
        QTest::newRow("nested card resolves to the inner one")
            << QStringList{"card/STARTUP.XML", "card/backup/STARTUP.XML"}
            << "card/backup/Motion/W1.RM4" << "card/backup";
        QTest::newRow("lower-case name on a case-sensitive disk")
            << QStringList{"card/startup.xml"} << "card/Motion/W1.RM4" << "card";
        // The trailing slash tells the test body to create a folder instead of a file.
        QTest::newRow("a folder of that name counts as an entry")
            << QStringList{"card/STARTUP.XML/"} << "card/W1.RM4" << "card";
    }
    // FindHartFolder gives its result twice, as the return value and in Globals().HartFolder. Both
    // are compared, since window titles and the open dialog build on the root.
    void cardRootIsTheNearestFolderHoldingStartupXml()
    {
        QFETCH(QStringList, startupFiles);
        QFETCH(QString, file);
        QFETCH(QString, expectedRoot);
        for (const QString &entry : startupFiles) {
            if (entry.endsWith(QLatin1Char('/')))
                QDir().mkpath(Path(entry));
            else
                WriteFile(Path(entry), "<xml/>");
        }
        WriteFile(Path(file), "x");
        const QString root = FindHartFolder(Path(file));
        QCOMPARE(root, QDir::toNativeSeparators(Path(expectedRoot)));
        QCOMPARE(Globals().HartFolder, root);
    }

    // A failed search returns an empty string but leaves the earlier root in the globals. The
    // title must therefore use the returned value: with an empty root, GetRelativePath gives the
    // whole path back.
    void fileOutsideEveryCardKeepsTheCardRoot()
    {
        Globals().HartFolder = QStringLiteral("/previous/card");
        WriteFile(Path("loose/W1.RM4"), "x");
        QVERIFY(FindHartFolder(Path("loose/W1.RM4")).isEmpty());
        QCOMPARE(Globals().HartFolder, QStringLiteral("/previous/card"));
        QCOMPARE(GetRelativePath(Path("loose/W1.RM4"), QString()), Path("loose/W1.RM4"));
    }

    void relativePathRemovesTheRootIgnoringCase_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("title");
        QTest::newRow("below the root") << "/media/CARD/Motion/W1.RM4" << "/media/CARD"
                                        << "/Motion/W1.RM4";
        // The root's 11 characters are cut although "card" differs in case from "CARD", which
        // leaves "/W1.RM4".
        QTest::newRow("root in other case") << "/media/CARD/W1.RM4" << "/media/card"
                                            << "/W1.RM4";
        QTest::newRow("no root") << "/media/CARD/W1.RM4" << "" << "/media/CARD/W1.RM4";
        // Cutting the root "/" literally would leave "W1.RM4"; titles inside a card begin with the
        // separator, so it has to stay.
        QTest::newRow("card at the top keeps the separator") << "/W1.RM4" << "/" << "/W1.RM4";
    }
    void relativePathRemovesTheRootIgnoringCase()
    {
        QFETCH(QString, file);
        QFETCH(QString, root);
        QFETCH(QString, title);
        QCOMPARE(GetRelativePath(file, root), title);
    }

    void fileInACardIsTitledRelativeAndSetsTheCardRoot()
    {
        WriteFile(Path("card/STARTUP.XML"), "<xml/>");
        // The second byte of this Shift-JIS pair equals an ASCII backslash. Comparing DocumentText
        // with the same bytes shows that the pair passes through the load unaltered.
        const QByteArray program = Program("\x83\x5c");
        WriteFile(Path("card/Motion/W1.RM4"), program);
        RM4Editor *editor = OpenRM4File(Path("card/Motion/W1.RM4"));
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), QStringLiteral("/Motion/W1.RM4"));
        QCOMPARE(editor->DocumentText(), program);
        QVERIFY(editor->isVisible());
        QCOMPARE(Globals().HartFolder, Path("card"));
        QCOMPARE(EntryTexts(), QStringList{QStringLiteral("/Motion/W1.RM4")});
    }

    void fileOutsideACardIsTitledWithItsWholePath()
    {
        WriteFile(Path("loose/W1.RM4"), NewRM4Text());
        RM4Editor *editor = OpenRM4File(Path("loose/W1.RM4"));
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), Path("loose/W1.RM4"));
    }

    // One file is one document, however its path is written; another file
    // is another document, also when its window carries the same title.
    void openingAFileAgainBringsItsEditorForward_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("same");
        QTest::addColumn<QStringList>("titles"); // the Window menu's entries
        const QString title = QStringLiteral("/Motion/W1.RM4");
        QTest::newRow("same file") << "a/Motion/W1.RM4" << true << QStringList{title};
        // This row and the next reach the first file by other spellings, so comparing path strings
        // alone would wrongly open a second editor.
        QTest::newRow("same file by a path through ..") << "a/Motion/../Motion/W1.RM4" << true << QStringList{title};
        QTest::newRow("same file through a linked folder") << "link/Motion/W1.RM4" << true << QStringList{title};
        QTest::newRow("same path in another card") << "b/Motion/W1.RM4" << false << QStringList{title, title};
        // Needs a disk that tells letter case apart, where a/motion and a/Motion are two folders.
        // Matching paths without regard to case would merge two documents.
        QTest::newRow("another file, its name in other letter case")
            << "a/motion/w1.rm4" << false << QStringList{title, "/motion/w1.rm4"};
    }
    // The three program marks tell the sources apart: "1" is what the first editor loaded, "2" is
    // the other file, and "3" is put on disk after the first open. Whichever mark turns up later
    // shows whether an editor was reused, reloaded or overwritten.
    void openingAFileAgainBringsItsEditorForward()
    {
        QFETCH(QString, second);
        QFETCH(bool, same);
        for (const char *card : {"a", "b"})
            WriteFile(Path(card) + "/STARTUP.XML", "<xml/>");
        QVERIFY(QFile::link(Path("a"), Path("link")));
        if (!same)
            WriteFile(Path(second), Program("2"));
        WriteFile(Path("a/Motion/W1.RM4"), Program("1"));
        RM4Editor *first = OpenRM4File(Path("a/Motion/W1.RM4"));
        // Changes the file behind the first editor's back, so that a reload on the second open
        // would show up as "3".
        WriteFile(Path("a/Motion/W1.RM4"), Program("3"));
        RM4Editor *opened = OpenRM4File(Path(second));
        QVERIFY(opened);
        QCOMPARE(opened == first, same);
        QCOMPARE(Editors().size(), same ? 1 : 2);
        QTEST(EntryTexts(), "titles");
        QCOMPARE(first->DocumentText(), Program("1"));
        QCOMPARE(opened->DocumentText(), same ? Program("1") : Program("2"));
        // A reused editor keeps the path it was first opened with; the spelling through the link
        // or ".." is not taken over.
        QCOMPARE(opened->FilePath(), same ? Path("a/Motion/W1.RM4") : Path(second));
        // The card search ran before the check.
        QCOMPARE(Globals().HartFolder, QFileInfo(Path(second)).absolutePath().section('/', 0, -2));
        if (same)
            return;

        // Each window saves to its own file.
        opened->lb->SelectOnly(2);
        opened->BlockNameEF->setPlainText(QStringLiteral("SAVED"));
        // The panel's timer action is called directly to spare a wait; it has to come after the
        // text is changed and before Apply is clicked.
        opened->CheckPanelTimer_Action();
        QTest::mouseClick(opened->ApplyPB, Qt::LeftButton);
        QVERIFY(opened->_FileSave_Action());
        QVERIFY(ReadWhole(Path(second)).contains("name=\"SAVED\""));
        // Still "3", so the save reached only the second file, though in one row both windows
        // carry the title "/Motion/W1.RM4".
        QCOMPARE(ReadWhole(Path("a/Motion/W1.RM4")), Program("3"));
        QVERIFY(!QFileInfo::exists(Path("a/Motion/W1x.RM4")));
    }

    // The start folder is chosen in this order: the folder of the last file opened, then the card
    // root, then the user's documents folder. The scripted dialog cancels when it has no answer
    // left.
    void openDialogStartsInTheLastUsedFolder()
    {
        ScriptedFileDialogs dialogs;
        RecordingUserMessages messages;
        WriteFile(Path("card/STARTUP.XML"), "");
        WriteFile(Path("card/Motion/W1.RM4"), NewRM4Text());
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

        QVERIFY(!OpenRM4File()); // cancelled
        Globals().HartFolder = Path("card");
        QVERIFY(!OpenRM4File());
        dialogs.mAnswers << Path("card/Motion/W1.RM4");
        QVERIFY(OpenRM4File());
        QVERIFY(!OpenRM4File());
        // The third dialog still starts in the card, since the cancelled one before it changed
        // nothing; only the successful third call moves the fourth to card/Motion.
        QCOMPARE(dialogs.mStartFolders,
                 (QStringList{documents, Path("card"), Path("card"), Path("card/Motion")}));

        // A folder that has gone is passed over.
        QVERIFY(QDir(Path("card/Motion")).removeRecursively());
        QCOMPARE(OpenDialogStartFolder(), Path("card"));
    }

    // Neither the file nor its folder exists. The failure must give exactly one message, naming
    // the path, and leave no half-made window or menu entry behind.
    void unreadableFileShowsAMessageAndOpensNothing()
    {
        RecordingUserMessages messages;
        const QString missing = Path("card/Gone.RM4");
        QVERIFY(!OpenRM4File(missing));
        QCOMPARE(messages.mMessages.size(), 1);
        QVERIFY(messages.mMessages.constFirst().contains(missing));
        QVERIFY(Editors().isEmpty());
        QVERIFY(WindowMenuEntries().isEmpty());
    }

    void fileThatCannotBeReadWholeOpensNothing_data()
    {
        QTest::addColumn<QString>("name");
        // The test body picks its set-up by looking for PIPE or MEM in these names, so a renamed
        // row would silently get the ordinary file.
        QTest::newRow("pipe") << "card/PIPE.RM4";
        QTest::newRow("read fails after the open") << "card/CARD.RM4";
        QTest::newRow("read fails past the reported size") << "card/MEM.RM4";
    }
    void fileThatCannotBeReadWholeOpensNothing()
    {
        // A pipe must not hang the window; a card that fails mid-read must
        // not open a window whose save would replace the whole file.
        QFETCH(QString, name);
        RecordingUserMessages messages;
        QDir().mkpath(Path("card"));
        std::unique_ptr<FailingReads> failing;
        // Opening a pipe for reading blocks until something writes to it, so it has to be turned
        // away before the open. The MEM file reports size 0, and a truly empty file opens as a new
        // program; the size alone therefore cannot decide, and the failed read must.
        if (name.contains(QLatin1String("PIPE")))
            QCOMPARE(mkfifo(QFile::encodeName(Path(name)).constData(), 0600), 0);
        // A file of size 0 whose first byte cannot be read.
        else if (name.contains(QLatin1String("MEM")))
            QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), Path(name)));
        else {
            WriteFile(Path(name), "x\r\n");
            failing = std::make_unique<FailingReads>(Path(name));
        }
        // This check looks at the kind of file, not at whether its bytes can be read: only the
        // pipe fails here, while the other two get as far as the read.
        QCOMPARE(IsRm4DocumentPath(Path(name)), !name.contains(QLatin1String("PIPE")));
        QVERIFY(!OpenRM4File(Path(name)));
        QCOMPARE(messages.mMessages.size(), 1);
        QVERIFY(messages.mMessages.constFirst().startsWith(
            QStringLiteral("The file \"%1\" could not be read.").arg(Path(name))));
        QVERIFY(Editors().isEmpty());
        QVERIFY(WindowMenuEntries().isEmpty());
    }

    // Nothing in these is a header alone, nor a section after the header or
    // the end marker.
    void fileHoldingNoProgramIsRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("a README renamed") << QByteArray("Kestrova\n\nRead me first.\n");
        QByteArray noise(256, Qt::Uninitialized);
        // The fixed seed makes the same 256 bytes on each run, so a failure can be repeated.
        QRandomGenerator random(23);
        for (char &byte : noise)
            byte = char(random.bounded(256));
        QTest::newRow("random bytes") << noise;
        // Six bytes of line ends are not an empty file: a file without bytes opens as a new
        // program, this one is refused.
        QTest::newRow("empty lines") << QByteArray("\r\n\r\n\r\n");
        QTest::newRow("a byte-order mark and a line") << QByteArray("\xEF\xBB\xBFtext\r\n");
        // One line end stands between the two parts, where sections are parted by two further
        // empty lines, so the block does not count as a section of its own.
        QTest::newRow("a block not set apart from the header")
            << QByteArray("<medit>\r\n\t<format data=\"1\"/>\r\n</medit>\r\n<medit>\r\n\t<block name=\"\" "
                          "type=\"3\" xpos=\"5\"/>\r\n</medit>\r\n");
    }
    void fileHoldingNoProgramIsRefused()
    {
        // A save would make such a file program text: it opens nothing, says
        // so by name and writes nothing.
        QFETCH(QByteArray, text);
        RecordingUserMessages messages;
        const QString path = Path("card/NOTES.RM4");
        WriteFile(path, text);
        QVERIFY(!OpenRM4File(path));
        QCOMPARE(messages.mMessages.size(), 1);
        QVERIFY2(messages.mMessages.constFirst().startsWith(
                     QStringLiteral("The file \"%1\" could not be read.").arg(path)),
                 qPrintable(messages.mMessages.constFirst()));
        QVERIFY(Editors().isEmpty());
        QVERIFY(WindowMenuEntries().isEmpty());
        // The folder listing catches a backup or temporary file left beside the refused one; the
        // bytes are compared separately below.
        QCOMPARE(QDir(Path("card")).entryList(QDir::Files), QStringList{QStringLiteral("NOTES.RM4")});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), text);
    }

    // The largest program file opens; a byte more is refused, naming the
    // file's size.
    void programFileSizeLimit_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a new program") << qint64(NewRM4Text().size()) << QString();
        // An empty refusal means the size is accepted. The limit itself is allowed: 256 * 1024 *
        // 1024 = 268435456 bytes.
        QTest::newRow("the largest a program may be") << Rm4ProgramSize::kLargestFile << QString();
        // 268435457 bytes still round to 256.0 MB, which is why the text gives the exact count as
        // well.
        QTest::newRow("a byte more")
            << Rm4ProgramSize::kLargestFile + 1
            << "It is too large to be a program of the robot: it holds 268435457 bytes (256.0 MB), and a "
               "program holds at most 256 MB.";
        // Starting from qint64(5) keeps the product from overflowing int. A count cut to 32 bits
        // would be reported as 1073741824 instead of 5368709120.
        QTest::newRow("past what 32 bits count")
            << qint64(5) * 1024 * 1024 * 1024
            << "It is too large to be a program of the robot: it holds 5368709120 bytes (5120.0 MB), and a "
               "program holds at most 256 MB.";
    }
    // Only the number is passed in, so no file of hundreds of megabytes has to be written.
    void programFileSizeLimit()
    {
        QFETCH(qint64, bytes);
        QTEST(Rm4ProgramSize::TooLarge(bytes), "refusal");
    }

    void emptyFileOrHeaderAloneOpens_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QByteArray>("saved");
        // The three rows are the template's START, END and POSE blocks, and the first save writes
        // the template to the empty file.
        QTest::newRow("no bytes") << QByteArray() << 3 << NewRM4Text();
        QTest::newRow("a byte-order mark alone") << QByteArray("\xEF\xBB\xBF") << 3 << NewRM4Text();
        // What the editor saves once the last block is deleted: an empty
        // program, saved back unchanged.
        const QByteArray header = "<medit>\r\n\t<format data=\"1\"/>\r\n</medit>\r\n\r\n\r\n";
        // The header with its two empty lines takes 44 bytes, the offset where the template's
        // first block begins. With nothing after it the list stays empty, and the save must not
        // fill in the template.
        QTest::newRow("a header alone") << header << 0 << header;
    }
    void emptyFileOrHeaderAloneOpens()
    {
        // An empty file opens as a new program; either first save is a
        // program whose every jump leads to a block.
        QFETCH(QByteArray, text);
        RecordingUserMessages messages;
        const QString path = Path("card/NEW.RM4");
        WriteFile(path, text);
        RM4Editor *editor = OpenRM4File(path);
        QVERIFY(editor);
        QVERIFY(messages.mMessages.isEmpty());
        QCOMPARE(editor->FilePath(), path);
        QTEST(editor->lb->RowCount(), "rows");
        QVERIFY(editor->_FileSave_Action());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        QTEST(saved, "saved");
        Rm4Document doc;
        doc.Load(saved);
        // Counting starts at 1 because entry 0 is not a listed block: the template gives 3 rows
        // but 4 entries. A jump target below 1 would therefore lead to no block.
        for (int k = 1; k < doc.mBlock.size(); ++k) {
            for (const int target : std::as_const(doc.mBlock.at(k)->mJumpID))
                QVERIFY(target >= 1);
        }
        QVERIFY(editor->_FileRevert_Action());
        QVERIFY(messages.mMessages.isEmpty());
    }

    // An end marker one byte off ends the program as the whole marker would:
    // the open checks the bytes as the load reads them and hands its scan
    // on, and the document is the one a load of the file alone gives.
    void endMarkerOneByteOffOpensAsTheLoadReadsIt_data()
    {
        QTest::addColumn<QByteArray>("text");
        QFile fixture(QStringLiteral(KESTROVA_FIXTURES "/rm4/minimal.RM4"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QByteArray program = fixture.readAll();
        const QByteArray marker = "<wait size=\"1\" adr=\"0x0b43\"/>";
        // Searching from position 1 skips the "<medit>" that opens the file, so the cut falls just
        // before the second one and keeps the header with its empty lines.
        const QByteArray header = program.left(program.indexOf("<medit>", 1));
        // This row makes the marker a byte shorter, while the next keeps its length and changes
        // one letter; the two differ in whether the marker's length still fits.
        QTest::newRow("a digit lost") << QByteArray(program).replace(marker, "<wait size=\"1\" adr=\"0x0b4\"/>");
        QTest::newRow("a letter changed") << QByteArray(program).replace(marker, "<wait sixe=\"1\" adr=\"0x0b43\"/>");
        QTest::newRow("a header alone") << header + "<wait size=\"1\" adr=\"0x0b4\"/>\r\n\r\n\r\n";
    }
    void endMarkerOneByteOffOpensAsTheLoadReadsIt()
    {
        QFETCH(QByteArray, text);
        // This document, loaded straight from the bytes, is the reference. The editor must report
        // the same notes and save the same bytes, so opening may neither drop a note nor read the
        // text differently.
        Rm4Document loaded;
        loaded.Load(text);
        QVERIFY(!loaded.LoadNotes().IsEmpty());
        RecordingUserMessages messages;
        const QString path = Path("card/MARKER.RM4");
        WriteFile(path, text);
        RM4Editor *editor = OpenRM4File(path);
        QVERIFY(editor);
        // The damaged marker is reported once, with the load's own wording, yet the editor opens.
        QCOMPARE(messages.mMessages, QStringList{loaded.LoadNotes().Text()});
        QVERIFY(editor->_FileSave_Action());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), loaded.NowSJIS());
    }

    // The revert action returns true even though the file was refused, so its result does not tell
    // whether the text was reloaded. The message does, and the document in memory stays as it was.
    void revertToAFileNoLongerAProgramKeepsTheDocument()
    {
        RecordingUserMessages messages;
        const QString path = Path("card/W1.RM4");
        WriteFile(path, NewRM4Text());
        RM4Editor *editor = OpenRM4File(path);
        QVERIFY(editor);
        WriteFile(path, "overwritten by a text editor\n");
        QVERIFY(editor->_FileRevert_Action());
        QCOMPARE(messages.mMessages.size(), 1);
        QVERIFY(messages.mMessages.constFirst().contains(path));
        QCOMPARE(editor->DocumentText(), NewRM4Text());
        // Three blocks plus the unlisted entry 0.
        QCOMPARE(editor->mDoc.mBlock.size(), 4);
    }

    void openDialogChoosesTheFileAndCancelDoesNothing()
    {
        WriteFile(Path("W1.RM4"), NewRM4Text());
        ScriptedFileDialogs dialogs;
        // The empty second answer acts as a cancel. Two captions show that the dialog did appear
        // both times, so the missing second editor is due to the cancel.
        dialogs.mAnswers = {Path("W1.RM4"), QString()};
        QVERIFY(OpenRM4File());
        QVERIFY(!OpenRM4File());
        QCOMPARE(Editors().size(), 1);
        QCOMPARE(dialogs.mCaptions.size(), 2);
    }

    void newDocumentsAreNumberedAndHoldTheTemplate()
    {
        RM4Editor *first = NewRM4File();
        RM4Editor *second = NewRM4File();
        QCOMPARE(first->windowTitle(), QStringLiteral("Untitled 001.RM4"));
        QCOMPARE(second->windowTitle(), QStringLiteral("Untitled 002.RM4"));
        // A new document has no path until its first save.
        QVERIFY(first->FilePath().isEmpty());
        QCOMPARE(first->DocumentText(), NewRM4Text());
        QCOMPARE(EntryTexts(),
                 (QStringList{"Untitled 001.RM4", "Untitled 002.RM4"}));
        // Closing does not give a number back.
        first->close();
        QCOMPARE(NewRM4File()->windowTitle(), QStringLiteral("Untitled 003.RM4"));
        // The counter holds the last number given out, so 999 leads to 1000. Numbers are padded to
        // three digits but not cut to them.
        Globals().UntitledCount = 999;
        QCOMPARE(NewRM4File()->windowTitle(), QStringLiteral("Untitled 1000.RM4"));
    }

    // The Window menu lists an editor under the title its save gave it.
    void windowMenuListsTheNameASaveGave_data()
    {
        QTest::addColumn<QString>("opened"); // empty: a new document
        QTest::addColumn<bool>("saveAs");
        QTest::newRow("first save of a new document") << "" << false;
        QTest::newRow("Save As of a new document") << "" << true;
        QTest::newRow("Save As of an opened file") << "card/Motion/W1.RM4" << true;
    }
    // A plain save of a document without a path asks for a name just as Save As does, so the
    // single scripted answer serves each row. The new path lies in a card, which makes the title
    // "/Motion/WALK.RM4".
    void windowMenuListsTheNameASaveGave()
    {
        QFETCH(QString, opened);
        QFETCH(bool, saveAs);
        WriteFile(Path("card/STARTUP.XML"), "<xml/>");
        WriteFile(Path("card/Motion/W1.RM4"), NewRM4Text());
        // An untouched editor opened first shows that the save renames only its own entry and
        // keeps the order of the menu.
        RM4Editor *other = NewRM4File();
        RM4Editor *editor = opened.isEmpty() ? NewRM4File() : OpenRM4File(Path(opened));
        ScriptedFileDialogs dialogs;
        dialogs.mAnswers << Path("card/Motion/WALK.RM4");
        QVERIFY(saveAs ? editor->_FileSaveAs_Action() : editor->_FileSave_Action());
        QCOMPARE(editor->windowTitle(), QStringLiteral("/Motion/WALK.RM4"));
        QCOMPARE(EntryTexts(), (QStringList{other->windowTitle(), QStringLiteral("/Motion/WALK.RM4")}));
        // Opening the saved file finds its editor.
        QCOMPARE(OpenRM4File(Path("card/Motion/WALK.RM4")), editor);
        QCOMPARE(Editors().size(), 2);
    }

    // The remaining entry keeps its number 002; closing the first window does not renumber the
    // others.
    void closingAnEditorRemovesItsEntry()
    {
        RM4Editor *first = NewRM4File();
        NewRM4File();
        QVERIFY(first->close());
        QCOMPARE(EntryTexts(), QStringList{QStringLiteral("Untitled 002.RM4")});
    }

    // Sections start where the template's own jump addresses point: START
    // jumps to POSE 0 (0x121) and POSE 0 to END (0xa8).
    void templateJumpsMatchItsSectionOffsets()
    {
        const QByteArray text = NewRM4Text();
        QCOMPARE(text.size(), 1451);
        QCOMPARE(text.count("\r\n"), 33);
        // Equal counts mean that each line feed belongs to a CR LF pair; a bare one would shift
        // the offsets after it.
        QCOMPARE(text.count('\n'), 33);
        // A section starts 6 bytes after the beginning of its separator: separators at 38, 162 and
        // 283 give 44, 168 and 289. The text also ends with a separator, which adds its full size
        // of 1451 as a last entry to be dropped.
        QList<qsizetype> sections{0};
        for (qsizetype at = text.indexOf("\r\n\r\n\r\n"); at >= 0;
             at = text.indexOf("\r\n\r\n\r\n", at + 1))
            sections << at + 6;
        sections.removeLast(); // the two empty lines at the end
        QCOMPARE(sections, (QList<qsizetype>{0, 44, 168, 289}));
        // 124 bytes from 44 reach exactly to 168, so the jump is looked for in the START section
        // alone.
        QVERIFY(text.mid(44, 124).contains("<jump adr=\"0x00000121\"/>"));
        QVERIFY(text.mid(168).startsWith("<medit>\r\n\t<block name=\"   END   \""));
        QVERIFY(text.mid(289).startsWith("<medit>\r\n\t<block name=\"POSE 0\""));
        QVERIFY(text.endsWith("<jump adr=\"0x000000a8\"/>\r\n\r\n\r\n"));
    }

private:
    // Only joins the names; nothing is created on disk.
    QString Path(const QString &relative) const { return mRoot->filePath(relative); }
    // A file that cannot be opened reads as empty, so a comparison with program text fails instead
    // of crashing.
    static QByteArray ReadWhole(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A new program whose POSE block is named by a mark of the same length.
    static QByteArray Program(const QByteArray &mark)
    {
        // leftJustified pads but does not cut: an empty mark becomes one space, while a two-byte
        // mark stays whole and makes the name a byte longer.
        return QByteArray(NewRM4Text()).replace("POSE 0", "POSE " + mark.leftJustified(1, ' '));
    }

    std::unique_ptr<QTemporaryDir> mRoot;
};

QTEST_MAIN(TestRm4Documents)
#include "tst_rm4documents.moc"
