/*
 * Checks how typed text becomes the number a field stores, and the message shown when the text is
 * refused. Five sample fields differ in range, conversion, step and accepted spelling. One table
 * feeds texts to ReadTypedNumber, which gives the stored number or an empty optional; the other
 * compares the wording TypedNumberRefusal derives from the same field description.
 */
#include "common/TypedNumbers.h"

#include <QtTest>

#include <optional>

// Table columns travel as QVariant, so both types are declared to the meta-type system before
// addColumn and QFETCH use them.
Q_DECLARE_METATYPE(TypedNumberField)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// The limits 0 and 65535 apply to the stored number, not the typed one. With a step of 10, a typed
// 400 is stored as 40, and the range offered to the user ends at 655350.
const TypedNumberField kMoveTime{QStringLiteral("Move time"), QStringLiteral("milliseconds"), 0, 65535,
                                 TypedConversion::WholeSteps, 10};
const TypedNumberField kSpeed{QStringLiteral("Speed"), QStringLiteral("milliseconds"), 0, 65535,
                              TypedConversion::WholeSteps, 20};
const TypedNumberField kAngle{QStringLiteral("Angle"), QString(), -32768, 32767, TypedConversion::Rounded};
// This spelling accepts decimal and 0x forms. The fields above leave the spelling at its default,
// which takes &h but refuses 0x.
const TypedNumberField kCycle{QStringLiteral("Control cycle"), QString(), 0, 4294967295,
                              TypedConversion::Whole, 1, TypedSpelling::NumberOrRobotHex};
const TypedNumberField kAddress{QStringLiteral("Address"), QString(), 0, 0xFFFF, TypedConversion::Whole, 1,
                                TypedSpelling::RobotHexAddress};

} // namespace

