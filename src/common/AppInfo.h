#pragma once

#include <QString>

// The application's name and version as shown to the user.
QString AppName();
QString AppVersion();
