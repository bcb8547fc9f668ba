/*
 * Checks how the text of a motion script becomes a queue of steps, with no serial link and no
 * event loop. Data rows pair a script with the packet, wait or error it must give; the compile
 * tests pass the text to MakePacketInit and then read the queue's lists or the returned result.
 * Expected packets are raw bytes, written out as hex or built by MoveBytes, while a sound step
 * carries a marker in place of a packet. A Move's wait depends on the angles of the Move before
 * it, so some tests need scripts of several lines.
 */
#include "motion/MotionCompiler.h"
#include "motion/MotionScript.h"

#include "MotionTestLines.h"

#include <QtTest>

namespace {

// The packet of a move where every listed servo goes to its position in the
// same time, as hex.
QByteArray MoveBytes(const QList<QPair<int, int>> &servos, int time)
{
    // The 05 that ends the header matches the five bytes appended per servo below: ID, two of
    // position, two of time. Torque packets have 02 there, for an ID and an on/off byte.
    QByteArray bytes = QByteArray::fromHex("FAAF00001E05");
    bytes.append(char(servos.size()));
    for (const auto &[id, position] : servos) {
        // Low byte first, negative numbers in two's complement: -250 is 0xFF06 and goes out as 06
        // FF.
        bytes.append(char(id)).append(char(position & 0xFF)).append(char((position >> 8) & 0xFF));
        // The time here is in 10 ms units, not milliseconds: a 500 ms move passes 50 and gives 32
        // 00.
        bytes.append(char(time & 0xFF)).append(char((time >> 8) & 0xFF));
    }
    // Place of the checksum. The compiler leaves it at 0; it is filled in by the time the packet
    // reaches the bus.
    bytes.append('\0');
    return bytes;
}

// The base for Moves written with fewer than 24 fields: a missing field takes part at 0, whereas
// an "x" leaves its servo out of the packet. Index 0 is ID 1.
QList<QPair<int, int>> AllAt(int position)
{
    QList<QPair<int, int>> servos;
    for (int id = 1; id <= 24; ++id)
        servos.append({id, position});
    return servos;
}

const QString kSound = QStringLiteral("/data/t/a.wav");

// The compiler asks this callback whether a sound can be opened, so the tests need no file on
// disk: kSound is the one path that exists.
MotionCompiler MakeCompiler()
{
    return MotionCompiler([](const QString &path) { return path == kSound; });
}

} // namespace

// Qt Test runs each "_data" slot first and then calls the slot of the same name once per row, with
// QFETCH reading the columns by name. Compiler and queue are locals of the test, so no angle or
// step carries over from one row to the next.
class TestMotionCompiler : public QObject
{
    Q_OBJECT
private slots:
    // One line as the first command of a script: its packet and its wait.
    void oneLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QByteArray>("packet");
        // Milliseconds until the next step. For a Move it is the time after any raising, before it
        // is cut to 10 ms units for the packet.
        QTest::addColumn<int>("wait");

        // The final "00", set apart in the hex strings, is the checksum's place.
        QTest::newRow("TorqueON IDs 2 and 3")
            << ServoLine("TorqueON", {{2, "1"}, {3, "1"}}) << QByteArray::fromHex("FAAF000024020202010301" "00") << 10;
        QTest::newRow("torqueoff ID 1, any number")
            << ServoLine("torqueoff", {{1, "7"}}) << QByteArray::fromHex("FAAF00002402010100" "00") << 10;
        // Leaving out the whole argument list means all 24 servos (0x18), while 24 fields of "x"
        // mean none and give a count of 0.
        QByteArray allOn = QByteArray::fromHex("FAAF0000240218");
        for (int id = 1; id <= 24; ++id)
            allOn.append(char(id)).append('\1');
        allOn.append('\0');
        QTest::newRow("TorqueON() is all 24") << "TorqueON()" << allOn << 10;
        QTest::newRow("TorqueON without parentheses") << "TorqueON" << allOn << 10;
        QTest::newRow("torque, no servo") << ServoLine("TorqueOFF", {}) << QByteArray::fromHex("FAAF000024020000") << 10;

