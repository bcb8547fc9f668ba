#pragma once

// Program files cut off part way, as a card pulled during a write leaves
// them: what their save writes and what their message tells are tried on
// the same cuts.

#include "Rm4TestFiles.h"

#include <QByteArray>
#include <QString>

inline const QByteArray kEndMarkerSection = "<wait size=\"1\" adr=\"0x0b43\"/>\r\n\r\n\r\n";

// The five-block program with its file cut after so many bytes: inside the
// REM's comment line.
inline QByteArray FiveBlocksCut()
{
    return Fixture(QStringLiteral("five-blocks.RM4")).left(425);
}

// The program of every block type cut inside its POSE 15's image.
inline QByteArray EveryBlockTypeCut()
{
    return Fixture(QStringLiteral("with-every-block-type.RM4")).left(5116);
}
