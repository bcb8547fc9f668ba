/*
 * Checks how DecodeReply turns a servo's reply packet into label texts and, for one flag, an angle
 * answer. Most packets start as a Memory image, from which Reply cuts an address range and wraps
 * it in header and checksum; DecodeReply then gets the packet with the flag of the request, and
 * TextOf picks out the label to compare. The flag stands for the range asked for: 3 is 0 to 29, 5
 * is 30 to 59, 7 is 20 to 29, 9 is 42 to 59 and 11 is 30 to 41. A row that expects texts must pair
 * a flag with a packet of that same range.
 */
#include "common/Checksum.h"
#include "servo/ReplyDecoder.h"

#include <QtTest>

#include <array>

// Lets the label array travel as a column of test data through addColumn and QFETCH. The macro has
// to stand at global scope, so it comes before the unnamed namespace.
Q_DECLARE_METATYPE(ReturnLabelArray)

namespace {

using A = ReturnLabelArray;

// A servo memory image, written byte by byte or word by word.
struct Memory
{
    // Addresses 0 to 59, all zero until written, so a row sets only the bytes it is about. The
    // index is not checked: a word may start at 58 at the latest.
    std::array<quint8, 60> bytes{};

    // Returns the image itself so that writes can be chained, even on a temporary.
    Memory &byte(int address, int value)
    {
        bytes[std::size_t(address)] = quint8(value);
        return *this;
    }
    // Low byte first, negative values in two's complement: -1500 is 0xFA24, so 0x24 goes to the
    // address and 0xFA to the one after it.
    Memory &word(int address, int value)
    {
        bytes[std::size_t(address)] = quint8(value & 0xFF);
        bytes[std::size_t(address) + 1] = quint8((value >> 8) & 0xFF);
        return *this;
    }
};

// The reply a servo gives for a request of addresses first..last.
QByteArray Reply(int id, const Memory &memory, int first, int last)
{
    QByteArray packet = QByteArray::fromHex("FDDF");
    // ID, a zero, the first address, the number of data bytes and a count of one. With the two
    // header bytes this makes seven, so address a lands at packet index 7 + a - first.
    packet.append(char(id)).append('\0').append(char(first)).append(char(last - first + 1)).append('\1');
    for (int a = first; a <= last; ++a)
        packet.append(char(memory.bytes[std::size_t(a)]));
    // Holds the place of the checksum, so a whole reply is eight bytes longer than its data: 26
    // for addresses 42 to 59.
    packet.append('\0');
    return MakeCheckSum(packet);
}

// Finds the first text written for that label.
QString TextOf(const DecodedReply &reply, A array, int index)
{
    for (const ReturnLabelText &label : reply.texts)
        if (label.array == array && label.index == index)
            return label.text;
    // Not an empty string, because an empty text is a real result for some values, such as baud
    // 10, and must differ from a label that was not written.
    return QStringLiteral("<unwritten>");
}

// Gives neighbouring registers different values where it can, so a text read from the wrong
// address tends to show. Changing a value here means changing its text in registerTexts_data.
Memory RomExample()
{
    return Memory()
        .byte(0, 0x0A).byte(1, 0x01).byte(2, 18).byte(4, 5).byte(5, 1).byte(6, 7).byte(7, 2)
        .word(8, 1500).word(10, -1500).word(14, 75).byte(22, 0).byte(23, 250).byte(24, 2)
        .byte(25, 10).byte(26, 5).byte(27, 5).word(28, 1300);
}

// Mixes positive and negative words, so that signed reading is covered: -5 at address 42 has to
// come out as -0.5deg.
Memory RamExample()
{
    return Memory()
        .word(30, 125).word(32, 100).byte(35, 100).byte(36, 1)
        .word(42, -5).word(44, 30).word(46, -12).word(48, 250).word(50, 31).word(52, 740);
}

} // namespace

