#include "drummachine/ModRecentFiles.h"

#include "core/AppPaths.h"

#include <QDir>
#include <QSettings>

namespace velorin {

void ConsumeRecentFiles(QSettings &settings)
{
    settings.beginGroup(RecentFilesGroup);
    if (!settings.childKeys().isEmpty()) {
        for (int n = 1; n <= 4; ++n) {
            const QString name = QString::number(n) + QLatin1Char('.');
            (void)settings.value(name);  // read, as the store is read; not used
            settings.remove(name);
        }
    }
    settings.endGroup();
    settings.sync();
}

void ConsumeRecentFiles()
{
    QSettings settings;
    ConsumeRecentFiles(settings);
}

QString ConsumeLastDir(QSettings &settings, const QString &appFolder)
{
    const bool inAppFolder = QDir::setCurrent(appFolder);
    settings.beginGroup(LastDirGroup);
    if (settings.contains(QStringLiteral("LWD"))) {
        QString folder = settings.value(QStringLiteral("LWD")).toString();
        const qsizetype nul = folder.indexOf(QChar(0));
        if (nul >= 0)
            folder.truncate(nul);
        // A folder that is gone (or no folder) leaves the application's current.
        if (!folder.isEmpty() && QDir::setCurrent(folder)) {
            settings.remove(QStringLiteral("LWD"));
            settings.endGroup();
            settings.sync();
            return QDir::currentPath();
        }
        QDir::setCurrent(appFolder);
        settings.remove(QStringLiteral("LWD"));
    }
    settings.endGroup();
    settings.sync();
    // An application folder that cannot be entered is still where new songs
    // belong: saving there fails and says so instead of writing elsewhere.
    return inAppFolder ? QDir::currentPath() : appFolder;
}

QString ConsumeLastDir()
{
    QSettings settings;
    return ConsumeLastDir(settings, dataFolder());
}

void NoteRecentFile(const QString &)
{
}

}  // namespace velorin
