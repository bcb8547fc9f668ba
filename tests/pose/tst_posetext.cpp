/*
 * Checks how a pose becomes a Move(...) line and how such a line is read back, including badly
 * formed ones. Writing gives 24 fields, x for a slot without an angle, and the time as the last
 * field. Reading takes the body up to its end, drops the last field as the time and keeps at most
 * 24 servos, so a short text gives a short list. The functions work on plain text, which is why no
 * application object is needed.
 */
#include "pose/PoseText.h"

#include "common/TextHelpers.h"

#include <QtTest>

// QCOMPARE on lists of PastedServo needs this. It stays outside the unnamed namespace because
// QList finds it by argument-dependent lookup, in the namespace of PastedServo. The angles are
// compared exactly.
bool operator==(const PastedServo &a, const PastedServo &b)
{
    return a.checked == b.checked && a.angle == b.angle;
}

namespace {

// Compact view of a paste: "125" for a checked angle, "x" for a left-out one.
QStringList Summary(const QList<PastedServo> &servos)
{
    QStringList summary;
    for (const PastedServo &servo : servos)
        summary << (servo.checked ? QString::number(servo.angle) : QStringLiteral("x"));
    return summary;
}

QStringList Repeat(const QString &field, int count)
{
    QStringList fields;
    for (int i = 0; i < count; ++i)
        fields << field;
    return fields;
}

} // namespace

class TestPoseText : public QObject
{
    Q_OBJECT
private slots:
    void writesTheExampleLine()
    {
        PoseAngles angles;
        angles[1] = 125;
        angles[3] = -250;
        QCOMPARE(MakePoseText(angles, "400"),
                 QString("Move(x,125,x,-250,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,400)"));
    }

    void emptyTimeStillPassesThePoseTest()
    {
        const QString text = MakePoseText(PoseAngles{}, QString());
        QVERIFY(text.endsWith(",)"));
        QVERIFY(IsMoveText(text));
        // Left-out fields must equal a default PastedServo in both members, as the operator above
        // compares the angle even when the row is not checked.
        QCOMPARE(ReadPoseTextServos(text), QList<PastedServo>(kServoSlotCount));
    }

    void roundTrip()
    {
        PoseAngles angles;
        angles[0] = 0;
        angles[4] = 1500;
        angles[13] = -1500;
        angles[23] = 7;
        const QList<PastedServo> servos = ReadPoseTextServos(MakePoseText(angles, "1000"));
        QCOMPARE(servos.size(), kServoSlotCount);
        for (int slot = 0; slot < kServoSlotCount; ++slot) {
            QCOMPARE(servos[slot].checked, angles[slot].has_value());
            // A left-out slot reads as angle 0, so only the checked flag tells it from slot 0,
            // which really holds 0.
            QCOMPARE(servos[slot].angle, double(angles[slot].value_or(0)));
        }
    }

    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("servos");
        const QStringList allX = Repeat("x", kServoSlotCount);

        QTest::newRow("x in any case") << "MOVE(X," + Repeat("x", 23).join(',') + ",400)" << allX;
        // Only a field that is exactly x or X is left out. " x" is taken as a number, has no
        // digits and reads 0.
        QTest::newRow("blank before x is a number") << "Move( x," + Repeat("x", 23).join(',') + ",400)"
                                                    << (QStringList{"0"} + Repeat("x", 23));
        QTest::newRow("fraction kept") << "Move(12.5,-0.5," + Repeat("x", 22).join(',') + ",400)"
                                       << (QStringList{"12.5", "-0.5"} + Repeat("x", 22));
        QTest::newRow("time typed with a comma: extras ignored")
            << "Move(" + Repeat("1", 24).join(',') + ",1,000)" << Repeat("1", 24);
        // The body ends at the first closing bracket, so it is 1,2,3 and the 3 is dropped as the
        // time.
        QTest::newRow("early close paren: the third field is the time")
            << "Move(1,2,3)," + Repeat("x", 22).join(',') + ")" << QStringList{"1", "2"};
        // The body is "5,6,7,": the empty field after the last comma is the time, so all three
        // numbers stay.
        QTest::newRow("second Move( in another case ends the body")
            << "Move(5,6,7,move(8,9)" << QStringList{"5", "6", "7"};
        QTest::newRow("no close paren: body runs to the end") << "Move(1,2,3" << QStringList{"1", "2"};
        // 1e5 reads as 1 because the number stops at the letter, and the closing 9 is the time.
        QTest::newRow("no number reads 0") << "Move(abc,inf,1e5,&h10,9)"
                                           << QStringList{"0", "0", "1", "0"};
        QTest::newRow("no fields") << "Move()" << QStringList{};
    }
    void reading()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, servos);
        QCOMPARE(Summary(ReadPoseTextServos(text)), servos);
    }

    void pastedPositionRoundsHalfAwayFromZero_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<int>("direction");
        QTest::addColumn<qint64>("position");
        QTest::newRow("12.5 on a +1 slot") << 12.5 << 1 << qint64(1513);
        // The position is rounded, not the angle: 1500 - 12.5 is 1487.5 and gives 1488, while
        // rounding the angle to 13 first would give 1487.
        QTest::newRow("12.5 on a -1 slot") << 12.5 << -1 << qint64(1488);
        QTest::newRow("-1500.5 on a +1 slot") << -1500.5 << 1 << qint64(-1);
        QTest::newRow("huge stays defined") << 1e300 << 1 << std::numeric_limits<qint64>::max();
    }
    void pastedPositionRoundsHalfAwayFromZero()
    {
        QFETCH(double, angle);
        QFETCH(int, direction);
        QFETCH(qint64, position);
        QCOMPARE(PositionForPastedAngle(angle, direction), position);
    }
};

QTEST_APPLESS_MAIN(TestPoseText)
#include "tst_posetext.moc"
