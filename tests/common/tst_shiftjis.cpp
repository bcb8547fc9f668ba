/*
 * Checks the Shift-JIS reader and writer against hand-written examples, against each other, and
 * over all one- and two-byte strings and all UTF-16 units. Bytes that are no character, or a
 * second code for one, read as private-use units, which lets the writer give the same bytes back.
 * A slow reference writer builds its codes from the reader, so the example rows are what tie both
 * to the right characters. Exhaustive and random tests then compare the real writer with that
 * reference, and long input with its short pieces.
 */
#include "common/ShiftJis.h"

#include <QHash>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Code points that input methods give for a character of the table, and
// that character: each writes as it, and nothing reads as them.
const std::pair<char16_t, char16_t> kWrittenAsTable[] = {
    {0x301C, 0xFF5E}, {0x2212, 0xFF0D}, {0x2016, 0x2225}, {0x00A2, 0xFFE0}, {0x00A3, 0xFFE1}, {0x00AC, 0xFFE2},
};

// What each character writes, learnt from the reader alone: every single
// byte and every two-byte code that reads as one character, plus "\\" and
// the code points above.
// A character that two byte strings read as would make the codec lossy.
QHash<char16_t, QByteArray> CodesFromReader()
{
    QHash<char16_t, QByteArray> codes;
    auto learn = [&codes](const QByteArray &bytes) {
        const QString text = FromSJIS(bytes);
        // Only a string that reads as exactly one unit teaches a code: 83 5C reads as one kana and
        // is learnt, while B1 B2 reads as two and is passed over.
        if (text.size() != 1)
            return;
        const char16_t unit = text[0].unicode();
        // The abort is deliberate: with two codes for one unit there would be no single right
        // answer to compare the writer with, so the tests built on this table would mean nothing.
        if (codes.contains(unit) && codes[unit] != bytes)
            qFatal("U+%04X reads from two codes", unsigned(unit));
        codes.insert(unit, bytes);
    };
    for (int first = 0; first < 256; ++first) {
        // Lone lead bytes are learnt here too, since each reads as one private-use unit, for
        // instance 81 as U+F781.
        learn(QByteArray(1, char(first)));
        for (int second = 0; second < 256; ++second) {
            const char pair[2] = {char(first), char(second)};
            // The length is passed because the array has no terminating zero and either byte may
            // itself be zero.
            learn(QByteArray(pair, 2));
        }
    }
    // The reader turns 5C into the yen sign and so never teaches a code for the backslash, which
    // has to be added by hand.
    codes.insert(u'\\', "\x5C");
    // This must follow the loops, because it copies codes that the table characters have been
    // given there.
    for (const auto &[typed, table] : kWrittenAsTable)
        codes.insert(typed, codes.value(table));
    return codes;
}

// The writer one character at a time, straight from the reader's codes: the
// rules every faster writer must give the same bytes as.
QByteArray ReferenceEncode(QStringView text)
{
    // Being static, the table is built once, on the first call; that takes 65,792 calls of the
    // reader, far too many to repeat for each text.
    static const QHash<char16_t, QByteArray> codes = CodesFromReader();
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto code = codes.constFind(text[i].unicode());
        if (code != codes.constEnd()) {
            bytes += *code;
            continue;
        }
        // One "?" per character, also for a surrogate pair.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        bytes += '?';
    }
    return bytes;
}

// Builds text from raw UTF-16 units, since a string literal cannot name a surrogate. QChar has the
// layout of char16_t, and the explicit length keeps zero units in the text.
QString Units(std::initializer_list<char16_t> units)
{
    return QString(reinterpret_cast<const QChar *>(std::data(units)), qsizetype(units.size()));
}

} // namespace

