#include "core/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace velorin {

QString dataFolder()
{
    QString folder = qEnvironmentVariable("VELORIN_HOME");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return folder;
}

void setUpApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Velorin"));
    QCoreApplication::setApplicationName(QStringLiteral("Velorin"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    if (qEnvironmentVariableIsSet("VELORIN_HOME"))
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dataFolder());
}

}  // namespace velorin
