/*
 * Checks a block as a plain value: what a constructor leaves in its fields, how it describes
 * itself as text, how it is copied and how its LED numbers become colours. Most slots build a
 * block, make one call and read the public fields; the written section is used only where defaults
 * or copies can be judged by it. Blocks are built afresh in each slot, so the slots can run in any
 * order.
 */
#include "BlockTexts.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

class TestMEditClass : public QObject
{
    Q_OBJECT

private slots:
    void emptyBlock()
    {
        // An empty block has no jump at all, whereas a block built with a type gets at least one
        // entry in each list.
        const MEditClass block;
        QCOMPARE(block.mType, -1);
        QVERIFY(block.mJump.isEmpty() && block.mJumpID.isEmpty());
        QCOMPARE(block.mLEDEyeLC, QColor(Qt::black));
        QCOMPARE(block.mLEDMouthCx, QColor(Qt::black));
        QVERIFY(block.MakeBlockData().isEmpty());
    }

    void typeNames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");

        // Types 11 and -2 lie just outside the named values and fall back to "Unknown" with the
        // number. The header type -1 takes the same path, while 999 is named although it is far
        // from the rest.
        QTest::newRow("header") << -1 << "Unknown -1";
        QTest::newRow("POSE") << 0 << "POSE";
        QTest::newRow("WAIT") << 10 << "WAIT";
        QTest::newRow("after WAIT") << 11 << "Unknown 11";
        QTest::newRow("EOF") << 999 << "EOF";
        QTest::newRow("negative") << -2 << "Unknown -2";
    }

    void typeNames()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        MEditClass block;
        block.mType = type;
        QCOMPARE(block.GetType(), name);
    }

    void servoString_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("text");

        // A comma follows each value except that of servo 24, so a range that stops earlier ends
        // in a comma and one that reaches 24 does not.
        QTest::newRow("list columns") << 1 << 22
                                      << "1,-2,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-220,";
        QTest::newRow("last two") << 23 << 24 << "230,-240";
        QTest::newRow("last alone") << 24 << 24 << "-240";
        QTest::newRow("reversed") << 5 << 4 << "";
        // Indexes -3 to -1 are skipped without leaving anything. Index 0 does exist in the array
        // and gives the leading 0.
        QTest::newRow("out of range") << -3 << 2 << "0,1,-2,";
    }

    void servoString()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, text);
        MEditClass block;
        block.mServo[1] = 1;
        block.mServo[2] = -2;
        block.mServo[3] = 3;
        block.mServo[22] = -220;
        block.mServo[23] = 230;
        block.mServo[24] = -240;
        QCOMPARE(block.GetServoString(first, last), text);
    }

    void waitMark()
    {
        MEditClass block;
        QCOMPARE(block.DoWait(), QString());
        block.mWait = true;
        QCOMPARE(block.DoWait(), QStringLiteral("o"));
    }

    void newBlockDefaults_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<qint32>>("jumpIDs");
        QTest::addColumn<bool>("wait");
        QTest::addColumn<bool>("ret");
        QTest::addColumn<QString>("execFile");
        QTest::addColumn<QString>("address");

        QTest::newRow("POSE") << 0 << QList<qint32>{4} << true << false << "" << "";
        // Comp is the one type here with two exits. The first takes the ID passed in and the
        // second starts at 1.
        QTest::newRow("Comp, False exit to 1") << 1 << QList<qint32>{4, 1} << false << false << "" << "";
        QTest::newRow("Calc") << 2 << QList<qint32>{4} << false << false << "" << "0x0f00";
        QTest::newRow("START") << 3 << QList<qint32>{4} << false << false << "" << "";
        QTest::newRow("END") << 4 << QList<qint32>{4} << true << true << "" << "";
        QTest::newRow("Call") << 5 << QList<qint32>{4} << true << false << "tempsdmotion.RM4" << "";
        QTest::newRow("Play") << 6 << QList<qint32>{4} << true << false << QString::fromUtf8("voice¥001a.wav") << "";
        QTest::newRow("Read") << 7 << QList<qint32>{4} << false << false << QString::fromUtf8("性格.LOG") << "0x0ff0";
        QTest::newRow("Write") << 8 << QList<qint32>{4} << false << false << QString::fromUtf8("性格.LOG")
                               << "0x0ff0";
        QTest::newRow("REM") << 9 << QList<qint32>{4} << false << false << "" << "";
        QTest::newRow("WAIT") << 10 << QList<qint32>{4} << false << false << "" << "";
        // A type without a case of its own still gets the single exit, and nothing else is filled
        // in.
        QTest::newRow("other type") << 42 << QList<qint32>{4} << false << false << "" << "";
    }

    void newBlockDefaults()
    {
        QFETCH(int, type);
        QFETCH(QList<qint32>, jumpIDs);
        QFETCH(bool, wait);
        QFETCH(bool, ret);
        QFETCH(QString, execFile);
        QFETCH(QString, address);

        // Block ID 7 and exit ID 4 differ, so swapped arguments would be noticed.
        const MEditClass block(QStringLiteral("n"), type, 7, 4);
        QCOMPARE(block.mNameUTF, QStringLiteral("n"));
        QCOMPARE(block.mType, type);
        QCOMPARE(block.mID, 7);
        QCOMPARE(block.mJumpID, jumpIDs);
        // Both lists have the same length, one address per exit ID. The addresses start at zero.
        QCOMPARE(block.mJump, QList<qint32>(jumpIDs.size(), 0));
        QCOMPARE(block.mWait, wait);
        QCOMPARE(block.mReturn, ret);
        QCOMPARE(block.mExecFile, execFile);
        QCOMPARE(block.mCalcVar[2], address);
        // The constructor fills the fields only; the stored section texts stay empty until
        // something sets them.
        QVERIFY(block.mBlockUTF.isEmpty() && block.mBlockSJIS.isEmpty() && block.mBlockUTFx.isEmpty());
        QCOMPARE(block.mPos, 0);
    }

    void newBlockTypeFields()
    {
        const MEditClass pose(QString(), kBlockPose, 1, 1);
        QCOMPARE(pose.mSpeed, quint16(20));
        // Servos 2 to 21 start with power 100, and 1, 22, 23 and 24 with none. Servo numbers count
        // from 1, so the loop leaves out index 0.
        for (int servo = 1; servo <= 24; ++servo)
            QCOMPARE(pose.mPower[servo], qint16(servo >= 2 && servo <= 21 ? 100 : 0));

        const MEditClass comp(QString(), kBlockComp, 1, 1);
        QCOMPARE(comp.mCalcType, 1);
        QCOMPARE(comp.mCalcOpeStr, QStringLiteral("="));
        QCOMPARE(comp.mCalcVar[0], QStringLiteral("0x0f00"));
        QCOMPARE(comp.mCalcSize[0], 2);
        // The constant is held twice, as the second operand and in mCalcConst. In Calc below it is
        // the first operand instead.
        QCOMPARE(comp.mCalcVar[1], QStringLiteral("1"));
        QCOMPARE(comp.mCalcConst, QStringLiteral("1"));

        const MEditClass calc(QString(), kBlockCalc, 1, 1);
        QCOMPARE(calc.mCalcType, 1);
        QCOMPARE(calc.mCalcVar[0], QStringLiteral("5"));
        QCOMPARE(calc.mCalcConst, QStringLiteral("5"));
        QCOMPARE(calc.mCalcSize[2], 2);
        QCOMPARE(calc.mCalcOpeStr, QString());

        QCOMPARE(MEditClass(QString(), kBlockRem, 1, 1).mComment, QStringLiteral("/// Comment ///"));
        QCOMPARE(MEditClass(QString(), kBlockWait, 1, 1).mWaitData, 50);
    }

    void defaultPathsInShiftJis()
    {
        // "¥" is the card's folder separator, the single byte 5C.
        const QByteArray play = ToSJIS(MEditClass(QString(), kBlockPlay, 1, 1).MakeBlockData());
        // The literal is split because a hex escape takes in every hex digit that follows: joined
        // up, "\x5c001a" would be read as one escape.
        QVERIFY(play.contains(QByteArrayLiteral("\"voice\x5c" "001a.wav\"")));
        const QByteArray read = ToSJIS(MEditClass(QString(), kBlockRead, 1, 1).MakeBlockData());
        // The two characters before ".LOG" take two bytes each in Shift-JIS.
        QVERIFY(read.contains(QByteArrayLiteral("\"\x90\xab\x8a\x69.LOG\"")));
    }

    void newBlockPositions()
    {
        // The pattern is anchored at both ends and begins with the quote that closes the name, so
        // stray text around the attributes fails too.
        static const QRegularExpression tail(
            QStringLiteral("^\" type=\"3\" xpos=\"(\\d+)\" ypos=\"(\\d+)\" bluearrow=\"6\" redarrow=\"6\"/>$"));
        // A fixed seed gives the same 500 positions on every run, so a failure can be repeated.
        QRandomGenerator generator(1234);
        bool differ = false;
        for (int i = 0; i < 500; ++i) {
            const MEditClass block(QString(), kBlockStart, 1, 1, &generator);
            const QRegularExpressionMatch match = tail.match(block.mTypeXYpos);
            QVERIFY2(match.hasMatch(), qPrintable(block.mTypeXYpos));
            const int x = match.captured(1).toInt();
            const int y = match.captured(2).toInt();
            QVERIFY(x >= 20 && x <= 819);
            QVERIFY(y >= 20 && y <= 819);
            // If one draw served both coordinates, x would equal y in all blocks. One differing
            // pair is enough to rule that out.
            differ = differ || x != y;
        }
        QVERIFY(differ);

        // The same seed places a block the same way.
        QRandomGenerator first(99);
        // A second generator is needed because drawing advances the state of the first.
        QRandomGenerator second(99);
        QCOMPARE(MEditClass(QString(), kBlockWait, 1, 1, &first).mTypeXYpos,
                 MEditClass(QString(), kBlockWait, 1, 1, &second).mTypeXYpos);
    }

    void duplicateIsIndependent()
    {
        MEditClass source = NewBlock(kBlockComp, QStringLiteral("C"), 5);
        // The stored texts are made while both addresses are still zero, and the jumps change
        // afterwards. A copy that wrote its texts anew would therefore differ from the source.
        source.mBlockUTF = source.MakeBlockData();
        source.mBlockUTFx = source.mBlockUTF;
        source.mBlockSJIS = ToSJIS(source.mBlockUTF);
        source.mBlockSJISx = source.mBlockSJIS;
        source.mJump = {0x10, 0x20};
        source.mEnable[3] = QStringLiteral("1");
        source.mReturn = true;
        source.mWait = true;
        source.mPos = 300;

        const std::unique_ptr<MEditClass> copy = source.Duplicate();
        QCOMPARE(copy->MakeBlockData(), source.MakeBlockData());
        QCOMPARE(copy->mJumpID, (QList<qint32>{5, 1}));
        QCOMPARE(copy->mJump, (QList<qint32>{0x10, 0x20}));
        QCOMPARE(copy->mBlockSJIS, source.mBlockSJIS);
        QCOMPARE(copy->mBlockUTFx, source.mBlockUTFx);
        QCOMPARE(copy->mEnable[3], QStringLiteral("1"));
        QVERIFY(copy->mReturn && copy->mWait);
        QCOMPARE(copy->mPos, 300);
        QCOMPARE(copy->mID, source.mID);

        // Changes a list element, a list's length, an array entry and a byte of the stored text in
        // the copy. Any of these showing up in the source would mean shared storage.
        copy->mJump[0] = 0x99;
        copy->mJumpID.append(8);
        copy->mCalcVar[0] = QStringLiteral("0x0f10");
        copy->mServo[1] = 5;
        copy->mBlockSJIS[0] = 'x';
        QCOMPARE(source.mJump, (QList<qint32>{0x10, 0x20}));
        QCOMPARE(source.mJumpID, (QList<qint32>{5, 1}));
        QCOMPARE(source.mCalcVar[0], QStringLiteral("0x0f00"));
        QCOMPARE(source.mServo[1], qint16(0));
        // The stored section starts with the "<" of medit, so an 'x' here would have come from the
        // copy.
        QCOMPARE(source.mBlockSJIS.at(0), '<');
    }

    void duplicateOfEmptyJumps()
    {
        const MEditClass source;
        const std::unique_ptr<MEditClass> copy = source.Duplicate();
        QVERIFY(copy->mJump.isEmpty() && copy->mJumpID.isEmpty());
    }

    void ledColors()
    {
        MEditClass block;
        // 300 and -5 lie on either side of the valid range and should become 255 and 0, while 10
        // passes unchanged.
        block.mLEDEyeL = {300, -5, 10};
        block.mLEDEyeR = {1, 2, 3};
        block.mLEDMouth = {16, 0, 0};
        block.UpdateLEDColors();
        // Components outside 0-255 are clamped rather than making the colour invalid.
        QCOMPARE(block.mLEDEyeLC, QColor(255, 0, 10));
        QCOMPARE(block.mLEDEyeRC, QColor(1, 2, 3));
        QCOMPARE(block.mLEDMouthC, QColor(16, 0, 0));
        // The second colour is not a copy of the first: a red of 16 becomes 127 here, while the
        // zero components stay 0.
        QCOMPARE(block.mLEDMouthCx, QColor(127, 0, 0));
    }
};

QTEST_GUILESS_MAIN(TestMEditClass)
#include "tst_meditclass.moc"
