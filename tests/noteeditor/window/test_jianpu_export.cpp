// The jianpu sheet out of the program: the SVG holds every degree as text in
// reading order, the PDF has one page per laid-out page and its text, the
// PNG is A4 pages, and a damaged song or an unknown format writes nothing.
// The PDF's text, read back by another program, is the sheet's own
// characters. Every format refuses what is no plain file, and fails on a
// full disk with the old file whole.

#include "FileSizeLimit.h"
#include "noteeditor/DidFile.h"
#include "noteeditor/JianpuLayout.h"
#include "noteeditor/NoteSong.h"
#include "noteeditor/window/JianpuArt.h"
#include "noteeditor/window/JianpuExport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/stat.h>

using namespace velorin;

namespace {

class Export : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    // A song of `bars` bars of the melody 3 5 6 1' on track 1, and 1 - - -
    // under it on track 2.
    QString writeSong(int bars)
    {
        NoteSong song;
        const int melody[] = {64, 67, 69, 72};
        for (int b = 0; b < bars; ++b) {
            for (int q = 0; q < 4; ++q)
                song.drawNote(0, 127 - melody[q], b * 16 + q * 4, b * 16 + q * 4 + 3, 0);
            song.drawNote(1, 127 - 60, b * 16, b * 16 + 15, 0);
        }
        const QString file = path(QStringLiteral("歌.did"));
        EXPECT_TRUE(saveDid(song, file));
        return file;
    }
    static QByteArray read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(Export, SvgKeepsTheDegreesAsTextInReadingOrder)
{
    const QString song = writeSong(12);
    QString error;
    ASSERT_TRUE(exportSheetFile(song, path(QStringLiteral("out.svg")), &error)) << error.toStdString();
    const QString svg = QString::fromUtf8(read(path(QStringLiteral("out.svg"))));
    QString texts;
    const QRegularExpression text(QStringLiteral("<text[^>]*>([^<]*)</text>"));
    for (auto it = text.globalMatch(svg); it.hasNext();)
        texts += it.next().captured(1).trimmed() + u' ';
    EXPECT_TRUE(texts.startsWith(QStringLiteral("歌 1= C 4/4 ♩ = 120 "))) << texts.toStdString();

    // Line by line: track 1's name and degrees, then track 2's.
    NoteSong loaded;
    ASSERT_TRUE(loadDid(song, loaded));
    const JianpuLayout layout = JianpuArt::layoutPages(buildJianpuSheet(loaded, QStringLiteral("歌")), JianpuArt::A4);
    ASSERT_GT(layout.lines.size(), 1u);
    ASSERT_EQ(layout.pageCount, 1);
    QString expected;
    for (const JianpuLine &line : layout.lines) {
        expected += QStringLiteral("音轨1 ") + QStringLiteral("3 5 6 1 ").repeated(int(line.bars.size()));
        expected += QStringLiteral("音轨2 ") + QStringLiteral("1 ").repeated(int(line.bars.size()));
    }
    EXPECT_TRUE(texts.contains(expected)) << texts.toStdString();
}

TEST_F(Export, PdfHasEveryPageAndItsText)
{
    for (int bars : {2, 60}) {
        const QString song = writeSong(bars);
        NoteSong loaded;
        ASSERT_TRUE(loadDid(song, loaded));
        const JianpuSheet sheet = buildJianpuSheet(loaded, QStringLiteral("歌"));
        const int pages = JianpuArt::layoutPages(sheet, JianpuArt::A4).pageCount;
        EXPECT_EQ(pages > 1, bars > 2);
        const QString out = path(QStringLiteral("out%1.pdf").arg(bars));
        QString error;
        ASSERT_TRUE(exportSheetFile(song, out, &error)) << error.toStdString();
        const QByteArray pdf = read(out);
        ASSERT_TRUE(pdf.startsWith("%PDF"));
        const auto count = QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)")));
        EXPECT_EQ(count, pages) << bars;
    }
}

// The CJK font draws 音, 文 and 页 with the glyphs of the radicals ⾳, ⽂
// and ⻚, and beside a Latin letter it draws digits with glyphs no
// character maps to; copied or searched, the text must still be the
// sheet's.
TEST_F(Export, PdfTextReadsBackAsTheCharactersOnThePage)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is one of the test packages";
    NoteSong song;
    ASSERT_TRUE(loadDid(writeSong(1), song));
    const QString title = QStringLiteral("Fugue_1 新的音乐文件 C4/4");
    const QString out = path(QStringLiteral("text.pdf"));
    QString error;
    ASSERT_TRUE(writeSheetFile(buildJianpuSheet(song, title), out, &error)) << error.toStdString();
    QProcess reader;
    reader.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), out, QStringLiteral("-")});
    ASSERT_TRUE(reader.waitForFinished(10000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    // The reader guesses where spaces were from the gaps; only the
    // characters are compared.
    const auto bare = [](QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); };
    for (const QString &expected : {title, QStringLiteral("音轨1"), QStringLiteral("第 1 页 / 共 1 页"),
                                    QStringLiteral("3 5 6 1")})
        EXPECT_TRUE(bare(text).contains(bare(expected))) << expected.toStdString() << " in:\n" << text.toStdString();
    for (QChar c : text)
        EXPECT_FALSE(c.unicode() >= 0x2e80 && c.unicode() < 0x2fe0) << "a radical: U+" << std::hex << int(c.unicode());
}

