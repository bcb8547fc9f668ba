#include "rm4/file/Rm4Reading.h"

#include <QElapsedTimer>
#include <QtTest>

#include <random>

// Where the places of a damaged program stood when the editor wrote it,
// from the addresses its jumps hold, by the one objective: the most places
// led (an unshown shift only where two addresses agree on it, and never
// leading an address a few bytes off another place), then no place its
// jumps name as the file stands given up to fewer than two jumps, then the
// fewest unshown shifts, the most jumps, the jumps as the file stands, and
// the least moved.
class TestRm4Reading : public QObject
{
    Q_OBJECT
private slots:
    void theJumpsTellWhereThePlacesStood_data();
    void theJumpsTellWhereThePlacesStood();
    void aShiftIsSharedOutWhereItIsLikeliest();
    void wideDamagesStayWhereEveryJumpLands();
    void jumpsThatAgreeOutweighManyThatContradict_data();
    void jumpsThatAgreeOutweighManyThatContradict();
};

// Time enough for work linear in the file, and far too little for work
// that grows with its square; a sanitizer makes every step many times
// slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kLinearTimeMs = 20000;
#else
constexpr qint64 kLinearTimeMs = 2000;
#endif

namespace {

using Addresses = QList<std::pair<qint64, int>>;
// What the damage before a place may hold beyond its usual bytes.
struct Span
{
    qint64 fewer = 0;
    qint64 more = 0;
};
using Spans = QList<Span>;

// Places at the given offsets in the file (the first the header at 0),
// each after a damage of two usual bytes that may hold `fewer`..`more`
// bytes beyond them.
Rm4Grammar::Program Places(const QList<qint64> &at, const Spans &spans,
                           Rm4Grammar::Damage::Setting where = Rm4Grammar::Damage::Setting::InSection)
{
    Rm4Grammar::Program program;
    for (qsizetype k = 0; k < at.size(); ++k) {
        if (k > 0) {
            Rm4Grammar::Damage damage;
            damage.place = where;
            damage.from = at.at(k) - 10;
            damage.to = at.at(k) - 8;
            damage.usual = 2;
            damage.shortest = damage.shortestKept = 2 + spans.at(k - 1).fewer;
            damage.longest = 2 + spans.at(k - 1).more;
            damage.fewest = damage.fewestKept = 1;
            damage.most = damage.longest / 2;
            program.damages.append(damage);
        }
        Rm4Grammar::Place place;
        place.at = at.at(k);
        program.places.append(place);
    }
    return program;
}

} // namespace

