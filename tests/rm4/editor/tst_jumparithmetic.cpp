#include "rm4/editor/JumpArithmetic.h"

#include <QElapsedTimer>
#include <QtTest>

#include <random>

// Where the beginnings of a damaged file stood when the editor wrote it, from
// the addresses its jumps hold: the most jumps land, and of the ways that
// land as many, the one that moves the least.
class TestJumpArithmetic : public QObject
{
    Q_OBJECT
private slots:
    void theMostJumpsLand_data();
    void theMostJumpsLand();
    void landingAllOrNothing();
    void wideSpansStayWhereEveryJumpLands();
    void jumpsThatContradictBeyondTellingAreLeft();
    void jumpsThatAgreeOutweighManyThatContradict_data();
    void jumpsThatAgreeOutweighManyThatContradict();
};

namespace {

using Addresses = QList<std::pair<qint64, int>>;
using Spans = QList<JumpArithmetic::Span>;
using Leaps = QList<JumpArithmetic::Leap>;

} // namespace

void TestJumpArithmetic::theMostJumpsLand_data()
{
    QTest::addColumn<QList<qint64>>("beginnings");
    QTest::addColumn<Spans>("spans");
    QTest::addColumn<Leaps>("leaps");
    QTest::addColumn<Addresses>("addresses");
    QTest::addColumn<QList<qint64>>("moved");
    QTest::addColumn<QList<bool>>("named");
    QTest::addColumn<qint64>("landed");

    const QList<qint64> three{0, 100, 200};
    QTest::newRow("no stretch to read otherwise: jumps land where read")
        << three << Spans{{0, 0}, {0, 0}} << Leaps{} << Addresses{{100, 1}, {200, 2}} << QList<qint64>{0, 0, 0}
        << QList<bool>{false, true, true} << qint64(3);
    QTest::newRow("a hidden line end: the beginning after it two bytes further")
        << three << Spans{{0, 0}, {0, 2}} << Leaps{} << Addresses{{100, 1}, {202, 1}} << QList<qint64>{0, 0, 2}
        << QList<bool>{false, true, true} << qint64(2);
    QTest::newRow("a lone CR that was a byte: one byte nearer")
        << QList<qint64>{0, 100, 200, 300} << Spans{{0, 0}, {-1, 0}, {0, 0}} << Leaps{}
        << Addresses{{100, 1}, {199, 1}, {299, 1}} << QList<qint64>{0, 0, -1, -1}
        << QList<bool>{false, true, true, true} << qint64(3);
    QTest::newRow("no jump tells: nothing moves") << three << Spans{{-1, 2}, {-1, 2}} << Leaps{} << Addresses{}
                                                  << QList<qint64>{0, 0, 0} << QList<bool>{false, false, false}
                                                  << qint64(0);
    QTest::newRow("more jumps outweigh fewer at the same beginning")
        << three << Spans{{0, 0}, {0, 2}} << Leaps{} << Addresses{{100, 1}, {200, 1}, {202, 3}}
        << QList<qint64>{0, 0, 2} << QList<bool>{false, true, true} << qint64(4);
    QTest::newRow("a leap lands what no span can")
        << three << Spans{{0, 0}, {0, 2}} << Leaps{{1, 2, -6}} << Addresses{{100, 1}, {194, 1}}
        << QList<qint64>{0, 0, -6} << QList<bool>{false, true, true} << qint64(2);
    QTest::newRow("a span rather than a leap that lands as much")
        << three << Spans{{0, 0}, {0, 2}} << Leaps{{1, 2, 2}} << Addresses{{100, 1}, {202, 1}}
        << QList<qint64>{0, 0, 2} << QList<bool>{false, true, true} << qint64(2);
    QTest::newRow("a leap over a beginning inside its section")
        << QList<qint64>{0, 100, 150, 300} << Spans{{0, 0}, {0, 0}, {0, 0}} << Leaps{{1, 3, -9}}
        << Addresses{{100, 1}, {291, 1}} << QList<qint64>{0, 0, 0, -9} << QList<bool>{false, true, false, true}
        << qint64(2);
    QTest::newRow("an address no beginning reaches names none")
        << three << Spans{{0, 0}, {0, 2}} << Leaps{} << Addresses{{100, 1}, {150, 1}} << QList<qint64>{0, 0, 0}
        << QList<bool>{false, true, false} << qint64(1);
}

