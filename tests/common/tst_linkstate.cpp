#include "common/LinkState.h"

#include <QSignalSpy>
#include <QtTest>

// The one link state on its own: which port stays chosen as the list is
// rebuilt, when a choice is refused, and what the torque state may claim.
class TestLinkState : public QObject
{
    Q_OBJECT
private slots:
    void aRebuiltListChoosesTheOpenPortOrElseTheFirst_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("rebuilt");
        QTest::addColumn<QString>("chosen");
        const QStringList both{"/dev/ttyS0", "/dev/pts/4"};
        QTest::newRow("down") << "down" << both << "/dev/ttyS0";
        QTest::newRow("connecting") << "connecting" << both << "/dev/pts/4";
        QTest::newRow("up") << "up" << both << "/dev/pts/4";
        QTest::newRow("up, the open port no longer listed")
            << "up" << QStringList{"/dev/ttyS0"} << "/dev/pts/4";
        QTest::newRow("down, no ports: the choice stays") << "down" << QStringList{} << "/dev/pts/4";
    }
    void aRebuiltListChoosesTheOpenPortOrElseTheFirst()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, rebuilt);
        QFETCH(QString, chosen);
        LinkState link;
        link.SetPorts({"/dev/ttyS0", "/dev/pts/4"});
        QVERIFY(link.ChoosePort(QStringLiteral("/dev/pts/4")));
        if (state != QLatin1String("down"))
            link.PortOpened(QStringLiteral("/dev/pts/4"));
        if (state == QLatin1String("up"))
            link.LinkUp();
        QSignalSpy ports(&link, &LinkState::PortsChanged);
        link.SetPorts(rebuilt);
        QCOMPARE(ports.size(), 1);
        QCOMPARE(link.Ports(), rebuilt);
        QCOMPARE(link.ChosenPort(), chosen);
    }

    // A tester opening afresh keeps the run's choice while it is listed.
    void aFreshTesterKeepsTheChoiceWhileListed()
    {
        LinkState link;
        link.SetPorts({"a", "b"});
        link.ChoosePort(QStringLiteral("b"));
        link.SetPortsKeepingChoice({"a", "b", "c"});
        QCOMPARE(link.ChosenPort(), QStringLiteral("b"));
        link.SetPortsKeepingChoice({"c", "a"});
        QCOMPARE(link.ChosenPort(), QStringLiteral("c"));
        QCOMPARE(link.Ports(), (QStringList{"c", "a"}));
    }

    void aChoiceIsRefusedWhileThePortIsOpen()
    {
        LinkState link;
        link.SetPorts({"a", "b"});
        QSignalSpy chosen(&link, &LinkState::ChosenPortChanged);
        link.PortOpened(QStringLiteral("b"));
        QCOMPARE(chosen.size(), 1);
        QVERIFY(!link.ChoosePort(QStringLiteral("a")));
        QVERIFY(link.ChoosePort(QStringLiteral("b")));
        QCOMPARE(link.ChosenPort(), QStringLiteral("b"));
        link.PortClosed();
        QVERIFY(link.ChoosePort(QStringLiteral("a")));
        QCOMPARE(link.ChosenPort(), QStringLiteral("a"));
        QCOMPARE(chosen.size(), 2);
    }

    void theLinkIsUpOnlyOnAnOpenPort()
    {
        LinkState link;
        QSignalSpy changed(&link, &LinkState::LinkChanged);
        link.LinkUp(); // nothing open
        QVERIFY(!link.IsConnected());
        link.PortOpened(QStringLiteral("a"));
        QVERIFY(link.IsPortOpen() && !link.IsConnected());
        link.LinkUp();
        QVERIFY(link.IsConnected());
        link.PortClosed();
        QVERIFY(!link.IsPortOpen() && !link.IsConnected());
        link.PortClosed(); // already down: no news
        QCOMPARE(changed.size(), 3);
    }

    // The torque state records the last command only while the link is up.
    // Before any link it is off; once the link changes it is unknown, since
    // nothing vouches for the servos then, until the next command.
    void torqueIsKnownOnlyUntilTheLinkChanges()
    {
        const std::optional<bool> unknown;
        const QList<TorqueWrite> on{{2, true}};
        LinkState link;
        QSignalSpy torque(&link, &LinkState::TorqueChanged);
        QCOMPARE(link.Torque(), std::optional<bool>(false));
        link.TorqueWritten(on); // down: not recorded
        QCOMPARE(link.Torque(), std::optional<bool>(false));
        link.PortOpened(QStringLiteral("a"));
        QCOMPARE(link.Torque(), unknown);
        link.TorqueWritten(on); // connecting: not yet
        QCOMPARE(link.Torque(), unknown);
        link.LinkUp();
        QCOMPARE(link.Torque(), unknown);
        link.TorqueWritten(on);
        QCOMPARE(link.Torque(), std::optional<bool>(true));
        link.TorqueWritten(on);
        QCOMPARE(torque.size(), 2);
        link.PortClosed();
        QCOMPARE(link.Torque(), unknown);
        link.PortClosed(); // already down: no news
        QCOMPARE(torque.size(), 3);
    }

    // Every command on the link counts, whichever window sent it. The state
    // is claimed while every servo commanded since the link changed was last
    // sent the same one; a command to some of them only, or a servo whose
    // torque nobody can know (restarted), leaves nothing to claim. Each
    // command is written as servo:state pairs ("2+ 3-"; FF is every servo,
    // "?" a state not known).
    void torqueIsWhatEveryCommandedServoWasLastSent_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("torque"); // "on", "off" or "" (not known)
        auto row = [](const char *name, QStringList commands, const char *torque) {
            QTest::newRow(name) << commands << QString::fromLatin1(torque);
        };
        row("one command", {"2+ 3+"}, "on");
        row("a later command to the same servos", {"2+ 3+", "2- 3-"}, "off");
        row("a later command to some of them only", {"2+ 3+", "3-"}, "");
        row("the same state to another servo", {"2+", "5+"}, "on");
        row("one command of two states", {"2+ 3-"}, "");
        row("every servo after a mix", {"2+ 3-", "FF-"}, "off");
        row("every servo, then one the same", {"FF+", "4+"}, "on");
        row("every servo, then one otherwise", {"FF+", "4-"}, "");
        row("a servo restarted", {"2+ 3+", "3?"}, "");
        row("a restarted servo sent again", {"2+ 3+", "3?", "3+"}, "on");
        row("every servo restarted", {"2+", "FF?"}, "");
        // Servos never named since the restart are still unknown.
        row("every servo restarted, then some of them sent the same", {"FF?", "2+ 3+"}, "");
        row("a command to no servo", {"2-", ""}, "off");
    }
    void torqueIsWhatEveryCommandedServoWasLastSent()
    {
        QFETCH(QStringList, commands);
        QFETCH(QString, torque);
        LinkState link;
        link.PortOpened(QStringLiteral("a"));
        link.LinkUp();
        for (const QString &command : commands) {
            QList<TorqueWrite> writes;
            for (const QString &write : command.split(u' ', Qt::SkipEmptyParts)) {
                const QChar state = write.back();
                writes.append({quint8(write.chopped(1).toUInt(nullptr, 16)),
                               state == u'?' ? std::nullopt : std::optional<bool>(state == u'+')});
            }
            link.TorqueWritten(writes);
        }
        const std::optional<bool> expected =
            torque.isEmpty() ? std::nullopt : std::optional<bool>(torque == QLatin1String("on"));
        QCOMPARE(link.Torque(), expected);
    }
};

QTEST_APPLESS_MAIN(TestLinkState)
#include "tst_linkstate.moc"