TEST_F(Export, PngIsStackedA4Pages)
{
    const QString song = writeSong(2);
    ASSERT_TRUE(exportSheetFile(song, path(QStringLiteral("out.PNG"))));
    const QImage image(path(QStringLiteral("out.PNG")));
    ASSERT_FALSE(image.isNull());
    EXPECT_NEAR(double(image.height()) / image.width(), JianpuArt::A4.height() / JianpuArt::A4.width(), 0.01);
    // Ink on the page, not an empty sheet.
    int dark = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 200);
}

TEST_F(Export, RefusesADamagedSongOrAnUnknownFormatAndWritesNothing)
{
    const QString damaged = path(QStringLiteral("bad.did"));
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1,2,x,\r\n");
    f.close();
    const QString old = path(QStringLiteral("old.pdf"));
    QFile o(old);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write("previous");
    o.close();

    QString error;
    EXPECT_FALSE(exportSheetFile(damaged, old, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(read(old), QByteArray("previous"));

    error.clear();
    EXPECT_FALSE(exportSheetFile(path(QStringLiteral("missing.did")), path(QStringLiteral("a.svg")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("a.svg"))));

    error.clear();
    const QString song = writeSong(1);
    EXPECT_FALSE(exportSheetFile(song, path(QStringLiteral("a.docx")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral(".pdf"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("a.docx"))));
    EXPECT_EQ(sheetExportExtensions(), QStringList({QStringLiteral("pdf"), QStringLiteral("svg"), QStringLiteral("png")}));
}

TEST_F(Export, PngStacksEveryPageInOrder)
{
    const QString song = writeSong(62);
    NoteSong loaded;
    ASSERT_TRUE(loadDid(song, loaded));
    const int pages = JianpuArt::layoutPages(buildJianpuSheet(loaded, QStringLiteral("歌")), JianpuArt::A4).pageCount;
    ASSERT_GT(pages, 1);
    ASSERT_TRUE(exportSheetFile(song, path(QStringLiteral("out.png"))));
    const QImage image(path(QStringLiteral("out.png")));
    ASSERT_FALSE(image.isNull());
    const int pageHeight = int(std::lround(JianpuArt::A4.height() * 2));
    const int gap = (image.height() - pages * pageHeight) / (pages - 1);
    EXPECT_EQ(image.height(), pages * pageHeight + (pages - 1) * gap);
    EXPECT_GT(gap, 0);
    // Each page its own: notes in its top half and its number at its foot.
    auto ink = [&](int top, int bottom) {
        int dark = 0;
        for (int y = top; y < bottom; y += 2)
            for (int x = 0; x < image.width(); x += 2)
                dark += qGray(image.pixel(x, y)) < 160;
        return dark;
    };
    for (int page = 0; page < pages; ++page) {
        const int top = page * (pageHeight + gap);
        EXPECT_GT(ink(top + 100, top + pageHeight / 2), 200) << page;
        EXPECT_GT(ink(top + pageHeight - 84, top + pageHeight - 36), 20) << page;
    }
}

TEST_F(Export, EveryFormatRefusesWhatIsNoPlainFileAndLeavesIt)
{
    const QString song = writeSong(1);
    for (const QString &ext : sheetExportExtensions()) {
        const QString pipe = path(QStringLiteral("pipe.") + ext);
        const QString device = path(QStringLiteral("device.") + ext);
        const QString folder = path(QStringLiteral("folder.") + ext);
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), device));
        ASSERT_TRUE(QDir().mkdir(folder));
        const struct {
            QString path;
            QString reason;
            mode_t kind;
        } cases[] = {
            {pipe, QStringLiteral("命名管道"), S_IFIFO},
            {device, QStringLiteral("设备"), S_IFLNK},
            {folder, QStringLiteral("文件夹"), S_IFDIR},
        };
        for (const auto &c : cases) {
            QString error;
            EXPECT_FALSE(exportSheetFile(song, c.path, &error)) << c.path.toStdString();
            EXPECT_TRUE(error.contains(QFileInfo(c.path).fileName())) << error.toStdString();
            EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
            struct stat info {};
            ASSERT_EQ(::lstat(QFile::encodeName(c.path).constData(), &info), 0);
            EXPECT_EQ(info.st_mode & S_IFMT, c.kind) << c.path.toStdString();
        }
    }
}

TEST_F(Export, AFullDiskFailsWithTheReasonAndKeepsTheOldFile)
{
    const QString song = writeSong(24);
    QStringList olds;
    for (const QString &ext : sheetExportExtensions()) {
        olds << path(QStringLiteral("old.") + ext);
        QFile f(olds.back());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previous");
    }
    test::FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.isSet());
    for (const QString &old : olds) {
        QString error;
        EXPECT_FALSE(exportSheetFile(song, old, &error)) << old.toStdString();
        EXPECT_TRUE(error.contains(QFileInfo(old).fileName())) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << error.toStdString();
        EXPECT_EQ(read(old), QByteArray("previous")) << old.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("old*")}, QDir::Files | QDir::Hidden).size(), olds.size())
        << "no temporary file left";
}
