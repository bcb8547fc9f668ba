#pragma once

#include <QString>

// The initial motion as STARTUP.XML names it: the chosen program's path
// relative to the card folder, with "/" between folder names, when the card
// folder leads the path (compared as paths, after resolving "." and ".."
// and, where both exist, links); otherwise the whole path.
QString InitialMotionPath(const QString &cardFolder, const QString &chosenFile);
