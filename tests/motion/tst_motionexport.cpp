/*
 * Checks the way from a motion script to the program and sound files exported for the robot.
 * Compile turns script text into a StepQueue, MotionExport::MakePlan turns the queue and the home
 * angles into a plan, and ExportFiles::Write puts the plan into a folder. A plan carries the
 * program bytes and the sounds to copy or, when a sound's name cannot be used, that name alone.
 * The earlier tests look at plans in memory; the later ones work on disk, each in a temporary
 * folder of its own.
 */
#include "motion/ExportFiles.h"
#include "motion/MotionCompiler.h"
#include "motion/MotionExport.h"

#include "MotionTestLines.h"
#include "common/ShiftJis.h"
#include "rm4/file/Rm4Document.h"
#include "rm4/model/MEditClass.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// Entry i is the home angle of servo i + 1. The program holds angles relative to these, so servo
// 1, whose home is 0, shows a script's angle unchanged; wordsAndSpeed relies on that.
const std::array<int, 24> kHome = {0,  20,  100, -250, 150, -20,  -20,  -100, 250, -150, 20, 0,
                                   40, 0,   0,   -30,  600, 400,  30,   -600, -400, 0,   0,  0};

QByteArray ReadAll(const QString &path)
{
    // The marker text makes a file that cannot be opened fail a comparison instead of passing for
    // an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    // The file closes as it goes out of scope, so the bytes have left Qt's buffer before the
    // caller goes on.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Sounds are only looked at by name here; any absolute path is one.
StepQueue Compile(const QString &script)
{
    MotionCompiler compiler([](const QString &) { return true; });
    StepQueue queue;
    const auto result = compiler.MakePacketInit(script, queue);
    // QVERIFY cannot be used here: on failure it returns without a value, and this function has to
    // return a queue.
    if (!result.mOK)
        qFatal("script does not compile: %s", qPrintable(result.mMessage));
    return queue;
}

QString TwoMovesOneSound(const QString &sound)
{
    // Fields 2, 3 and 5 are not plain numbers, so a single move mixes them with real angles.
    QMap<int, QString> rules{{1, "-250"}, {2, "x"}, {3, ""}, {4, "100"}, {5, "12abc"}};
    for (int id = 6; id <= 24; ++id)
        rules[id] = "0";
    // Of these five lines only three become blocks in the program: the two moves and the sound.
    return QStringList{ServoLine("TorqueON", {{2, "1"}, {3, "1"}}), "", MoveLine({{2, "-250"}}, "500"),
                       "PLAY(" + sound + ",1000)", MoveLine(rules, "1000")}
        .join('\n');
}

} // namespace

class TestMotionExport : public QObject
{
    Q_OBJECT
private slots:
    void headerEndsWhereTheFirstStepStarts()
    {
        QCOMPARE(MotionExport::Header().size(), MotionExport::kFirstStepOffset);
        const StepQueue torqueOnly = Compile(ServoLine("TorqueOFF", {{1, "0"}}));
        // Torque adds nothing to the program, so the header and the closing jump are all that is
        // left. The header takes 1423 bytes, which is 0x58f, and the jump stands right behind it,
        // so here it points at itself. 1423 + 24 for the jump + 4 for two line ends = 1451.
        const auto plan = MotionExport::MakePlan(torqueOnly, kHome);
        QCOMPARE(plan.mProgram, MotionExport::Header() + "<jump adr=\"0x0000058f\"/>\r\n\r\n");
        QCOMPARE(plan.mProgram.size(), 1451);
    }

    void twoMovesOneSoundAgainstFixture()
    {
        const auto plan = MotionExport::MakePlan(Compile(TwoMovesOneSound("/snd/a.wav")), kHome);
        QVERIFY(plan.mRefusedName.isEmpty());
        // The macro has to expand to a string literal, since the path is joined to it by literal
        // concatenation.
        const QByteArray expected = ReadAll(KESTROVA_FIXTURES "/motion/two-moves-one-sound.RM4");
        QCOMPARE(plan.mProgram.size(), expected.size());
        QCOMPARE(plan.mProgram, expected);
        QCOMPARE(plan.mCopies.size(), 1);
        QCOMPARE(plan.mCopies[0].mSource, QString("/snd/a.wav"));
        QCOMPARE(plan.mCopies[0].mName, QString("a.wav"));
    }

