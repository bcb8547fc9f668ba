/*
 * Supplies the name and version that main hands to Qt.
 */
#include "AppInfo.h"

QString AppName() { return QStringLiteral("Kestrova"); }
QString AppVersion() { return QStringLiteral(KESTROVA_VERSION); }
