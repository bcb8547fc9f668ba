#pragma once

#include <QByteArray>

// The text of every new RM4 program: a header, a START block leading to
// "POSE 0", an END block, and "POSE 0" (every servo at home, power 100)
// leading to END; 33 lines with CR LF line ends. It is ASCII, so these are
// also its Shift-JIS bytes.
QByteArray NewRM4Text();
