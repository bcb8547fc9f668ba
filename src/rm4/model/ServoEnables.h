#pragma once

#include <QString>

#include <array>
#include <memory>

// Servo numbers run 1 to 24; index 0 of the servo arrays is not used.
inline constexpr int kServoNumberCount = 24;

// A pose block's enable value per servo (index 0 unused), as text. Nearly
// every block has none, so the texts are only kept once one of them is set:
// a program of thousands of blocks would otherwise hold 25 empty texts each.
class ServoEnables
{
public:
    using Values = std::array<QString, kServoNumberCount + 1>;

    ServoEnables() = default;
    ServoEnables(const Values &values);
    ServoEnables(const ServoEnables &other);
    ServoEnables &operator=(const ServoEnables &other);
    ServoEnables(ServoEnables &&) noexcept = default;
    ServoEnables &operator=(ServoEnables &&) noexcept = default;

    // The servo's text, empty when none was set.
    const QString &operator[](int servo) const;
    QString &operator[](int servo);

    // Some servo from 1 to 24 has a text.
    bool Any() const;

    friend bool operator==(const ServoEnables &a, const ServoEnables &b);

private:
    std::unique_ptr<Values> mValues;
};