void TestJumpArithmetic::theMostJumpsLand()
{
    QFETCH(QList<qint64>, beginnings);
    QFETCH(Spans, spans);
    QFETCH(Leaps, leaps);
    QFETCH(Addresses, addresses);
    QFETCH(QList<qint64>, moved);
    QFETCH(QList<bool>, named);
    QFETCH(qint64, landed);
    const std::optional<JumpArithmetic::Solution> solved = JumpArithmetic::Solve({beginnings, spans, leaps, addresses});
    QVERIFY(solved);
    const JumpArithmetic::Solution &solution = *solved;
    QCOMPARE(solution.moved, moved);
    QCOMPARE(solution.named, named);
    QCOMPARE(solution.landed, landed);
}

void TestJumpArithmetic::landingAllOrNothing()
{
    const QList<qint64> three{0, 100, 200};
    const Spans spans{{0, 0}, {0, 2}};
    QVERIFY(JumpArithmetic::SolveLandingAll({three, spans, {}, {{100, 1}, {202, 1}}}).has_value());
    // One jump into the middle of a section, or beyond every beginning.
    QVERIFY(!JumpArithmetic::SolveLandingAll({three, spans, {}, {{100, 1}, {150, 1}}}).has_value());
    QVERIFY(!JumpArithmetic::SolveLandingAll({three, spans, {}, {{100, 1}, {203, 1}}}).has_value());
}

void TestJumpArithmetic::wideSpansStayWhereEveryJumpLands()
{
    // A file whose every line end may hide or stand for bytes, its jumps
    // landing as read: nothing moves, whatever the width allows.
    const int count = 4000;
    QList<qint64> beginnings;
    Spans spans;
    Addresses addresses;
    for (int k = 0; k < count; ++k) {
        beginnings << qint64(k) * 120;
        if (k > 0) {
            spans.append({-8, 8});
            addresses.append({qint64(k) * 120, 1});
        }
    }
    const std::optional<JumpArithmetic::Solution> solution = JumpArithmetic::Solve({beginnings, spans, {}, addresses});
    QVERIFY(solution);
    QCOMPARE(solution->landed, qint64(count - 1));
    QVERIFY(std::all_of(solution->moved.cbegin(), solution->moved.cend(), [](qint64 moved) { return moved == 0; }));
}

void TestJumpArithmetic::jumpsThatContradictBeyondTellingAreLeft()
{
    // The same width, but every jump leads to a byte drawn at random: so
    // many ways land about as many that the search gives up, at once rather
    // than after seconds.
    const int count = 4000;
    QList<qint64> beginnings;
    Spans spans;
    QList<qint64> drawn;
    std::mt19937 random(7);
    for (int k = 0; k < count; ++k) {
        beginnings << qint64(k) * 120;
        if (k > 0) {
            spans.append({-8, 8});
            for (int jump = 0; jump < 3; ++jump)
                drawn << qint64(random() % (120 * count));
        }
    }
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!JumpArithmetic::Solve({beginnings, spans, {}, JumpArithmetic::CountAddresses(drawn)}));
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
}

void TestJumpArithmetic::jumpsThatAgreeOutweighManyThatContradict_data()
{
    QTest::addColumn<int>("percent");
    QTest::newRow("10 % at random") << 10;
    QTest::newRow("40 % at random") << 40;
}

// Every fifth span held two bytes more than read, as a comment whose line
// end above an empty line was cut; each beginning is named by one jump, but
// some jumps lead to a byte drawn at random. The offsets open to a
// beginning grow with the file, and so do the ways that land about as many
// so far: the jumps that agree still land, every one.
void TestJumpArithmetic::jumpsThatAgreeOutweighManyThatContradict()
{
    QFETCH(int, percent);
    const int count = 8000;
    QList<qint64> beginnings;
    Spans spans;
    QList<qint64> addresses;
    QList<qint64> truth;
    std::mt19937 random(20261214);
    qint64 moved = 0;
    for (int k = 0; k < count; ++k) {
        beginnings << qint64(k) * 300;
        truth << qint64(k) * 300 + moved;
        if (k + 1 < count) {
            const bool grows = k % 5 == 4;
            spans.append({0, grows ? 2 : 0});
            moved += grows ? 2 : 0;
        }
        if (k > 0)
            addresses << (int(random() % 100) < percent ? qint64(random() % (300 * count)) : truth.last());
    }
    QElapsedTimer clock;
    clock.start();
    const std::optional<JumpArithmetic::Solution> solution =
        JumpArithmetic::Solve({beginnings, spans, {}, JumpArithmetic::CountAddresses(addresses)});
    QVERIFY(solution);
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    for (int k = 1; k < count; ++k) {
        if (addresses.at(k - 1) == truth.at(k)) {
            QVERIFY2(solution->named.at(k), qPrintable(QString::number(k)));
            QCOMPARE(beginnings.at(k) + solution->moved.at(k), truth.at(k));
        }
    }
}

QTEST_APPLESS_MAIN(TestJumpArithmetic)
#include "tst_jumparithmetic.moc"
