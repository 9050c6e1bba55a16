#include "noteeditor/window/JianpuExport.h"

#include "core/FileTypes.h"
#include "noteeditor/DidFile.h"
#include "noteeditor/NoteSong.h"
#include "noteeditor/window/JianpuArt.h"

#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <cmath>
#include <memory>

namespace velorin {

namespace {

constexpr double kPageGap = 24;  // between the stacked pages of SVG and PNG
constexpr double kPngScale = 2;  // 144 dots an inch

void paintStacked(QPainter &p, const JianpuSheet &sheet, const JianpuLayout &layout)
{
    for (int page = 0; page < layout.pageCount; ++page) {
        p.save();
        p.translate(0, page * (JianpuArt::A4.height() + kPageGap));
        JianpuArt::paintPage(p, JianpuArt::A4, {&sheet, &layout, page, -1, JianpuArt::printColours()});
        p.restore();
    }
}

double stackedHeight(int pages)
{
    return pages * JianpuArt::A4.height() + (pages - 1) * kPageGap;
}

QString writeFailed(const QString &path)
{
    return QStringLiteral("无法写入文件“%1”。").arg(QFileInfo(path).fileName());
}

bool knownFormat(const QString &path, QString *error)
{
    if (sheetExportExtensions().contains(QFileInfo(path).suffix().toLower()))
        return true;
    if (error)
        *error = QStringLiteral("不能导出为“%1”：请用 .pdf、.svg 或 .png 结尾的文件名。").arg(QFileInfo(path).fileName());
    return false;
}

}  // namespace

QStringList sheetExportExtensions()
{
    return suffixesWhere([](const FileType &type) { return type.content == FileContent::Sheet; });
}

void paintSheetPages(QPagedPaintDevice &device, const JianpuSheet &sheet)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    const JianpuLayout layout = JianpuArt::layoutPages(sheet, JianpuArt::A4);
    QPainter p(&device);
    // Page units are points, whatever the device's resolution.
    const QRect paper = device.pageLayout().fullRectPixels(device.logicalDpiX());
    const double scale = paper.width() / JianpuArt::A4.width();
    for (int page = 0; page < layout.pageCount; ++page) {
        if (page > 0)
            device.newPage();
        p.save();
        p.scale(scale, scale);
        JianpuArt::paintPage(p, JianpuArt::A4, {&sheet, &layout, page, -1, JianpuArt::printColours()});
        p.restore();
    }
}

bool writeSheetFile(const JianpuSheet &sheet, const QString &path, QString *error)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (!knownFormat(path, error))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = writeFailed(path);
        return false;
    }
    bool painted = true;
    if (extension == QLatin1String("pdf")) {
        QPdfWriter writer(&file);
        writer.setTitle(sheet.title);
        writer.setCreator(QStringLiteral("Velorin"));
        writer.setResolution(300);
        paintSheetPages(writer, sheet);
    } else {
        const JianpuLayout layout = JianpuArt::layoutPages(sheet, JianpuArt::A4);
        const QSizeF size(JianpuArt::A4.width(), stackedHeight(layout.pageCount));
        if (extension == QLatin1String("svg")) {
            QSvgGenerator svg;
            svg.setOutputDevice(&file);
            svg.setTitle(sheet.title);
            svg.setSize(size.toSize());
            svg.setViewBox(QRectF(QPointF(0, 0), size));
            svg.setResolution(72);
            QPainter p(&svg);
            paintStacked(p, sheet, layout);
        } else {
            QImage image((size * kPngScale).toSize(), QImage::Format_RGB32);
            image.fill(Qt::white);
            image.setDotsPerMeterX(int(std::lround(72 * kPngScale / 0.0254)));
            image.setDotsPerMeterY(image.dotsPerMeterX());
            {
                QPainter p(&image);
                p.scale(kPngScale, kPngScale);
                paintStacked(p, sheet, layout);
            }
            painted = image.save(&file, "PNG");
        }
    }
    if (!painted || !file.commit()) {
        file.cancelWriting();
        if (error)
            *error = writeFailed(path);
        return false;
    }
    return true;
}

bool exportSheetFile(const QString &songPath, const QString &outPath, QString *error)
{
    if (!knownFormat(outPath, error))
        return false;
    auto song = std::make_unique<NoteSong>();
    QString why;
    if (!loadDid(songPath, *song, &why)) {
        if (error)
            *error = why;
        return false;
    }
    return writeSheetFile(buildJianpuSheet(*song, jianpuTitle(songPath)), outPath, error);
}

}  // namespace velorin