// Robot files must read as the robot means them ("¥" at 5C) and come back
// byte for byte after an unedited open and save.
class TestShiftJis : public QObject
{
    Q_OBJECT
private slots:
    void decodes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("5C is yen") << QByteArray("\x5C") << QStringLiteral("¥");
        QTest::newRow("7E stays tilde") << QByteArray("~") << QStringLiteral("~");
        // The first 5C is the second byte of the kana 83 5C; only the one after it is a yen sign.
        // A reader that searched for 5C without following lead bytes would split the kana.
        QTest::newRow("trail 5C does not split") << QByteArray("\x83\x5C\x5C") << QStringLiteral("ソ¥");
        QTest::newRow("half-width kana") << QByteArray("\xB1\xB2") << QStringLiteral("ｱｲ");
        QTest::newRow("NEC row 13") << QByteArray("\x87\x40") << QStringLiteral("①");
        QTest::newRow("IBM row") << QByteArray("\xFA\x5C") << QStringLiteral("纊");
        // The literal is split because a hex escape takes in all hex digits that follow;
        // "\x5C001a" would be read as one oversized escape.
        QTest::newRow("card path") << QByteArray("voice\x5C" "001a.wav") << QStringLiteral("voice¥001a.wav");
        QTest::newRow("kanji") << QByteArray("\x90\xAB\x8A\x69.LOG") << QStringLiteral("性格.LOG");
        QTest::newRow("the table's tilde, minus and signs read as themselves")
            << QByteArray("\x81\x60\x81\x7C\x81\x61\x81\x91\x81\x92\x81\xCA")
            << QStringLiteral("\uFF5E\uFF0D\u2225\uFFE0\uFFE1\uFFE2");
        QTest::newRow("line ends") << QByteArray("a\r\nb\t") << QStringLiteral("a\r\nb\t");
        QTest::newRow("yen inside long ASCII runs")
            << QByteArray("voice\x5C" "dance\x5C" "step\x5C" "001a.wav and a little more\x5C")
            << QStringLiteral("voice¥dance¥step¥001a.wav and a little more¥");
        // The ASCII runs are 1 to 8, 16 and 17 bytes long, so a reader working in blocks of 8 or
        // 16 meets a kanji inside a block, at its edge and just past it.
        QTest::newRow("kanji after every ASCII run length")
            << QByteArray("a\x90\xAB" "bc\x90\xAB" "def\x90\xAB" "ghij\x90\xAB" "klmno\x90\xAB" "pqrstu\x90\xAB"
                          "vwxyzAB\x90\xAB" "CDEFGHIJ\x90\xAB" "KLMNOPQRSTUVWXYZ\x90\xAB" "0123456789abcdefg\x90\xAB")
            << QStringLiteral("a性bc性def性ghij性klmno性pqrstu性vwxyzAB性CDEFGHIJ性KLMNOPQRSTUVWXYZ性0123456789abcdefg性");
        // Single bytes without a meaning read as U+F700 plus the byte: 80 gives U+F780 and FF
        // gives U+F7FF. The lead byte 81 at the end has no partner and is kept in the same way,
        // while B1 is ordinary half-width kana.
        QTest::newRow("kept bytes and kana after long ASCII runs")
            << QByteArray("abcdefghijklmnopq\x80rstuvwxyz0123456\xFF" "789ABCDEFGHIJKLMN\xB1OPQRSTUVWXYZabcd\x81")
            << QStringLiteral("abcdefghijklmnopq") + QChar(0xF780) + QStringLiteral("rstuvwxyz0123456") + QChar(0xF7FF)
                   + QStringLiteral("789ABCDEFGHIJKLMNｱOPQRSTUVWXYZabcd") + QChar(0xF781);
    }
    void decodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(FromSJIS(bytes), text);
    }

    void encodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("yen") << QStringLiteral("¥") << QByteArray("\x5C");
        QTest::newRow("backslash") << QStringLiteral("\\") << QByteArray("\x5C");
        QTest::newRow("so") << QStringLiteral("ソ") << QByteArray("\x83\x5C");
        QTest::newRow("circled one") << QStringLiteral("①") << QByteArray("\x87\x40");
        // Characters with two or three codes take the one Windows writes.
        QTest::newRow("IBM kanji, not ED 40") << QStringLiteral("纊") << QByteArray("\xFA\x5C");
        // The writer picks 81 E6 for this character. Bytes 87 9A read as a different unit, so a
        // file that contains them still gets them back.
        QTest::newRow("because, not 87 9A") << QStringLiteral("∵") << QByteArray("\x81\xE6");
        QTest::newRow("roman one, not FA 4A") << QStringLiteral("Ⅰ") << QByteArray("\x87\x54");
        QTest::newRow("small roman one, not EE EF") << QStringLiteral("ⅰ") << QByteArray("\xFA\x40");
        QTest::newRow("not sign, not EE F9") << QStringLiteral("￢") << QByteArray("\x81\xCA");
        QTest::newRow("wave dash as the full-width tilde") << QStringLiteral("a\u301Cb") << QByteArray("a\x81\x60" "b");
        QTest::newRow("minus sign as the full-width hyphen-minus") << QStringLiteral("\u2212") << QByteArray("\x81\x7C");
        QTest::newRow("double vertical line as parallel to") << QStringLiteral("\u2016") << QByteArray("\x81\x61");
        QTest::newRow("cent, pound and not signs as their full-width forms")
            << QStringLiteral("\u00A2\u00A3\u00AC") << QByteArray("\x81\x91\x81\x92\x81\xCA");
        QTest::newRow("unwritable") << QStringLiteral("a€b") << QByteArray("a?b");
        // The emoji takes two UTF-16 units but is one character, so it leaves a single question
        // mark.
        QTest::newRow("unwritable pair is one ?") << QStringLiteral("a😀b") << QByteArray("a?b");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("mixed ASCII, kana and kanji")
            << QStringLiteral("<name>歩くｱｲ ソ</name>\r\n")
            << QByteArray("<name>\x95\xE0\x82\xAD\xB1\xB2 \x83\x5C</name>\r\n");
        QTest::newRow("yen and backslash inside a long ASCII run")
            << QStringLiteral("voice¥dance\\step¥001a.wav and more")
            << QByteArray("voice\x5C" "dance\x5C" "step\x5C" "001a.wav and more");
        QTest::newRow("kanji after every ASCII run length")
            << QStringLiteral("a性bc性def性ghij性klmno性pqrstu性vwxyzAB性CDEFGHIJ性KLMNOPQRS")
            << QByteArray("a\x90\xAB" "bc\x90\xAB" "def\x90\xAB" "ghij\x90\xAB" "klmno\x90\xAB"
                          "pqrstu\x90\xAB" "vwxyzAB\x90\xAB" "CDEFGHIJ\x90\xAB" "KLMNOPQRS");
        QTest::newRow("unwritable inside ASCII runs")
            << QStringLiteral("abcdefgh€ijklmnop😀qrstuvwx") << QByteArray("abcdefgh?ijklmnop?qrstuvwx");
        // The text comes from the reader because it holds private-use units. ED 40 is kept as a
        // pair of bytes and must not turn into FA 5C, the preferred code of the same kanji.
        QTest::newRow("kept bytes inside ASCII runs")
            << FromSJIS("abcdefghijk\x80\xFFlmnopqrstu\xED\x40vwxyz") << QByteArray("abcdefghijk\x80\xFFlmnopqrstu\xED\x40vwxyz");
        QTest::newRow("lone high surrogate at the end") << Units({u'a', 0xD83D}) << QByteArray("a?");
        QTest::newRow("high surrogate before a letter") << Units({0xD83D, u'a', u'b'}) << QByteArray("?ab");
        QTest::newRow("lone low surrogate") << Units({u'a', 0xDE00, u'b'}) << QByteArray("a?b");
        // A low surrogate never opens a pair, so DE00 gives one "?" and the proper pair after it
        // gives another.
        QTest::newRow("low surrogate before a pair") << Units({0xDE00, 0xD83D, 0xDE00}) << QByteArray("??");
        QTest::newRow("pair written backwards") << Units({0xDE00, 0xD83D}) << QByteArray("??");
        QTest::newRow("two high surrogates then a low") << Units({0xD83D, 0xD83D, 0xDE00, u'x'}) << QByteArray("??x");
        // The length 4 is needed because the first byte is zero and would otherwise end the array
        // at once. The "a" stands apart so that the escape 7F does not absorb it.
        QTest::newRow("NUL and controls") << Units({0, 1, 0x7F, u'a'}) << QByteArray("\x00\x01\x7F" "a", 4);
        QTest::newRow("last units") << Units({0xFFFE, 0xFFFF}) << QByteArray("??");
    }
    void encodes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(ToSJIS(text), bytes);
        // Holding the reference to the same hand-written bytes is what entitles it to judge the
        // writer in the exhaustive and random tests.
        QCOMPARE(ReferenceEncode(text), bytes);
    }

    // Each code unit alone, and each between ASCII runs long enough that a
    // writer working on several units at once meets it at every place.
    void everyCodeUnitWritesAsReference()
    {
        const QString before = QStringLiteral("abcdefghijklmno");
        const QString after = QStringLiteral("pqrstuvwxyz0123");
        // The counter is wider than 16 bits on purpose: a char16_t would wrap from FFFF to 0 and
        // the loop would never end.
        for (char32_t code = 0; code < 0x10000; ++code) {
            const QString alone(QChar(static_cast<char16_t>(code)));
            // The unit goes after 0 to 15 letters, depending on its last hex digit: U+0041 follows
            // one letter, U+004F fifteen. Neighbouring code points therefore meet a block of 16 at
            // different places.
            const QString text = before.left(code % 16) + alone + after;
            if (ToSJIS(alone) != ReferenceEncode(alone) || ToSJIS(text) != ReferenceEncode(text))
                QFAIL(qPrintable(QStringLiteral("U+%1 writes differently").arg(code, 4, 16, QLatin1Char('0'))));
        }
        QString all;
        for (char32_t code = 0; code < 0x10000; ++code)
            all += QChar(static_cast<char16_t>(code));
        // In this order the surrogates meet once: DBFF is followed by DC00, which makes one pair
        // in the middle, while the others stand alone.
        QCOMPARE(ToSJIS(all), ReferenceEncode(all));
    }

    // Random texts of runs of ASCII, kana, kanji, yen signs, backslashes,
    // kept bytes, characters without a code and stray surrogates.
    void randomTextWritesAsReference()
    {
        const QString pieces[] = {
            QStringLiteral("<medit>\r\n\t<pose speed=\"10\"/>"), QStringLiteral("a"), QStringLiteral("ab"),
            QStringLiteral("歩行"), QStringLiteral("ブロック"), QStringLiteral("ｱｲｳ"), QStringLiteral("¥"),
            QStringLiteral("\\"), QStringLiteral("€"), QStringLiteral("😀"), FromSJIS("\x80\xA0\xFD\xED\x40\x87\x9A"),
            Units({0xD800}), Units({0xDC00}), QStringLiteral("性格、ですね。"), Units({0xFFFF}),
        };
        // A fixed seed makes the same texts on each run, so a failure can be repeated.
        QRandomGenerator random(20261213);
        for (int round = 0; round < 2000; ++round) {
            QString text;
            const int count = random.bounded(40);
            // Up to 39 pieces are joined, and none at all is possible. D800 and DC00 are separate
            // pieces, so they can stand alone or happen to meet as a pair.
            for (int i = 0; i < count; ++i)
                text += pieces[random.bounded(int(std::size(pieces)))];
            if (ToSJIS(text) != ReferenceEncode(text))
                QFAIL(qPrintable(QStringLiteral("\"%1\" writes differently").arg(text)));
        }
    }

    // Bytes that are no character, or a second code of one, must survive.
    void keepsBytesNobodyEdited_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("80") << QByteArray("\x80");
        QTest::newRow("A0 FD FE FF") << QByteArray("\xA0\xFD\xFE\xFF");
        QTest::newRow("lead at end") << QByteArray("ab\x81");
        QTest::newRow("lead before blank") << QByteArray("\x81 x");
        // 7F is not a valid second byte in Shift-JIS, so the lead byte has to be kept without it.
        QTest::newRow("lead before 7F") << QByteArray("\x81\x7F");
        QTest::newRow("empty row 85") << QByteArray("\x85\x40");
        QTest::newRow("lead before 5C") << QByteArray("\x85\x5C");
        QTest::newRow("NEC-selected ED 40") << QByteArray("\xED\x40");
        QTest::newRow("NEC row 13 duplicate 87 9A") << QByteArray("\x87\x9A");
        QTest::newRow("IBM duplicate FA 4A") << QByteArray("\xFA\x4A");
        QTest::newRow("user-defined F0 40") << QByteArray("\xF0\x40");
    }
    void keepsBytesNobodyEdited()
    {
        QFETCH(QByteArray, bytes);
        const QString text = FromSJIS(bytes);
        // Private-use units made from kept bytes must count as writable, because ToSJIS turns them
        // back into bytes and not into "?".
        QVERIFY(IsSJISWritable(text));
        QCOMPARE(ToSJIS(text), bytes);
    }

    void duplicateCodesReadApart()
    {
        // ED 40 and FA 5C are two codes of one kanji. If they read as the same unit, the writer
        // could not tell which bytes the file had.
        QVERIFY(FromSJIS("\xED\x40") != FromSJIS("\xFA\x5C"));
        QVERIFY(FromSJIS("\x87\x9A") != FromSJIS("\x81\xE6"));
    }

    void everyTwoBytesRoundTrip()
    {
        for (int first = 0; first < 256; ++first) {
            for (int second = 0; second < 256; ++second) {
                const char raw[2] = {char(first), char(second)};
                const QByteArray bytes(raw, 2);
                // The pairs include two separate characters such as 41 42, whole two-byte
                // characters, and lead bytes with an invalid second byte; all must come back
                // unchanged.
                if (ToSJIS(FromSJIS(bytes)) != bytes)
                    QFAIL(qPrintable(QStringLiteral("%1 does not round-trip").arg(QString::fromLatin1(bytes.toHex(' ')))));
            }
        }
    }

    void everyByteRoundTrips()
    {
        for (int byte = 0; byte < 256; ++byte) {
            const QByteArray bytes(1, char(byte));
            QCOMPARE(ToSJIS(FromSJIS(bytes)), bytes);
        }
    }

    // Every one- and two-byte string in one long text, so the byte codes meet
    // each other and long runs.
    void wholeByteSpaceRoundTripsAsOneText()
    {
        // The strings run together into 131,328 bytes. A lead byte at the end of one may pair with
        // the start of the next, so the text is not simply the pieces read alone, but the bytes
        // must still return.
        QByteArray bytes;
        for (int first = 0; first < 256; ++first) {
            bytes += char(first);
            for (int second = 0; second < 256; ++second) {
                bytes += char(first);
                bytes += char(second);
            }
        }
        const QString text = FromSJIS(bytes);
        QCOMPARE(ToSJIS(text), bytes);
        QCOMPARE(ReferenceEncode(text), bytes);
    }

    // The length counted without decoding is the decoded text's, for every
    // pair alone, for a pair cut off at the end, and for the whole space.
    void lengthCountedAsRead()
    {
        QByteArray all;
        for (int first = 0; first < 256; ++first) {
            for (int second = 0; second < 256; ++second) {
                const char pair[] = {char(first), char(second)};
                const QByteArrayView bytes(pair, 2);
                // The length counts UTF-16 units, not bytes: 83 5C counts as one and 41 42 as two.
                if (FromSJISLength(bytes) != FromSJIS(bytes).size())
                    QFAIL(qPrintable(QStringLiteral("%1 %2").arg(first, 2, 16).arg(second, 2, 16)));
                all += pair[0];
                all += pair[1];
            }
            // A lone byte covers the case where a lead byte is the last one and nothing may be
            // read beyond it.
            const QByteArray lone(1, char(first));
            QCOMPARE(FromSJISLength(lone), FromSJIS(lone).size());
        }
        QCOMPARE(FromSJISLength(all), FromSJIS(all).size());
        // A default view has no data pointer at all, so a length of 0 must be noticed before
        // anything is read.
        QCOMPARE(FromSJISLength(QByteArrayView()), qsizetype(0));
    }

    // Long byte strings read as their short pieces read alone, whatever the
    // reader does with long runs. No piece ends in a lead byte that could
    // pair with the next one.
    void longBytesReadAsTheirPieces()
    {
        const QByteArray pieces[] = {
            "<medit>\r\n\t<pose/>", "a", "ab", "\x5C", "x\x5Cy", "\x90\xAB", "\x83\x5C", "\xB1\xB2", "\x80",
            "\xA0", "\xFD\xFE\xFF", "\xED\x40", "\x87\x9A", "\x81\x7F", "\x85\x40", QByteArray(1, '\0'), "\x7F",
        };
        QRandomGenerator random(20261214);
        for (int round = 0; round < 2000; ++round) {
            QByteArray bytes;
            QString text;
            const int count = random.bounded(60);
            for (int i = 0; i < count; ++i) {
                const QByteArray &piece = pieces[random.bounded(int(std::size(pieces)))];
                bytes += piece;
                text += FromSJIS(piece);
            }
            // Comparing texts and not round-tripped bytes also catches a misreading that the
            // writer would happen to undo.
            if (FromSJIS(bytes) != text)
                QFAIL(qPrintable(QStringLiteral("%1 reads differently").arg(QString::fromLatin1(bytes.toHex(' ')))));
        }
    }

    void randomBytesRoundTrip()
    {
        // About a million random bytes mix valid pairs, broken pairs and unused bytes in one text.
        // The array may start uninitialised because the loop below sets each byte, and the fixed
        // seed makes a failure repeatable.
        QRandomGenerator random(20251212);
        QByteArray bytes(1 << 20, Qt::Uninitialized);
        for (char &byte : bytes)
            byte = char(random.bounded(256));
        QCOMPARE(ToSJIS(FromSJIS(bytes)), bytes);
    }

    // Every character that can be written reads back as itself, so the
    // table gives each character one preferred code; a code point written
    // as a character of the table reads back as that character.
    void everyWritableCharacterReadsBack()
    {
        // Holds the code points that change on the way. Others fall back to themselves through the
        // second argument of value, whereas U+301C writes 81 60 and so must read back as U+FF5E.
        QHash<char16_t, char16_t> writtenAs;
        for (const auto &[typed, table] : kWrittenAsTable)
            writtenAs.insert(typed, table);
        for (char32_t code = 0; code < 0x10000; ++code) {
            const QChar character(static_cast<char16_t>(code));
            // A single surrogate is no character, and the backslash writes 5C, which reads back as
            // the yen sign, so neither can return as itself.
            if (character.isSurrogate() || code == u'\\')
                continue;
            const QString text(character);
            // Without this check an unwritable character would be written as "?" and fail for not
            // reading back.
            if (!IsSJISWritable(text))
                continue;
            if (FromSJIS(ToSJIS(text)) != QString(QChar(writtenAs.value(char16_t(code), char16_t(code)))))
                QFAIL(qPrintable(QStringLiteral("U+%1 does not read back").arg(code, 4, 16, QLatin1Char('0'))));
        }
    }

    void writable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("writable");
        QTest::newRow("ascii and kanji") << QStringLiteral("Pose 歩く ｱ ① ¥\\") << true;
        QTest::newRow("private-use byte") << FromSJIS("\xFF") << true;
        QTest::newRow("what input methods give for the table's characters") << QStringLiteral("〜−‖¢£¬") << true;
        QTest::newRow("euro") << QStringLiteral("€") << false;
        QTest::newRow("heart") << QStringLiteral("❤") << false;
        QTest::newRow("emoji") << QStringLiteral("😀") << false;
        // Being private-use is not enough: U+F7FF stands for the byte FF, but U+F700 stands for no
        // kept byte and is refused.
        QTest::newRow("unused private use") << QString(QChar(0xF700)) << false;
        QTest::newRow("empty") << QString() << true;
    }
    void writable()
    {
        QFETCH(QString, text);
        QFETCH(bool, writable);
        QCOMPARE(IsSJISWritable(text), writable);
    }
};

QTEST_APPLESS_MAIN(TestShiftJis)
#include "tst_shiftjis.moc"