// The rule every typed number field follows: a text that is one number the
// field holds gives the value it always gave; anything else is refused.
class TestTypedNumbers : public QObject
{
    Q_OBJECT
private slots:
    void readTypedNumber_data()
    {
        QTest::addColumn<TypedNumberField>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("stored");
        // An empty optional stands for refusal, which keeps it distinct from a stored 0.
        const std::optional<qint64> refused;
        QTest::newRow("time 400") << kMoveTime << "400" << std::optional<qint64>(40);
        QTest::newRow("time &h190") << kMoveTime << "&h190" << std::optional<qint64>(40);
        QTest::newRow("time blanks around") << kMoveTime << " \t455 " << std::optional<qint64>(45);
        // The division by the step comes before the range check: 655359 / 10 floors to 65535 and
        // fits, while 655360 gives 65536 and is refused.
        QTest::newRow("time 655359 is the last") << kMoveTime << "655359" << std::optional<qint64>(65535);
        QTest::newRow("time letters") << kMoveTime << "abc" << refused;
        QTest::newRow("time empty") << kMoveTime << "" << refused;
        QTest::newRow("time negative") << kMoveTime << "-500" << refused;
        // Flooring gives -1, which is below the minimum. Plain integer division in C++ would cut
        // towards zero and let -5 through as 0.
        QTest::newRow("time -5 floors below 0") << kMoveTime << "-5" << refused;
        QTest::newRow("time beyond 16 bits") << kMoveTime << "99999999" << refused;
        QTest::newRow("time 655360") << kMoveTime << "655360" << refused;
        QTest::newRow("time trailing letters") << kMoveTime << "400ms" << refused;
        QTest::newRow("time 0x not typed form") << kMoveTime << "0x190" << refused;
        QTest::newRow("time exponent") << kMoveTime << "1e3" << refused;
        QTest::newRow("time 455 floors to its step") << kMoveTime << "455" << std::optional<qint64>(45);
        // What counts is the value, not the presence of a decimal point: 400.0 is whole, 99.9 in
        // the next row is not.
        QTest::newRow("time 400.0 is whole") << kMoveTime << "400.0" << std::optional<qint64>(40);
        QTest::newRow("time fraction") << kMoveTime << "99.9" << refused;
        QTest::newRow("speed 10 floors to 0") << kSpeed << "10" << std::optional<qint64>(0);
        // 1310719 / 20 is 65535.95, which floors to the last value that fits.
        QTest::newRow("speed 1310719 floors to the last") << kSpeed << "1310719" << std::optional<qint64>(65535);
        // A half is rounded away from zero, so -12.5 becomes -13 and not -12.
        QTest::newRow("angle rounds") << kAngle << "-12.5" << std::optional<qint64>(-13);
        QTest::newRow("angle lowest") << kAngle << "-32768" << std::optional<qint64>(-32768);
        QTest::newRow("angle beyond") << kAngle << "32768" << refused;
        // Hexadecimal has no sign: 16 digits are a number beyond every field,
        // never the negative value of their 64-bit pattern.
        QTest::newRow("angle &h of 64 bits, not -1") << kAngle << "&hFFFFFFFFFFFFFFFF" << refused;
        QTest::newRow("angle &h beyond 64 bits") << kAngle << "&h1FFFFFFFFFFFFFFFF" << refused;
        QTest::newRow("angle &h7FFF") << kAngle << "&h7FFF" << std::optional<qint64>(32767);
        QTest::newRow("cycle decimal") << kCycle << "16667" << std::optional<qint64>(16667);
        // 0x411b is 16384 + 256 + 16 + 11 = 16667, the same number as the decimal row above.
        QTest::newRow("cycle robot hex") << kCycle << "0x411b" << std::optional<qint64>(16667);
        QTest::newRow("cycle largest") << kCycle << "4294967295" << std::optional<qint64>(4294967295);
        QTest::newRow("cycle fraction") << kCycle << "16.5" << refused;
        QTest::newRow("cycle beyond 4 bytes") << kCycle << "4294967296" << refused;
        QTest::newRow("cycle letters") << kCycle << "abc" << refused;
        QTest::newRow("cycle 0x of 64 bits, not -1") << kCycle << "0xFFFFFFFFFFFFFFFF" << refused;
        QTest::newRow("address") << kAddress << "0x0F00" << std::optional<qint64>(0x0F00);
        QTest::newRow("address lower case") << kAddress << "0x0b43" << std::optional<qint64>(0x0B43);
        QTest::newRow("address decimal") << kAddress << "3840" << refused;
        QTest::newRow("address &h") << kAddress << "&h0F00" << refused;
        QTest::newRow("address beyond") << kAddress << "0x10000" << refused;
        // Blanks are refused for an address although the time field tolerates them around its
        // number.
        QTest::newRow("address with blanks") << kAddress << " 0x0F00" << refused;
        QTest::newRow("address bare prefix") << kAddress << "0x" << refused;
    }
    void readTypedNumber()
    {
        QFETCH(TypedNumberField, field);
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, stored);
        // Two optionals are equal if both are empty or both hold the same number, so one
        // comparison covers refused and accepted rows.
        QCOMPARE(ReadTypedNumber(text, field), stored);
    }

    void refusalNamesTheFieldAndWhatItTakes_data()
    {
        QTest::addColumn<TypedNumberField>("field");
        QTest::addColumn<QString>("message");
        // The upper bound shown is 65535 * 10. Typed values up to 655359 are still accepted, since
        // they floor to that last step.
        QTest::newRow("time in 10 ms steps")
            << kMoveTime << "Move time: a whole number of milliseconds from 0 to 655350, kept in 10 ms steps.";
        QTest::newRow("time in 20 ms steps")
            << kSpeed << "Speed: a whole number of milliseconds from 0 to 1310700, kept in 20 ms steps.";
        QTest::newRow("no unit, a fraction rounded")
            << kAngle << "Angle: a number from -32768 to 32767, rounded to a whole number.";
        QTest::newRow("no unit, whole")
            << kCycle << "Control cycle: a whole number from 0 to 4294967295.";
        // Address limits are shown as four hex digits, in the 0x form that the field requires.
        QTest::newRow("address") << kAddress << "Address: a memory address from 0x0000 to 0xFFFF, written with 0x.";
    }
    void refusalNamesTheFieldAndWhatItTakes()
    {
        QFETCH(TypedNumberField, field);
        QFETCH(QString, message);
        QCOMPARE(TypedNumberRefusal(field), message);
    }
};

// As with the other test program, no application object is created; reading texts and building
// messages need none here.
QTEST_APPLESS_MAIN(TestTypedNumbers)
#include "tst_typednumbers.moc"
