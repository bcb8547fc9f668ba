/*
 * Feeds hand-written servo replies to the read-back window and compares the texts its labels then
 * show. DoSetData takes a flag and a packet: flag 3 fills the labels for ROM 0-29, flag 7 those
 * from ROM 20 on and flag 9 those for RAM 42-59. Snapshots of the three label arrays, taken before
 * and after a call, show which labels it left alone. The window is a single instance that keeps
 * its texts while open, so every test ends by closing it.
 */
#include "OpenWindows.h"

#include "common/Checksum.h"
#include "common/GlobalState.h"
#include "common/InitGlobals.h"
#include "pose/PoseWin.h"
#include "servo/ServoReturnWin.h"
#include "servo/ServoSelection.h"
#include "servo/ServoWin.h"

#include <QLabel>
#include <QtTest>

namespace {

QByteArray Hex(const char *hex) { return QByteArray::fromHex(hex); }

// The worked examples: ROM 0-29 of servo 5 and RAM 42-59 of servo 3.
const char *const kRomReply = "FDDF0500001E010A01120005010702DC0524FA00004B0000000000000000FA020A05051405AD";
// Seven bytes lead the data: FD DF, servo 03, flags 00, address 2A (42), length 12 (18) and count
// 01. The words after them are signed and little-endian: 7D 00 is 125 tenths, shown as 12.5deg,
// and F4 FF is -12. The last byte, 51, is the checksum.
const char *const kRamReply = "FDDF03002A12017D001E00F4FFFA001F00E40200000000000051";

// Takes a pointer to the accessor, so one helper serves all three arrays. An accessor returns null
// for an index outside its array and the result is dereferenced here, so count must not exceed 16,
// 4 or 6 respectively.
QStringList Texts(ServoReturnWin *win, QLabel *(ServoReturnWin::*array)(int) const, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << (win->*array)(i)->text();
    return texts;
}

} // namespace

