#pragma once

#include <QtGlobal>

#include <optional>

// The ID that every servo on the bus takes.
inline constexpr quint8 kEveryServo = 0xFF;

// What a command on the link left a servo's torque at: on, off, or nothing
// where no one can tell (the servo restarted, a mode that is neither).
// `id` is kEveryServo for a command that every servo takes.
struct TorqueWrite
{
    quint8 id = 0;
    std::optional<bool> on;

    friend bool operator==(const TorqueWrite &, const TorqueWrite &) = default;
};
