#include "core/HomePage.h"

#include "core/AppPaths.h"
#include "core/PlainFile.h"

#include <QFile>
#include <QSettings>

// The page is a resource of this static library; a static library's
// resources must be registered by hand before first use.
static void registerAssets()
{
    Q_INIT_RESOURCE(home);
}

namespace velorin::HomePage {

QString settingsKey()
{
    return QStringLiteral("Launcher/HomePage");
}

QUrl localPage()
{
    registerAssets();
    QFile shipped(QStringLiteral(":/assets/home.html"));
    if (!shipped.open(QIODevice::ReadOnly))
        return QUrl::fromLocalFile(dataFolder() + QStringLiteral("/home.html"));
    return writeLocalPage(QStringLiteral("home.html"), shipped.readAll());
}

QUrl writeLocalPage(const QString &fileName, const QByteArray &page)
{
    const QString path = dataFolder() + u'/' + fileName;
    QFile current(path);
    const bool upToDate = PlainFile::openForReading(current, nullptr) && current.readAll() == page;
    current.close();
    if (!upToDate)
        PlainFile::save(path, page);
    return QUrl::fromLocalFile(path);
}

QUrl storedPage(const QString &settingsKey)
{
    const QString stored = QSettings().value(settingsKey).toString().trimmed();
    if (stored.isEmpty())
        return {};
    // The settings file is plain text; only hand the desktop a page to show,
    // never some other kind of address to act on.
    const QUrl address(stored, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (address.isValid() && !address.isRelative()
        && ((scheme == u"http" || scheme == u"https") ? !address.host().isEmpty() : scheme == u"file"))
        return address;
    return {};
}

QUrl url()
{
    const QUrl stored = storedPage(settingsKey());
    return stored.isEmpty() ? localPage() : stored;
}

}  // namespace velorin::HomePage
