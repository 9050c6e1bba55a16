#include "core/AppPaths.h"

#include "core/PlainFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace velorin {

QString dataFolder()
{
    QString folder = qEnvironmentVariable("VELORIN_HOME");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return folder;
}

QString setUpApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Velorin"));
    QCoreApplication::setApplicationName(QStringLiteral("Velorin"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QString folder = qEnvironmentVariableIsSet("VELORIN_HOME")
                         ? dataFolder()
                         : QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);

    // The files QSettings reads: the program's, and the organisation's
    // beside its folder (the same name here).
    const QString name = QCoreApplication::applicationName() + QStringLiteral(".ini");
    for (const QString &file : {folder + u'/' + QCoreApplication::organizationName() + u'/' + name,
                                folder + u'/' + name}) {
        const QString refused = PlainFile::refusesReplacing(file);
        if (refused.isEmpty())
            continue;
        static QTemporaryDir privateFolder;
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, privateFolder.path());
        return QCoreApplication::translate("AppPaths", "无法读取设置文件 %1：%2。\n这次使用默认设置，关闭时也不保存。")
            .arg(QDir::toNativeSeparators(file), refused);
    }
    return {};
}

}  // namespace velorin