        QTest::newRow("Move ID 2 to -250 in 500 ms")
            << MoveLine({{2, "-250"}}, "500") << QByteArray::fromHex("FAAF00001E0501" "0206FF3200" "00") << 500;
        // The largest change sets the wait. ID 2 turns 200 tenths, 20 degrees: (8 * 20 + 3) / 3 =
        // 54.33, so 54 ms, and the packet gets 54 / 10 = 5 units.
        QList<QPair<int, int>> twoFields = AllAt(0);
        twoFields[0].second = 100;
        twoFields[1].second = 200;
        QTest::newRow("Move(100,200): IDs 3-24 at 0, minimum time")
            << "Move(100,200)" << MoveBytes(twoFields, 5) << 54;
        // (8 * 90 + 3) / 3 = 241 ms, more than the 100 written, so the wait becomes 241 and the
        // packet 24 units.
        QTest::newRow("90 degrees in 100 ms is raised to 241")
            << MoveLine({{1, "900"}}, "100") << MoveBytes({{1, 900}}, 24) << 241;
        QTest::newRow("90 degrees in 500 ms stays")
            << MoveLine({{1, "900"}}, "500") << MoveBytes({{1, 900}}, 50) << 500;
        QTest::newRow("T is never lowered")
            << MoveLine({{1, "100"}}, "1000") << MoveBytes({{1, 100}}, 100) << 1000;
        QTest::newRow("all x") << MoveLine({}, "700") << QByteArray::fromHex("FAAF00001E050000") << 700;
        // The formula would give 1 ms for 0 degrees; without a change it must not be applied.
        QTest::newRow("no change, T 0 stays 0") << MoveLine({{1, "0"}}, "0") << MoveBytes({{1, 0}}, 0) << 0;
        // 1 whole degree: (8 + 3) / 3 = 3.67 rounds to 4; 1.5 degrees round to 2: 19 / 3 -> 6.
        QTest::newRow("F = 1 rounds half away") << MoveLine({{1, "10"}}, "0") << MoveBytes({{1, 10}}, 0) << 4;
        QTest::newRow("D 15 gives F 2") << MoveLine({{1, "15"}}, "0") << MoveBytes({{1, 15}}, 0) << 6;