// Each test slot runs once for every row that its _data partner adds.
class TestReplyDecoder : public QObject
{
    Q_OBJECT
private slots:
    // The register examples, each label read from its flag's own byte positions.
    void registerTexts_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<ReturnLabelArray>("array");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        const QByteArray rom = Reply(5, RomExample(), 0, 29);
        // The list index is the ROMLv index. Scales differ between registers: 10 at address 25
        // gives 1deg, yet 5 at address 26 gives 5deg.
        const QStringList romTexts = {"1A",  "18", "5",      "Reverse", "115200bps", QStringLiteral("200\u00B5s"),
                                      "150", "-150", "75C", "0",       "2.5sec",    "0.2deg",
                                      "1deg", "5deg", "5deg", "13%"};
        for (int i = 0; i < romTexts.size(); ++i)
            QTest::addRow("flag 3 ROMLv(%d)", i) << 3 << rom << A::ROMLv << i << romTexts[i];
        // The same image from address 20 on must give the same texts although the bytes have
        // moved: the 250 of address 23, shown as 2.5sec, is at packet index 30 in the full reply
        // and at 10 here.
        const QByteArray rom20 = Reply(5, RomExample(), 20, 29);
        for (int i = 9; i < romTexts.size(); ++i)
            QTest::addRow("flag 7 ROMLv(%d)", i) << 7 << rom20 << A::ROMLv << i << romTexts[i];
        const QStringList ram30 = {"12.5deg", "1000ms", "100%", "ON"};
        const QStringList ram42 = {"-0.5deg", "300ms", "-12deg/sec", "250mA", "31C", "7.4V"};
        // One image cut three ways: address 42 is at packet index 19 in the full range but at 7
        // when the reply starts there.
        const QByteArray ramAll = Reply(3, RamExample(), 30, 59);
        const QByteArray ram30to41 = Reply(3, RamExample(), 30, 41);
        const QByteArray ram42to59 = Reply(3, RamExample(), 42, 59);
        for (int i = 0; i < ram30.size(); ++i) {
            QTest::addRow("flag 5 RAM30Lv(%d)", i) << 5 << ramAll << A::RAM30Lv << i << ram30[i];
            QTest::addRow("flag 11 RAM30Lv(%d)", i) << 11 << ram30to41 << A::RAM30Lv << i << ram30[i];
        }
        for (int i = 0; i < ram42.size(); ++i) {
            QTest::addRow("flag 5 RAM42Lv(%d)", i) << 5 << ramAll << A::RAM42Lv << i << ram42[i];
            QTest::addRow("flag 9 RAM42Lv(%d)", i) << 9 << ram42to59 << A::RAM42Lv << i << ram42[i];
        }
    }
    void registerTexts()
    {
        QFETCH(int, flag);
        QFETCH(QByteArray, packet);
        QFETCH(ReturnLabelArray, array);
        QFETCH(int, index);
        QFETCH(QString, text);
        const std::optional<DecodedReply> reply = DecodeReply(flag, packet);
        QVERIFY(reply);
        QCOMPARE(TextOf(*reply, array, index), text);
    }

    // The print forms at the ends of their ranges.
    void printForms_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<ReturnLabelArray>("array");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        // The ranges match flags 3 and 5, the only flags used in these rows.
        auto rom = [](const Memory &m) { return Reply(1, m, 0, 29); };
        auto ram = [](const Memory &m) { return Reply(1, m, 30, 59); };
        QTest::newRow("model zero") << 3 << rom(Memory()) << A::ROMLv << 0 << "00";
        QTest::newRow("model FF FF") << 3 << rom(Memory().byte(0, 0xFF).byte(1, 0xFF)) << A::ROMLv << 0 << "FFFF";
        QTest::newRow("delay 0") << 3 << rom(Memory().byte(7, 0)) << A::ROMLv << 5 << QStringLiteral("100\u00B5s");
        // The delay text is 100 plus 50 for each count: 100 + 255 * 50 = 12850.
        QTest::newRow("delay 255") << 3 << rom(Memory().byte(7, 255)) << A::ROMLv << 5 << QStringLiteral("12850\u00B5s");
        QTest::newRow("warm-up 7") << 3 << rom(Memory().byte(23, 7)) << A::ROMLv << 10 << "0.07sec";
        QTest::newRow("warm-up 255") << 3 << rom(Memory().byte(23, 255)) << A::ROMLv << 10 << "2.55sec";
        QTest::newRow("baud 10") << 3 << rom(Memory().byte(6, 10)) << A::ROMLv << 4 << "";
        // Any value but 0 is expected to read as reversed here, not just 1.
        QTest::newRow("reverse 2") << 3 << rom(Memory().byte(5, 2)) << A::ROMLv << 3 << "Reverse";
        QTest::newRow("reverse 0") << 3 << rom(Memory()) << A::ROMLv << 3 << "Forward";
        QTest::newRow("torque 3") << 5 << ram(Memory().byte(36, 3)) << A::RAM30Lv << 3 << "";
        QTest::newRow("torque 2") << 5 << ram(Memory().byte(36, 2)) << A::RAM30Lv << 3 << "Break";
        QTest::newRow("goal time -1") << 5 << ram(Memory().word(32, -1)) << A::RAM30Lv << 1 << "-10ms";
        QTest::newRow("present 125") << 5 << ram(Memory().word(42, 125)) << A::RAM42Lv << 0 << "12.5deg";
        QTest::newRow("present 120") << 5 << ram(Memory().word(42, 120)) << A::RAM42Lv << 0 << "12deg";
        QTest::newRow("present 0") << 5 << ram(Memory()) << A::RAM42Lv << 0 << "0deg";
        QTest::newRow("present 24 FA") << 5 << ram(Memory().byte(42, 0x24).byte(43, 0xFA)) << A::RAM42Lv << 0 << "-150deg";
        QTest::newRow("present -32768") << 5 << ram(Memory().word(42, -32768)) << A::RAM42Lv << 0 << "-3276.8deg";
        QTest::newRow("volts -1") << 5 << ram(Memory().word(52, -1)) << A::RAM42Lv << 5 << "-0.01V";
        QTest::newRow("volts 1205") << 5 << ram(Memory().word(52, 1205)) << A::RAM42Lv << 5 << "12.05V";
    }
    // Borrows the other test's body, which fetches by column name from the rows of the running
    // test; both _data functions must therefore keep the same columns.
    void printForms() { registerTexts(); }

    // Each flag writes its own labels in order and no others.
    void labelsPerFlag_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QStringList>("labels");
        auto names = [](const QString &array, int from, int to) {
            QStringList list;
            for (int i = from; i <= to; ++i)
                list << QStringLiteral("%1(%2)").arg(array).arg(i);
            return list;
        };
        QTest::newRow("3") << 3 << 0 << 29 << names("ROMLv", 0, 15);
        QTest::newRow("5") << 5 << 30 << 59 << names("RAM30Lv", 0, 3) + names("RAM42Lv", 0, 5);
        QTest::newRow("7") << 7 << 20 << 29 << names("ROMLv", 9, 15);
        QTest::newRow("9") << 9 << 42 << 59 << names("RAM42Lv", 0, 5);
        QTest::newRow("11") << 11 << 30 << 41 << names("RAM30Lv", 0, 3);
    }
    void labelsPerFlag()
    {
        QFETCH(int, flag);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QStringList, labels);
        const QByteArray packet = Reply(7, Memory(), first, last);
        // Ties the length the decoder asks for to the packet layout that Reply builds.
        QCOMPARE(packet.size(), CompleteReplyLength(flag));
        const std::optional<DecodedReply> reply = DecodeReply(flag, packet);
        QVERIFY(reply);
        QStringList written;
        for (const ReturnLabelText &label : reply->texts) {
            const char *array = label.array == A::ROMLv ? "ROMLv" : label.array == A::RAM30Lv ? "RAM30Lv" : "RAM42Lv";
            written << QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(label.index);
        }
        // Compares whole lists, so a missing, extra, repeated or misplaced label fails.
        QCOMPARE(written, labels);
        // Flag 5 also covers the present position at address 42 but must not hand over an angle.
        QCOMPARE(reply->angle.has_value(), flag == 9);
    }

    void flagsWithoutDecoding_data()
    {
        QTest::addColumn<int>("flag");
        // 0x109 has 9 as its low byte and -9 has 9 as its magnitude; neither may pass for flag 9.
        for (int flag : {0, 1, 2, 4, 13, -9, 0x109})
            QTest::addRow("%d", flag) << flag;
    }
    void flagsWithoutDecoding()
    {
        QFETCH(int, flag);
        QCOMPARE(CompleteReplyLength(flag), 0);
        // The packet is a full 38-byte reply that flag 5 would accept, so it is the flag that has
        // to cause the refusal.
        QVERIFY(!DecodeReply(flag, Reply(1, RamExample(), 30, 59)));
    }

    // A reply cut short is ignored whole, however little is missing.
    void shortRepliesIgnored_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<QByteArray>("packet");
        QTest::newRow("FD DF 00, flag 3") << 3 << QByteArray::fromHex("FDDF00");
        QTest::newRow("FD DF 00, flag 9") << 9 << QByteArray::fromHex("FDDF00");
        QTest::newRow("empty") << 11 << QByteArray();
        for (int flag : {3, 5, 7, 9, 11}) {
            // The length comes from the decoder itself, so these rows follow it: for flag 9, 25 of
            // 26 bytes.
            const QByteArray whole(CompleteReplyLength(flag), '\x11');
            QTest::addRow("flag %d one byte short", flag) << flag << whole.left(whole.size() - 1);
        }
    }
    void shortRepliesIgnored()
    {
        QFETCH(int, flag);
        QFETCH(QByteArray, packet);
        QVERIFY(!DecodeReply(flag, packet));
    }

    // The hand-off carries the reply's own ID byte and the signed present position.
    void angleAnswer_data()
    {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("position");
        // The third byte is ID 3, and the data starts with 7D 00, low byte first, which is 125.
        QTest::newRow("worked example")
            << QByteArray::fromHex("FDDF03002A12017D001E00F4FFFA001F00E40200000000000051") << 3 << 125;
        QTest::newRow("-1500") << Reply(24, Memory().word(42, -1500), 42, 59) << 24 << -1500;
        // An ID above 127 would turn negative if read through a signed char; 200 must stay 200.
        QTest::newRow("ID 200") << Reply(200, Memory().word(42, 1501), 42, 59) << 200 << 1501;
    }
    void angleAnswer()
    {
        QFETCH(QByteArray, packet);
        QFETCH(int, id);
        QFETCH(int, position);
        const std::optional<DecodedReply> reply = DecodeReply(9, packet);
        QVERIFY(reply && reply->angle);
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(*reply->angle, (AngleAnswer{id, position}));
    }

    // Trailing bytes beyond the complete reply change nothing.
    void longerPacketDecodesItsOwnBytes()
    {
        QByteArray packet = Reply(3, RamExample(), 42, 59);
        // Four more bytes after the checksum make 30, so the decoder has to count from the front
        // and accept more than the exact length.
        packet.append(QByteArray::fromHex("FAAF0009"));
        const std::optional<DecodedReply> reply = DecodeReply(9, packet);
        QVERIFY(reply);
        QCOMPARE(TextOf(*reply, A::RAM42Lv, 5), QStringLiteral("7.4V"));
    }
};

// No application object is created: these tests call plain functions and need no event loop.
QTEST_APPLESS_MAIN(TestReplyDecoder)
#include "tst_replydecoder.moc"
