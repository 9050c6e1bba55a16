#include "launcher/HomePage.h"

#include "core/AppPaths.h"

#include <QFile>
#include <QSaveFile>
#include <QSettings>

// The icon and the page are resources of this static library; a static
// library's resources must be registered by hand before first use.
static void registerAssets()
{
    Q_INIT_RESOURCE(launcher);
}

namespace velorin::HomePage {

QString settingsKey()
{
    return QStringLiteral("Launcher/HomePage");
}

QUrl localPage()
{
    registerAssets();
    const QString path = dataFolder() + QStringLiteral("/home.html");
    QFile shipped(QStringLiteral(":/assets/home.html"));
    if (shipped.open(QIODevice::ReadOnly)) {
        const QByteArray page = shipped.readAll();
        QFile current(path);
        const bool upToDate = current.open(QIODevice::ReadOnly) && current.readAll() == page;
        current.close();
        if (!upToDate) {
            // Nothing is reported when this fails: the program is ending anyway.
            QSaveFile out(path);
            if (out.open(QIODevice::WriteOnly)) {
                out.write(page);
                out.commit();
            }
        }
    }
    return QUrl::fromLocalFile(path);
}

QUrl url()
{
    const QString stored = QSettings().value(settingsKey()).toString().trimmed();
    if (!stored.isEmpty()) {
        // The settings file is plain text; only hand the desktop a page to
        // show, never some other kind of address to act on.
        const QUrl address(stored, QUrl::StrictMode);
        const QString scheme = address.scheme().toLower();
        if (address.isValid() && !address.isRelative()
            && ((scheme == u"http" || scheme == u"https") ? !address.host().isEmpty() : scheme == u"file"))
            return address;
    }
    return localPage();
}

}  // namespace velorin::HomePage
