#pragma once
// Where the program keeps its files: $VELORIN_HOME when set, else the
// per-user data folder. Settings (INI) live there too, so one variable moves
// everything (tests rely on that).

#include <QString>

namespace velorin {

// The data folder, created on first use.
QString dataFolder();
// Application names, INI settings in the data folder; call once after the
// application object exists, before any settings are read. When a settings
// file is there but is not a regular file (a named pipe would block every
// read), the run keeps its settings in a private folder of its own: the
// defaults, and that file left as it is. Returns what to tell the user
// then, else an empty text.
QString setUpApplication();

}  // namespace velorin
