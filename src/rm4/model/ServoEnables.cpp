/*
 * Keeps the servo texts in one heap array made on the first non-const access; copying duplicates
 * the array, so two objects never share it.
 */
#include "rm4/model/ServoEnables.h"

ServoEnables::ServoEnables(const Values &values) : mValues(std::make_unique<Values>(values)) {}

ServoEnables::ServoEnables(const ServoEnables &other)
    : mValues(other.mValues ? std::make_unique<Values>(*other.mValues) : nullptr)
{
}

ServoEnables &ServoEnables::operator=(const ServoEnables &other)
{
    if (this != &other)
        mValues = other.mValues ? std::make_unique<Values>(*other.mValues) : nullptr;
    return *this;
}

const QString &ServoEnables::operator[](int servo) const
{
    // Static, so the returned reference stays valid after the call when no array is held.
    static const QString kNone;
    return mValues ? (*mValues)[servo] : kNone;
}

QString &ServoEnables::operator[](int servo)
{
    // Even a read through a non-const object makes the array.
    if (!mValues)
        mValues = std::make_unique<Values>();
    return (*mValues)[servo];
}

bool ServoEnables::Any() const
{
    for (int servo = 1; mValues && servo <= kServoNumberCount; ++servo) {
        if (!(*mValues)[servo].isEmpty())
            return true;
    }
    return false;
}

bool operator==(const ServoEnables &a, const ServoEnables &b)
{
    // Reads go through the const operator, so a missing array equals one of empty texts.
    for (int servo = 0; servo <= kServoNumberCount; ++servo) {
        if (a[servo] != b[servo])
            return false;
    }
    return true;
}
