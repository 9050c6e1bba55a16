// Draws the dancer art into PNG files for a look at it: a contact sheet of
// every set's 65 frames, the character thumbnails with the start picture, and
// (under raw/) every picture on its own at its real size, for an exact
// comparison between two builds.
//
//   dancer_shots OUT [BEFORE]
//
// With BEFORE, every picture written is compared pixel for pixel with the file
// of the same name there; the differences are listed and the exit code is 1
// when any picture differs.

#include "stage/window/DancerArt.h"
#include "ui/Art.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace DA = velorin::DancerArt;
namespace Art = velorin::Art;

namespace {

// The unit of all the layouts here: a contact sheet cell is this at twice the size, 350x222, and
// the raw pictures use it directly.
const QSize PicSize(175, 111);

// Collects the results of one run. An empty before means no comparison, so differing and missing
// then stay 0; main() turns the three counts into the summary and the exit code.
struct Shots {
    QString out;
    QString before;
    int written = 0;
    int differing = 0;
    int missing = 0;

    // A failed write ends the program at once with code 2, so the totals main() prints cover a
    // complete run. The name may contain a folder such as raw/, which must exist already because
    // QImage::save() does not create it.
    void save(const QImage &img, const QString &name)
    {
        const QString path = out + QLatin1Char('/') + name;
        if (!img.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(2);
        }
        ++written;
        if (!before.isEmpty())
            compare(img, name);
    }

    void compare(const QImage &now, const QString &name)
    {
        // A file that is absent or cannot be decoded gives a null image; both count as missing,
        // not as differing.
        const QImage was(before + QLatin1Char('/') + name);
        if (was.isNull()) {
            ++missing;
            std::printf("%-28s missing in %s\n", qPrintable(name), qPrintable(before));
            return;
        }
        // A loaded PNG and a freshly painted premultiplied image can hold the same colours in
        // different layouts. Both become plain ARGB32 so that whole pixels can be compared as
        // 32-bit words.
        const QImage a = was.convertToFormat(QImage::Format_ARGB32);
        const QImage b = now.convertToFormat(QImage::Format_ARGB32);
        // The scan below indexes both images with the bounds of the old one, so unequal sizes must
        // leave here.
        if (a.size() != b.size()) {
            ++differing;
            std::printf("%-28s size %dx%d, was %dx%d\n", qPrintable(name), b.width(), b.height(), a.width(), a.height());
            return;
        }
        int pixels = 0, worst = 0;
        for (int y = 0; y < a.height(); ++y) {
            const QRgb *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
            const QRgb *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x) {
                if (la[x] == lb[x])
                    continue;
                ++pixels;
                // Takes blue, green, red and alpha in turn. For 0xff102030 against 0xff102433 the
                // blue differs by 3 and the green by 4, so worst becomes 4 while the pixel counts
                // once.
                for (int shift : {0, 8, 16, 24})
                    worst = std::max(worst, std::abs(int((la[x] >> shift) & 0xff) - int((lb[x] >> shift) & 0xff)));
            }
        }
        if (pixels) {
            ++differing;
            std::printf("%-28s %6d pixels differ, largest channel difference %d\n", qPrintable(name), pixels, worst);
        }
    }
};

// A new QImage has undefined contents, so the fill is needed before anything translucent is
// painted on it.
QImage canvas(QSize size, const QColor &ground = Qt::transparent)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(ground);
    return img;
}