    // The RM4 editor reads the export with every jump on its target: the home
    // pose and the last step both lead to the first step block.
    void rm4ModelReadsTrueAddresses()
    {
        const auto plan = MotionExport::MakePlan(Compile(TwoMovesOneSound("/snd/a.wav")), kHome);
        Rm4Document doc;
        doc.Load(plan.mProgram);
        QStringList names;
        for (const auto &block : doc.mBlock)
            names << block->mNameUTF;
        // The first four blocks belong to the header, so the script's own steps start at index 4.
        QCOMPARE(names, (QStringList{"", "", "POSE 0", "   END   ", "POSE 1", "<<     SOUND    >>", "POSE 2"}));
        const MEditClass &home = *doc.mBlock[2];
        const MEditClass &first = *doc.mBlock[4];
        const MEditClass &last = *doc.mBlock[6];
        QCOMPARE(first.mPos, MotionExport::kFirstStepOffset);
        // mJump is the byte offset written in the program; mJumpID is the mID of the block that
        // starts there.
        QCOMPARE(home.mJump, QList<qint32>{MotionExport::kFirstStepOffset});
        QCOMPARE(home.mJumpID, QList<qint32>{first.mID});
        QCOMPARE(last.mJumpID, QList<qint32>{first.mID});
        // Speed counts units of 20 ms: 500 / 20 = 25.
        QCOMPARE(first.mSpeed, quint16(25));
        // mServo is indexed by servo number, and home is subtracted: -250 - 20 = -270 for servo 2,
        // and 100 - (-250) = 350 for servo 4 below.
        QCOMPARE(first.mServo[2], qint16(-270));
        QCOMPARE(last.mServo[4], qint16(350));
        // The program stores the separator as byte 0x5C, a backslash in ASCII, which the document
        // reads back as a yen sign.
        QCOMPARE(doc.mBlock[5]->mExecFile, QString("voice¥a.wav"));
    }

