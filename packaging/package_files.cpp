// Writes the files the package installs beside the program, each from the
// program's own source of it: the desktop entry and the file types as the
// program would write them for a user, the icons rendered from the one SVG,
// the manual page from the --help table, and the AppStream file with the
// file types the entry accepts.
//   package_files OUT_DIR PROGRAM_PATH DATE METAINFO_TEMPLATE
// OUT_DIR receives a tree below "share/", as it is installed under the prefix.

#include "launcher/DesktopEntry.h"
#include "launcher/ManualPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "package_files: cannot write %s\n", qPrintable(path));
    return false;
}

QByteArray read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "package_files: cannot read %s\n", qPrintable(path));
        return {};
    }
    return file.readAll();
}

}  // namespace

int main(int argc, char *argv[])
{
    // Fonts are not needed, but QPainter wants a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Q_INIT_RESOURCE(launcher);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: package_files OUT_DIR PROGRAM_PATH DATE METAINFO_TEMPLATE\n");
        return 2;
    }
    const QString share = args[1] + QStringLiteral("/share");
    const QString program = args[2], date = args[3];
    bool ok = true;

    ok &= write(share + QStringLiteral("/applications/velorin.desktop"), velorin::DesktopEntry(program).text().toUtf8());
    ok &= write(share + QStringLiteral("/mime/packages/velorin.xml"), velorin::DesktopEntry::mimeText().toUtf8());
    ok &= write(share + QStringLiteral("/man/man1/velorin.1"), velorin::manualPage(date).toUtf8());

    const QByteArray icon = read(QStringLiteral(":/assets/velorin.svg"));
    ok &= !icon.isEmpty() && write(share + QStringLiteral("/icons/hicolor/scalable/apps/velorin.svg"), icon);
    QSvgRenderer renderer(icon);
    ok &= renderer.isValid();
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        const QString path = share + QStringLiteral("/icons/hicolor/%1x%1/apps/velorin.png").arg(size);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "package_files: cannot write %s\n", qPrintable(path));
            ok = false;
        }
    }
    for (const velorin::DesktopEntry::SongType &type : velorin::DesktopEntry::songTypes()) {
        const QByteArray typeIcon = read(type.iconAsset);
        ok &= !typeIcon.isEmpty() &&
              write(share + QStringLiteral("/icons/hicolor/scalable/mimetypes/") + QString(type.mimeType).replace(u'/', u'-') +
                        QStringLiteral(".svg"),
                    typeIcon);
    }

    // The types a software centre lists the program for: those its entry opens.
    QString mediaTypes;
    for (const QString &type : velorin::DesktopEntry::acceptedTypes())
        mediaTypes += QStringLiteral("    <mediatype>%1</mediatype>\n").arg(type.toHtmlEscaped());
    mediaTypes.chop(1);
    QString metainfo = QString::fromUtf8(read(args[4]));
    ok &= !metainfo.isEmpty();
    metainfo.replace(QStringLiteral("@MEDIATYPES@"), mediaTypes)
        .replace(QStringLiteral("@VERSION@"), QStringLiteral(VELORIN_VERSION))
        .replace(QStringLiteral("@DATE@"), date);
    ok &= write(share + QStringLiteral("/metainfo/io.github.velorin.Velorin.metainfo.xml"), metainfo.toUtf8());
    return ok ? 0 : 1;
}