// The read-back window: its labels, how replies fill them, and how it lives.
class TestServoReturnWin : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetGlobals();
        InitGlobals();
    }
    void cleanup()
    {
        CloseAllWindows();
    }

    void opensWithItsInitialTexts()
    {
        ServoReturnWin *win = ServoReturnWin::Instance();
        QVERIFY(win->isVisible());
        QCOMPARE(win->windowTitle(), QStringLiteral("Return"));
        QCOMPARE(win->centralWidget()->size(), QSize(460, 450));
        // The value labels make up 16 + 4 + 6 = 26 of these; the other 30 are fixed texts such as
        // headings.
        QCOMPARE(win->centralWidget()->findChildren<QLabel *>().size(), 56);
        QCOMPARE(Texts(win, &ServoReturnWin::ROMLv, 16),
                 (QStringList{"RS???", "ver ?", "ID ?", "?", "? bps", "? ms", "?", "?", "? C", "?", "?ms",
                              "?", "?", "?", "?", "?"}));
        QCOMPARE(Texts(win, &ServoReturnWin::RAM30Lv, 4), (QStringList{"?", "? ms", "? %", "?"}));
        QCOMPARE(Texts(win, &ServoReturnWin::RAM42Lv, 6),
                 (QStringList{"?", "? ms", "? deg/sec", "? mA", "? C", "? mV"}));
        QVERIFY(!win->ROMLv(16) && !win->RAM30Lv(-1) && !win->RAM42Lv(6));
        QCOMPARE(win->ROMLv(2)->geometry(), QRect(158, 73, 80, 20));
        QCOMPARE(win->RAM42Lv(5)->geometry(), QRect(360, 274, 80, 20));
        auto *heading = win->findChild<QLabel *>(QStringLiteral("Label52"));
        QVERIFY(heading);
        QCOMPARE(heading->text(), QStringLiteral("RAM 42 - 53 "));
        QVERIFY(heading->font().bold() && heading->font().italic() && heading->font().underline());
        QVERIFY(win->mRequestAngle.isEmpty());
    }

    // Later replies overwrite only the labels of their own flag.
    void repliesFillTheirLabelsOnly()
    {
        ServoReturnWin *win = ServoReturnWin::Instance();
        win->DoSetData(3, Hex(kRomReply));
        const QStringList rom = Texts(win, &ServoReturnWin::ROMLv, 16);
        // Data byte 2 is 12 hex, hence version 18; byte 4 is the ID, 5; byte 6 holds the rate code
        // 07, shown as 115200bps.
        QCOMPARE(rom.mid(0, 5), (QStringList{"1A", "18", "5", "Reverse", "115200bps"}));
        // ROM 28-29 hold 14 05, which is 0514 hex or 1300, shown in hundredths as 13%.
        QCOMPARE(rom.at(15), QStringLiteral("13%"));
        // ROM 20-29 of another servo: torque in silence 9, punch 0.
        QByteArray rom20 = Hex("FDDF0700140A01000009010A05050000");
        // The hex text gives 7 leading bytes and 9 of the 10 data bytes. The first zero is the
        // tenth data byte and the second the place of the checksum: 7 + 10 + 1 = 18.
        rom20 = MakeCheckSum(rom20.append('\0').append('\0'));
        QCOMPARE(rom20.size(), 18);
        win->DoSetData(7, rom20);
        const QStringList after = Texts(win, &ServoReturnWin::ROMLv, 16);
        // Labels 0 to 8 still show servo 5 although this reply came from servo 7, so the window
        // can hold values of two servos at once.
        QCOMPARE(after.mid(0, 9), rom.mid(0, 9));
        QCOMPARE(after.at(9), QStringLiteral("9"));
        QCOMPARE(after.at(15), QStringLiteral("0%"));
        QCOMPARE(Texts(win, &ServoReturnWin::RAM42Lv, 1).at(0), QStringLiteral("?"));
        win->DoSetData(9, Hex(kRamReply));
        // 1E 00 is 30 and shown as 300ms; E4 02 is 02E4 hex, 740 hundredths of a volt, hence 7.4V.
        QCOMPARE(Texts(win, &ServoReturnWin::RAM42Lv, 6),
                 (QStringList{"12.5deg", "300ms", "-12deg/sec", "250mA", "31C", "7.4V"}));
        QCOMPARE(Texts(win, &ServoReturnWin::RAM30Lv, 4), (QStringList{"?", "? ms", "? %", "?"}));
        QCOMPARE(Texts(win, &ServoReturnWin::ROMLv, 16), after);
    }

    void otherFlagsAndShortRepliesChangeNothing_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<QByteArray>("packet");
        // The first three rows carry well-formed packets, so the flag alone is the reason to
        // ignore them. The others use flags that are handled, with too few bytes.
        QTest::newRow("flag 0") << 0 << Hex(kRamReply);
        QTest::newRow("flag 1") << 1 << Hex(kRomReply);
        QTest::newRow("flag 13") << 13 << Hex(kRomReply);
        QTest::newRow("FD DF 00 as flag 3") << 3 << Hex("FDDF00");
        QTest::newRow("FD DF 00 as flag 9") << 9 << Hex("FDDF00");
        // Only the checksum is cut off: all 18 data bytes are there, and the reply must still be
        // refused.
        QTest::newRow("flag 9 one byte short") << 9 << Hex(kRamReply).chopped(1);
    }
    void otherFlagsAndShortRepliesChangeNothing()
    {
        QFETCH(int, flag);
        QFETCH(QByteArray, packet);
        ServoReturnWin *win = ServoReturnWin::Instance();
        // Two angle reads are left waiting. An ignored reply must not use one up, nor open the
        // pose editor.
        win->mRequestAngle = {3, 5};
        const QStringList before = Texts(win, &ServoReturnWin::ROMLv, 16)
            + Texts(win, &ServoReturnWin::RAM30Lv, 4) + Texts(win, &ServoReturnWin::RAM42Lv, 6);
        win->DoSetData(flag, packet);
        QCOMPARE(Texts(win, &ServoReturnWin::ROMLv, 16) + Texts(win, &ServoReturnWin::RAM30Lv, 4)
                     + Texts(win, &ServoReturnWin::RAM42Lv, 6),
                 before);
        QCOMPARE(win->mRequestAngle, (QList<int>{3, 5}));
        QVERIFY(!PoseWin::IsOpen());
    }

    // A present-position reply nobody asked for fills the labels only.
    void angleReplyWithoutAReadCallsNoPoseEditor()
    {
        ServoReturnWin *win = ServoReturnWin::Instance();
        win->DoSetData(9, Hex(kRamReply));
        QCOMPARE(win->RAM42Lv(0)->text(), QStringLiteral("12.5deg"));
        QVERIFY(!PoseWin::IsOpen());
    }

    void hiddenWindowIsFilledAndStaysHidden()
    {
        ServoReturnWin *win = ServoReturnWin::Instance();
        win->hide();
        // Instance() hands back the hidden window without showing it. The tester's ID check
        // depends on this, as it has its reply filled in unseen.
        QCOMPARE(ServoReturnWin::Instance(), win);
        win->DoSetData(3, Hex(kRomReply));
        QCOMPARE(win->ROMLv(2)->text(), QStringLiteral("5"));
        QVERIFY(!win->isVisible());
    }

    // Closed, the next user gets a new window: initial texts, empty queue.
    void closingDropsValuesAndQueue()
    {
        ServoReturnWin *win = ServoReturnWin::Instance();
        win->DoSetData(3, Hex(kRomReply));
        // The entry stays queued on purpose: if it outlived the window, the flag 9 reply below
        // would find a read waiting for it.
        win->mRequestAngle = {4};
        win->close();
        QVERIFY(!ServoReturnWin::IsOpen());
        ServoReturnWin *again = ServoReturnWin::Instance();
        QVERIFY(again->isVisible());
        again->DoSetData(9, Hex(kRamReply));
        QCOMPARE(again->ROMLv(2)->text(), QStringLiteral("ID ?"));
        QCOMPARE(again->RAM42Lv(5)->text(), QStringLiteral("7.4V"));
        QVERIFY(again->mRequestAngle.isEmpty());
        QVERIFY(!PoseWin::IsOpen());
    }

    // The tester's ID check reads the servo ID back from ROMLv(2) with its
    // own number reader.
    void servoIdReadsBackAsANumber()
    {
        ServoReturnWin *win = ServoReturnWin::Instance();
        // The text starts with no digit and so reads as 0, which tells an unanswered check from a
        // real ID.
        win->ROMLv(2)->setText(QStringLiteral("ID ?"));
        QCOMPARE(ServoSelection::NumberAtStart(win->ROMLv(2)->text()), 0);
        win->DoSetData(3, Hex(kRomReply));
        QCOMPARE(ServoSelection::NumberAtStart(win->ROMLv(2)->text()), 5);
    }
};

QTEST_MAIN(TestServoReturnWin)
#include "tst_servoreturnwin.moc"
