#pragma once
// Where the program keeps its files: $VELORIN_HOME when set, else the
// per-user data folder. Settings (INI) live there too, so one variable moves
// everything (tests rely on that).

#include <QString>

namespace velorin {

// The data folder, created on first use.
QString dataFolder();
// Application names, INI settings in the data folder; call once after the
// application object exists.
void setUpApplication();

}  // namespace velorin