void TestRm4Reading::theJumpsTellWhereThePlacesStood_data()
{
    QTest::addColumn<QList<qint64>>("at");
    QTest::addColumn<Spans>("spans");
    QTest::addColumn<QList<qsizetype>>("savedBytes");
    QTest::addColumn<Addresses>("addresses");
    QTest::addColumn<QList<qint64>>("stood");

    const QList<qint64> three{0, 100, 200};
    const QList<qint64> five{0, 100, 200, 300, 400};
    const Spans none3{{0, 0}, {0, 0}};
    const Spans none5{{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    QTest::newRow("no damage: the jumps land where the file puts the places")
        << three << none3 << QList<qsizetype>{} << Addresses{{100, 1}, {200, 2}} << three;
    QTest::newRow("no jump tells: nothing moves")
        << three << Spans{{-1, 2}, {-1, 2}} << QList<qsizetype>{} << Addresses{} << three;
    QTest::newRow("a line end a damage hid: the place after it two bytes further")
        << three << Spans{{0, 0}, {0, 2}} << QList<qsizetype>{} << Addresses{{100, 1}, {202, 1}}
        << QList<qint64>{0, 100, 202};
    QTest::newRow("a lone CR that was a byte: one byte nearer")
        << QList<qint64>{0, 100, 200, 300} << Spans{{0, 0}, {-1, 0}, {0, 0}} << QList<qsizetype>{}
        << Addresses{{100, 1}, {199, 1}, {299, 1}} << QList<qint64>{0, 100, 199, 299};
    QTest::newRow("a damage the jumps past it read alone") << three << Spans{{0, 0}, {0, 2}} << QList<qsizetype>{}
                                                           << Addresses{{202, 1}} << QList<qint64>{0, 100, 202};
    QTest::newRow("more jumps outweigh fewer at one place")
        << three << Spans{{0, 0}, {0, 2}} << QList<qsizetype>{} << Addresses{{100, 1}, {200, 1}, {202, 3}}
        << QList<qint64>{0, 100, 202};
    QTest::newRow("as many: the jump as the file stands keeps its place")
        << three << Spans{{0, 0}, {-1, 0}} << QList<qsizetype>{} << Addresses{{100, 1}, {199, 1}, {200, 1}}
        << three;
    QTest::newRow("an address no place reaches leads nowhere")
        << three << Spans{{0, 0}, {0, 2}} << QList<qsizetype>{} << Addresses{{100, 1}, {150, 1}} << three;
    // The section before place 2 is a block a save writes 6 bytes shorter.
    QTest::newRow("a rewritten block leads what no damage can")
        << three << Spans{{0, 0}, {0, 2}} << QList<qsizetype>{-1, 94} << Addresses{{100, 1}, {194, 1}}
        << QList<qint64>{0, 100, 194};
    QTest::newRow("a damage rather than a rewritten block where both lead as much")
        << three << Spans{{0, 0}, {0, 2}} << QList<qsizetype>{-1, 102} << Addresses{{100, 1}, {202, 1}}
        << QList<qint64>{0, 100, 202};
    // Nothing the bytes show: only addresses that agree move places.
    QTest::newRow("two addresses agree on a byte the file gained")
        << five << none5 << QList<qsizetype>{} << Addresses{{100, 1}, {200, 1}, {299, 1}, {399, 1}}
        << QList<qint64>{0, 100, 200, 299, 399};
    QTest::newRow("one address a byte off is a stale jump")
        << five << none5 << QList<qsizetype>{} << Addresses{{100, 1}, {200, 1}, {300, 1}, {399, 1}} << five;
    QTest::newRow("many jumps of one address are one place")
        << five << none5 << QList<qsizetype>{} << Addresses{{100, 1}, {200, 1}, {300, 1}, {399, 5}} << five;
    // A damage may make place 2 stand two bytes nearer, and the block after
    // it is written a byte longer: together they lead places 3 and 4 with
    // no unshown shift, but give up the two jumps to place 2 for nothing.
    QTest::newRow("jumps as the file stands keep their place over a shift none names")
        << five << Spans{{0, 0}, {-2, 0}, {0, 0}, {0, 0}} << QList<qsizetype>{-1, -1, 101}
        << Addresses{{100, 1}, {200, 2}, {299, 1}, {399, 1}} << QList<qint64>{0, 100, 200, 299, 399};
    // The jumps to place 2 still land as the file stands: the shift stands
    // where the jumps begin to miss, after place 2.
    QTest::newRow("a shift stands where the jumps begin to miss")
        << five << none5 << QList<qsizetype>{} << Addresses{{100, 1}, {200, 1}, {303, 1}, {403, 1}}
        << QList<qint64>{0, 100, 200, 303, 403};
    // Places 2 and 3 stand a byte further than the file puts them; the
    // jumps to place 4 miss it by two. A shift 199 bytes nearer would lead
    // as many addresses, with the damage before place 5: each to the place
    // after the one it misses by a byte or two.
    QTest::newRow("no unshown shift leads a jump to a place beside the one it nearly names")
        << QList<qint64>{0, 100, 1100, 1300, 1480, 1680, 1900}
        << Spans{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 0}} << QList<qsizetype>{}
        << Addresses{{100, 1}, {1101, 1}, {1301, 1}, {1482, 2}}
        << QList<qint64>{0, 100, 1101, 1301, 1481, 1681, 1901};
    // Two addresses agree on places 2 and 3 standing 21 bytes nearer: place
    // 2 would stand before place 1.
    QTest::newRow("a shift never takes a place past the one before")
        << QList<qint64>{0, 100, 120, 140} << Spans{{0, 0}, {0, 0}, {0, 0}} << QList<qsizetype>{}
        << Addresses{{100, 1}, {99, 1}, {119, 1}} << QList<qint64>{0, 100, 120, 140};
}

void TestRm4Reading::theJumpsTellWhereThePlacesStood()
{
    QFETCH(QList<qint64>, at);
    QFETCH(Spans, spans);
    QFETCH(QList<qsizetype>, savedBytes);
    QFETCH(Addresses, addresses);
    QFETCH(QList<qint64>, stood);
    std::sort(addresses.begin(), addresses.end());
    QList<qsizetype> saved = savedBytes;
    saved.resize(at.size(), -1);
    QCOMPARE(Rm4Reading::Read(Places(at, spans), addresses, saved).at, stood);
}

void TestRm4Reading::aShiftIsSharedOutWhereItIsLikeliest()
{
    // Three damages between two places the jumps name: a block's line end, a
    // comment's and a gap's. Two line ends more go to the comment's first,
    // then the gap's; two fewer to the block's.
    Rm4Grammar::Program program;
    Rm4Grammar::Place header;
    program.places.append(header);
    using P = Rm4Grammar::Damage::Setting;
    for (const auto &[from, where] : {std::pair{10, P::InSection}, std::pair{20, P::InComment},
                                      std::pair{30, P::BeforeSection}}) {
        Rm4Grammar::Damage damage;
        damage.place = where;
        damage.from = from;
        damage.to = from + 2;
        damage.usual = 2;
        damage.shortest = damage.shortestKept = 0;
        damage.longest = 4;
        damage.fewest = 0;
        damage.most = 2;
        program.damages.append(damage);
    }
    Rm4Grammar::Place place;
    place.at = 100;
    program.places.append(place);
    QCOMPARE(Rm4Reading::Read(program, {{102, 1}}).bytes, (QList<qsizetype>{2, 4, 2}));
    QCOMPARE(Rm4Reading::Read(program, {{104, 1}}).bytes, (QList<qsizetype>{2, 4, 4}));
    QCOMPARE(Rm4Reading::Read(program, {{98, 1}}).bytes, (QList<qsizetype>{0, 2, 2}));
    QCOMPARE(Rm4Reading::Read(program, {{101, 1}}).bytes, (QList<qsizetype>{2, 3, 2}));
}

void TestRm4Reading::wideDamagesStayWhereEveryJumpLands()
{
    // A file whose every place may stand eight bytes either way, its jumps
    // landing as read: nothing moves, whatever the damages allow.
    const int count = 4000;
    QList<qint64> at;
    Spans spans;
    Addresses addresses;
    for (int k = 0; k < count; ++k) {
        at << qint64(k) * 120;
        if (k > 0) {
            spans.append({-2, 8});
            addresses.append({qint64(k) * 120 + 1, 1});
        }
    }
    QElapsedTimer clock;
    clock.start();
    const Rm4Reading::Reading reading = Rm4Reading::Read(Places(at, spans), addresses);
    QVERIFY2(clock.elapsed() < kLinearTimeMs, qPrintable(QString::number(clock.elapsed())));
    for (int k = 1; k < count; ++k)
        QCOMPARE(reading.at.at(k), at.at(k) + 1);
}

void TestRm4Reading::jumpsThatAgreeOutweighManyThatContradict_data()
{
    QTest::addColumn<int>("percent");
    QTest::newRow("10 % at random") << 10;
    QTest::newRow("40 % at random") << 40;
}

// Every fifth place stands two bytes further than read, past a comment
// whose line end above an empty line was cut; each place is named by one
// jump, but some jumps lead to a byte drawn at random. The jumps that
// agree still land, every one, in time linear in the file.
void TestRm4Reading::jumpsThatAgreeOutweighManyThatContradict()
{
    QFETCH(int, percent);
    const int count = 8000;
    QList<qint64> at;
    Spans spans;
    QList<qint64> drawn;
    QList<qint64> truth;
    std::mt19937 random(20261214);
    qint64 moved = 0;
    for (int k = 0; k < count; ++k) {
        at << qint64(k) * 300;
        truth << qint64(k) * 300 + moved;
        if (k + 1 < count) {
            const bool grows = k % 5 == 4;
            spans.append({0, grows ? 2 : 0});
            moved += grows ? 2 : 0;
        }
        if (k > 0)
            drawn << (int(random() % 100) < percent ? qint64(random() % (300 * count)) : truth.last());
    }
    QElapsedTimer clock;
    clock.start();
    const Rm4Reading::Reading reading =
        Rm4Reading::Read(Places(at, spans, Rm4Grammar::Damage::Setting::InComment), Rm4Reading::CountAddresses(drawn));
    QVERIFY2(clock.elapsed() < kLinearTimeMs, qPrintable(QString::number(clock.elapsed())));
    for (int k = 1; k < count; ++k) {
        if (drawn.at(k - 1) == truth.at(k))
            QCOMPARE(reading.at.at(k), truth.at(k));
    }
}

QTEST_APPLESS_MAIN(TestRm4Reading)
#include "tst_rm4reading.moc"
