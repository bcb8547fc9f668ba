/*
 * Checks the mapping between a choice and its stored bytes in both directions, then how bytes of
 * other shapes are read. The first byte is a flag and the second the character; a set flag gives
 * the character plus one, and a zero flag gives choice 0.
 */
#include "CharacterFileRows.h"
#include "startup/CharacterFile.h"

#include <QtTest>

// The 8-byte character file: each choice to its bytes and back.
class TestCharacterFile : public QObject
{
    Q_OBJECT
private slots:
    void choiceToBytesAndBack_data();
    void choiceToBytesAndBack();
    void readingOtherFiles_data();
    void readingOtherFiles();
};

void TestCharacterFile::choiceToBytesAndBack_data()
{
    AddCharacterFileRows();
}

void TestCharacterFile::choiceToBytesAndBack()
{
    QFETCH(int, choice);
    QFETCH(QByteArray, bytes);
    QCOMPARE(CharacterFileBytes(choice), bytes);
    QCOMPARE(CharacterFromBytes(bytes), std::optional<int>(choice));
}

void TestCharacterFile::readingOtherFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("choice"); // -1: the choice stays as it was
    // Flag 7 counts as set and character 1 gives choice 2. Two bytes are enough here.
    QTest::newRow("any non-zero flag counts as set") << QByteArray::fromHex("0701") << 2;
    QTest::newRow("unknown character") << QByteArray::fromHex("0103000000000000") << -1;
    QTest::newRow("unknown character, high byte") << QByteArray::fromHex("01ff") << -1;
    QTest::newRow("not set ignores the character") << QByteArray::fromHex("00ff") << 0;
    QTest::newRow("reserved bytes ignored") << QByteArray::fromHex("0100ffffffffffff") << 1;
    QTest::newRow("longer file") << QByteArray::fromHex("01020000000000000000aabb") << 3;
    QTest::newRow("empty") << QByteArray() << -1;
    // Without a second byte there is no answer, even though a zero flag alone would mean choice 0.
    QTest::newRow("one byte, zero") << QByteArray::fromHex("00") << -1;
    QTest::newRow("one byte, set") << QByteArray::fromHex("01") << -1;
}

void TestCharacterFile::readingOtherFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, choice);
    // No choice is never negative, so -1 can stand for an empty result.
    QCOMPARE(CharacterFromBytes(bytes).value_or(-1), choice);
}

QTEST_APPLESS_MAIN(TestCharacterFile)
#include "tst_characterfile.moc"
