#include "common/ShiftJis.h"

#include <QRandomGenerator>
#include <QtTest>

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
        QTest::newRow("trail 5C does not split") << QByteArray("\x83\x5C\x5C") << QStringLiteral("ソ¥");
        QTest::newRow("half-width kana") << QByteArray("\xB1\xB2") << QStringLiteral("ｱｲ");
        QTest::newRow("NEC row 13") << QByteArray("\x87\x40") << QStringLiteral("①");
        QTest::newRow("IBM row") << QByteArray("\xFA\x5C") << QStringLiteral("纊");
        QTest::newRow("card path") << QByteArray("voice\x5C" "001a.wav") << QStringLiteral("voice¥001a.wav");
        QTest::newRow("kanji") << QByteArray("\x90\xAB\x8A\x69.LOG") << QStringLiteral("性格.LOG");
        QTest::newRow("line ends") << QByteArray("a\r\nb\t") << QStringLiteral("a\r\nb\t");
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
        QTest::newRow("because, not 87 9A") << QStringLiteral("∵") << QByteArray("\x81\xE6");
        QTest::newRow("roman one, not FA 4A") << QStringLiteral("Ⅰ") << QByteArray("\x87\x54");
        QTest::newRow("small roman one, not EE EF") << QStringLiteral("ⅰ") << QByteArray("\xFA\x40");
        QTest::newRow("not sign, not EE F9") << QStringLiteral("￢") << QByteArray("\x81\xCA");
        QTest::newRow("unwritable") << QStringLiteral("a€b") << QByteArray("a?b");
        QTest::newRow("unwritable pair is one ?") << QStringLiteral("a😀b") << QByteArray("a?b");
        QTest::newRow("empty") << QString() << QByteArray();
    }
    void encodes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(ToSJIS(text), bytes);
    }

    // Bytes that are no character, or a second code of one, must survive.
    void keepsBytesNobodyEdited_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("80") << QByteArray("\x80");
        QTest::newRow("A0 FD FE FF") << QByteArray("\xA0\xFD\xFE\xFF");
        QTest::newRow("lead at end") << QByteArray("ab\x81");
        QTest::newRow("lead before blank") << QByteArray("\x81 x");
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
        QVERIFY(IsSJISWritable(text));
        QCOMPARE(ToSJIS(text), bytes);
    }

    void duplicateCodesReadApart()
    {
        QVERIFY(FromSJIS("\xED\x40") != FromSJIS("\xFA\x5C"));
        QVERIFY(FromSJIS("\x87\x9A") != FromSJIS("\x81\xE6"));
    }

    void everyTwoBytesRoundTrip()
    {
        for (int first = 0; first < 256; ++first) {
            for (int second = 0; second < 256; ++second) {
                const char raw[2] = {char(first), char(second)};
                const QByteArray bytes(raw, 2);
                if (ToSJIS(FromSJIS(bytes)) != bytes)
                    QFAIL(qPrintable(QStringLiteral("%1 does not round-trip").arg(QString::fromLatin1(bytes.toHex(' ')))));
            }
        }
    }

    void randomBytesRoundTrip()
    {
        QRandomGenerator random(20251212);
        QByteArray bytes(1 << 20, Qt::Uninitialized);
        for (char &byte : bytes)
            byte = char(random.bounded(256));
        QCOMPARE(ToSJIS(FromSJIS(bytes)), bytes);
    }

    // Every character that can be written reads back as itself, so the
    // table gives each character one preferred code.
    void everyWritableCharacterReadsBack()
    {
        for (char32_t code = 0; code < 0x10000; ++code) {
            const QChar character(static_cast<char16_t>(code));
            if (character.isSurrogate() || code == u'\\')
                continue;
            const QString text(character);
            if (!IsSJISWritable(text))
                continue;
            if (FromSJIS(ToSJIS(text)) != text)
                QFAIL(qPrintable(QStringLiteral("U+%1 does not read back").arg(code, 4, 16, QLatin1Char('0'))));
        }
    }

    void writable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("writable");
        QTest::newRow("ascii and kanji") << QStringLiteral("Pose 歩く ｱ ① ¥\\") << true;
        QTest::newRow("private-use byte") << FromSJIS("\xFF") << true;
        QTest::newRow("euro") << QStringLiteral("€") << false;
        QTest::newRow("heart") << QStringLiteral("❤") << false;
        QTest::newRow("emoji") << QStringLiteral("😀") << false;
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
