#pragma once
// Points the program's user folders (data, settings, desktop entries) into a
// temporary folder, so each test starts as a user who never ran Velorin.

#include "core/AppPaths.h"

#include <QString>
#include <QtGlobal>

namespace velorin::test {

inline void useFreshUser(const QString &folder)
{
    qputenv("XDG_DATA_HOME", (folder + QStringLiteral("/data")).toUtf8());
    qputenv("VELORIN_HOME", (folder + QStringLiteral("/home")).toUtf8());
    setUpApplication();
}

}  // namespace velorin::test
