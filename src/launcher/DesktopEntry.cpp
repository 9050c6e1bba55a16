#include "launcher/DesktopEntry.h"

#include "core/PlainFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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

void writeAsset(const QString &asset, const QString &path)
{
    QFile file(asset);
    if (file.open(QIODevice::ReadOnly))
        writeAtomically(path, file.readAll());
}

// The entry's version: 2 added the file types, 3 the jianpu text, 4 the keywords.
constexpr int EntryVersion = 4;
QString entryVersionKey()
{
    return QStringLiteral("Launcher/DesktopEntryVersion");
}

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

}  // namespace

const std::vector<DesktopEntry::SongType> &DesktopEntry::songTypes()
{
    static const std::vector<SongType> types = [] {
        std::vector<SongType> own;
        for (const FileType &type : fileTypes())
            if (type.isOwnMimeType())
                own.push_back(type);
        return own;
    }();
    return types;
}

QStringList DesktopEntry::acceptedTypes()
{
    QStringList types;
    for (const SongType &type : songTypes())
        types << type.mimeType;
    for (const FileType &type : fileTypes())
        if (!type.isOwnMimeType() && type.opensIn != FileActivity::None && !types.contains(type.mimeType))
            types << type.mimeType;
    return types;
}

QString DesktopEntry::mimeText()
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const SongType &type : songTypes()) {
        text += QStringLiteral("  <mime-type type=\"%1\">\n"
                               "    <comment>%2</comment>\n"
                               "    <comment xml:lang=\"zh_CN\">%3</comment>\n")
                    .arg(type.mimeType, xmlEscaped(type.comment), xmlEscaped(type.commentZh));
        // A text type is still text: file browsers offer the text editors too.
        if (type.mimeType.startsWith(QLatin1String("text/")))
            text += QStringLiteral("    <sub-class-of type=\"text/plain\"/>\n");
        for (const QString &pattern : type.patterns())
            text += QStringLiteral("    <glob pattern=\"%1\"/>\n").arg(xmlEscaped(pattern));
        text += QStringLiteral("  </mime-type>\n");
    }
    text += QStringLiteral("</mime-info>\n");
    return text;
}

QString DesktopEntry::mimePath()
{
    return dataHome() + QStringLiteral("/mime/packages/velorin.xml");
}

QString DesktopEntry::mimeIconPath(const SongType &type)
{
    return dataHome() + QStringLiteral("/icons/hicolor/scalable/mimetypes/") + QString(type.mimeType).replace(u'/', u'-')
        + QStringLiteral(".svg");
}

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
                          "Name[zh_CN]=Velorin 音乐工坊\n"  // untranslated: the desktop picks this locale entry itself
                          "GenericName=Music Suite\n"
                          "GenericName[zh_CN]=音乐工坊\n"  // untranslated: the desktop picks this locale entry itself
                          "Comment=Play music from the computer keyboard: stage, editors, drum machine and a game\n"
                          "Comment[zh_CN]=用电脑键盘弹奏音乐：舞台、曲目编辑器、鼓点编辑器、电子琴与小游戏\n"  // untranslated: the desktop picks this locale entry itself
                          "Exec=%1 %f\n"
                          "Icon=velorin\n"
                          "Terminal=false\n"
                          "Categories=AudioVideo;Audio;Music;\n"
                          "Keywords=music;jianpu;MIDI;keyboard;piano;drum machine;notation;\n"
                          "Keywords[zh_CN]=音乐;简谱;电子琴;鼓点;键盘;\n"  // untranslated: the desktop picks this locale entry itself
                          "MimeType=%2;\n")
        .arg(execValue(m_programPath), acceptedTypes().join(u';'));
}

bool DesktopEntry::writesUserEntry()
{
    // The same test as the one that picks the data folder.
    return qEnvironmentVariableIsEmpty("VELORIN_HOME");
}

QString DesktopEntry::packagedEntryPath() const
{
    const QString home = QDir::cleanPath(dataHome());
    const QByteArray exec = (QStringLiteral("Exec=") + execValue(m_programPath) + QStringLiteral(" %f")).toUtf8();
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        if (QDir::cleanPath(folder) == home)
            continue;
        const QString path = folder + QStringLiteral("/applications/velorin.desktop");
        QFile file(path);
        // Only an entry that starts this very program: another one (a
        // package beside the user's own build) leaves the user's entry
        // pointing at the program the user runs.
        if (file.open(QIODevice::ReadOnly) && file.size() < 64 * 1024 && file.readAll().split('\n').contains(exec))
            return path;
    }
    return {};
}

bool DesktopEntry::removeCopiesOf(const QString &packagedEntry)
{
    // The package's share folder, as entryPath() is below the user's.
    const QString packagedShare = QFileInfo(QFileInfo(packagedEntry).absolutePath()).absolutePath();
    const QString home = dataHome();
    QStringList ours = {entryPath(), iconPath(), mimePath()};
    for (const SongType &type : songTypes())
        ours << mimeIconPath(type);
    bool removed = false;
    for (const QString &path : ours) {
        QFile mine(path);
        QFile packaged(packagedShare + path.mid(home.size()));
        if (!mine.exists() || !packaged.open(QIODevice::ReadOnly) || !mine.open(QIODevice::ReadOnly))
            continue;
        // Byte for byte: a file the user changed is theirs and stays.
        const bool copy = mine.size() == packaged.size() && mine.readAll() == packaged.readAll();
        mine.close();
        if (copy && QFileInfo(path).isFile() && !QFileInfo(path).isSymLink())
            removed = QFile::remove(path) || removed;
    }
    return removed;
}

bool DesktopEntry::runFirstStart() const
{
    if (!writesUserEntry())
        return false;
    QSettings settings;
    const bool first = !settings.contains(markerKey());
    const QString packaged = packagedEntryPath();
    // An older entry the user kept gets the file types; a removed one stays removed.
    const bool outdated =
        !first && settings.value(entryVersionKey(), 1).toInt() < EntryVersion && QFile::exists(entryPath());
    if (!packaged.isEmpty()) {
        // The package's entry, icons and types serve this program already.
        if (removeCopiesOf(packaged))
            refreshDesktopCaches();
    } else if (first || outdated) {
        registerAssets();
        writeAtomically(entryPath(), text().toUtf8());
        writeAsset(QStringLiteral(":/assets/velorin.svg"), iconPath());
        writeAtomically(mimePath(), mimeText().toUtf8());
        for (const SongType &type : songTypes())
            writeAsset(type.iconAsset, mimeIconPath(type));
        refreshDesktopCaches();
    }
    settings.setValue(markerKey(), true);
    settings.setValue(entryVersionKey(), EntryVersion);
    settings.sync();
    return first;
}

void DesktopEntry::refreshDesktopCaches()
{
    // Fixed programs with our own folders as their only arguments.
    const struct {
        const char *program;
        QString folder;
    } tools[] = {
        {"update-mime-database", QFileInfo(QFileInfo(mimePath()).absolutePath()).absolutePath()},
        {"update-desktop-database", QFileInfo(entryPath()).absolutePath()},
    };
    for (const auto &tool : tools) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool.program));
        if (program.isEmpty() || !QFileInfo(tool.folder).isDir())
            continue;
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.setStandardOutputFile(QProcess::nullDevice());
        run.start(program, {tool.folder});
        run.waitForFinished(10000);
    }
}

}  // namespace velorin
