#include "noteeditor/window/JianpuExport.h"

#include "core/FileTypes.h"
#include "core/PlainFile.h"
#include "noteeditor/DidFile.h"
#include "noteeditor/NoteSong.h"
#include "noteeditor/window/JianpuArt.h"
#include "noteeditor/window/JianpuPrintFont.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <memory>
#include <vector>

namespace velorin {

namespace {

constexpr double kPageGap = 24;  // between the stacked pages of SVG and PNG
constexpr double kPngScale = 2;  // 144 dots an inch

void paintStacked(QPainter &p, const JianpuSheet &sheet, const JianpuLayout &layout)
{
    for (int page = 0; page < layout.pageCount; ++page) {
        p.save();
        p.translate(0, page * (JianpuArt::A4.height() + kPageGap));
        JianpuArt::paintPage(p, JianpuArt::A4, {&sheet, &layout, page, -1, JianpuArt::printColours(), {}});
        p.restore();
    }
}

double stackedHeight(int pages)
{
    return pages * JianpuArt::A4.height() + (pages - 1) * kPageGap;
}

QString writeFailed(const QString &path, const QString &why)
{
    if (why.isEmpty())
        return QCoreApplication::translate("JianpuExport", "无法写入文件“%1”。").arg(QFileInfo(path).fileName());
    return QCoreApplication::translate("JianpuExport", "无法写入文件“%1”：%2。").arg(QFileInfo(path).fileName(), why);
}

// libpng reports its own errors with longjmp: each call below stands in a
// frame that holds no C++ object, so nothing is skipped on the way out.
struct Png {
    png_structp png = nullptr;
    png_infop info = nullptr;
};

void pngWrite(png_structp png, png_bytep data, png_size_t length)
{
    // The device marks the save failed itself; later rows go nowhere.
    static_cast<QIODevice *>(png_get_io_ptr(png))->write(reinterpret_cast<const char *>(data), qint64(length));
}

void pngFlush(png_structp) {}

bool pngBegin(Png &p, QIODevice &out, int width, int height, int dotsPerMeter)
{
    if (setjmp(png_jmpbuf(p.png)))
        return false;
    png_set_write_fn(p.png, &out, pngWrite, pngFlush);
    png_set_IHDR(p.png, p.info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(p.png, p.info, png_uint_32(dotsPerMeter), png_uint_32(dotsPerMeter), PNG_RESOLUTION_METER);
    // A sheet is wide rows of flat paper: choosing a filter for every row
    // and packing hard took three quarters of the time, and unfiltered at
    // the fastest level the file comes out no larger.
    png_set_filter(p.png, 0, PNG_FILTER_NONE);
    png_set_compression_level(p.png, 1);
    png_write_info(p.png, p.info);
    // Rows come as QImage::Format_RGB32 keeps them: B, G, R, unused.
    png_set_bgr(p.png);
    png_set_filler(p.png, 0, PNG_FILLER_AFTER);
    return true;
}

bool pngRow(Png &p, const uchar *row)
{
    if (setjmp(png_jmpbuf(p.png)))
        return false;
    png_write_row(p.png, row);
    return true;
}

bool pngEnd(Png &p)
{
    if (setjmp(png_jmpbuf(p.png)))
        return false;
    png_write_end(p.png, p.info);
    return true;
}

// The pages one below the other, painted and written a page at a time, so
// a long song needs the memory of one page, not of the whole strip.
bool writePng(const JianpuSheet &sheet, QIODevice &out)
{
    const JianpuLayout layout = JianpuArt::layoutPages(sheet, JianpuArt::A4);
    const QSize pageSize = (JianpuArt::A4 * kPngScale).toSize();
    const int gap = int(std::lround(kPageGap * kPngScale));
    const int height = layout.pageCount * (pageSize.height() + gap) - gap;
    Png p;
    p.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (p.png)
        p.info = png_create_info_struct(p.png);
    bool ok = p.info && pngBegin(p, out, pageSize.width(), height, int(std::lround(72 * kPngScale / 0.0254)));
    QImage page(pageSize, QImage::Format_RGB32);
    const std::vector<uchar> paper(std::size_t(pageSize.width()) * 4, 0xff);
    int rows = 0;
    for (int index = 0; ok && index < layout.pageCount; ++index) {
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            painter.scale(kPngScale, kPngScale);
            JianpuArt::paintPage(painter, JianpuArt::A4, {&sheet, &layout, index, -1, JianpuArt::printColours(), {}});
        }
        for (int y = 0; ok && y < page.height(); ++y, ++rows)
            ok = pngRow(p, page.constScanLine(y));
        for (int y = 0; ok && y < gap && rows < height; ++y, ++rows)
            ok = pngRow(p, paper.data());
    }
    ok = ok && rows == height && pngEnd(p);
    png_destroy_write_struct(&p.png, p.info ? &p.info : nullptr);
    return ok;
}

bool knownFormat(const QString &path, QString *error)
{
    if (sheetExportExtensions().contains(QFileInfo(path).suffix().toLower()))
        return true;
    if (error)
        *error = QCoreApplication::translate("JianpuExport", "不能导出为“%1”：请用 .pdf、.svg 或 .png 结尾的文件名。").arg(QFileInfo(path).fileName());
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
    // Printers take PDF too: the same text as the PDF file's.
    const QString family = JianpuPrintFont::family();
    QPainter p(&device);
    // Page units are points, whatever the device's resolution.
    const QRect paper = device.pageLayout().fullRectPixels(device.logicalDpiX());
    const double scale = paper.width() / JianpuArt::A4.width();
    for (int page = 0; page < layout.pageCount; ++page) {
        if (page > 0)
            device.newPage();
        p.save();
        p.scale(scale, scale);
        JianpuArt::paintPage(p, JianpuArt::A4, {&sheet, &layout, page, -1, JianpuArt::printColours(), family});
        p.restore();
    }
}

bool writeSheetFile(const JianpuSheet &sheet, const QString &path, QString *error)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (!knownFormat(path, error))
        return false;
    PlainFile::Save file(path);
    QString why;
    if (!file.open(&why)) {
        if (error)
            *error = writeFailed(path, why);
        return false;
    }
    bool painted = true;
    if (extension == QLatin1String("pdf")) {
        QPdfWriter writer(&file);
        writer.setTitle(sheet.title);
        writer.setCreator(QStringLiteral("Velorin"));
        writer.setResolution(300);
        paintSheetPages(writer, sheet);
    } else if (extension == QLatin1String("svg")) {
        const JianpuLayout layout = JianpuArt::layoutPages(sheet, JianpuArt::A4);
        const QSizeF size(JianpuArt::A4.width(), stackedHeight(layout.pageCount));
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setTitle(sheet.title);
        svg.setSize(size.toSize());
        svg.setViewBox(QRectF(QPointF(0, 0), size));
        svg.setResolution(72);
        QPainter p(&svg);
        paintStacked(p, sheet, layout);
    } else {
        painted = writePng(sheet, file);
    }
    if (!painted || !file.commit(&why)) {
        if (error)
            *error = writeFailed(path, why.isEmpty() ? file.failure() : why);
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

bool exportScoreSheetFile(const Score &score, const ScoreSheetOptions &options, const QString &outPath, QString *error)
{
    if (!knownFormat(outPath, error))
        return false;
    JianpuSheet sheet;
    QString why;
    if (!buildScoreSheet(score, options, &sheet, &why)) {
        if (error)
            *error = why;
        return false;
    }
    if (sheet.parts.empty()) {
        if (error)
            *error = QCoreApplication::translate("JianpuExport", "它没有可以写成简谱的声部（鼓声部不写进简谱）："
                                                                 "简谱来自乐曲（.did）、MIDI 文件或 MusicXML 乐谱");
        return false;
    }
    return writeSheetFile(sheet, outPath, error);
}

}  // namespace velorin