void contactSheets(Shots &shots)
{
    // 13 by 5 cells hold exactly 65 frames; more would fall below the sheet's edge.
    const int cols = 13, rows = 5, scale = 2;
    for (int set = 1; set <= DA::SetCount; ++set) {
        QImage sheet(cols * PicSize.width() * scale, rows * PicSize.height() * scale, QImage::Format_ARGB32);
        sheet.fill(Qt::black);
        QPainter p(&sheet);
        for (int i = 0; i < DA::FrameCount; ++i) {
            // Frame 30 is in column 4 and row 2, so its corner is at (1400, 444).
            const QPoint at((i % cols) * PicSize.width() * scale, (i / cols) * PicSize.height() * scale);
            p.drawPixmap(QRect(at, PicSize * scale), DA::frame(set, i, PicSize, scale));
            p.setPen(Qt::white);
            p.drawText(at + QPoint(6, 16), QString::number(i));
        }
        p.end();
        shots.save(sheet, QStringLiteral("dancer_set_%1.png").arg(set, 2, 10, QLatin1Char('0')));
    }
    // 620x500: ten thumbnails at a pitch of 60 with a margin of 10 on each side, the two rows of
    // them, then room for the start pictures. An eleventh set would need a wider image.
    QImage thumbs(10 * 60 + 20, 2 * 60 + 20 + 2 * 180, QImage::Format_ARGB32);
    thumbs.fill(Art::Night);
    QPainter p(&thumbs);
    for (int set = 1; set <= DA::SetCount; ++set) {
        DA::paintThumbnail(p, QRectF(10 + (set - 1) * 60, 10, 56, 56), set, false);
        DA::paintThumbnail(p, QRectF(10 + (set - 1) * 60, 70, 56, 56), set, true);
    }
    DA::paintStartPicture(p, QRectF(10, 140, 350, 222));
    DA::paintStartPicture(p, QRectF(380, 140, 175, 111));
    p.end();
    shots.save(thumbs, QStringLiteral("dancer_thumbnails.png"));
}

// Every picture alone: the frames on a transparent ground and as the dancer
// picture shows them (at pixel ratios 1 and 2), the thumbnails in both states
// at the two sizes the stage and the tests use, and the start picture.
void rawPictures(Shots &shots)
{
    const QRectF pic(QPointF(0, 0), QSizeF(PicSize));
    for (int set = 1; set <= DA::SetCount; ++set) {
        for (int i = 0; i < DA::FrameCount; ++i) {
            // The padding keeps the files in numeric order: set 3, frame 7 gives
            // raw/set03_frame07.
            const QString name = QStringLiteral("raw/set%1_frame%2").arg(set, 2, 10, QLatin1Char('0')).arg(i, 2, 10, QLatin1Char('0'));
            QImage alone = canvas(PicSize);
            QPainter p(&alone);
            DA::paintFrame(p, pic, set, i);
            p.end();
            shots.save(alone, name + QStringLiteral("_alone.png"));
            for (int dpr : {1, 2})
                shots.save(DA::frame(set, i, PicSize, dpr).toImage(), name + QStringLiteral("_dpr%1.png").arg(dpr));
        }
        for (int side : {48, 56})
            for (bool pressed : {false, true}) {
                QImage t = canvas(QSize(side, side));
                QPainter p(&t);
                DA::paintThumbnail(p, QRectF(0, 0, side, side), set, pressed);
                p.end();
                shots.save(t, QStringLiteral("raw/thumb%1_%2_%3.png").arg(set, 2, 10, QLatin1Char('0')).arg(side).arg(pressed ? "down" : "up"));
            }
    }
    QImage stage = canvas(PicSize);
    {
        // The block ends the painter before the stage image is saved.
        QPainter p(&stage);
        DA::paintStage(p, pic);
    }
    shots.save(stage, QStringLiteral("raw/stage.png"));
    for (int scale : {1, 2}) {
        // The larger picture is painted into a 350x222 rectangle, not by setting a pixel ratio on
        // the image.
        QImage start = canvas(PicSize * scale);
        QPainter p(&start);
        DA::paintStartPicture(p, QRectF(QPointF(0, 0), QSizeF(PicSize * scale)));
        p.end();
        shots.save(start, QStringLiteral("raw/start_x%1.png").arg(scale));
    }
}

}  // namespace

int main(int argc, char **argv)
{
    // Has to come before the QGuiApplication, which picks its platform plugin as it is
    // constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUT [BEFORE]\n", argv[0]);
        return 2;
    }
    Shots shots;
    shots.out = QString::fromLocal8Bit(argv[1]);
    if (argc == 3)
        shots.before = QString::fromLocal8Bit(argv[2]);
    // Makes the output folder as well as raw/ in one call, before the first save needs either.
    QDir().mkpath(shots.out + QStringLiteral("/raw"));
    contactSheets(shots);
    rawPictures(shots);
    std::printf("%d pictures written to %s\n", shots.written, qPrintable(shots.out));
    if (shots.before.isEmpty())
        return 0;
    std::printf("compared with %s: %d differ, %d missing\n", qPrintable(shots.before), shots.differing, shots.missing);
    // 1 is kept for a comparison that found something; a bad command line or a failed write gives
    // 2.
    return shots.differing || shots.missing ? 1 : 0;
}
