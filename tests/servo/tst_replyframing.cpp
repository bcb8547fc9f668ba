/*
 * Checks how a servo's reply is picked out of received bytes that also hold the echoes of sent
 * packets. One table of rows fixes what FindReturnPacket hands on, the other how many leading
 * bytes DiscardablePrefix gives up. Both draw on the constant packets below and keep no state
 * between rows.
 */
#include "servo/ReplyFraming.h"

#include <QtTest>

using namespace ReplyFraming;

namespace {

const QByteArray kRequest = QByteArray::fromHex("FAAF010900000109");
// A flag-9 reply of servo 3: present position 90.0 degrees, the rest zero.
const QByteArray kReply = QByteArray::fromHex("FDDF03002A120184030000000000000000000000000000000000BD");
const QByteArray kMove = QByteArray::fromHex("FAAF00001E0501038403320" "0AC");

} // namespace

class TestReplyFraming : public QObject
{
    Q_OBJECT
private slots:
    void find_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<QByteArray>("found"); // empty: nothing handed on
        QTest::newRow("echo then reply") << kRequest + kReply << kReply;
        QTest::newRow("reply alone") << kReply << kReply;
        QTest::newRow("only the echo") << kRequest << QByteArray();
        QTest::newRow("nothing") << QByteArray() << QByteArray();
        QTest::newRow("first part of a reply") << kRequest + kReply.left(10) << QByteArray();
        QTest::newRow("wrong checksum") << kRequest + kReply.chopped(1) + '\x00' << QByteArray();
        // The bytes run from the first FD DF to the end, and the last must be the XOR of those
        // after the header. kReply cancels to 00, so one echo gives FA^AF^AC = F9 against its last
        // byte AC.
        QTest::newRow("one more echoed packet") << kRequest + kReply + kMove << QByteArray();
        // The first whole echo leaves FA^AF = 55 and the second adds 55^AC, which makes AC, its
        // own last byte, so the entire tail passes as one packet.
        QTest::newRow("two more echoed packets")
            << kRequest + kReply + kMove + kMove << kReply + kMove + kMove;
        // The search does not go on to the real header: counted from the first FD DF, the XOR is
        // FD^DF^BD = 9F, not BD.
        QTest::newRow("header inside an echo wins")
            << QByteArray::fromHex("FAAF01FDDF00") + kReply << QByteArray();
        QTest::newRow("shortest that passes") << QByteArray::fromHex("FAAFFDDF00")
                                              << QByteArray::fromHex("FDDF00");
    }
    void find()
    {
        QFETCH(QByteArray, received);
        QFETCH(QByteArray, found);
        const std::optional<QByteArray> packet = FindReturnPacket(received);
        QCOMPARE(packet.has_value(), !found.isEmpty());
        if (packet)
            QCOMPARE(packet->toHex(' '), found.toHex(' '));
    }

    // Dropping the discardable prefix never changes what is found, now or
    // after any further bytes.
    void discardable_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<int>("discardable");
        QTest::newRow("echoes only") << kRequest + kMove << int(kRequest.size() + kMove.size());
        QTest::newRow("echo and reply") << kRequest + kReply << int(kRequest.size());
        // The next byte may be DF: without the kept FD, a later kReply.mid(1) would no longer
        // complete a reply.
        QTest::newRow("trailing FD kept") << kRequest + QByteArray("\xFD") << int(kRequest.size());
        QTest::newRow("FD DF at the start") << kReply << 0;
        QTest::newRow("empty") << QByteArray() << 0;
    }
    void discardable()
    {
        QFETCH(QByteArray, received);
        QFETCH(int, discardable);
        QCOMPARE(int(DiscardablePrefix(received)), discardable);
        const QByteArray kept = received.mid(discardable);
        for (const QByteArray &later : {QByteArray(), kReply, kReply.mid(1), kMove + kReply}) {
            QCOMPARE(FindReturnPacket(kept + later), FindReturnPacket(received + later));
        }
    }
};

QTEST_APPLESS_MAIN(TestReplyFraming)
#include "tst_replyframing.moc"