        // The field is compared untrimmed: the space makes " x" a text that reads as 0, and servo
        // 1 is then sent to 0 instead of being left out.
        QTest::newRow("' x' takes part at 0, 'X' is left out")
            << MoveLine({{1, " x"}, {2, "X"}}, "100") << MoveBytes({{1, 0}}, 10) << 100;
        QTest::newRow("12abc reads 12, abc reads 0")
            << MoveLine({{1, "12abc"}, {2, "abc"}}, "100") << MoveBytes({{1, 12}, {2, 0}}, 10) << 100;
        QTest::newRow("empty field takes part at 0")
            << MoveLine({{3, ""}}, "100") << MoveBytes({{3, 0}}, 10) << 100;
        // 70000 - 65536 = 4464 is what is sent. The wait is still worked out from the full 7000
        // degrees, about 18668 ms, so the 30000 written stands.
        QTest::newRow("positions keep their low 16 bits")
            << MoveLine({{1, "70000"}}, "30000") << MoveBytes({{1, 70000 & 0xFFFF}}, 3000) << 30000;
        QTest::newRow("halves round away from zero")
            << MoveLine({{1, "2.5"}, {2, "-2.5"}}, "100") << MoveBytes({{1, 3}, {2, -3}}, 10) << 100;
        // Changes of 0.1 and 0.2 degrees round to 0 whole degrees, so the wait stays 0.
        QList<QPair<int, int>> cut = AllAt(0);
        cut[0].second = 1;
        cut[1].second = 2;
        QTest::newRow("arguments end at ')'") << "Move(1,2)3,4" << MoveBytes(cut, 0) << 0;
        QTest::newRow("lower-case move") << ("move" + MoveLine({{5, "40"}}, "200").mid(4))
                                         << MoveBytes({{5, 40}}, 20) << 200;
        QTest::newRow("longest move time 655350")
            << MoveLine({{1, "0"}}, "655350") << MoveBytes({{1, 0}}, 0xFFFF) << 655350;
        QTest::newRow("15 ms is 1 unit of 10 ms") << MoveLine({{1, "0"}}, "15") << MoveBytes({{1, 0}}, 1) << 15;
        QTest::newRow("655359 ms is still 65535 units")
            << MoveLine({{1, "0"}}, "655359") << MoveBytes({{1, 0}}, 0xFFFF) << 655359;
        // 245759 degrees need (8 * 245759 + 3) / 3 = 655358 ms, which still cuts to 65535 units.
        // One degree more gives 655361 and is refused, as the last row of errors_data shows.
        QTest::newRow("a time raised to the limit is sent")
            << MoveLine({{1, "2457590"}}, "0") << MoveBytes({{1, 2457590 & 0xFFFF}}, 65535) << 655358;
    }
    void oneLine()
    {
        QFETCH(QString, line);
        QFETCH(QByteArray, packet);
        QFETCH(int, wait);
        MotionCompiler compiler = MakeCompiler();
        StepQueue queue;
        const auto result = compiler.MakePacketInit(line, queue);
        QVERIFY(result.mOK);
        QCOMPARE(queue.Size(), 1);
        // Compared as hex so that a failure prints readable bytes.
        QCOMPARE(queue.mPacket[0].toHex(' '), packet.toHex(' '));
        QCOMPARE(queue.mPeriod[0], wait);
        QCOMPARE(queue.mLine[0], 1);
        QCOMPARE(queue.mLLen[0], line.size());
        QCOMPARE(queue.mData[0], line);
    }

    // A script of torque, move, sound and move: every array of the queue.
    void wholeScript()
    {
        const QString torque = ServoLine("TorqueON", {{2, "1"}, {3, "1"}});
        const QString move1 = MoveLine({{2, "-250"}}, "500");
        const QString play = "PLAY(" + kSound + ",1000)";
        const QString move2 = MoveLine({{2, "-250"}}, "0");
        MotionCompiler compiler = MakeCompiler();
        StepQueue queue;
        QVERIFY(compiler.MakePacketInit(QStringList{torque, "", move1, play, move2}.join('\n'), queue).mOK);

        QCOMPARE(queue.mLine, (QList<int>{1, 3, 4, 5}));
        QCOMPARE(queue.mLLen, (QList<int>{57, 60, 24, 58}));
        QCOMPARE(queue.mType, (QStringList{"TorqueON", "Move", "PLAY", "Move"}));
        // The last Move repeats -250, so its time of 0 is not raised: the sound between the two
        // Moves leaves the remembered angles alone.
        QCOMPARE(queue.mPeriod, (QList<int>{10, 500, 1000, 0}));
        QCOMPARE(queue.mPacket[2], QByteArray(kPlaySoundMarker));
        QCOMPARE(queue.mPacket[3].toHex(), QByteArray("faaf00001e05010206ff000000"));
        // One entry for four steps: this list grows with the sounds, so a step's index cannot be
        // used to look up its file.
        QCOMPARE(queue.mSndFile, QStringList{kSound});
    }

    // Each compile starts from an empty queue and from angle 0.
    void compileStartsAfresh()
    {
        MotionCompiler compiler = MakeCompiler();
        StepQueue queue;
        const QString script = MoveLine({{1, "900"}}, "100");
        QVERIFY(compiler.MakePacketInit(script, queue).mOK);
        // Had the angle stayed at 900, this second compile would see no change and wait 100
        // instead of 241; had the queue been kept, it would hold two steps.
        QVERIFY(compiler.MakePacketInit(script, queue).mOK);
        QCOMPARE(queue.Size(), 1);
        QCOMPARE(queue.mPeriod[0], 241);
    }

    // CalcPeriod measures from the previous Move, skipping servos that
    // either Move leaves out.
    void calcPeriodFollowsPreviousMove_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("wait");
        QTest::newRow("same pose again") << MoveLine({{1, "900"}}, "1000") << MoveLine({{1, "900"}}, "0") << 0;
        QTest::newRow("from 900 to 0") << MoveLine({{1, "900"}}, "1000") << MoveLine({{1, "0"}}, "100") << 241;
        // After an "x" the servo's angle counts as unknown, not as 0, so the 90 degrees do not
        // raise the time to 241.
        QTest::newRow("previous x not measured") << MoveLine({}, "0") << MoveLine({{1, "900"}}, "100") << 100;
        QTest::newRow("now x not measured") << MoveLine({{1, "900"}}, "1000") << MoveLine({}, "100") << 100;
        QTest::newRow("missing field counts as written")
            << "Move(900)" << MoveLine({{1, "900"}}, "10") << 10;
    }
    void calcPeriodFollowsPreviousMove()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, wait);
        MotionCompiler compiler = MakeCompiler();
        StepQueue queue;
        QVERIFY(compiler.MakePacketInit(first + "\n" + second, queue).mOK);
        // Index 1 is the second Move; the first one just sets the angles to measure from.
        QCOMPARE(queue.mPeriod[1], wait);
    }

    void errors_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("line");
        const QString ok = MoveLine({{1, "0"}}, "100");
        QTest::newRow("space before the word") << ok + "\n\n " + ok << "Command Error..." << 3;
        QTest::newRow("space before (") << "Move (1,2)" << "Command Error..." << 1;
        // Spaces make a line a command to be read, unlike an empty line, which is skipped.
        QTest::newRow("line of spaces") << ok + "\n   " << "Command Error..." << 2;
        QTest::newRow("unknown word") << "Moves(1)" << "Command Error..." << 1;
        QTest::newRow("first bad line wins") << "Wait(1)\nPLAY(/nope.wav,1)" << "Command Error..." << 1;
        QTest::newRow("missing sound") << "PLAY(/data/t/b.wav,1000)" << "Sound file is not found..." << 1;
        QTest::newRow("no comma: path runs to the end")
            << "PLAY(" + kSound + ")" << "Sound file is not found..." << 1;
        QTest::newRow("relative path") << "PLAY(a.wav,1000)" << "Sound file is not found..." << 1;
        QTest::newRow("no parenthesis") << "Play" << "Sound file is not found..." << 1;

        // A Move time the packet (10 ms units in 16 bits) cannot hold.
        const QString moveTime = " Move time: a whole number of milliseconds from 0 to 655350, kept in 10 ms steps.";
        const QString torque = ServoLine("TorqueON", {{1, "1"}});
        QTest::newRow("700000 ms") << MoveLine({{1, "0"}}, "700000") << "Line 1 cannot be sent." + moveTime << 1;
        QTest::newRow("99999999999 ms, on line 3")
            << torque + "\n\n" + MoveLine({{1, "0"}}, "99999999999") << "Line 3 cannot be sent." + moveTime << 3;
        QTest::newRow("655360 ms") << MoveLine({}, "655360") << "Line 1 cannot be sent." + moveTime << 1;
        // Rounding comes before the limit check: 655359.5 becomes 655360, or 65536 units, one more
        // than 16 bits hold.
        QTest::newRow("655359.5 ms rounds past the limit")
            << MoveLine({}, "655359.5") << "Line 1 cannot be sent." + moveTime << 1;
        QTest::newRow("negative time") << MoveLine({}, "-5") << "Line 1 cannot be sent." + moveTime << 1;
        QTest::newRow("the bad Move after a good one")
            << MoveLine({{1, "0"}}, "100") + "\n" + MoveLine({{1, "0"}}, "1000000000")
            << "Line 2 cannot be sent." + moveTime << 2;
        // The time as written is fine; the check has to be repeated after raising, and has its own
        // message.
        QTest::newRow("raised past the limit by the angle change")
            << MoveLine({{1, "2457600"}}, "100")
            << "Line 1 cannot be sent: its angle change needs a longer move than a Move time can give." + moveTime
            << 1;
    }
    void errors()
    {
        QFETCH(QString, script);
        QFETCH(QString, message);
        QFETCH(int, line);
        // Every relative path "opens" here: the compiler itself must refuse it.
        MotionCompiler compiler([](const QString &path) { return path == kSound || path == "a.wav"; });
        StepQueue queue;
        const auto result = compiler.MakePacketInit(script, queue);
        QVERIFY(!result.mOK);
        QCOMPARE(result.mMessage, message);
        QCOMPARE(result.mLine, line);
    }

    void emptyScripts_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("empty") << "";
        QTest::newRow("empty lines") << "\n\n\n";
    }
    void emptyScripts()
    {
        QFETCH(QString, script);
        MotionCompiler compiler = MakeCompiler();
        StepQueue queue;
        // A leftover from an earlier run: a script without commands must still clear the queue,
        // and counts as success.
        queue.mData << "stale";
        QVERIFY(compiler.MakePacketInit(script, queue).mOK);
        QVERIFY(queue.IsEmpty());
    }

    void playWait_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("wait");
        QTest::newRow("1000") << "PLAY(" + kSound + ",1000)" << 1000;
        // Rounded like a Move's numbers, halves away from zero: 12.5 gives 13.
        QTest::newRow("lower case, decimal") << "play(" + kSound + ",12.5)" << 13;
        QTest::newRow("no number") << "PLAY(" + kSound + ",)" << 0;
        QTest::newRow("negative kept for playback to clamp") << "PLAY(" + kSound + ",-20)" << -20;
        QTest::newRow("extra fields ignored") << "PLAY(" + kSound + ",300,9)" << 300;
    }
    void playWait()
    {
        QFETCH(QString, line);
        QFETCH(int, wait);
        MotionCompiler compiler = MakeCompiler();
        StepQueue queue;
        QVERIFY(compiler.MakePacketInit(line, queue).mOK);
        // Comparing the whole list also proves that the line made exactly one step.
        QCOMPARE(queue.mPeriod, QList<int>{wait});
        QCOMPARE(queue.mPacket[0], QByteArray(kPlaySoundMarker));
    }

    // CR LF has to be taken as one line end. Turning its two characters into a line feed each
    // would double the lines and shift the line numbers of steps and errors.
    void lineEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("CR LF") << "a\r\n\r\nb\r\n";
        QTest::newRow("CR") << "a\r\rb\r";
        QTest::newRow("mixed") << "a\r\n\rb\n";
    }
    void lineEnds()
    {
        QFETCH(QString, text);
        QCOMPARE(MotionScript::NormalizeLineEnds(text), QString("a\n\nb\n"));
    }
};

// No application object is created, as the compiler is called directly and needs no events.
QTEST_APPLESS_MAIN(TestMotionCompiler)
#include "tst_motioncompiler.moc"
