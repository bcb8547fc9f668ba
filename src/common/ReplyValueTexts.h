#pragma once

#include <QString>

// Display texts of servo setting registers read back from a reply.

// "9600bps" ... "230400bps" for codes 0-9, else empty.
QString GetBaudRateString(int code);
// r * 50 + 100 microseconds, as "100µs".
QString GetReturnDelayString(int value);
// "Forward" for 0, "Reverse" for anything else.
QString GetReverseString(int value);
// "OFF", "ON", "Break" for 0-2, else empty.
QString GetTorqueModeString(int mode);
