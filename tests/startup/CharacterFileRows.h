#pragma once

#include <QByteArray>
#include <QtTest>

// Each of the window's four choices and the eight bytes that store it.
inline void AddCharacterFileRows()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Not Set") << 0 << QByteArray::fromHex("0000000000000000");
    QTest::newRow("Naughty") << 1 << QByteArray::fromHex("0100000000000000");
    QTest::newRow("Normal") << 2 << QByteArray::fromHex("0101000000000000");
    QTest::newRow("Optimistic") << 3 << QByteArray::fromHex("0102000000000000");
}