    void wordsAndSpeed_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QByteArray>("speed");
        // Negative angles are written as 16-bit two's complement: 0x10000 - 250 = 0xFF06.
        QTest::newRow("-250, home 0") << "-250" << "500" << QByteArray("0xFF06") << QByteArray("0x0019");
        QTest::newRow("home angle") << "0" << "1000" << QByteArray("0x0000") << QByteArray("0x0032");
        QTest::newRow("x goes home") << "x" << "0" << QByteArray("0x0000") << QByteArray("0x0000");
        // The speed rounds by the same rule: 30 / 20 = 1.5 becomes 2.
        QTest::newRow("decimal rounds half away") << "-2.5" << "30" << QByteArray("0xFFFD") << QByteArray("0x0002");
        QTest::newRow("blank then number") << " 16" << "10" << QByteArray("0x0010") << QByteArray("0x0001");
        // A field that does not parse as a number means home. The time of 9 gives 0.45 and so
        // speed 0, while the 10 in the row above gives 0.5 and so 1.
        QTest::newRow("number then blank goes home") << "16 " << "9" << QByteArray("0x0000") << QByteArray("0x0000");
        // 655350 / 20 = 32767.5 rounds up to 32768, one past the signed 16-bit range, so speed has
        // to be handled as unsigned.
        QTest::newRow("speed of the longest move time") << "1" << "655350" << QByteArray("0x0001") << QByteArray("0x8000");
    }
    void wordsAndSpeed()
    {
        QFETCH(QString, field);
        QFETCH(QString, time);
        QFETCH(QByteArray, word);
        QFETCH(QByteArray, speed);
        const auto plan = MotionExport::MakePlan(Compile(MoveLine({{1, field}}, time)), kHome);
        // Cutting at the first step's offset makes the line indexes below count from that step's
        // block. Lines end in CR LF, so splitting at LF leaves a CR on each.
        const QList<QByteArray> lines = plan.mProgram.mid(MotionExport::kFirstStepOffset).split('\n');
        // Servo 1 is not driven (power 0); servos 2 to 12 stay home at power 100.
        QCOMPARE(lines[4], "\t" + word + ",0x0000," + QByteArray("0x0000,0x0064,").repeated(11) + "\r");
        QCOMPARE(lines[11], "<mem_w size=\"2\" adr=\"0x0b00\">" + speed + "</mem_w>\r");
    }

    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        // The name goes inside a quoted attribute, so a quote or an angle bracket in it would
        // break the markup.
        QTest::newRow("quote") << "a\"b.wav";
        // A backslash parts folder from file in the program, so this name would lead out of voice.
        QTest::newRow("backslash") << "..\\x.wav";
        QTest::newRow("yen, the robot's separator") << "a¥b.wav";
        QTest::newRow("angle bracket") << "a<b>.wav";
        QTest::newRow("control character") << "a\x01b.wav";
        QTest::newRow("tab") << "a\tb.wav";
        QTest::newRow("no Shift-JIS form") << "a\u00e9.wav";
    }
    void refusedNames()
    {
        QFETCH(QString, name);
        const auto plan = MotionExport::MakePlan(
            Compile(MoveLine({}, "100") + "\nPLAY(/snd/" + name + ",1)"), kHome);
        QCOMPARE(plan.mRefusedName, name);
        // One refused name empties the whole plan, so there is no program naming a sound that was
        // not copied.
        QVERIFY(plan.mProgram.isEmpty());
        QVERIFY(plan.mCopies.isEmpty());
    }

    // The program names the sound in Shift-JIS, and the copy in voice bears
    // the name the robot reads there: a character that input methods give
    // for one of the robot's table is written, and copied, as that one.
    void namesAreWrittenAsTheRobotReadsThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("copiedAs");
        QTest::newRow("Japanese") << QStringLiteral("声.wav") << QByteArray("\x90\xBA.wav") << QStringLiteral("声.wav");
        // The literal is split before the b because a hex escape takes in every hex digit after
        // it, and b is one.
        QTest::newRow("wave dash as the full-width tilde")
            << QStringLiteral("a\u301Cb.wav") << QByteArray("a\x81\x60" "b.wav") << QStringLiteral("a\uFF5Eb.wav");
        QTest::newRow("minus sign as the full-width hyphen-minus")
            << QStringLiteral("a\u2212b.wav") << QByteArray("a\x81\x7C" "b.wav") << QStringLiteral("a\uFF0Db.wav");
    }
    void namesAreWrittenAsTheRobotReadsThem()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, written);
        const auto plan = MotionExport::MakePlan(Compile("PLAY(/snd/" + name + ",1)"), kHome);
        QVERIFY(plan.mRefusedName.isEmpty());
        QVERIFY(plan.mProgram.contains("<play filename=\"voice\\" + written + "\"/>\r\n"));
        QCOMPARE(plan.mCopies.size(), 1);
        // The source keeps the script's spelling, as that is the file to read; only the copy's
        // name changes.
        QCOMPARE(plan.mCopies[0].mSource, "/snd/" + name);
        QTEST(plan.mCopies[0].mName, "copiedAs");
    }

    // The files: copies into voice, the program, same file, replacing.
    void writesProgramAndSounds()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("src/a.wav");
        QVERIFY(QDir(dir.path()).mkpath("src") && WriteBytes(source, "RIFF-new"));
        // Older files already lie at both targets, so Write has to replace them, not just create
        // them.
        QVERIFY(QDir(dir.path()).mkpath("card/voice") && WriteBytes(dir.filePath("card/voice/a.wav"), "old"));
        WriteBytes(dir.filePath("card/tempsdmotion.RM4"), "earlier export");
        const auto plan = MotionExport::MakePlan(Compile(TwoMovesOneSound(source)), kHome);

        QVERIFY(ExportFiles::ProgramReplaceable(dir.filePath("card")));
        const auto outcome = ExportFiles::Write(dir.filePath("card"), plan);
        QVERIFY(outcome.mProgramWritten);
        QVERIFY(outcome.mFailedCopies.isEmpty());
        QCOMPARE(ReadAll(dir.filePath("card/tempsdmotion.RM4")), plan.mProgram);
        QCOMPARE(ReadAll(dir.filePath("card/voice/a.wav")), QByteArray("RIFF-new"));
        // A temporary file left beside the copy would show up in this listing.
        QCOMPARE(QDir(dir.filePath("card/voice")).entryList(QDir::Files), QStringList{"a.wav"});
    }

    void soundAlreadyInVoiceIsLeftIntact()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("voice"));
        const QString sound = dir.filePath("voice/s.wav");
        QVERIFY(WriteBytes(sound, "the robot's own voice"));
        // Reached through another spelling of the same folder.
        QVERIFY(QFile::link(dir.path(), dir.filePath("alias")));
        // Source and target are one file under two paths, so a copy that cleared its target first
        // would empty the source too.
        const auto plan = MotionExport::MakePlan(Compile("PLAY(" + dir.filePath("alias/voice/s.wav") + ",1)"), kHome);
        const auto outcome = ExportFiles::Write(dir.path(), plan);
        QVERIFY(outcome.mProgramWritten);
        QVERIFY(outcome.mFailedCopies.isEmpty());
        QCOMPARE(ReadAll(sound), QByteArray("the robot's own voice"));
    }

    // A folder the export cannot write into: nothing half-written, the
    // failures come back to be reported.
    void unwritableTargets()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("a.wav");
        QVERIFY(WriteBytes(source, "RIFF"));
        QVERIFY(QDir(dir.path()).mkpath("card/tempsdmotion.RM4")); // a folder where the file goes
        QVERIFY(WriteBytes(dir.filePath("card/voice"), "a file where the folder goes"));
        const auto plan = MotionExport::MakePlan(Compile(TwoMovesOneSound(source)), kHome);
        const auto outcome = ExportFiles::Write(dir.filePath("card"), plan);
        QVERIFY(!outcome.mProgramWritten);
        // The sound is still tried and reported although the program fails as well.
        QCOMPARE(outcome.mFailedCopies, QStringList{"a.wav"});
        QCOMPARE(ReadAll(dir.filePath("card/voice")), QByteArray("a file where the folder goes"));
    }

    // A program that cannot be replaced stops the export before anything is
    // written. A folder in its place cannot be replaced by anyone, the
    // super-user included, so that case runs wherever the suite runs.
    void programThatCannotBeReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder in its place") << "folder";
        QTest::newRow("a read-only file") << "read-only";
    }
    void programThatCannotBeReplaced()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString program = dir.filePath("tempsdmotion.RM4");
        if (kind == u"folder") {
            QVERIFY(QDir(dir.path()).mkpath("tempsdmotion.RM4"));
        } else {
            if (::geteuid() == 0)
                QSKIP("file permissions do not bind the super-user");
            QVERIFY(WriteBytes(program, "keep"));
            // The folder stays writable, so a rename over the file could still work; the answer
            // has to come from the file's own permissions.
            QVERIFY(QFile::setPermissions(program, QFile::ReadOwner));
        }
        QVERIFY(!ExportFiles::ProgramReplaceable(dir.path()));
        // This folder was never made: with no program in the way, the answer is yes.
        QVERIFY(ExportFiles::ProgramReplaceable(dir.filePath("elsewhere")));
    }
};

// This main creates no application object, so nothing tested here may need an event loop.
QTEST_APPLESS_MAIN(TestMotionExport)
#include "tst_motionexport.moc"
