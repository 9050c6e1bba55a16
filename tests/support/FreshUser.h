#pragma once
// Points the program's user folders (data, settings, desktop entries) into a
// temporary folder, so each test starts as a user who never ran Velorin.

#include "core/AppPaths.h"

#include <QSettings>
#include <QString>
#include <QtGlobal>

namespace velorin::test {

inline void useFreshUser(const QString &folder)
{
    qputenv("XDG_DATA_HOME", (folder + QStringLiteral("/data")).toUtf8());
    qputenv("VELORIN_HOME", (folder + QStringLiteral("/home")).toUtf8());
    setUpApplication();
}

// The same for a run as the user's own program: no VELORIN_HOME, so the data
// folder, the settings and the desktop entries come from the XDG folders,
// all inside `folder`.
inline void useFreshDefaultUser(const QString &folder)
{
    qunsetenv("VELORIN_HOME");
    qputenv("XDG_DATA_HOME", (folder + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (folder + QStringLiteral("/config")).toUtf8());
    setUpApplication();
    // Qt reads the settings folder once per process.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder + QStringLiteral("/config"));
}

}  // namespace velorin::test
