#include "launcher/DesktopEntry.h"

#include "core/PlainFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

// The icon and the page are resources of this static library; a static
// library's resources must be registered by hand before first use.
static void registerAssets()
{
    Q_INIT_RESOURCE(launcher);
}

namespace velorin {

namespace {

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// Writes through a temporary file so that a reader never sees half an entry.
void writeAtomically(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    PlainFile::save(path, bytes);
}

}  // namespace

DesktopEntry::DesktopEntry(QString programPath) : m_programPath(std::move(programPath)) {}

QString DesktopEntry::markerKey()
{
    return QStringLiteral("Launcher/FirstStartDone");
}

QString DesktopEntry::entryPath()
{
    return dataHome() + QStringLiteral("/applications/velorin.desktop");
}

QString DesktopEntry::iconPath()
{
    return dataHome() + QStringLiteral("/icons/hicolor/scalable/apps/velorin.svg");
}

QString DesktopEntry::execValue(const QString &programPath)
{
    // Two layers read the value back: first the string escapes of the key
    // file (\\, \n, \t, \r, \s), then the Exec quoting, in which the
    // characters " ` $ and the backslash need a backslash inside double
    // quotes. A literal % would start a field code. So: quote always, escape
    // for the quoting, then for the key file.
    QString quoted;
    quoted.reserve(programPath.size() + 8);
    for (const QChar c : programPath) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    QString value = QStringLiteral("\"");
    for (const QChar c : quoted) {
        switch (c.unicode()) {
        case '\\': value += QStringLiteral("\\\\"); break;
        case '\n': value += QStringLiteral("\\n"); break;
        case '\t': value += QStringLiteral("\\t"); break;
        case '\r': value += QStringLiteral("\\r"); break;
        default: value += c;
        }
    }
    value += u'"';
    return value;
}

QString DesktopEntry::text() const
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Version=1.0\n"
                          "Name=Velorin\n"
                          "Name[zh_CN]=Velorin 音乐工坊\n"
                          "GenericName=Music Suite\n"
                          "GenericName[zh_CN]=音乐工坊\n"
                          "Comment=Play music from the computer keyboard: stage, editors, drum machine and a game\n"
                          "Comment[zh_CN]=用电脑键盘弹奏音乐：舞台、曲目编辑器、鼓点编辑器、电子琴与小游戏\n"
                          "Exec=%1\n"
                          "Icon=velorin\n"
                          "Terminal=false\n"
                          "Categories=AudioVideo;Audio;Music;\n")
        .arg(execValue(m_programPath));
}

bool DesktopEntry::writesUserEntry()
{
    // The same test as the one that picks the data folder.
    return qEnvironmentVariableIsEmpty("VELORIN_HOME");
}

bool DesktopEntry::runFirstStart() const
{
    if (!writesUserEntry())
        return false;
    QSettings settings;
    const bool first = !settings.contains(markerKey());
    if (first) {
        registerAssets();
        writeAtomically(entryPath(), text().toUtf8());
        QFile icon(QStringLiteral(":/assets/velorin.svg"));
        if (icon.open(QIODevice::ReadOnly))
            writeAtomically(iconPath(), icon.readAll());
    }
    settings.setValue(markerKey(), true);
    settings.sync();
    return first;
}

}  // namespace velorin
