/*
 * Runs the text helpers against tables of expected results. Where a slot has a partner ending in
 * _data, Qt Test runs the partner first to build the table, then calls the slot once per row, and
 * QFETCH picks the columns up by name and type. Some tables hold inputs that the slot passes to
 * the helper; the hex, compare and calc tables call the helper while the table is being built, so
 * their slots merely compare two strings. Two slots work without a table: one compares random
 * searches with Qt's own search, the other writes numbers and reads them back.
 */
#include "common/TextHelpers.h"

#include <QtTest>

#include <limits>

// Qt Test finds the private slots through the meta-object that Q_OBJECT adds, so a new check needs
// no registration. A table must be named exactly like its slot plus _data, and a column's type
// must match its QFETCH, or the fetch fails at run time.
class TestTextHelpers : public QObject
{
    Q_OBJECT
private slots:
    void getTagValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("value");
        QTest::newRow("first of two") << "<a>1</a><a>2</a>" << "<a>" << "</a>" << "1";
        QTest::newRow("start in other case") << "<NAME>Robo</NAME>" << "<name>" << "</name>" << "Robo";
        // A value ends at the next start marker or the end marker, whichever comes first: here the
        // second <a> cuts it after "1", although </a> stands further on.
        QTest::newRow("second start before end") << "<a>1<a>2</a>" << "<a>" << "</a>" << "1";
        QTest::newRow("no end: up to next start") << "x<a>12<a>3" << "<a>" << "</a>" << "12";
        QTest::newRow("no end: up to text end") << "x<a>12" << "<a>" << "</a>" << "12";
        // A missing start and an empty value both read as an empty string, so a caller cannot tell
        // them apart from the result.
        QTest::newRow("no start") << "<b>1</b>" << "<a>" << "</a>" << "";
        QTest::newRow("quote as end") << "<const data=\"-5\"/>" << "<const data=\"" << "\"" << "-5";
        QTest::newRow("empty value") << "<a></a>" << "<a>" << "</a>" << "";
        // A plain search for an empty string matches at position 0, which would make "<a>1" the
        // value here. The expected result is empty instead.
        QTest::newRow("empty start") << "<a>1</a>" << "" << "</a>" << "";
    }
    void getTagValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, value);
        QCOMPARE(GetTagValue(text, start, end), value);
    }

    void setTagValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("result");
        // The first pair sets the value to look for, here 1. The later pair with the same value
        // changes too, while the pair holding 2 stays.
        QTest::newRow("replaces every equal pair")
            << "<a>1</a>-<a>1</a>-<a>2</a>" << "<a>" << "</a>" << "9" << "<a>9</a>-<a>9</a>-<a>2</a>";
        QTest::newRow("markers found in any case, written as passed")
            << "x<NAME>Robo</Name>y" << "<name>" << "</name>" << "Kes" << "x<name>Kes</name>y";
        QTest::newRow("no start leaves the text") << "<b>1</b>" << "<a>" << "</a>" << "9" << "<b>1</b>";
        // Reading and writing differ here: GetTagValue takes a value that runs to the end of the
        // text, but SetTagValue needs the end marker before it replaces anything.
        QTest::newRow("value without end left alone") << "<a>1" << "<a>" << "</a>" << "9" << "<a>1";
        // A cleared value must not stay stuck forever.
        QTest::newRow("empty value can be set again") << "<a></a>" << "<a>" << "</a>" << "9" << "<a>9</a>";
        QTest::newRow("set to empty") << "<a>1</a>" << "<a>" << "</a>" << "" << "<a></a>";
    }
    void setTagValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, value);
        QFETCH(QString, result);
        // SetTagValue edits its first argument in place. QFETCH made a local copy, so the row's
        // own data stays intact.
        SetTagValue(text, start, end, value);
        QCOMPARE(text, result);
    }

    void blockTypeString_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "POSE";
        QTest::newRow("4") << 4 << "END";
        QTest::newRow("10") << 10 << "WAIT";
        // 999 and -1 lie outside the run of small codes yet have names of their own; their
        // neighbours 11 and -2 fall back to "Unknown" and the number.
        QTest::newRow("999") << 999 << "EOF";
        QTest::newRow("-1") << -1 << "Not Selected";
        QTest::newRow("11") << 11 << "Unknown 11";
        QTest::newRow("-2") << -2 << "Unknown -2";
    }
    void blockTypeString()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QCOMPARE(GetBlockTypeString(code), name);
    }

    void hexWriters_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected");
        // 289 is 256 + 32 + 1, hex 121, padded with zeros to eight digits. The prefix is put in
        // front as passed and does not count towards the width.
        QTest::newRow("32: 289") << AddHex32(289, "0x") << "0x00000121";
        QTest::newRow("32: largest") << AddHex32(std::numeric_limits<quint32>::max(), "0x") << "0xffffffff";
        QTest::newRow("32: zero, no prefix") << AddHex32(0, "") << "00000000";
        // Negative numbers are written as their 16-bit two's complement: 65536 - 100 = 65436,
        // which is ff9c.
        QTest::newRow("16: -100") << AddHex16(-100, "&h") << "&hff9c";
        QTest::newRow("16: -1") << AddHex16(-1, "0x") << "0xffff";
        QTest::newRow("16: 20, no prefix") << AddHex16(20, "") << "0014";
        QTest::newRow("16: -32768") << AddHex16(-32768, "0x") << "0x8000";
        // Bits above the low 16 are dropped, not saturated: 0x12345 loses its leading 1 and leaves
        // 2345.
        QTest::newRow("16: low bits of a wider value") << AddHex16(0x12345, "0x") << "0x2345";
        QTest::newRow("U16: 65535") << AddHexU16(65535, "0x") << "0xffff";
        QTest::newRow("U16: LED word 0x12345") << AddHexU16(0x12345, "0x") << "0x2345";
        QTest::newRow("U16: 0xABCD lower case") << AddHexU16(0xABCD, "0x") << "0xabcd";
    }
    void hexWriters()
    {
        QFETCH(QString, written);
        QFETCH(QString, expected);
        QCOMPARE(written, expected);
    }

    void formatInt64_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("-5") << qint64(-5) << "-5";
        QTest::newRow("no grouping") << qint64(6553601) << "6553601";
        // The most negative value has no positive counterpart in 64 bits, so code that negates
        // first and then prints digits would overflow on it.
        QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << "-9223372036854775808";
    }
    void formatInt64()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(FormatInt64(value), text);
    }

    void valInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint32>("value");
        QTest::addColumn<qint64>("value64");
        QTest::newRow("hex 0001ffff") << "&h0001ffff" << 131071 << qint64(131071);
        QTest::newRow("hex 00050002") << "&H00050002" << 327682 << qint64(327682);
        // Eight hex digits are taken as a 32-bit pattern by ValInt: 4288413697 - 4294967296 =
        // -6553599. ValInt64 has room for the unsigned value and keeps it.
        QTest::newRow("hex top bit is a sign") << "&hff9c0001" << -6553599 << qint64(4288413697);
        // The sign sits in bit 31, not bit 15, so four digits of f stay positive.
        QTest::newRow("hex ffff") << "&hffff" << 65535 << qint64(65535);
        // Once the hex number needs more than 32 bits, ValInt saturates; keeping just the low 32
        // bits would give -1.
        QTest::newRow("hex beyond 32 bits") << "&h1ffffffff" << std::numeric_limits<qint32>::max() << qint64(0x1ffffffff);
        QTest::newRow("hex beyond 64 bits") << "&h1ffffffffffffffff" << std::numeric_limits<qint32>::max()
                                            << std::numeric_limits<qint64>::max();
        QTest::newRow("decimal") << "6553601" << 6553601 << qint64(6553601);
        QTest::newRow("negative") << "-6553599" << -6553599 << qint64(-6553599);
        // Reading skips leading blanks and stops at the first character that cannot continue the
        // number, here the comma, so the rest of a list does no harm.
        QTest::newRow("blanks and TAB skipped") << " \t -100,0x0064" << -100 << qint64(-100);
        QTest::newRow("stops at a fraction") << "12.7" << 12 << qint64(12);
        QTest::newRow("stops at letters") << "15abc" << 15 << qint64(15);
        QTest::newRow("empty") << "" << 0 << qint64(0);
        QTest::newRow("no number") << "x12" << 0 << qint64(0);
        // The leading 0 is read as a decimal digit and the x ends the number, hence 0 and not 16.
        QTest::newRow("0x is not hex here") << "0x10" << 0 << qint64(0);
        // The same number as &hff9c0001 above, but in decimal it is a quantity and not a bit
        // pattern, so ValInt stops at its maximum instead of turning negative.
        QTest::newRow("unsigned word saturates") << "4288413697" << std::numeric_limits<qint32>::max() << qint64(4288413697);
        QTest::newRow("below 32 bits saturates") << "-3000000000" << std::numeric_limits<qint32>::min() << qint64(-3000000000);
        QTest::newRow("beyond 64 bits saturates") << "99999999999999999999999" << std::numeric_limits<qint32>::max()
                                                  << std::numeric_limits<qint64>::max();
        QTest::newRow("below 64 bits saturates") << "-99999999999999999999999" << std::numeric_limits<qint32>::min()
                                                 << std::numeric_limits<qint64>::min();
        // This is the exact lower limit, reached without overflow. Its digits without the minus
        // sign do not fit a qint64.
        QTest::newRow("most negative 64") << "-9223372036854775808" << std::numeric_limits<qint32>::min()
                                          << std::numeric_limits<qint64>::min();
    }
    void valInt()
    {
        QFETCH(QString, text);
        QFETCH(qint32, value);
        QFETCH(qint64, value64);
        QCOMPARE(ValInt(text), value);
        QCOMPARE(ValInt64(text), value64);
    }

    // The marker search folds ASCII itself; it must find what Qt's own
    // case-insensitive search finds, characters that Qt folds onto ASCII
    // letters (the Kelvin sign, the long s), Japanese text and lone halves of
    // surrogate pairs included.
    void findIgnoringCaseAgreesWithQtsSearch()
    {
        // The small alphabet makes matches frequent. The surrogate halves are added as two
        // separate QChars and drawn singly, so a text can hold one alone or both in the wrong
        // order.
        const QString alphabet = QString::fromUtf8("<aAkKsS\"/ =\u212A\u017F\u6B69\uFF4B") + QChar(0xD83D)
                                 + QChar(0xDE00);
        const QStringList needles = {"<a", "ak", "AK=", "\"/", "s s", "<ks\"", "k", "\u6B69a", "a\u212A"};
        // The fixed seed gives the same texts on each run, so a failure can be repeated.
        QRandomGenerator random(20261216);
        for (int round = 0; round < 4000; ++round) {
            QString text;
            // The length is drawn once per text, from 0 to 11, so empty texts occur as well.
            for (int length = random.bounded(12); length > 0; --length)
                text += alphabet[random.bounded(alphabet.size())];
            for (const QString &needle : needles) {
                // A start of 1 or 2 can lie past the end of a very short text; both searches must
                // agree there too.
                const qsizetype from = random.bounded(3);
                QCOMPARE(FindIgnoringCase(text, needle, from),
                         QStringView(text).indexOf(needle, from, Qt::CaseInsensitive));
            }
        }
    }

    // A word written by FormatInt64 must read back through ValInt.
    void writtenWordsReadBack()
    {
        // The two limits are the values at which ValInt begins to saturate, so they must survive
        // the round trip exactly.
        for (qint32 value : {0, 1, -1, 65536, -6553599, std::numeric_limits<qint32>::min(),
                             std::numeric_limits<qint32>::max()})
            QCOMPARE(ValInt(FormatInt64(value)), value);
    }

    void operatorTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("compare 0") << GetCompareString(0) << "=";
        QTest::newRow("compare 5") << GetCompareString(5) << "<";
        QTest::newRow("compare 6") << GetCompareString(6) << "";
        // Code 7 has a text while 6 and 8 on either side give an empty one, so the valid codes are
        // not one unbroken range.
        QTest::newRow("compare 7") << GetCompareString(7) << "and !=";
        QTest::newRow("compare 8") << GetCompareString(8) << "";
        QTest::newRow("compare -1") << GetCompareString(-1) << "";
        QTest::newRow("calc 0") << GetCalcString(0) << "";
        QTest::newRow("calc 1") << GetCalcString(1) << "+";
        QTest::newRow("calc 5") << GetCalcString(5) << "mod";
        QTest::newRow("calc 8") << GetCalcString(8) << "xor";
        QTest::newRow("calc 9") << GetCalcString(9) << "";
    }
    void operatorTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void clipboardTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("move");
        QTest::addColumn<bool>("play");
        // 24 commas separate 25 fields. The rows below show that IsMoveText counts commas and
        // accepts empty fields, while 23 commas are too few.
        const QString fields24 = QString(",").repeated(24);
        QTest::newRow("pose text") << "Move(" + QStringList(25, "0").join(',') + ")" << true << false;
        QTest::newRow("24 commas, any fields") << "Move(" + fields24 + ")" << true << false;
        QTest::newRow("capitals") << "MOVE(" + fields24 + ")" << true << false;
        QTest::newRow("23 commas") << "Move(" + QString(",").repeated(23) + ")" << false << false;
        // The closing bracket must be the very last character, and in the next row Move( the very
        // first; surrounding blanks are not trimmed.
        QTest::newRow("blank after )") << "Move(" + fields24 + ") " << false << false;
        QTest::newRow("not at the start") << " Move(" + fields24 + ")" << false << false;
        QTest::newRow("voice player command") << "PLAY(voice\\001a.wav,1000)" << false << true;
        // The same 24 commas that make a Move text do not make this one: the word before the
        // bracket decides. Play needs just a comma, as the next row shows.
        QTest::newRow("play with many fields") << "Play(" + fields24 + ")" << false << true;
        QTest::newRow("play without comma") << "Play(a.wav)" << false << false;
        QTest::newRow("play alone") << "Play(" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void clipboardTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, move);
        QFETCH(bool, play);
        QCOMPARE(IsMoveText(text), move);
        QCOMPARE(IsPlayText(text), play);
    }
};

// Builds a main function that creates no application object, which these checks can do without.
// The moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
